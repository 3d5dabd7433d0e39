#include "cli/command.h"
#include "cli/link_options.h"
#include "link/identification.h"
#include "link/instrument_link.h"

namespace quarin::cli {
namespace {

// Runs the instrument dialog's "Info" identification and prints what it
// found as "key: value" lines.
class IdentifyCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("identify"); }
    QString Summary() const override {
        return QStringLiteral(
            "Identify the connected instrument: model, serial number, firmware, memory.");
    }
    void Configure(QCommandLineParser& parser) const override {
        AddLinkOptions(parser, QStringLiteral("told by the instrument's reply; an RQ110 needs 2"));
        parser.addOption({QStringLiteral("list-ports"),
                          QStringLiteral("Only list the ports where an instrument may be attached "
                                         "(device, family, line speed), without talking to it.")});
    }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;

        if (parser.isSet(QStringLiteral("list-ports"))) {
            for (const PortCandidate& candidate : finder->Candidates()) {
                out << candidate.devicePath << '\t' << candidate.family << '\t'
                    << candidate.baudRate << '\n';
            }
            out.flush();
            return 0;
        }

        ConsoleLink console(out, err, std::move(finder));
        InstrumentLink& link = console.Link();

        // The port is left open so that its path can be shown; it closes
        // with the link.
        if (!IdentifyInstrument(link, false))
            return 1;
        Print(out, link);
        return 0;
    }

private:
    static void Print(QTextStream& out, const InstrumentLink& link) {
        const InstrumentState& s = link.State();
        const InstrumentDisplay& d = link.Display();
        const auto line = [&out](const char* key, const QString& value) {
            out << key << ": " << value << '\n';
        };
        line("port", link.PortPath());
        line("family", QString::number(s.Family));
        line("model", d.Device);
        line("type-code", s.TypeCode);
        line("serial-number", d.SerialNumber);
        line("firmware", d.Firmware);
        line("data-format", d.DataFormat);
        line("extended-format", s.ExtendedFormat ? QStringLiteral("yes") : QStringLiteral("no"));
        line("measurements", d.Measurements);
        line("customers", d.Customers);
        line("inspectors", d.Inspectors);
        line("fuels", d.Fuels);
        line("clock", d.Clock);
        out.flush();
    }
};

}  // namespace

std::unique_ptr<Command> MakeIdentifyCommand() {
    return std::make_unique<IdentifyCommand>();
}

}  // namespace quarin::cli
