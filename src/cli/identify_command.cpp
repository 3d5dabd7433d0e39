/*
 * Finds the instrument ports, and either lists them or opens one, runs the identification and
 * prints what came back. Run takes the candidates from the finder first, since both the listing
 * and the check for an empty result need them, and only then gives the finder to a ConsoleLink.
 * The result is read back from the link's state and display texts. The exit code is 2 for unusable
 * port options, 1 when no port or no instrument is found, and 0 otherwise.
 */
#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/link_options.h"
#include "link/identification.h"
#include "link/instrument_family.h"
#include "link/instrument_link.h"

namespace quarin::cli {
namespace {

// Runs the instrument dialog's "Info" identification and prints what it
// found as "key: value" lines.
class IdentifyCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("identify"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_IDENTIFY"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORTRQ"));
        parser.addOption({QStringLiteral("list-ports"), texts.Get(u"@O_PORTLISTE")});
    }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;

        // Must be read before the finder is moved into the ConsoleLink below; from then on the
        // local pointer is null.
        const std::vector<PortCandidate> candidates = finder->Candidates();
        if (parser.isSet(QStringLiteral("list-ports"))) {
            for (const PortCandidate& candidate : candidates) {
                out << candidate.devicePath << '\t' << candidate.family << '\t'
                    << candidate.baudRate << '\n';
            }
            out.flush();
            // An empty list still ends with 0. The hint goes to the error stream, so standard
            // output then holds no rows at all.
            if (candidates.empty())
                NoPortFound(texts, err);
            return 0;
        }
        // Nothing to talk to: one message that says where the search looked,
        // rather than the communication error of a link with no port.
        if (candidates.empty()) {
            NoPortFound(texts, err);
            return 1;
        }

        // Owns the link, so the reference taken from it is valid only while this object lives.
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
    // The ids shown come from the kUsbInstrumentIds table, joined as vendor:product pairs, so an
    // entry added there shows up in this message unaided.
    static void NoPortFound(const ConsoleTexts& texts, QTextStream& err) {
        QStringList ids;
        for (const UsbInstrumentId& id : kUsbInstrumentIds) {
            ids << QStringLiteral("%1:%2").arg(QLatin1String(id.vendorId),
                                               QLatin1String(id.productId));
        }
        err << texts.Get(u"@KEINPORT") << '\n'
            << texts.Get(u"@PORTSGESUCHT")
                   .arg(ids.join(QStringLiteral(", ")), QStringLiteral("/sys/class/tty"))
            << '\n'
            << texts.Get(u"@PORTNENNEN") << Qt::endl;
    }

    // The keys are fixed words that don't pass through ConsoleTexts, so they stay the same in
    // whatever language the run uses.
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
