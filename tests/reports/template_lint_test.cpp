/*
 * Checks the shipped report templates against the rows that measurements really carry. The fixture
 * writes the template folder into a fresh system database, opens it, and loads the golden cases.
 * Each test then builds measurements with fixed header texts, generates their reports and searches
 * the text records of all pages for what had to be printed. One test starts from the decoders and
 * asks for a template and a golden case for each kind; the other starts from the templates and
 * asks that each one with a kind runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "db/connection.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"
#include "mkdata/shipped_databases.h"
#include "mkdata/template_source.h"
#include "records/decoder_registry.h"
#include "reports/page_document.h"
#include "reports/report_generation.h"
#include "reports/report_measurement.h"
#include "reports/template_store.h"
#include "support/temp_home.h"
#include "template_fixture.h"

// Every shipped template, run on measurements of its kind: the decoders'
// golden cases (tests/records/golden) hold the rows each kind stores, worked
// out by hand, so the templates are checked against what the program really
// stores. New kinds and templates are checked as soon as they are listed.
namespace quarin::reports {
namespace {

// The kinds whose reports are fixed layouts of their own, not templates.
constexpr int kHeatingCheckKinds[] = {15, 415};

// One golden case file cut down to what a template needs: its kind and its value rows. The file
// name is kept to label failures.
struct GoldenMeasurement {
    QString file;
    int kind = 0;
    std::vector<records::ValueRow> rows;
};

// Reads the tab-separated case files. A file that cannot be opened is reported as a failure, but
// the others are still read, and a case without rows is dropped because it has nothing to print.
std::vector<GoldenMeasurement> ReadGoldenMeasurements() {
    std::vector<GoldenMeasurement> cases;
    const QDir dir(QStringLiteral(QUARIN_SOURCE_DIR "/tests/records/golden"));
    for (const QString& name : dir.entryList({QStringLiteral("*.case")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << name.toStdString();
            continue;
        }
        // The kind stays 0 when a file has no "kind" line. Neither test asks for kind 0, so such a
        // case is not run.
        GoldenMeasurement golden{name, 0, {}};
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QStringList cells = line.split(u'\t');
            if (cells.size() >= 2 && cells[0] == u"kind")
                golden.kind = cells[1].toInt();
            // A row line needs at least seven cells: the mark "row", number, label, value, a cell
            // not used here, unit and print flag. Shorter lines are skipped.
            if (cells.size() >= 7 && cells[0] == u"row") {
                records::ValueRow row;
                row.Nr = cells[1].toInt();
                row.Bezeichnung = cells[2];
                row.Wert = cells[3];
                // "~" stands for no unit at all, so the field keeps its initial state; an empty
                // cell is assigned as an empty unit.
                if (cells[5] != u"~")
                    row.Einheit = cells[5];
                row.Drucken = cells[6] == u"1";
                golden.rows.push_back(row);
            }
        }
        if (!golden.rows.empty())
            cases.push_back(std::move(golden));
    }
    return cases;
}

class TemplateLint : public testing::Test {
protected:
    // The order matters: the database is written from entries_ before it is opened, and entries_
    // stays in memory for the test that walks the templates.
    void SetUp() override {
        entries_ = mkdata::ReadTemplateFolder(QStringLiteral(QUARIN_SOURCE_DIR "/data/templates"));
        const QString path = home_.File(QStringLiteral("Quarin_sys_18.abs"));
        mkdata::WriteSystemDatabase(path, entries_);
        system_ = db::Connection::Open(path, db::DatabaseKind::System, true);
        texts_.SetLanguage(QStringLiteral("DE"));
        texts_.Enable();
        company_.Name1 = QStringLiteral("Heizungsbau Maier GmbH");
        company_.Strasse = QStringLiteral("Am Kessel 4");
        golden_ = ReadGoldenMeasurements();
    }

    // Fills the header with fixed texts that Check later looks for in the report. Kind 15, for
    // example, gives the title "Messung 15" and the number "H15".
    records::StoredMeasurement Synthetic(int kind, const std::vector<records::ValueRow>& rows) {
        records::StoredMeasurement m;
        m.row.Messart = kind;
        m.row.Version = 1;
        m.row.Bezeichnung = QStringLiteral("Messung %1").arg(kind);
        m.row.Zeit = QDateTime(QDate(2026, 3, 5), QTime(10, 1));
        m.row.Messnr = QStringLiteral("H%1").arg(kind);
        m.row.SerNr = QStringLiteral("8000-50233");
        m.row.Kommentar = QStringLiteral("Brenner eingestellt");
        m.row.copies.KName = QStringLiteral("Andrea Köhler");
        m.row.copies.AName = QStringLiteral("Heizraum Keller");
        m.row.copies.PrName = QStringLiteral("Jonas Sommer");
        m.values = rows;
        return m;
    }

    // Runs the report; every failure names the case.
    void Check(const records::StoredMeasurement& stored, const std::string& name) {
        // Without a main database the store has no user copies to prefer, so the shipped text
        // itself is run.
        const TemplateStore store(*system_, nullptr);
        const ReportEnvironment environment{texts_, company_, home_.Path() + u'/'};
        const ReportMeasurement measurement = ReportMeasurementOf(stored);
        PageDocument doc;
        const ReportOutcome outcome = GenerateReport(doc, measurement, store, environment);
        // A failed ASSERT leaves only this function, so the calling loop goes on to the next case.
        ASSERT_TRUE(outcome.templateFound) << name << ": " << outcome.statusText.toStdString();
        ASSERT_FALSE(outcome.error) << name << " (" << outcome.templateId.toStdString()
                                    << "): " << outcome.error->Message().toStdString();
        QStringList written;
        for (int page = 0; page < doc.PageCount(); ++page) {
            for (const TextRecord& text : test::RecordsOfKind<TextRecord>(doc, page))
                written.append(text.text);
        }
        // contains() compares whole strings: each of these must be a text record of its own, not a
        // part of a longer line.
        for (const QString& expected :
             {company_.Name1, stored.row.copies.KName, stored.row.copies.AName,
              stored.row.copies.PrName, stored.row.SerNr, stored.row.Kommentar}) {
            EXPECT_TRUE(written.contains(expected))
                << name << ": " << expected.toStdString() << " missing";
        }
        // The golden rows keep their texts' keys, as stored without a language.
        QStringList rowTexts;
        // Collected before the skip below, so that the texts of rows that are not printed are
        // known to the "@" check as well.
        for (const records::ValueRow& row : stored.values) {
            rowTexts << row.Bezeichnung << row.Wert;
            // "---" (no reading) and "-" (not applicable) are left out unless
            // a template asks for them; rows marked not to print never appear.
            if (!row.Drucken || row.Wert == u"---" || row.Wert == u"-")
                continue;
            EXPECT_TRUE(written.contains(row.Bezeichnung))
                << name << ": label of row " << row.Nr << " missing";
            if (!row.Wert.isEmpty()) {
                EXPECT_TRUE(written.contains(row.Wert))
                    << name << ": value of row " << row.Nr << " missing";
            }
        }
        // A printed text that still begins with "@" is a key that was not translated. Keys that
        // came in with the rows are excused.
        for (const QString& text : written) {
            EXPECT_FALSE(text.startsWith(u'@') && !rowTexts.contains(text))
                << name << ": " << text.toStdString() << " has no row in data/lang";
        }
    }

    // Declared first and so destroyed last: the connection in system_ closes before the folder
    // holding its database goes.
    quarin::test::TempHome home_;
    std::vector<mkdata::TemplateEntry> entries_;
    std::unique_ptr<db::Connection> system_;
    // The texts come from the staged language database, not from the source folder, so it must
    // have been staged before this test runs.
    LanguageService texts_{
        LanguageDatabaseFactory(QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"))};
    CompanyPrintData company_;
    std::vector<GoldenMeasurement> golden_;
};

TEST_F(TemplateLint, EveryDecodedKindHasATemplateThatPrintsEveryRow) {
    int checked = 0;
    // A kind with a decoder but no golden case fails here, so a new decoder needs a case file with
    // rows. When a kind has several cases, each one is run.
    for (int kind = 1; kind <= 699; ++kind) {
        if (records::FindDecoder(kind) == nullptr ||
            std::find(std::begin(kHeatingCheckKinds), std::end(kHeatingCheckKinds), kind) !=
                std::end(kHeatingCheckKinds))
            continue;
        bool found = false;
        for (const GoldenMeasurement& golden : golden_) {
            if (golden.kind != kind)
                continue;
            found = true;
            Check(Synthetic(kind, golden.rows), golden.file.toStdString());
            ++checked;
        }
        EXPECT_TRUE(found) << "kind " << kind << " has no golden case with value rows";
    }
    // Without this the test would pass with nothing checked if no kind matched.
    EXPECT_GT(checked, 0);
}

TEST_F(TemplateLint, EveryShippedTemplateRunsOnAMeasurementOfItsKind) {
    for (const mkdata::TemplateEntry& entry : entries_) {
        if (entry.kind == 0)
            continue;  // a block: it runs inside every report
        std::vector<records::ValueRow> rows;
        for (const GoldenMeasurement& golden : golden_) {
            if (golden.kind == entry.kind) {
                rows = golden.rows;
                break;
            }
        }
        // A kind without golden rows gets made-up ones, from "Wert 1" with "1,5" up to "Wert 30"
        // with "30,5", so the template still has rows to work on.
        if (rows.empty()) {
            for (int nr = 1; nr <= 30; ++nr)
                rows.push_back(test::Row(nr, QStringLiteral("Wert %1").arg(nr),
                                         QStringLiteral("%1,5").arg(nr), QStringLiteral("mbar")));
        }
        records::StoredMeasurement m = Synthetic(entry.kind, rows);
        // The template id is built from kind and version, so the version 1 set by Synthetic would
        // miss a template made for version 3.
        m.row.Version = entry.version;
        Check(m, entry.id.toStdString());
    }
}

}  // namespace
}  // namespace quarin::reports
