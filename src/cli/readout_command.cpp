/*
 * Reads the measurements out of the instrument into the main database and prints one line per
 * record. Run checks the duplicate answer and the port options first, then opens the database, and
 * leaves the work to ReadOut, which calls back with each record's outcome. The summary and the
 * exit code come from the result it returns. Unusable options end with 2, and a database that
 * can't be opened or a link error ends with 1.
 */
#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/duplicate_options.h"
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
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_READOUT"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORT"));
        AddDuplicateAnswerOptions(parser, texts);
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const DuplicateAnswer answer = DuplicateAnswerOf(parser, err);
        if (!answer.usable)
            return 2;
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;

        ConsoleLink console(out, err, std::move(finder));
        // Opened after the console link is built, so it is also closed before the link goes away.
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        ReadOutOptions options = ReadOutOptions::FromConfig(Config());
        options.showTransferLog = false;
        // Passed on as it stands, so "no answer given" stays distinct from a yes or a no.
        options.reimportExisting = answer.reimport;

        // The callback holds out and texts by reference; both belong to the caller of Run and
        // outlive the read-out.
        const ReadOutResult result =
            ReadOut(console.Link(), *database, options, [&out, &texts](const ReadOutLine& line) {
                out << ZeroPadded(line.recordIndex) << '\t' << line.messnr << '\t' << line.kind
                    << '\t';
                // A mid of 0 marks a record that wasn't stored. Such a line ends with the "not
                // stored" text instead of the MID and name columns.
                if (line.mid != 0) {
                    out << "MID " << line.mid << '\t' << line.name;
                    // A stored record may still be undecoded; it keeps its MID and gets a note as
                    // an extra last column.
                    if (!line.decoded)
                        out << '\t' << texts.Get(u"@KEINDECODER");
                } else {
                    out << texts.Get(u"@NICHTGESPEICHERT");
                }
                out << '\n';
                // Flushed per record, so that progress shows during a long read-out even when the
                // output goes to a pipe or file.
                out.flush();
            });
        out << texts.Get(u"@GESPEICHERT").arg(result.imported).arg(result.measurementCount);
        // Added to the same line as the counts, which after a link error tell how far the read-out
        // got.
        if (result.linkError)
            out << texts.Get(u"@ABGEBROCHEN");
        out << '\n';
        out.flush();
        return result.linkError ? 1 : 0;
    }

private:
    // Pads to five digits, so 7 becomes 00007. The width is a minimum: 123456 is printed in full.
    static QString ZeroPadded(int index) {
        return QStringLiteral("%1").arg(index, 5, 10, QChar(u'0'));
    }
};

}  // namespace

std::unique_ptr<Command> MakeReadoutCommand() {
    return std::make_unique<ReadoutCommand>();
}

}  // namespace quarin::cli
