#include <QFileInfo>

#include "base/clock.h"
#include "base/services.h"
#include "cli/command.h"
#include "cli/console_services.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"
#include "link/identification.h"
#include "link/instrument_family.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/program_link.h"
#include "link/pump.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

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
        parser.addOption({QStringLiteral("port"),
                          QStringLiteral("Serial device of the instrument (default: the setting, "
                                         "else the USB scan)."),
                          QStringLiteral("PATH")});
        parser.addOption({QStringLiteral("family"),
                          QStringLiteral("Instrument family 1-7 of the device given with --port "
                                         "(default: told by the instrument's reply; an RQ110 "
                                         "needs 2)."),
                          QStringLiteral("N")});
        parser.addOption({QStringLiteral("list-ports"),
                          QStringLiteral("Only list the ports where an instrument may be attached "
                                         "(device, family, line speed), without talking to it.")});
    }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        std::unique_ptr<PortFinder> finder;
        if (parser.isSet(QStringLiteral("port"))) {
            int family = 0;
            if (parser.isSet(QStringLiteral("family"))) {
                bool ok = false;
                family = parser.value(QStringLiteral("family")).toInt(&ok);
                if (!ok || family < 1 || family >= kFamilyCount) {
                    err << "--family must be a number from 1 to 7." << Qt::endl;
                    return 2;
                }
            }
            finder =
                std::make_unique<FixedPortFinder>(parser.value(QStringLiteral("port")), family);
        } else if (parser.isSet(QStringLiteral("family"))) {
            err << "--family applies only to a device given with --port." << Qt::endl;
            return 2;
        } else {
            finder = MakeConfiguredPortFinder();
        }

        if (parser.isSet(QStringLiteral("list-ports"))) {
            for (const PortCandidate& candidate : finder->Candidates()) {
                out << candidate.devicePath << '\t' << candidate.family << '\t'
                    << candidate.baudRate << '\n';
            }
            out.flush();
            return 0;
        }

        QString languagePath = Config().LanguageDatabasePath;
        if (!QFileInfo(languagePath).isFile())
            languagePath = Config().ProgramFolder + QStringLiteral("sys/Quarin_lang_18.abs");
        LanguageService translator(LanguageDatabaseFactory(languagePath));
        translator.SetLanguage(prefs::Language());
        translator.Enable();

        ConsolePrompter prompter(out, err);
        ConsoleProgress progress(err);
        ConsoleTransferLog log(out);
        RecordingProgramEnd end;
        const Services services{prompter, translator, progress, log, SystemClock::Instance(), end};
        NoPump pump;
        const std::unique_ptr<InstrumentLink> link =
            MakeInstrumentLink(services, pump, std::move(finder));

        // The port is left open so that its path can be shown; it closes
        // with the link.
        if (!IdentifyInstrument(*link, false))
            return 1;
        Print(out, *link);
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
