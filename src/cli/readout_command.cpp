#include <QFileInfo>

#include "cli/command.h"
#include "cli/link_options.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/settings.h"
#include "link/read_out.h"
#include "shell/global_config.h"
#include "shell/stored_settings.h"

namespace quarin::cli {
namespace {

// quarin-cli readout: the instrument dialog's "Messdaten vom Gerät holen"
// without the dialog. One line per instrument record, then a summary.
class ReadoutCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("readout"); }
    QString Summary() const override {
        return QStringLiteral(
            "Read the connected instrument's measurements into the main database.");
    }
    void Configure(QCommandLineParser& parser) const override {
        AddLinkOptions(parser, QStringLiteral("told by the instrument's reply"));
        parser.addOption({QStringLiteral("yes"),
                          QStringLiteral("Store measurements that are already in the database "
                                         "once more.")});
        parser.addOption(
            {QStringLiteral("no"), QStringLiteral("Skip measurements already in the database (the "
                                                  "default).")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        if (parser.isSet(QStringLiteral("yes")) && parser.isSet(QStringLiteral("no"))) {
            err << "--yes and --no exclude each other." << Qt::endl;
            return 2;
        }
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;

        ConsoleLink console(out, err, std::move(finder));
        const ConsoleTexts& texts = console.Texts();
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        ReadOutOptions options = ReadOutOptions::FromConfig(Config());
        options.showTransferLog = false;
        if (parser.isSet(QStringLiteral("yes")))
            options.reimportExisting = true;
        if (parser.isSet(QStringLiteral("no")))
            options.reimportExisting = false;

        const ReadOutResult result =
            ReadOut(console.Link(), *database, options, [&out, &texts](const ReadOutLine& line) {
                out << ZeroPadded(line.recordIndex) << '\t' << line.messnr << '\t' << line.kind
                    << '\t';
                if (line.mid != 0) {
                    out << "MID " << line.mid << '\t' << line.name;
                    if (!line.decoded)
                        out << "\tno decoder";
                } else {
                    out << texts.Get(u"@NICHTGESPEICHERT");
                }
                out << '\n';
                out.flush();
            });
        out << texts.Get(u"@GESPEICHERT").arg(result.imported).arg(result.measurementCount);
        if (result.linkError)
            out << texts.Get(u"@ABGEBROCHEN");
        out << '\n';
        out.flush();
        return result.linkError ? 1 : 0;
    }

private:
    static QString ZeroPadded(int index) {
        return QStringLiteral("%1").arg(index, 5, 10, QChar(u'0'));
    }
};

}  // namespace

std::unique_ptr<Command> MakeReadoutCommand() {
    return std::make_unique<ReadoutCommand>();
}

}  // namespace quarin::cli
