/*
 * Turns --port and --family into a port finder, builds the console's instrument link around it,
 * and locates the language database file.
 */
#include "cli/link_options.h"

#include <QFileInfo>

#include "base/clock.h"
#include "lang/language_database_source.h"
#include "link/instrument_family.h"
#include "link/program_link.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin::cli {

QString LanguageDatabaseFile() {
    const QString path = Config().LanguageDatabasePath;
    // An empty path or one that names a folder isn't a file either, so both fall back to the
    // shipped database.
    return QFileInfo(path).isFile() ? path : ShippedLanguageDatabaseFile();
}

QString ShippedLanguageDatabaseFile() {
    // Joined without a separator, so ProgramFolder has to end in a slash.
    return Config().ProgramFolder + QStringLiteral("sys/") +
           QString::fromLatin1(kLanguageDatabaseName);
}

void AddLinkOptions(QCommandLineParser& parser, const ConsoleTexts& texts,
                    const QString& familyDefault) {
    parser.addOption({QStringLiteral("port"), texts.Get(u"@O_PORT"), texts.Get(u"@W_PFAD")});
    parser.addOption({QStringLiteral("family"), texts.Get(u"@O_FAMILIE").arg(familyDefault),
                      QStringLiteral("N")});
}

std::unique_ptr<PortFinder> PortFinderFromOptions(const QCommandLineParser& parser,
                                                  QTextStream& err) {
    if (!parser.isSet(QStringLiteral("port"))) {
        // A family says something only about a named port, so giving it alone is refused instead
        // of being ignored.
        if (parser.isSet(QStringLiteral("family"))) {
            err << ConsoleTexts().Get(u"@FAMILIEOHNEPORT") << Qt::endl;
            return nullptr;
        }
        return MakeConfiguredPortFinder();
    }
    // Stays 0 when --family is absent. The range check below starts at 1, so a user can't type
    // that value.
    int family = 0;
    if (parser.isSet(QStringLiteral("family"))) {
        bool ok = false;
        family = parser.value(QStringLiteral("family")).toInt(&ok);
        if (!ok || family < 1 || family >= kFamilyCount) {
            err << ConsoleTexts().Get(u"@FAMILIEFALSCH") << Qt::endl;
            return nullptr;
        }
    }
    return std::make_unique<FixedPortFinder>(parser.value(QStringLiteral("port")), family);
}

ConsoleLink::ConsoleLink(QTextStream& out, QTextStream& err, std::unique_ptr<PortFinder> finder)
    : session_(out, err) {
    // The link is made in the body, after session_ and pump_ exist. They are declared before
    // link_, so they are also destroyed after it; keep that order.
    link_ = MakeInstrumentLink(session_.GetServices(), pump_, std::move(finder));
}

}  // namespace quarin::cli
