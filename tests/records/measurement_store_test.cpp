/*
 * Tests MeasurementStore against a freshly created main database: what Store writes, what Load
 * gives back, and how a stored measurement moves the dates of its installation. Further tests
 * cover the rollback of a failed unit, the question about duplicates asked by DuplicateGate, and
 * the heating check row kept beside a measurement. Most tests build a StoredMeasurement, store it
 * with a StoreRequest and compare the loaded copy or the raw table rows. Store also writes the new
 * MID into the measurement passed to it, which some tests rely on.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/services.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "records/measurement_store.h"
#include "support/fake_clock.h"
#include "support/main_database.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"

namespace quarin::records {
namespace {

using db::Value;

class MeasurementStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("QUARIN18.ABS"));
        db_ = test::NewMainDatabase(path_);
    }

    // Adds a customer and one installation of that customer, joined by a KID of ten times the AID.
    // An empty last or next leaves its field unset, so a test can start from an installation
    // without dates.
    void AddInstallation(std::int64_t aid, const QString& kundennr, const QString& anlagennr,
                         int interval, const QString& last, const QString& next) {
        db::Table kunden(*db_, u"Kunden");
        db::Record k = kunden.NewRecord();
        k.Set(u"KID", Value(std::int64_t{aid * 10}));
        k.Set(u"Kundennr", Value(kundennr));
        k.Set(u"Name1", Value(QStringLiteral("Meier Haustechnik")));
        k.Set(u"Strasse", Value(QStringLiteral("Ringstraße 4")));
        k.Set(u"Plz", Value(QStringLiteral("79100")));
        k.Set(u"Ort", Value(QStringLiteral("Freiburg")));
        k.Set(u"Tel", Value(QStringLiteral("0761 123")));
        kunden.Append(k);
        db::Table anlagen(*db_, u"Anlagen");
        db::Record a = anlagen.NewRecord();
        a.Set(u"KID", Value(std::int64_t{aid * 10}));
        a.Set(u"AID", Value(aid));
        a.Set(u"Kundennr", Value(kundennr));
        a.Set(u"Anlagennr", Value(anlagennr));
        a.Set(u"Name", Value(QStringLiteral("Heizraum Keller")));
        a.Set(u"KsHersteller", Value(QStringLiteral("Vießmann")));
        a.Set(u"Messart1Intervall", Value(interval));
        if (!last.isEmpty())
            a.Set(u"LetzteMessung", Value(last));
        if (!next.isEmpty())
            a.Set(u"NaechsteMessung", Value(next));
        anlagen.Append(a);
    }

    // Reads the row afresh, so changes made by Store are seen. The result of Find is dereferenced
    // unchecked: the installation must have been added before.
    db::Record Installation(std::int64_t aid) {
        db::Table anlagen(*db_, u"Anlagen");
        return *anlagen.Find(anlagen.ByIndex(u"AID"), {Value(aid)});
    }

    // The second value has neither decimals nor unit, which puts NULL fields into the round trip.
    // KName holds a name from the instrument, so a test can tell whether the master data replaced
    // it.
    static StoredMeasurement Sample(const QDateTime& time) {
        StoredMeasurement m;
        m.row.Messart = 402;
        m.row.Version = 1;
        m.row.Bezeichnung = QStringLiteral("Abgasmessung");
        m.row.Zeit = time;
        m.row.Messnr = QStringLiteral("H4021203040506CD1234");
        m.row.copies.KndNr = QStringLiteral("0000123");
        m.row.copies.KName = QStringLiteral("vom Gerät");
        m.values.push_back(
            {4, QStringLiteral("T-VL"), QStringLiteral("21,5"), 1, QStringLiteral("°C"), true});
        m.values.push_back({26, QStringLiteral("Ölderivate"), QStringLiteral("Nein"), std::nullopt,
                            std::nullopt, true});
        return m;
    }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<db::Connection> db_;
};

TEST_F(MeasurementStoreTest, StoresAndReadsBackOneMeasurementWithItsNullFields) {
    MeasurementStore store(*db_);
    StoredMeasurement m = Sample(QDateTime(QDate(2012, 3, 4), QTime(5, 6)));
    StoreRequest request;
    // With messInId set, Store also writes a MessIn row that ties this id to the new MID, as the
    // end of the test checks.
    request.messInId = 7;
    const std::int64_t mid = store.Store(m, request);
    EXPECT_EQ(mid, 1);
    EXPECT_TRUE(store.Exists(QStringLiteral("H4021203040506CD1234")));
    EXPECT_FALSE(store.Exists(QStringLiteral("H4021203040506CD1235")));

    const std::optional<StoredMeasurement> back = store.Load(mid);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->row.Zeit, QDateTime(QDate(2012, 3, 4), QTime(5, 6)));
    EXPECT_EQ(back->row.copies.KName, QStringLiteral("vom Gerät"));
    // The request names no installation, so the measurement stays unlinked, even though its copies
    // carry a customer number.
    EXPECT_EQ(back->row.AID, std::nullopt);
    EXPECT_EQ(back->values, m.values);
    db::Table messIn(*db_, u"MessIn");
    const auto rows = messIn.All();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int(u"ID"), 7);
    EXPECT_EQ(rows[0].Int(u"MID"), 1);
}

// Every byte an instrument may send, the separators of the stored line forms
// among them, survives the raw record's round trip.
TEST_F(MeasurementStoreTest, TheRawRecordKeepsEveryByteItsBlocksAndItsLookups) {
    // Holds the byte values 0 to 255, including NUL, tab, line feed, backslash and percent sign.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    StoredMeasurement m = Sample(QDateTime(QDate(2012, 3, 4), QTime(5, 6)));
    RawCapture raw;
    raw.record = QByteArrayLiteral("000101\\000305\\") + all;
    raw.body = all;
    raw.firstBlock = 3;
    raw.blockCount = 5;
    // The block numbers have gaps and do not match firstBlock and blockCount, and one block is
    // empty. The text %41 must come back as these three characters and not as an unescaped letter.
    raw.blocks = {
        {2, QByteArrayLiteral(" 1 Kessel gereinigt\t%41\n")}, {7, QByteArray()}, {9, all}};
    // The empty fuel name in the middle must keep its place, or the names after it would move up
    // by one. The nameless checklist without items has to survive for the same reason.
    raw.session.fuelNames = {QStringLiteral("Erdgas E"), QString(), QStringLiteral("Heizöl EL")};
    raw.session.checklists = {{QStringLiteral("Sichtprüfung  "),
                               {{1, QStringLiteral("Abgasweg frei"), QString()},
                                {2, QStringLiteral("Fließdruck\t"), QStringLiteral("mbar")}}},
                              {QString(), {}}};
    m.raw = raw;
    MeasurementStore store(*db_);
    const std::int64_t mid = store.Store(m, StoreRequest{});
    const std::optional<StoredMeasurement> back = store.Load(mid);
    ASSERT_TRUE(back && back->raw);
    EXPECT_EQ(back->raw->record, raw.record);
    EXPECT_EQ(back->raw->body, all);
    EXPECT_EQ(back->raw->firstBlock, 3);
    EXPECT_EQ(back->raw->blockCount, 5);
    EXPECT_EQ(back->raw->blocks, raw.blocks);
    EXPECT_EQ(back->raw->session.fuelNames, raw.session.fuelNames);
    ASSERT_EQ(back->raw->session.checklists.size(), 2u);
    // Trailing spaces in a name and the tab at the end of an item text are part of the data, so
    // reading back must not trim.
    EXPECT_EQ(back->raw->session.checklists[0].name, QStringLiteral("Sichtprüfung  "));
    ASSERT_EQ(back->raw->session.checklists[0].items.size(), 2u);
    EXPECT_EQ(back->raw->session.checklists[0].items[1].number, 2);
    EXPECT_EQ(back->raw->session.checklists[0].items[1].text1, QStringLiteral("Fließdruck\t"));
    EXPECT_EQ(back->raw->session.checklists[0].items[1].text2, QStringLiteral("mbar"));
    EXPECT_FALSE(back->raw->decoded);
    // A measurement typed in or stored before raw records has none.
    StoredMeasurement plain = Sample(QDateTime(QDate(2012, 3, 4), QTime(5, 7)));
    EXPECT_FALSE(store.Load(store.Store(plain, StoreRequest{}))->raw);
}

TEST_F(MeasurementStoreTest, AFailedUnitLeavesNoTraceAndNoUsedId) {
    MeasurementStore store(*db_);
    StoredMeasurement m = Sample(QDateTime(QDate(2012, 3, 4), QTime(5, 6)));
    // The last write of the unit fails: its table is gone.
    db_->Execute(QStringLiteral("DROP TABLE \"MessIn\""));
    StoreRequest request;
    // Makes Store write to the dropped table. Without an id here the request would not ask for a
    // MessIn row.
    request.messInId = 1;
    EXPECT_THROW(store.Store(m, request), std::exception);
    EXPECT_FALSE(store.Exists(m.row.Messnr));
    db::Table messwert(*db_, u"messwert");
    EXPECT_EQ(messwert.Count(), 0);
    db::Table id(*db_, u"Id");
    // The id counter has to roll back with the rows; otherwise a failed attempt would use up a
    // MID.
    EXPECT_EQ(id.Count(), 0);
}

// One installation and one measurement: last and next are its dates before Store, expectLast and
// expectNext those after it. An empty string means a field that is not set.
struct LinkCase {
    const char* name;
    bool takeMasterAddress;
    int interval;
    const char* last;
    const char* next;
    QDateTime time;
    const char* expectLast;
    const char* expectNext;
};

class InstallationLinkTest : public MeasurementStoreTest,
                             public testing::WithParamInterface<LinkCase> {};

// The date fields move whether or not the master address is taken, whereas the AID link and the
// address copies depend on takeMasterAddress.
TEST_P(InstallationLinkTest, LinksAndMovesTheDatesOnlyForward) {
    const LinkCase& c = GetParam();
    AddInstallation(5, QStringLiteral("0000123"), QStringLiteral("01"), c.interval,
                    QString::fromLatin1(c.last), QString::fromLatin1(c.next));
    MeasurementStore store(*db_);
    StoredMeasurement m = Sample(c.time);
    StoreRequest request;
    request.installation = InstallationKey{QStringLiteral("0000123"), QStringLiteral("01")};
    request.takeMasterAddress = c.takeMasterAddress;
    store.Store(m, request);

    // Store has set row.MID in m, which is how the row is found again here.
    const StoredMeasurement back = *store.Load(m.row.MID);
    if (c.takeMasterAddress) {
        EXPECT_EQ(back.row.AID, 5);
        EXPECT_EQ(back.row.copies.KName, QStringLiteral("Meier Haustechnik"));
        EXPECT_EQ(back.row.copies.AName, QStringLiteral("Heizraum Keller"));
        EXPECT_EQ(back.row.copies.KsHersteller, QStringLiteral("Vießmann"));
    } else {
        EXPECT_EQ(back.row.AID, std::nullopt);
        EXPECT_EQ(back.row.copies.KName, QStringLiteral("vom Gerät"));
    }
    const db::Record installation = Installation(5);
    // The last date is stored with its time of day set to zero, so 10:15 becomes 00:00:00, while
    // the next date has no time part at all.
    EXPECT_EQ(installation.Text(u"LetzteMessung"), QString::fromLatin1(c.expectLast));
    EXPECT_EQ(installation.Text(u"NaechsteMessung"), QString::fromLatin1(c.expectNext));
}

// Interval 12 takes 2024-03-31 to 2025-03-31, and 24 takes 2024-02-28 to 2026-02-28. Interval 0
// sets no next date. One month after 2024-01-31 would be 31 February, so the next date stays as it
// was while the last date still moves. A measurement from March 2024 does not push back a last
// date of June 2024, nor the next date that goes with it. The case names become part of the test
// names and so may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallationLinkTest,
    testing::Values(
        LinkCase{"address_from_master_data", true, 12, "", "",
                 QDateTime(QDate(2024, 3, 31), QTime(10, 15)), "2024-03-31 00:00:00", "2025-03-31"},
        LinkCase{"instrument_address_kept", false, 0, "", "",
                 QDateTime(QDate(2024, 3, 31), QTime(10, 15)), "2024-03-31 00:00:00", ""},
        LinkCase{"no_such_day_next_month", true, 1, "", "2020-01-01",
                 QDateTime(QDate(2024, 1, 31), QTime(8, 0)), "2024-01-31 00:00:00", "2020-01-01"},
        LinkCase{"older_measurement_keeps_the_last_date", true, 12, "2024-06-01 00:00:00",
                 "2025-06-01", QDateTime(QDate(2024, 3, 31), QTime(10, 15)), "2024-06-01 00:00:00",
                 "2025-06-01"},
        LinkCase{"earlier_due_date_moves_on", true, 24, "2020-01-01 00:00:00", "2021-01-01",
                 QDateTime(QDate(2024, 2, 28), QTime(9, 0)), "2024-02-28 00:00:00", "2026-02-28"}),
    [](const testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

// Unlike QDate::addMonths, which falls back to the last day of a shorter month, a missing day
// gives an invalid date here. 29 February plus 12 months is such a case, since 2025 has no leap
// day.
TEST(AddMonthsExactTest, KeepsTheDayOrGivesNoDate) {
    EXPECT_EQ(AddMonthsExact(QDate(2024, 3, 31), 12), QDate(2025, 3, 31));
    EXPECT_FALSE(AddMonthsExact(QDate(2024, 1, 31), 1).isValid());
    EXPECT_EQ(AddMonthsExact(QDate(2024, 11, 15), 3), QDate(2025, 2, 15));
    EXPECT_FALSE(AddMonthsExact(QDate(2024, 2, 29), 12).isValid());
}

TEST_F(MeasurementStoreTest, AsksOnceAboutMeasurementsAlreadyStored) {
    MeasurementStore store(*db_);
    StoredMeasurement first = Sample(QDateTime(QDate(2012, 3, 4), QTime(5, 6)));
    store.Store(first, {});
    StoredMeasurement second = Sample(QDateTime(QDate(2012, 3, 4), QTime(5, 7)));
    second.row.Messnr = QStringLiteral("H4021203040507CD1234");
    store.Store(second, {});

    test::ScriptedPrompter prompter;
    // One answer is queued although two stored numbers follow, because the gate has to remember
    // the first No.
    prompter.QueueYesNo(false);
    test::TableTranslator texts;
    texts.Set("FormGer", "@BESTANDDIALOG1", "Messung schon vorhanden.");
    texts.Set("FormGer", "@BESTANDDIALOG2", "Nochmals übernehmen?");
    SilentProgress progress;
    MemoryTransferLog log;
    test::FakeClock clock;
    RecordingProgramEnd end;
    Services services{prompter, texts, progress, log, clock, end};

    DuplicateGate gate;
    // An unknown number is admitted without a question, so it does not use up the queued answer.
    EXPECT_TRUE(gate.Admit(QStringLiteral("H4029999999999CD1234"), store, services));
    // The first duplicate triggers the question and gets No. The second one is refused by the same
    // answer, without asking again.
    EXPECT_FALSE(gate.Admit(first.row.Messnr, store, services));
    EXPECT_FALSE(gate.Admit(second.row.Messnr, store, services));
    EXPECT_EQ(prompter.Texts("question"),
              QStringList({QStringLiteral("Messung schon vorhanden.\rNochmals übernehmen?")}));
    // The question appears once, but a refused measurement is logged by its number in both cases.
    EXPECT_EQ(log.Lines(), QStringList({"Messung H4021203040506CD1234 nicht übernommen",
                                        "Messung H4021203040507CD1234 nicht übernommen"}));
}

}  // namespace
}  // namespace quarin::records

namespace quarin::records {
namespace {

// Needs no installation or sample data, so it opens just an empty main database. As db_ is
// declared after dir_, it closes before the directory goes.
class HeatingCheckStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString path = dir_.filePath(QStringLiteral("QUARIN18.ABS"));
        db_ = test::NewMainDatabase(path);
    }

    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> db_;
};

TEST_F(HeatingCheckStoreTest, TheHeatingCheckRowTravelsWithItsMeasurement) {
    MeasurementStore store(*db_);
    StoredMeasurement m;
    m.row.Messart = 15;
    m.row.Version = 1;
    m.row.Zeit = QDateTime(QDate(2026, 3, 14), QTime(9, 30));
    m.row.Messnr = QStringLiteral("R0152603140930CD1234");
    HeatingCheckRow check;
    check.datum = QDate(2026, 3, 14);
    check.score.resqa = 7.0;
    check.score.resof = 2.5;
    check.score.resrohrdaemm = 3;
    check.score.zheizventil = true;
    // The points are set by hand and not computed here, so the comparison at the end shows that
    // Store and Load pass them through unchanged.
    check.score.pqa = 8;
    check.score.pheizventil = 15;
    check.score.psumme1 = 32;
    check.score.psumme = 55;
    m.hcheck = check;
    const std::int64_t mid = store.Store(m, StoreRequest{});

    db::Table hcheck(*db_, u"Hcheck");
    const auto rows = hcheck.All();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int(u"MID"), mid);
    EXPECT_EQ(rows[0].Int(u"psumme"), 55);
    // The recommendation does not come with the measurement, so a first store leaves it NULL.
    EXPECT_TRUE(rows[0].Get(u"empfehlung").IsNull());

    const std::optional<StoredMeasurement> back = store.Load(mid);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->hcheck);
    EXPECT_EQ(*back->hcheck, check);
}

TEST_F(HeatingCheckStoreTest, DecodingAgainRescoresAndKeepsTheRecommendation) {
    MeasurementStore store(*db_);
    StoredMeasurement m;
    m.row.Messart = 15;
    m.row.Messnr = QStringLiteral("R0152603140930CD1234");
    HeatingCheckRow check;
    check.datum = QDate(2026, 3, 14);
    check.score.psumme = 40;
    m.hcheck = check;
    const std::int64_t mid = store.Store(m, StoreRequest{});
    db::Table hcheck(*db_, u"Hcheck");
    // Plays a user who enters a recommendation later. The row id taken from the stored row makes
    // Update hit that row.
    db::Record entered(hcheck.Def());
    entered.SetRowId(hcheck.All()[0].RowId());
    entered.Set(u"empfehlung", Value(QStringLiteral("Pumpe tauschen")));
    hcheck.Update(entered);

    // StoreDecodedAgain gets no separate id, so the measurement itself has to say which stored one
    // it replaces.
    m.row.MID = mid;
    m.hcheck->score.psumme = 55;
    store.StoreDecodedAgain(m);
    const std::vector<db::Record> rows = hcheck.All();
    // The existing row is updated and no second one added: the sum goes from 40 to 55, and the
    // recommendation entered by hand stays.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int(u"psumme"), 55);
    EXPECT_EQ(rows[0].Text(u"empfehlung"), QStringLiteral("Pumpe tauschen"));
}

// Without an hcheck in the measurement no Hcheck row may appear, and Load has to give back an
// empty one rather than a row of zeros.
TEST_F(HeatingCheckStoreTest, OtherMeasurementsWriteNoHeatingCheckRow) {
    MeasurementStore store(*db_);
    StoredMeasurement m;
    m.row.Messart = 415;
    m.row.Messnr = QStringLiteral("H4152603140930CD1234");
    const std::int64_t mid = store.Store(m, StoreRequest{});
    EXPECT_TRUE(db::Table(*db_, u"Hcheck").All().empty());
    EXPECT_FALSE(store.Load(mid)->hcheck);
}

}  // namespace
}  // namespace quarin::records
