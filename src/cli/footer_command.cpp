#include "cli/command.h"
#include "cli/link_options.h"
#include "devcfg/footer_text.h"

namespace quarin::cli {
namespace {

// quarin-cli footer read [--out FILE] | footer write FILE: the printer footer
// window's "Vom Gerät" and "Zum Gerät" with its footer files.
class FooterCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("footer"); }
    QString Summary() const override {
        return QStringLiteral(
            "The instrument printer's footer lines: footer read [--out FILE], "
            "footer write FILE.");
    }
    void Configure(QCommandLineParser& parser) const override {
        AddLinkOptions(parser, QStringLiteral("told by the instrument's reply"));
        parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("read or write."));
        parser.addPositionalArgument(QStringLiteral("file"),
                                     QStringLiteral("write: the footer file (.PFT) to send."),
                                     QStringLiteral("[FILE]"));
        parser.addOption({QStringLiteral("out"),
                          QStringLiteral("read: also save the lines as a footer file."),
                          QStringLiteral("FILE")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        const bool read = args.size() == 1 && args[0] == u"read";
        const bool write = args.size() == 2 && args[0] == u"write";
        if (!read && !write) {
            err << "Usage: quarin-cli footer read [--out FILE] | footer write FILE" << Qt::endl;
            return 2;
        }
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;
        QStringList lines;
        if (write) {
            const std::optional<QStringList> file = devcfg::ReadFooterFile(args[1]);
            if (!file) {
                err << "Datei " << args[1] << " nicht gefunden !" << Qt::endl;
                return 1;
            }
            lines = *file;
        }
        ConsoleLink console(out, err, std::move(finder));
        if (!console.Link().OpenInstrumentPort()) {
            err << "No instrument found." << Qt::endl;
            return 1;
        }
        const devcfg::FooterTransfer done = read ? devcfg::ReadFooterLines(console.Link())
                                                 : devcfg::WriteFooterLines(console.Link(), lines);
        if (!done.done)
            return 1;
        if (read) {
            for (const QString& line : done.lines)
                out << line << '\n';
            if (parser.isSet(QStringLiteral("out")) &&
                !devcfg::WriteFooterFile(parser.value(QStringLiteral("out")), done.lines)) {
                err << "Schreibfehler " << parser.value(QStringLiteral("out")) << " !" << Qt::endl;
                return 1;
            }
        } else {
            out << done.lineCount << " lines written" << '\n';
        }
        out.flush();
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeFooterCommand() {
    return std::make_unique<FooterCommand>();
}

}  // namespace quarin::cli
