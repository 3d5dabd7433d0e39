/*
 * Reads the printer footer lines from an instrument, or writes them to it from a file. Run settles
 * everything that needs no instrument first: the arguments, the port options and, for writing, the
 * footer file. Only then does it open the link and start the transfer. Wrong arguments or port
 * options return 2, later failures 1.
 */
#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/link_options.h"
#include "devcfg/footer_text.h"

namespace quarin::cli {
namespace {

// quarin-cli footer read [--out FILE] | footer write FILE: the printer footer
// window's "Vom Gerät" and "Zum Gerät" with its footer files.
class FooterCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("footer"); }
    QString Summary(const ConsoleTexts& texts) const override {
        return texts.Get(u"@K_FUSSZEILEN");
    }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORT"));
        parser.addPositionalArgument(texts.Get(u"@A_AKTION"), texts.Get(u"@A_FUSSAKTION"));
        parser.addPositionalArgument(texts.Get(u"@A_DATEI"), texts.Get(u"@A_FUSSDATEI"),
                                     u'[' + texts.Get(u"@W_DATEI") + u']');
        parser.addOption({QStringLiteral("out"), texts.Get(u"@O_FUSSOUT"), texts.Get(u"@W_DATEI")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        // Each action has its own exact argument count, so "read FILE" is wrong usage; the target
        // file of a read is given with --out.
        const bool read = args.size() == 1 && args[0] == u"read";
        const bool write = args.size() == 2 && args[0] == u"write";
        if (!read && !write) {
            err << UsageText(texts, u"@S_FUSSZEILEN") << Qt::endl;
            return 2;
        }
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;
        QStringList lines;
        // The file is read before the port is opened, so a missing file ends the run without
        // contacting the instrument. For a read, lines stays empty and is not used.
        if (write) {
            const std::optional<QStringList> file = devcfg::ReadFooterFile(args[1]);
            if (!file) {
                err << texts.Get(u"@DATEIFEHLT").arg(args[1]) << Qt::endl;
                return 1;
            }
            lines = *file;
        }
        // The link takes over the finder, so the local pointer is empty from here on.
        ConsoleLink console(out, err, std::move(finder));
        if (!console.Link().OpenInstrumentPort()) {
            err << texts.Get(u"@KEINGERAET") << Qt::endl;
            return 1;
        }
        // Both directions return the same type: a read fills lines, which are printed below, while
        // a write is reported by its lineCount.
        const devcfg::FooterTransfer done = read ? devcfg::ReadFooterLines(console.Link())
                                                 : devcfg::WriteFooterLines(console.Link(), lines);
        // A failed transfer ends with 1 before any line is printed or saved, and no message is
        // added here.
        if (!done.done)
            return 1;
        if (read) {
            for (const QString& line : done.lines)
                out << line << '\n';
            // The lines are already on out when the file is written, so a failed save returns 1
            // but does not lose what was read. --out has no effect on a write.
            if (parser.isSet(QStringLiteral("out")) &&
                !devcfg::WriteFooterFile(parser.value(QStringLiteral("out")), done.lines)) {
                err << texts.Get(u"@SCHREIBFEHLER").arg(parser.value(QStringLiteral("out")))
                    << Qt::endl;
                return 1;
            }
        } else {
            out << texts.Get(u"@ZEILENGESCHRIEBEN").arg(done.lineCount) << '\n';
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
