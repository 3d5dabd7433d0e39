/*
 * Sends a picture to the instrument as its logo, or erases the one there. Both actions are the
 * same transfer and differ only in the buffer. Run prepares that buffer completely before it looks
 * for a port, so a wrong action or an unreadable picture fails without any contact with the
 * instrument. Then it opens the port, gets the bridge pins for that port's path and hands
 * everything to TransferLogo.
 */
#include <QImageReader>

#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/link_options.h"
#include "devcfg/logo_image.h"
#include "devcfg/logo_transfer.h"
#include "link/bridge_pins.h"

namespace quarin::cli {
namespace {

// quarin-cli logo send PICTURE | logo erase: the logo window without the
// window. Erasing is what the command says, so it is not asked again.
class LogoCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("logo"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_LOGO"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORT"));
        parser.addPositionalArgument(texts.Get(u"@A_AKTION"), texts.Get(u"@A_LOGOAKTION"));
        parser.addPositionalArgument(texts.Get(u"@A_BILD"), texts.Get(u"@A_LOGOBILD"),
                                     u'[' + texts.Get(u"@W_BILD") + u']');
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        // The argument count is part of the test: send without a picture, or erase with one,
        // matches neither and gets the usage text.
        const bool send = args.size() == 2 && args[0] == u"send";
        const bool erase = args.size() == 1 && args[0] == u"erase";
        if (!send && !erase) {
            err << UsageText(texts, u"@S_LOGO") << Qt::endl;
            return 2;
        }
        // Erasing sends this buffer as it is; send replaces it below.
        QByteArray buffer = devcfg::EraseBuffer();
        if (send) {
            const QImage picture = QImageReader(args[1]).read();
            if (picture.isNull()) {
                err << texts.Get(u"@BILDUNLESBAR").arg(args[1]) << Qt::endl;
                return 1;
            }
            // Filled in by FitLogo, so that the line below can show the picture's size before and
            // after fitting.
            QSize fitted;
            buffer = devcfg::LogoBuffer(devcfg::FitLogo(picture, &fitted));
            out << picture.width() << " x " << picture.height() << " -> " << fitted.width() << " x "
                << fitted.height() << Qt::endl;
        }
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;
        ConsoleLink console(out, err, std::move(finder));
        InstrumentLink& link = console.Link();
        if (!link.OpenInstrumentPort()) {
            err << texts.Get(u"@KEINGERAET") << Qt::endl;
            return 1;
        }
        QString why;
        // Comes after the port is opened, since it works on the path of that port. A null result
        // isn't checked here; it goes on to TransferLogo together with the reason text.
        const std::unique_ptr<BridgePins> pins = OpenBridgePins(link.PortPath(), &why);
        const devcfg::LogoTransfer done = devcfg::TransferLogo(link, pins.get(), why, buffer);
        // Printed whether or not the transfer finished; the exit code alone tells the two apart.
        out << texts.Get(u"@BLOECKEGESENDET").arg(done.frames) << Qt::endl;
        return done.done ? 0 : 1;
    }
};

}  // namespace

std::unique_ptr<Command> MakeLogoCommand() {
    return std::make_unique<LogoCommand>();
}

}  // namespace quarin::cli
