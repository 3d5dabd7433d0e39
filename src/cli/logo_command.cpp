#include <QImageReader>

#include "cli/command.h"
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
    QString Summary() const override {
        return QStringLiteral("The instrument's start-screen logo: logo send PICTURE, logo erase.");
    }
    void Configure(QCommandLineParser& parser) const override {
        AddLinkOptions(parser, QStringLiteral("told by the instrument's reply"));
        parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("send or erase."));
        parser.addPositionalArgument(QStringLiteral("picture"),
                                     QStringLiteral("send: any picture Qt reads; it is fitted to "
                                                    "256 x 256."),
                                     QStringLiteral("[PICTURE]"));
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        const bool send = args.size() == 2 && args[0] == u"send";
        const bool erase = args.size() == 1 && args[0] == u"erase";
        if (!send && !erase) {
            err << "Usage: quarin-cli logo send PICTURE | logo erase" << Qt::endl;
            return 2;
        }
        QByteArray buffer = devcfg::EraseBuffer();
        if (send) {
            const QImage picture = QImageReader(args[1]).read();
            if (picture.isNull()) {
                err << "Cannot read the picture " << args[1] << Qt::endl;
                return 1;
            }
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
            err << "No instrument found." << Qt::endl;
            return 1;
        }
        QString why;
        const std::unique_ptr<BridgePins> pins = OpenBridgePins(link.PortPath(), &why);
        const devcfg::LogoTransfer done = devcfg::TransferLogo(link, pins.get(), why, buffer);
        out << done.frames << " frames sent" << Qt::endl;
        return done.done ? 0 : 1;
    }
};

}  // namespace

std::unique_ptr<Command> MakeLogoCommand() {
    return std::make_unique<LogoCommand>();
}

}  // namespace quarin::cli
