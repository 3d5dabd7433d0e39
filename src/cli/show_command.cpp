/*
 * Prints one stored measurement as plain text, read from several tables of the main database that
 * is opened read-only. The row in messung is looked up first, and without it nothing is printed to
 * the output. Its fields follow as "name: value" lines, then the value rows as a tab-separated
 * table, then the curve block and the heating-check points if there are any. The MID ties all
 * these parts together.
 */
#include "cli/command.h"
#include "cli/console_texts.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "records/heating_check_table.h"
#include "records/measurement_store.h"

namespace quarin::cli {
namespace {

// quarin-cli show MID: a stored measurement as its `messung` fields, its
// value rows, its curve block and its heating-check points.
class ShowCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("show"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_SHOW"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(QStringLiteral("mid"), texts.Get(u"@A_MID"));
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        bool ok = false;
        // ok stays false unless there is exactly one argument, so no argument, "1 2" and "12a" all
        // lead to the usage message.
        const std::int64_t mid = args.size() == 1 ? args[0].toLongLong(&ok) : 0;
        if (!ok || mid <= 0) {
            err << UsageText(texts, u"@S_SHOW") << Qt::endl;
            return 2;
        }
        // Writes its own reason to err, for a missing file as well as one that cannot be opened,
        // so only the exit code is left to return.
        const std::unique_ptr<db::Connection> database = OpenMainDatabaseToRead(parser, err);
        if (!database)
            return 1;
        try {
            db::Table messung(*database, u"messung");
            const std::optional<db::Record> row =
                messung.Find(messung.ByIndex(u"MID"), {db::Value(mid)});
            if (!row) {
                err << texts.Get(u"@KEINEMESSUNG").arg(mid) << Qt::endl;
                return 1;
            }
            // Every field in table order; the multi-line curve block comes last.
            const std::vector<db::FieldDef>& fields = messung.Def().Fields();
            // The index serves both the field definitions and the row, which relies on At counting
            // the columns in the same order as Fields.
            for (size_t i = 0; i < fields.size(); ++i) {
                // Held back because its line breaks would disturb the form of one line per field.
                if (fields[i].name == u"tStrings")
                    continue;
                out << fields[i].name << ": " << row->At(static_cast<int>(i)).ToText() << '\n';
            }
            // The value table under its field names, so a reader (or a
            // spreadsheet) knows which column is which.
            out << "Nr\tBezeichnung\tWert\tDez\tEinheit\tDrucken\n";
            // All rows whose MasterId is this MID. If there are none, the heading above stands
            // alone.
            db::Table messwert(*database, u"messwert");
            for (const db::Record& v :
                 messwert.Range(messwert.ByIndex(u"MasterId"), {db::Value(mid)})) {
                // Three states are kept apart: 1 for true, 0 for false, and an empty column when
                // the field yields no value. Testing the optional first is what makes the
                // dereference valid.
                const std::optional<bool> print = v.Get(u"Drucken").Bool();
                out << v.Text(u"Nr") << '\t' << v.Text(u"Bezeichnung") << '\t' << v.Text(u"Wert")
                    << '\t' << v.Text(u"Dez") << '\t' << v.Text(u"Einheit") << '\t'
                    << (print ? (*print ? "1" : "0") : "") << '\n';
            }
            // The block is stored with CR LF line ends. Splitting and joining turns "a\r\nb" into
            // two lines without a stray carriage return, and an empty block prints no blank line.
            const QString curve = row->Text(u"tStrings");
            if (!curve.isEmpty()) {
                out << curve.split(QStringLiteral("\r\n")).join(u'\n') << '\n';
            }
            // A measurement without a heating check gives no value here, and the line is left out.
            if (const std::optional<records::HeatingCheckRow> check =
                    records::LoadHeatingCheckRow(*database, mid)) {
                const records::HeatingCheckScore& s = check->score;
                out << texts.Get(u"@HCHECKPUNKTE")
                           .arg(check->datum.toString(Qt::ISODate))
                           .arg(s.psumme1)
                           .arg(s.psumme2)
                           .arg(s.psumme3)
                           .arg(s.psumme)
                    << '\n';
            }
            out.flush();
        } catch (const db::DbError& error) {
            // Also reached when reading fails after a successful open; the same text is used, with
            // the path taken from the connection. Some of the output may already have been written
            // by then.
            err << texts.Get(u"@DBNICHTOFFEN")
                       .arg(database->Path(), QString::fromUtf8(error.what()))
                << Qt::endl;
            return 1;
        }
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeShowCommand() {
    return std::make_unique<ShowCommand>();
}

}  // namespace quarin::cli
