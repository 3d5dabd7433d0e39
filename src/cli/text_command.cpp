#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/link_options.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"
#include "lang/languages.h"
#include "shell/global_config.h"

namespace quarin::cli {
namespace {

// Prints one text as the program would look it up (GetText: the language's
// column, then English, then German; the key itself when there is no row).
class TextCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("text"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_TEXT"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(texts.Get(u"@A_FENSTER"), texts.Get(u"@A_FENSTERNAME"));
        parser.addPositionalArgument(texts.Get(u"@A_SCHLUESSEL"), texts.Get(u"@A_SCHLUESSELNAME"));
    }
    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        if (args.size() != 2) {
            err << UsageText(texts, u"@S_TEXT") << Qt::endl;
            return 2;
        }
        // The per-user copy when the program has placed one, else the shipped file.
        const QString path = LanguageDatabaseFile();
        if (!QFileInfo(path).isFile()) {
            // Without the database there is no translation to give either.
            err << QStringLiteral("Language-Database %1 not found!").arg(path) << Qt::endl;
            return 1;
        }
        LanguageService service(LanguageDatabaseFactory(path));
        // --lang or the program's language, as the base has settled it.
        service.SetLanguage(Config().LanguageCode);
        service.Enable();
        out << service.GetText(args[0], args[1]) << Qt::endl;
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeTextCommand() {
    return std::make_unique<TextCommand>();
}

}  // namespace quarin::cli
