/*
 * Checks what assigning, deleting, editing and exporting measurements leave behind in the database
 * and on disk. Each test seeds rows through the fixture's helpers, calls the function under test
 * and reads the rows or files back. Where the function asks the user something, the picks and
 * yes/no answers are queued before the call, in the order they will be used, and the logged
 * questions or pick requests are compared afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "views/heating_check_form.h"
#include "views/measurement_assignment.h"
#include "views/measurement_deletion.h"
#include "views/measurement_details.h"
#include "views/measurement_export.h"
#include "views_fixture.h"

namespace quarin::views {
namespace {

// Starts with one customer and one installation, 10, last measured on 1 January 2024 with an
// interval of 12. Measurement 1 has no installation, while measurement 2 already belongs to
// installation 10, so the tests can take the paths with and without the reassignment question.
class AssignmentTest : public test::ViewsFixture {
protected:
    void SetUp() override {
        AddCustomer(1, QStringLiteral("K-100"), QStringLiteral("Müller"));
        AddInstallation(1, 10, QStringLiteral("1"), QStringLiteral("Heizraum"), QDate(2024, 1, 1),
                        12);
        AddMeasurement(1, 402, QDateTime(QDate(2024, 3, 15), QTime(14, 30)));
        AddMeasurement(2, 402, QDateTime(QDate(2024, 2, 1), QTime(8, 0)), 10);
    }
    // The customer is picked first and the installation second; the queue has to follow that
    // order.
    void QueueCustomerAndInstallation() {
        picker_.QueuePick(QStringLiteral("Kundennr"), db::Value(u"K-100"));
        picker_.QueuePick(QStringLiteral("Anlagennr"), db::Value(u"1"));
    }
};

// Covers the plain case: customer, installation and boiler data are copied into the measurement's
// own row, and the installation's two dates follow the measurement.
TEST_F(AssignmentTest, AssigningCopiesMasterDataAndMovesTheInstallationDates) {
    ViewContext context = Context();
    QueueCustomerAndInstallation();
    ASSERT_TRUE(AssignInstallation(context, {1}, AssignFrom::List));
    EXPECT_TRUE(fake_.prompter.Log().empty());  // an unassigned measurement: no question

    const db::Record m = *Measurement(1);
    EXPECT_EQ(m.Int(u"AID"), 10);
    EXPECT_EQ(m.Text(u"KndNr"), QStringLiteral("K-100"));
    EXPECT_EQ(m.Text(u"KName"), QStringLiteral("Müller"));
    EXPECT_EQ(m.Text(u"KTel"), QStringLiteral("0761 1234"));
    EXPECT_EQ(m.Text(u"ANr"), QStringLiteral("1"));
    EXPECT_EQ(m.Text(u"AName"), QStringLiteral("Heizraum"));
    EXPECT_EQ(m.Text(u"AOrt"), QStringLiteral("Merzhausen"));
    EXPECT_EQ(m.Text(u"AArt"), QStringLiteral("Gas-Brennwert"));
    EXPECT_EQ(m.Text(u"KsHersteller"), QStringLiteral("Vaillant"));
    EXPECT_EQ(m.Text(u"Brennstoff"), QStringLiteral("Erdgas E"));

    const db::Record a = *Installation(10);
    EXPECT_EQ(a.Get(u"LetzteMessung").ToDate(), QDate(2024, 3, 15));
    // The measurement date plus the seeded interval of 12 months: 15 March 2024 becomes 15 March
    // 2025.
    EXPECT_EQ(a.Get(u"NaechsteMessung").ToDate(), QDate(2025, 3, 15));

    // The picks the list asks for.
    ASSERT_EQ(picker_.requests.size(), 2u);
    EXPECT_EQ(picker_.requests[0].table, QStringLiteral("Kunden"));
    EXPECT_EQ(picker_.requests[0].widths, (std::vector<int>{100, 150, 150, 150}));
    EXPECT_EQ(picker_.requests[1].order, QStringLiteral("KID;AID"));
    // The range starts at the KID of the customer just picked, so the second pick depends on the
    // first.
    EXPECT_EQ(picker_.requests[1].rangeStart, std::vector<db::Value>{db::Value(1)});
    // No translation is set, so the key comes back unchanged, followed by the customer's name.
    EXPECT_EQ(picker_.requests[1].title, QStringLiteral("@ANLAGENAUSWAHLFUERMüller"));
}

// Runs the reassignment path twice, first refused and then accepted.
TEST_F(AssignmentTest, AnOlderMeasurementLeavesTheDatesAndReassigningAsksFirst) {
    ViewContext context = Context();
    fake_.prompter.QueueYesNo(false);
    // One measurement with an installation among the selected ones is enough to ask, and the
    // question comes once for the whole selection, not once per measurement.
    EXPECT_FALSE(AssignInstallation(context, {1, 2}, AssignFrom::View));
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@MESSUNGNEUZUORDNEN")});
    // The question comes before the picks, so a refusal opens no picker. This also means that the
    // requests counted below belong to the second call alone.
    EXPECT_TRUE(picker_.requests.empty());

    fake_.prompter.QueueYesNo(true);
    QueueCustomerAndInstallation();
    ASSERT_TRUE(AssignInstallation(context, {2}, AssignFrom::View));
    EXPECT_EQ(picker_.requests[1].widths, (std::vector<int>{100, 100, 100, 100, 100}));
    const db::Record a = *Installation(10);
    // 1 February 2024 is later than the seeded 1 January, so the dates move to this measurement,
    // and the next one is due 12 months on, 1 February 2025.
    EXPECT_EQ(a.Get(u"LetzteMessung").ToDate(), QDate(2024, 2, 1));
    EXPECT_EQ(a.Get(u"NaechsteMessung").ToDate(), QDate(2025, 2, 1));
}

// Cancels once at the customer pick and once at the installation pick. The second case matters
// most: a customer is already chosen by then, yet neither the measurement nor the installation may
// have been written to.
TEST_F(AssignmentTest, CancellingEitherPickChangesNothing) {
    ViewContext context = Context();
    picker_.QueueCancel();
    EXPECT_FALSE(AssignInstallation(context, {1}, AssignFrom::List));
    picker_.QueuePick(QStringLiteral("Kundennr"), db::Value(u"K-100"));
    picker_.QueueCancel();
    EXPECT_FALSE(AssignInstallation(context, {1}, AssignFrom::List));
    EXPECT_TRUE(Measurement(1)->Get(u"AID").IsNull());
    EXPECT_TRUE(Measurement(1)->Text(u"KName").isEmpty());
    EXPECT_EQ(Installation(10)->Get(u"LetzteMessung").ToDate(), QDate(2024, 1, 1));
}

TEST_F(AssignmentTest, RemovingTheAssignmentClearsTheCopies) {
    ViewContext context = Context();
    QueueCustomerAndInstallation();
    ASSERT_TRUE(AssignInstallation(context, {1}, AssignFrom::List));
    // Queued only now, because the assignment above asks nothing; removing one does ask.
    fake_.prompter.QueueYesNo(true);
    ASSERT_TRUE(RemoveAssignment(context, {1}));
    const db::Record m = *Measurement(1);
    EXPECT_TRUE(m.Get(u"AID").IsNull());
    EXPECT_TRUE(m.Text(u"KName").isEmpty());
    EXPECT_TRUE(m.Text(u"AName").isEmpty());
    // Boiler data stay, as the instrument recorded them.
    EXPECT_EQ(m.Text(u"KsHersteller"), QStringLiteral("Vaillant"));
}

// The inspector's fields are copied into the Pr fields of the measurement, and the number stays
// text, so "007" keeps its zeros.
TEST_F(AssignmentTest, InspectorAndMark) {
    db::Table pruefer(*db_, u"Pruefer");
    db::Record row = pruefer.NewRecord();
    row.Set(u"Nr", db::Value(u"007"));
    row.Set(u"Name", db::Value(u"Hans Prüfer"));
    row.Set(u"PLZ", db::Value(u"79100"));
    row.Set(u"Tel", db::Value(u"0761 99"));
    pruefer.Append(row);
    ViewContext context = Context();
    picker_.QueuePick(QStringLiteral("Nr"), db::Value(u"007"));
    ASSERT_TRUE(AssignInspector(context, 1));
    const db::Record m = *Measurement(1);
    EXPECT_EQ(m.Text(u"PrNr"), QStringLiteral("007"));
    EXPECT_EQ(m.Text(u"PrName"), QStringLiteral("Hans Prüfer"));
    EXPECT_EQ(m.Text(u"PrPlz"), QStringLiteral("79100"));
    EXPECT_EQ(m.Text(u"PrTel"), QStringLiteral("0761 99"));

    // The mark is held in TAN and flips on each call: 1 after the first, 0 after the second.
    ToggleMark(*db_, 1);
    EXPECT_EQ(Measurement(1)->Int(u"TAN"), 1);
    ToggleMark(*db_, 1);
    EXPECT_EQ(Measurement(1)->Int(u"TAN"), 0);
}

class DeletionTest : public test::ViewsFixture {
protected:
    // Ends in a slash because the tests append file names to it directly.
    QString Pictures() { return fixture_.File(QStringLiteral("pics/")); }
    // Creates an empty file along with its parent folders. A failed ASSERT_TRUE leaves this helper
    // only, not the test that called it.
    void Touch(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// Measurement 1 gets rows in each dependent table and two pictures; measurement 2 gets some of the
// same kinds, to show that the deletion stops at the chosen measurement.
TEST_F(DeletionTest, AsksFirstThenRemovesRowsAndPictures) {
    AddMeasurement(1, 15, QDateTime(QDate(2024, 3, 15), QTime(8, 0)), 10, QString(),
                   QStringLiteral("HW8_0001"));
    AddMeasurement(2, 402, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), 10, QString(),
                   QStringLiteral("HW8_0002"));
    AddValue(1, 1, QStringLiteral("O2"), QStringLiteral("3,2"));
    AddValue(1, 2, QStringLiteral("CO"), QStringLiteral("12"));
    AddValue(2, 1, QStringLiteral("O2"), QStringLiteral("4,0"));
    db::Table hcheck(*db_, u"Hcheck");
    db::Record h = hcheck.NewRecord();
    h.Set(u"MID", db::Value(1));
    hcheck.Append(h);
    db::Table messIn(*db_, u"MessIn");
    db::Record in = messIn.NewRecord();
    // ID and MID differ on purpose of the check: the row can be found for measurement 1 only
    // through MID.
    in.Set(u"ID", db::Value(3));
    in.Set(u"MID", db::Value(1));
    messIn.Append(in);
    db::Table raw(*db_, u"RawRecord");
    for (int mid : {1, 2}) {
        db::Record r = raw.NewRecord();
        r.Set(u"MID", db::Value(mid));
        raw.Append(r);
    }
    Touch(Pictures() + QStringLiteral("HW8_0001_P1.jpg"));
    // P1 and P3 exist without a P2, so a search that stopped at the first gap would leave this
    // file behind.
    Touch(Pictures() + QStringLiteral("HW8_0001_P3.jpg"));
    Touch(Pictures() + QStringLiteral("HW8_0002_P1.jpg"));

    ViewContext context = Context();
    // A refusal must leave both the row and the picture in place.
    fake_.prompter.QueueYesNo(false);
    EXPECT_FALSE(DeleteMeasurements(context, {1}));
    EXPECT_TRUE(Measurement(1));
    EXPECT_TRUE(QFile::exists(Pictures() + QStringLiteral("HW8_0001_P1.jpg")));

    fake_.prompter.QueueYesNo(true);
    EXPECT_TRUE(DeleteMeasurements(context, {1}));
    // The refused call has logged a question too, so the last entry is the one belonging to this
    // call.
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("question")).last(),
              QStringLiteral("@MESSUNGWIRKLICHLOESCHEN"));
    EXPECT_FALSE(Measurement(1));
    db::Table messwert(*db_, u"messwert");
    // Both values of measurement 1 are gone, while the single value of measurement 2 is still
    // there.
    EXPECT_EQ(messwert.CountRange(messwert.ByIndex(u"MasterId"), {db::Value(1)}), 0);
    EXPECT_EQ(messwert.CountRange(messwert.ByIndex(u"MasterId"), {db::Value(2)}), 1);
    EXPECT_EQ(hcheck.Count(), 0);
    EXPECT_EQ(messIn.Count(), 0);
    EXPECT_EQ(raw.Count(), 1);
    EXPECT_EQ(raw.All().front().Int(u"MID"), 2);
    EXPECT_FALSE(QFile::exists(Pictures() + QStringLiteral("HW8_0001_P1.jpg")));
    EXPECT_FALSE(QFile::exists(Pictures() + QStringLiteral("HW8_0001_P3.jpg")));
    EXPECT_TRUE(QFile::exists(Pictures() + QStringLiteral("HW8_0002_P1.jpg")));
    EXPECT_TRUE(Measurement(2));
}

// Picture names are built from the measurement number. Here "../secret" would lead out of the
// picture folder to secret_P1.jpg beside it, so the row must go while that file stays.
TEST_F(DeletionTest, AMeasurementNumberThatIsAPathDeletesNoFile) {
    const QString outside = fixture_.File(QStringLiteral("secret_P1.jpg"));
    Touch(outside);
    AddMeasurement(1, 402, QDateTime(QDate(2024, 3, 15), QTime(8, 0)), std::nullopt, QString(),
                   QStringLiteral("../secret"));
    // This function takes no prompter and so deletes without a question; the asking is done by
    // DeleteMeasurements.
    EXPECT_TRUE(DeleteMeasurement(*db_, 1, Pictures()));
    EXPECT_FALSE(Measurement(1));
    EXPECT_TRUE(QFile::exists(outside));
    // An id without a row is reported as false.
    EXPECT_FALSE(DeleteMeasurement(*db_, 99, Pictures()));
}

// Walks a table of kinds, since the kind number alone decides the page, the report, the diagram
// and which controls are available. The columns vary independently: 415 shares its report with 15
// but not its data page, and 123 is read-only yet keeps its assign buttons.
TEST_F(DeletionTest, DetailsDecidePagesAndReadOnlyFieldsByKind) {
    const struct {
        int kind;
        bool diagram, readOnly, assign;
        DataPage page;
        ReportKind report;
    } cases[] = {
        {402, false, false, true, DataPage::Measurement, ReportKind::Template},
        {15, false, false, true, DataPage::HeatingCheck, ReportKind::HeatingCheckReport},
        {415, false, true, false, DataPage::Measurement, ReportKind::HeatingCheckReport},
        {123, false, true, true, DataPage::Measurement, ReportKind::Template},
        {119, true, false, true, DataPage::Measurement, ReportKind::Template},
        {215, true, false, true, DataPage::Measurement, ReportKind::Template},
        {214, false, false, true, DataPage::Measurement, ReportKind::Template},
    };
    int mid = 0;
    for (const auto& c : cases) {
        // Each case gets a new id, 1 to 7, so that rows of earlier cases cannot be loaded by
        // mistake.
        AddMeasurement(++mid, c.kind, QDateTime(QDate(2024, 3, 15), QTime(8, 0)));
        const std::optional<MeasurementDetails> d = LoadMeasurementDetails(*db_, mid, Pictures());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->diagram, c.diagram) << c.kind;
        // Having a diagram is not enough for three columns: 215 has one too but must give false
        // here.
        EXPECT_EQ(d->diagramThreeColumns, c.kind == 119) << c.kind;
        EXPECT_EQ(d->masterDataReadOnly, c.readOnly) << c.kind;
        EXPECT_EQ(d->assignButtons, c.assign) << c.kind;
        EXPECT_EQ(d->dataPage, c.page) << c.kind;
        EXPECT_EQ(d->report, c.report) << c.kind;
    }
    EXPECT_FALSE(LoadMeasurementDetails(*db_, 999, Pictures()));
}

// The rows are added with Nr 2, 1, 2 and must come back as 1, 2, 2; the two that share a number
// keep the order in which they were added.
TEST_F(DeletionTest, ValuesComeInNrOrderWithTheirRowsForEditing) {
    AddMeasurement(1, 402, QDateTime(QDate(2024, 3, 15), QTime(8, 0)));
    AddValue(1, 2, QStringLiteral("CO"), QStringLiteral("12"));
    AddValue(1, 1, QStringLiteral("O2"), QStringLiteral("3,2"));
    AddValue(1, 2, QStringLiteral("CO unverdünnt"), QStringLiteral("15"));
    const MeasurementDetails d = *LoadMeasurementDetails(*db_, 1, Pictures());
    ASSERT_EQ(d.values.size(), 3u);
    ASSERT_EQ(d.valueRowIds.size(), 3u);
    EXPECT_EQ(d.values[0].Bezeichnung, QStringLiteral("O2"));
    EXPECT_EQ(d.values[2].Bezeichnung, QStringLiteral("CO unverdünnt"));
    // Saved by row id, because Nr 2 occurs twice and would not tell the two CO rows apart.
    // valueRowIds runs parallel to values, so index 2 is the undiluted CO row.
    ASSERT_TRUE(SaveValueText(*db_, d.valueRowIds[2], QStringLiteral("16")));
    const MeasurementDetails again = *LoadMeasurementDetails(*db_, 1, Pictures());
    EXPECT_EQ(again.values[2].Wert, QStringLiteral("16"));
    // The other row with the same Nr must keep its old text.
    EXPECT_EQ(again.values[1].Wert, QStringLiteral("12"));
    EXPECT_FALSE(SaveValueText(*db_, 9999, QStringLiteral("1")));
}

// Covers the limits of an edit as well as the stored form: surplus lines are dropped and fields
// that may not be edited are ignored.
TEST_F(DeletionTest, EditsAreStoredLineByLineWithCrLf) {
    AddMeasurement(1, 402, QDateTime(QDate(2024, 3, 15), QTime(8, 0)));
    MeasurementEdits edits;
    // Four lines go in, but the field keeps three, so the last one must not reach the database.
    edits.aufgabe = {QStringLiteral("Jahreswartung"), QStringLiteral("Abgas"),
                     QStringLiteral("Drittens"), QStringLiteral("zu viel")};
    edits.kommentar = {QStringLiteral("in Ordnung")};
    edits.copies[QStringLiteral("KName")] = QStringLiteral("Neu");
    // Not an editable copy: the measurement number must still read M1 after saving.
    edits.copies[QStringLiteral("Messnr")] = QStringLiteral("never");
    ASSERT_TRUE(SaveMeasurementEdits(*db_, 1, edits));
    const db::Record m = *Measurement(1);
    EXPECT_EQ(m.Text(u"Aufgabe"), QStringLiteral("Jahreswartung\r\nAbgas\r\nDrittens\r\n"));
    EXPECT_EQ(m.Text(u"Kommentar"), QStringLiteral("in Ordnung\r\n"));
    EXPECT_EQ(m.Text(u"KName"), QStringLiteral("Neu"));
    EXPECT_EQ(m.Text(u"Messnr"), QStringLiteral("M1"));
    // CR LF counts as one break and the closing one adds no empty line, so three stored lines give
    // 3.
    EXPECT_EQ(SplitStoredLines(m.Text(u"Aufgabe")).size(), 3);
    // A CR or an LF alone is a break as well: a, b and c.
    EXPECT_EQ(SplitStoredLines(QStringLiteral("a\rb\nc")).size(), 3);
}

// Ids are passed as 2, 1 to show that the file follows the list and not the ids or dates.
TEST_F(DeletionTest, ExportWritesTheListedMeasurementsInListOrder) {
    AddMeasurement(1, 402, QDateTime(QDate(2024, 3, 15), QTime(8, 0)));
    AddMeasurement(2, 402, QDateTime(QDate(2024, 3, 16), QTime(9, 30)));
    AddValue(1, 2, QStringLiteral("CO"), QStringLiteral("12"));
    AddValue(1, 1, QStringLiteral("O2"), QStringLiteral("3,2"));
    AddValue(2, 1, QStringLiteral("O2"), QStringLiteral("4,0"));
    // Gives the time column a real heading; without this row the key @ZEIT itself would be
    // written.
    fake_.translator.Set(QStringLiteral("FrameMess"), QStringLiteral("@ZEIT"),
                         QStringLiteral("Zeit"));
    const QString path = fixture_.File(QStringLiteral("export.csv"));
    ASSERT_TRUE(ExportMeasurements(*db_, {2, 1}, path, services_));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each measurement brings its own heading line, since their values differ: the first has O2
    // alone, the second O2 and CO. Values follow Nr, not the order of adding, and lines end in CR
    // LF.
    EXPECT_EQ(QString::fromLatin1(file.readAll()), QStringLiteral("Zeit;O2\r\n"
                                                                  "16.03.2024 09:30;4,0\r\n"
                                                                  "Zeit;O2;CO\r\n"
                                                                  "15.03.2024 08:00;3,2;12\r\n"));
    EXPECT_EQ(fake_.progress.titles, QStringList{QStringLiteral("Export")});
    // The folder does not exist, so the file cannot be opened and the export reports false.
    EXPECT_FALSE(ExportMeasurements(*db_, {1}, fixture_.File(QStringLiteral("no/such/dir/x.csv")),
                                    services_));
}

// Saves raw results and reads them back with the points worked out from them. The Hcheck row must
// exist beforehand, as saving updates a row and does not add one.
TEST_F(DeletionTest, SavedHeatingCheckCarriesItsPoints) {
    db::Table hcheck(*db_, u"Hcheck");
    db::Record h = hcheck.NewRecord();
    h.Set(u"MID", db::Value(1));
    hcheck.Append(h);
    records::HeatingCheckScore score;
    score.resqa = 10;
    score.resof = 4;
    score.resvl = 4.5;
    score.reskesselregelung = 1;
    score.zregelung = true;
    score.resrohrdaemm = 9;  // past the list: clamped to 3 and stored so
    ASSERT_TRUE(SaveHeatingCheck(*db_, 1, score));
    const records::HeatingCheckScore stored = *LoadHeatingCheck(*db_, 1);
    EXPECT_EQ(stored.pqa, 12);
    EXPECT_EQ(stored.pof, 8);
    EXPECT_EQ(stored.pvl, 5);
    EXPECT_EQ(stored.pkesselregelung, 10);
    EXPECT_EQ(stored.resrohrdaemm, 3);
    EXPECT_EQ(stored.prohrdaemm, 0);
    // The sum of the points checked above: 12 + 8 + 5 + 10 + 0 = 35.
    EXPECT_EQ(stored.psumme1, 35);
    // score was passed in without points, so this match relies on the save writing its results
    // back into the caller's object.
    EXPECT_EQ(stored, score);
    // Measurement 2 has no Hcheck row, so there is nothing to save into.
    EXPECT_FALSE(SaveHeatingCheck(*db_, 2, score));
}

}  // namespace
}  // namespace quarin::views
