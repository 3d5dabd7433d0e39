/*
 * Checks how rows that an instrument left in the transfer table `Kundenin` are compared with the
 * master data in `Kunden` and `Anlagen`, and what the sync actions then do to those tables. Each
 * test starts from one master customer with one installation, adds transfer rows that differ from
 * them in chosen fields, and evaluates a row or runs an action on it. Answers to questions are
 * queued in a fake prompter before the action runs, and the questions asked are read back from it
 * afterwards. Evaluation and action are tied together: an action that the row's current state does
 * not offer returns `NotOffered`, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "db/counters.h"
#include "db/db_error.h"
#include "views/sync_actions.h"
#include "views/sync_comparison.h"
#include "views_fixture.h"

namespace quarin::views {
namespace {

using db::Value;
using Fields = std::vector<std::pair<QString, QString>>;

// The master data every case is compared with: customer 0000123 with
// installation 01.
const Fields kCustomer = {{QStringLiteral("KndNr"), QStringLiteral("0000123")},
                          {QStringLiteral("KName"), QStringLiteral("Andrea Köhler")},
                          {QStringLiteral("KStrasse"), QStringLiteral("Birkenweg 7")},
                          {QStringLiteral("KPLZ"), QStringLiteral("70565")},
                          {QStringLiteral("KOrt"), QStringLiteral("Stuttgart")},
                          {QStringLiteral("KTel"), QStringLiteral("0711 123456")}};
// The order is part of the data: entry i goes with the pair at `kInstallationNumberPair` + i of
// `kSyncPairs`, since `AddMasterInstallation` matches the two by position and not by name.
// `kCustomer` covers the pairs before that in the same way. A new pair in the comparison table
// therefore needs its entry here at the same place, or the values land in the wrong master fields.
const Fields kInstallation = {{QStringLiteral("ANr"), QStringLiteral("01")},
                              {QStringLiteral("AArt"), QStringLiteral("Brennwertgerät")},
                              {QStringLiteral("Aufstellort"), QStringLiteral("Keller")},
                              {QStringLiteral("AName"), QStringLiteral("Heizraum")},
                              {QStringLiteral("AStrasse"), QStringLiteral("Birkenweg 7")},
                              {QStringLiteral("APLZ"), QStringLiteral("70565")},
                              {QStringLiteral("AOrt"), QStringLiteral("Stuttgart")},
                              {QStringLiteral("KsHersteller"), QStringLiteral("Vaillant")},
                              {QStringLiteral("KsTypJahr"), QStringLiteral("ecoTEC / 2016")},
                              {QStringLiteral("KsLeistung"), QStringLiteral("20")},
                              {QStringLiteral("BrHersteller"), QStringLiteral("Vaillant")},
                              {QStringLiteral("BrTypJahr"), QStringLiteral("2016")},
                              {QStringLiteral("BrBauart"), QStringLiteral("Gebläse")},
                              {QStringLiteral("Brennstoff"), QStringLiteral("Erdgas E")}};

// Both lists with some fields replaced.
Fields Instrument(const Fields& changes = {}) {
    // Starts from values equal to the master data, so a case names only what is different about it
    // and each unexpected mark can be traced to that change.
    Fields fields = kCustomer;
    fields.insert(fields.end(), kInstallation.begin(), kInstallation.end());
    for (const auto& [field, value] : changes) {
        bool replaced = false;
        for (auto& [name, text] : fields) {
            if (name == field) {
                text = value;
                replaced = true;
            }
        }
        // A field that neither list has is added at the end instead of being dropped.
        if (!replaced)
            fields.emplace_back(field, value);
    }
    return fields;
}

// With the defaults a typed 456 becomes 0000456 and a first installation becomes 01, the widths
// used in the master data above.
records::NumberingRules Rules(bool numeric = true, int customerDigits = 7,
                              int installationDigits = 2) {
    return records::NumberingRules({numeric, customerDigits, installationDigits});
}

// Seeds the master data and wraps the table access for the tests. The helpers write straight to
// the tables, without the actions under test, so a fault in an action cannot hide in the setup.
class SyncRulesTest : public test::ViewsFixture {
protected:
    // Customer 1 and installation 10 share the number 0000123. Tests that need a free number or a
    // different highest number have to reckon with these two rows or empty the table first.
    void SetUp() override {
        AddMasterCustomer(1, QStringLiteral("0000123"));
        AddMasterInstallation(1, 10, QStringLiteral("0000123"), QStringLiteral("01"));
    }

    // Copies the `kCustomer` texts into the master fields, so customers added here differ only in
    // `KID` and number.
    void AddMasterCustomer(int kid, const QString& number) {
        db::Table kunden(*db_, u"Kunden");
        db::Record row = kunden.NewRecord();
        row.Set(u"KID", Value(kid));
        for (int i = 0; i < kInstallationNumberPair; ++i) {
            const SyncPair& pair = kSyncPairs[static_cast<std::size_t>(i)];
            row.Set(pair.masterField, Value(kCustomer[static_cast<std::size_t>(i)].second));
        }
        // Must come after the loop, which also copies the number held in `kCustomer`; set earlier,
        // each customer would end up as 0000123.
        row.Set(u"Kundennr", Value(number));
        kunden.Append(row);
    }
    // `customer` is the customer's number and `kid` its key. Both are stored in the installation,
    // so a caller has to pass a pair that belongs together.
    void AddMasterInstallation(int kid, int aid, const QString& customer, const QString& number) {
        db::Table anlagen(*db_, u"Anlagen");
        db::Record row = anlagen.NewRecord();
        row.Set(u"KID", Value(kid));
        row.Set(u"AID", Value(aid));
        row.Set(u"Kundennr", Value(customer));
        // The second half of the pairs: `i` runs on in `kSyncPairs`, while the index into
        // `kInstallation` starts again at 0.
        for (int i = kInstallationNumberPair; i < kSyncPairCount; ++i) {
            const SyncPair& pair = kSyncPairs[static_cast<std::size_t>(i)];
            row.Set(
                pair.masterField,
                Value(kInstallation[static_cast<std::size_t>(i - kInstallationNumberPair)].second));
        }
        // Replaces the 01 that the loop copied from `kInstallation`, for the same reason as with
        // the customer number.
        row.Set(u"Anlagennr", Value(number));
        anlagen.Append(row);
    }
    // Two different numbers are in play: `id` goes into the column `ID`, which `MessIn` rows refer
    // to, while the returned row id is what the evaluation and the actions take. Fields not listed
    // keep what `NewRecord` gave them.
    std::int64_t AddTransferRow(int id, const Fields& fields, bool shortLayout = false) {
        db::Table kundenin(*db_, u"Kundenin");
        db::Record row = kundenin.NewRecord();
        row.Set(u"ID", Value(id));
        for (const auto& [field, value] : fields)
            row.Set(field, Value(value));
        // Marks the row as a short record, for which the cases below expect only the customer
        // number, the customer name and the installation number to be compared.
        if (shortLayout)
            row.Set(u"Flags", Value(QStringLiteral("1")));
        return kundenin.Append(row);
    }
    // Ties measurement `mid` to the transfer row whose `ID` is `id`. Taking over an installation
    // follows these rows to find the measurements to link.
    void AddMessIn(int id, int mid) {
        db::Table messIn(*db_, u"MessIn");
        db::Record row = messIn.NewRecord();
        row.Set(u"ID", Value(id));
        row.Set(u"MID", Value(mid));
        messIn.Append(row);
    }
    // Reads the row anew on each call, so a test sees what an action has just stored. The result
    // is dereferenced unchecked: the row must still exist.
    db::Record TransferRow(std::int64_t rowId) { return *db::Table(*db_, u"Kundenin").Get(rowId); }
    SyncEvaluation Evaluate(std::int64_t rowId) {
        return EvaluateInstrumentCustomer(*db_, TransferRow(rowId));
    }
    std::optional<db::Record> CustomerByNumber(const QString& number) {
        db::Table kunden(*db_, u"Kunden");
        return kunden.Find(kunden.ByIndex(u"Kundennr"), {Value(number)});
    }
    // The index named `Kundennr` takes two values here, customer number and installation number,
    // unlike the one of the same name on `Kunden`, which is searched by one.
    std::optional<db::Record> InstallationByNumbers(const QString& customer,
                                                    const QString& number) {
        db::Table anlagen(*db_, u"Anlagen");
        return anlagen.Find(anlagen.ByIndex(u"Kundennr"), {Value(customer), Value(number)});
    }
    SyncContext Sync(records::NumberingRules rules = Rules()) {
        return SyncContext{*db_, services_, rules};
    }
    // Every row of the tables an action may change, as text.
    QStringList Snapshot() {
        // Each line starts with its table's name, so two snapshots are equal only if the same rows
        // with the same texts stand in the same tables and order. `MessIn` is not among them; a
        // test that cares about it has to look itself.
        QStringList rows;
        for (QStringView table : {u"Kunden", u"Anlagen", u"messung", u"Id", u"Kundenin"}) {
            for (const db::Record& row : db::Table(*db_, table).All()) {
                QStringList values;
                for (int i = 0; i < static_cast<int>(row.Table().Fields().size()); ++i)
                    values << row.At(i).ToText();
                rows << table.toString() + u':' + values.join(u'|');
            }
        }
        return rows;
    }
};

// Turns the marks into one short text, so a failed comparison shows at a glance which pair is off.
// For example, "==x" at the start means that the third pair, the street, differs.
QString Marks(const SyncEvaluation& evaluation) {
    QString marks;
    for (const PairMark mark : evaluation.marks)
        marks += mark == PairMark::Differs ? u'x' : mark == PairMark::Equal ? u'=' : u'.';
    return marks;
}

// --- evaluation ------------------------------------------------------------

struct EvaluationCase {
    // Printed with each failed check, as all cases run in one loop.
    const char* name;
    // The complete content of the transfer row. The short records list their few fields directly
    // and do not go through `Instrument`.
    Fields fields;
    bool shortLayout;
    SyncStatus status;
    // The step offered next. It is not fixed by the status alone: a missing installation leads to
    // `TakeInstallation` if the row has an installation number, and to `NewInstallationNumber` if
    // that is blank.
    SyncAction action;
    // One character per pair, in the order of the comparison table: x red,
    // = green, . not compared.
    const char* marks;
};

// The cases go through the decisions in turn: no customer number, customer not found, installation
// not found, then the texts. Without a master customer all compared pairs are red; with a customer
// but no installation the first six are still compared one by one and the other fourteen are red.
// In the fuel case 8 characters and 22 blanks make exactly 30, so "H-Gas" starts just past what
// the master field keeps, and the blanks alone must still count as a difference.
TEST_F(SyncRulesTest, EvaluatesEachInstrumentCustomerAgainstTheMasterData) {
    const QString blank;
    const EvaluationCase cases[] = {
        {"blank customer number", Instrument({{QStringLiteral("KndNr"), blank}}), false,
         SyncStatus::NoCustomerNumber, SyncAction::NewCustomerNumber, "xxxxxxxxxxxxxxxxxxxx"},
        {"unknown customer", Instrument({{QStringLiteral("KndNr"), QStringLiteral("0000999")}}),
         false, SyncStatus::UnknownCustomer, SyncAction::TakeCustomer, "xxxxxxxxxxxxxxxxxxxx"},
        {"unknown customer, installation number blank",
         Instrument({{QStringLiteral("KndNr"), QStringLiteral("0000999")},
                     {QStringLiteral("ANr"), blank}}),
         false, SyncStatus::UnknownCustomer, SyncAction::NewInstallationNumber,
         "xxxxxxxxxxxxxxxxxxxx"},
        {"customer only", Instrument({{QStringLiteral("ANr"), QStringLiteral("02")}}), false,
         SyncStatus::InstallationMissing, SyncAction::TakeInstallation, "======xxxxxxxxxxxxxx"},
        {"customer only, installation number blank", Instrument({{QStringLiteral("ANr"), blank}}),
         false, SyncStatus::InstallationMissing, SyncAction::NewInstallationNumber,
         "======xxxxxxxxxxxxxx"},
        {"different street",
         Instrument({{QStringLiteral("KStrasse"), QStringLiteral("Birkenweg 9")}}), false,
         SyncStatus::Differs, SyncAction::TakeData, "==x================="},
        {"installation name in other letter case",
         Instrument({{QStringLiteral("AName"), QStringLiteral("heizraum")}}), false,
         SyncStatus::Differs, SyncAction::TakeData, "=========x=========="},
        {"blank phone never differs", Instrument({{QStringLiteral("KTel"), blank}}), false,
         SyncStatus::Equal, SyncAction::None, "===================="},
        {"everything equal", Instrument(), false, SyncStatus::Equal, SyncAction::None,
         "===================="},
        // Installations keep 30 characters of the fuel: what taking it over
        // would store is what is compared.
        {"fuel longer than the master field",
         Instrument({{QStringLiteral("Brennstoff"),
                      QStringLiteral("Erdgas E") + QString(22, u' ') + QStringLiteral("H-Gas")}}),
         false, SyncStatus::Differs, SyncAction::TakeData, "===================x"},
        {"short record, equal",
         {{QStringLiteral("KndNr"), QStringLiteral("0000123")},
          {QStringLiteral("KName"), QStringLiteral("Andrea Köhler")},
          {QStringLiteral("ANr"), QStringLiteral("01")}},
         true,
         SyncStatus::Equal,
         SyncAction::None,
         "==.................."},
        {"short record, other name",
         {{QStringLiteral("KndNr"), QStringLiteral("0000123")},
          {QStringLiteral("KName"), QStringLiteral("A. Köhler")},
          {QStringLiteral("ANr"), QStringLiteral("01")}},
         true,
         SyncStatus::Differs,
         SyncAction::TakeData,
         "=x.................."},
        {"short record, unknown installation",
         {{QStringLiteral("KndNr"), QStringLiteral("0000123")},
          {QStringLiteral("KName"), QStringLiteral("A. Köhler")},
          {QStringLiteral("ANr"), QStringLiteral("05")}},
         true,
         SyncStatus::InstallationMissing,
         SyncAction::TakeInstallation,
         "=x....x............."},
        {"short record, unknown customer",
         {{QStringLiteral("KndNr"), QStringLiteral("0000124")},
          {QStringLiteral("ANr"), QStringLiteral("01")}},
         true,
         SyncStatus::UnknownCustomer,
         SyncAction::TakeCustomer,
         "xx.................."},
    };
    // The rows pile up in the table over the loop. That does not disturb the cases, because an
    // evaluation looks at one transfer row and the master data only.
    int id = 0;
    for (const EvaluationCase& c : cases) {
        const SyncEvaluation e = Evaluate(AddTransferRow(++id, c.fields, c.shortLayout));
        EXPECT_EQ(e.status, c.status) << c.name;
        EXPECT_EQ(e.action, c.action) << c.name;
        EXPECT_EQ(Marks(e).toStdString(), c.marks) << c.name;
        // The evaluation carries the master customer in the three other states, so code that acts
        // on `customer` has to rule out these two first.
        const bool found =
            c.status != SyncStatus::NoCustomerNumber && c.status != SyncStatus::UnknownCustomer;
        EXPECT_EQ(e.customer.has_value(), found) << c.name;
    }
}

// The evaluation is stored in the row itself, as a number and as text. Only the text for status 3
// is given a translation here, so the equal row shows the other path: its key "@KINSTAT4" is
// stored as it stands.
TEST_F(SyncRulesTest, StoresTheStatusAndItsTextForTheFilter) {
    fake_.translator.Set(QStringLiteral("FrameAbgleich"), QStringLiteral("@KINSTAT3"),
                         QStringLiteral("Geändert"));
    const std::int64_t changed =
        AddTransferRow(1, Instrument({{QStringLiteral("KOrt"), QStringLiteral("Esslingen")}}));
    const std::int64_t equal = AddTransferRow(2, Instrument());
    EvaluateAllTransferRows(*db_, fake_.translator);
    EXPECT_EQ(TransferRow(changed).Int(u"Status"), 3);
    EXPECT_EQ(TransferRow(changed).Text(u"Statustext"), QStringLiteral("Geändert"));
    EXPECT_EQ(TransferRow(equal).Int(u"Status"), 4);
    EXPECT_EQ(TransferRow(equal).Text(u"Statustext"), QStringLiteral("@KINSTAT4"));
    // With true the query leaves out the row that equals the master data; with false it returns
    // both.
    EXPECT_EQ(TransferRowQuery(*db_, true).RowIds(), std::vector<std::int64_t>{changed});
    EXPECT_EQ(TransferRowQuery(*db_, false).RowIds(), (std::vector<std::int64_t>{changed, equal}));
}

// Four fields differ from the master data in the transfer row, two with a new text and two without
// any. The new street and town are taken over, while the empty phone and the bauart made up of
// blanks leave the master texts standing.
TEST_F(SyncRulesTest, TakeDataCopiesTheNonBlankTextsAndTheRowBecomesEqual) {
    const std::int64_t row = AddTransferRow(
        1, Instrument({{QStringLiteral("KStrasse"), QStringLiteral("Birkenweg 9")},
                       {QStringLiteral("KTel"), QString()},
                       {QStringLiteral("AOrt"), QStringLiteral("Stuttgart-Vaihingen")},
                       {QStringLiteral("BrBauart"), QStringLiteral("   ")}}));
    ASSERT_EQ(Evaluate(row).status, SyncStatus::Differs);
    SyncContext sync = Sync();
    EXPECT_EQ(TakeData(sync, row), SyncOutcome::Done);

    const db::Record customer = *CustomerByNumber(QStringLiteral("0000123"));
    EXPECT_EQ(customer.Text(u"Strasse"), QStringLiteral("Birkenweg 9"));
    EXPECT_EQ(customer.Text(u"Tel"), QStringLiteral("0711 123456"));
    const db::Record installation =
        *InstallationByNumbers(QStringLiteral("0000123"), QStringLiteral("01"));
    EXPECT_EQ(installation.Text(u"Ort"), QStringLiteral("Stuttgart-Vaihingen"));
    EXPECT_EQ(installation.Text(u"BrBauart"), QStringLiteral("Gebläse"));
    // The blank fields count as equal, so the row reaches `Equal` although its phone and bauart
    // were never copied. Were they marked as different, the row would be offered for taking over
    // again and again.
    const SyncEvaluation after = Evaluate(row);
    EXPECT_EQ(after.status, SyncStatus::Equal);
    EXPECT_EQ(Marks(after).toStdString(), "====================");
    // Nothing to take any more.
    EXPECT_EQ(TakeData(sync, row), SyncOutcome::NotOffered);
}

// --- numbers -----------------------------------------------------------------

struct ProposalCase {
    bool numeric;
    // Width of the customer number in the first test that uses this type, of the installation
    // number in the second.
    int digits;
    QStringList existing;
    // An empty text means that no number is proposed.
    QString expected;
};

// With numeric numbering the highest number counts and the result is padded: 0041 and 0007 with 4
// digits give 0042. Otherwise the text's trailing digits count up within their width, so K-0099
// gives K-0100. If there are none, or they are all nines, a 1 is appended: ABC gives ABC1 and X99
// gives X991, not X100.
TEST_F(SyncRulesTest, ProposesCustomerNumbersAsTheCustomerViewNumbers) {
    const ProposalCase cases[] = {
        {true, 7, {}, QStringLiteral("0000001")},
        {true, 7, {QStringLiteral("0000123")}, QStringLiteral("0000124")},
        {true, 4, {QStringLiteral("0041"), QStringLiteral("0007")}, QStringLiteral("0042")},
        {false, 7, {}, QStringLiteral("0000001")},
        {false, 7, {QStringLiteral("K-0099")}, QStringLiteral("K-0100")},
        {false, 7, {QStringLiteral("ABC")}, QStringLiteral("ABC1")},
        {false, 7, {QStringLiteral("X99")}, QStringLiteral("X991")},
    };
    for (const ProposalCase& c : cases) {
        // Also removes the customer from `SetUp`, whose 0000123 would otherwise be the highest
        // number in the cases with lower ones.
        db::Table(*db_, u"Kunden").Empty();
        int kid = 100;
        for (const QString& number : c.existing)
            AddMasterCustomer(++kid, number);
        EXPECT_EQ(ProposeCustomerNumber(*db_, Rules(c.numeric, c.digits)), c.expected)
            << c.existing.join(u',').toStdString();
    }
}

// The highest number is found by value and not by text order, and the result is padded to the
// configured width: 0007 with 4 digits gives 0008. A customer without installations gets no
// proposal.
TEST_F(SyncRulesTest, ProposesTheInstallationNumberAfterTheHighest) {
    const ProposalCase cases[] = {
        {true, 2, {}, QString()},
        {true, 2, {QStringLiteral("01"), QStringLiteral("03")}, QStringLiteral("04")},
        // Stored in different widths: "10" sorts before "9".
        {true, 2, {QStringLiteral("9"), QStringLiteral("10")}, QStringLiteral("11")},
        {true, 4, {QStringLiteral("0007")}, QStringLiteral("0008")},
    };
    for (const ProposalCase& c : cases) {
        // The installation 01 from `SetUp` has to go, or the case without any installation could
        // not arise.
        db::Table(*db_, u"Anlagen").Empty();
        int aid = 100;
        for (const QString& number : c.existing)
            AddMasterInstallation(1, ++aid, QStringLiteral("0000123"), number);
        const std::optional<QString> proposal =
            ProposeInstallationNumber(*db_, Rules(true, 7, c.digits), QStringLiteral("0000123"));
        // Lets a missing proposal be compared as an empty text, like the other results.
        EXPECT_EQ(proposal.value_or(QString()), c.expected) << c.existing.join(u',').toStdString();
    }
}

// The row has neither number. The first question proposes 0000124, one past the master customer;
// the answer 123 is padded to 0000123, which exists, so a notice follows and the question comes
// again. 456 is free and is stored as 0000456.
TEST_F(SyncRulesTest, NewCustomerNumberIsAskedUntilFreeAndGivesTheFirstInstallation) {
    const std::int64_t row =
        AddTransferRow(1, {{QStringLiteral("KName"), QStringLiteral("Peter Lang")}});
    fake_.prompter.QueueText(QStringLiteral("123"));  // 0000123 exists
    fake_.prompter.QueueText(QStringLiteral("456"));
    SyncContext sync = Sync();
    EXPECT_EQ(GiveNewCustomerNumber(sync, row), SyncOutcome::Done);
    // The second question starts from the rejected answer as it was typed, 123 without padding, so
    // the user can correct it.
    EXPECT_EQ(fake_.prompter.TextDefaults(),
              (QStringList{QStringLiteral("0000124"), QStringLiteral("123")}));
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("text")).value(0),
              QStringLiteral("@KUNDENNUMMER|@NEUENUMMER"));
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@KUNDENNUMMERBEREITSVORHANDEN")});
    EXPECT_EQ(TransferRow(row).Text(u"KndNr"), QStringLiteral("0000456"));
    // Padded as the read-out pads the instrument's number, so the next
    // read-out of this customer finds the installation.
    EXPECT_EQ(TransferRow(row).Text(u"ANr"), QStringLiteral("01"));
    // Both numbers are filled now, so the next step is to take the customer; with `ANr` still
    // blank it would be `NewInstallationNumber`.
    EXPECT_EQ(Evaluate(row).action, SyncAction::TakeCustomer);
}

TEST_F(SyncRulesTest, CancelledNumberQuestionsChangeNothing) {
    const std::int64_t noNumber =
        AddTransferRow(1, {{QStringLiteral("KName"), QStringLiteral("Peter Lang")}});
    // This customer already has installation 01, which is what makes the action ask. For a
    // customer without installations it would give the first number unasked, and there would be
    // nothing to cancel.
    const std::int64_t noInstallation =
        AddTransferRow(2, Instrument({{QStringLiteral("ANr"), {}}}));
    const QStringList before = Snapshot();
    // One answer for each of the two actions; cancelling ends an action without a second question.
    fake_.prompter.QueueText(EscapeAnswer());
    fake_.prompter.QueueText(EscapeAnswer());
    SyncContext sync = Sync();
    EXPECT_EQ(GiveNewCustomerNumber(sync, noNumber), SyncOutcome::Cancelled);
    EXPECT_EQ(GiveNewInstallationNumber(sync, noInstallation), SyncOutcome::Cancelled);
    EXPECT_EQ(Snapshot(), before);
}

// With 01 and 03 in use the proposal is 04. The answer 3 is padded to 03 and refused as taken, and
// the next question offers that 3 again. From A7 only the digit is kept, which gives 07.
TEST_F(SyncRulesTest, NewInstallationNumberIsPaddedAndAskedUntilFree) {
    AddMasterInstallation(1, 11, QStringLiteral("0000123"), QStringLiteral("03"));
    const std::int64_t own = AddTransferRow(1, Instrument({{QStringLiteral("ANr"), {}}}));
    const std::int64_t unknown = AddTransferRow(
        2, {{QStringLiteral("KndNr"), QStringLiteral("0000999")}, {QStringLiteral("ANr"), {}}});
    const std::int64_t newCustomer = AddTransferRow(
        3, {{QStringLiteral("KndNr"), QStringLiteral("0000777")}, {QStringLiteral("ANr"), {}}});
    // Exists in the master data but has no installation, the second way to get a number without a
    // question.
    AddMasterCustomer(7, QStringLiteral("0000777"));
    fake_.prompter.QueueText(QStringLiteral("3"));   // taken: 03
    fake_.prompter.QueueText(QStringLiteral("A7"));  // 07
    SyncContext sync = Sync();
    EXPECT_EQ(GiveNewInstallationNumber(sync, own), SyncOutcome::Done);
    EXPECT_EQ(fake_.prompter.TextDefaults(),
              (QStringList{QStringLiteral("04"), QStringLiteral("3")}));
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@ANLAGENNUMMERBEREITSVORHANDEN")});
    EXPECT_EQ(TransferRow(own).Text(u"ANr"), QStringLiteral("07"));
    // Without the customer in the master data, or without installations,
    // the first number is given without a question.
    EXPECT_EQ(GiveNewInstallationNumber(sync, unknown), SyncOutcome::Done);
    EXPECT_EQ(TransferRow(unknown).Text(u"ANr"), QStringLiteral("01"));
    EXPECT_EQ(GiveNewInstallationNumber(sync, newCustomer), SyncOutcome::Done);
    EXPECT_EQ(TransferRow(newCustomer).Text(u"ANr"), QStringLiteral("01"));
    // Still the two questions of the first action, so neither of the later two has asked.
    EXPECT_EQ(fake_.prompter.TextDefaults().size(), 2);
    EXPECT_TRUE(fake_.prompter.AllAnswersUsed());
}

// --- taking over -------------------------------------------------------------

TEST_F(SyncRulesTest, TakeCustomerThenInstallationLinksTheInstrumentCustomersMeasurements) {
    // The 5 is the `ID` that the `MessIn` rows below refer to. Customer 0000456 is not in the
    // master data, so both customer and installation have to be taken over.
    const std::int64_t row =
        AddTransferRow(5, Instrument({{QStringLiteral("KndNr"), QStringLiteral("0000456")},
                                      {QStringLiteral("KName"), QStringLiteral("Peter Lang")},
                                      {QStringLiteral("AName"), QStringLiteral("Werkstatt")}}));
    const QDateTime when(QDate(2026, 3, 5), QTime(10, 1));
    AddMeasurement(501, 402, when);
    AddMeasurement(502, 421, when);
    AddMeasurement(504, 402, when, 77);  // another installation's
    AddMessIn(5, 501);
    AddMessIn(5, 502);
    AddMessIn(5, 503);  // deleted since the read-out
    AddMessIn(6, 504);

    SyncContext sync = Sync();
    // The customer has to be taken first: as long as it is unknown, the row does not offer its
    // installation.
    EXPECT_EQ(TakeInstallation(sync, row), SyncOutcome::NotOffered);
    EXPECT_EQ(TakeCustomer(sync, row), SyncOutcome::Done);
    const db::Record customer = *CustomerByNumber(QStringLiteral("0000456"));
    // One past the `KID` 1 from `SetUp`.
    EXPECT_EQ(customer.Int(u"KID"), 2);
    EXPECT_EQ(customer.Text(u"Name1"), QStringLiteral("Peter Lang"));
    EXPECT_EQ(customer.Text(u"Strasse"), QStringLiteral("Birkenweg 7"));
    EXPECT_EQ(customer.Text(u"Tel"), QStringLiteral("0711 123456"));
    // The customer is known now, so a second call cannot create it twice.
    EXPECT_EQ(TakeCustomer(sync, row), SyncOutcome::NotOffered);
    EXPECT_EQ(Evaluate(row).status, SyncStatus::InstallationMissing);

    EXPECT_EQ(TakeInstallation(sync, row), SyncOutcome::Done);
    const db::Record installation =
        *InstallationByNumbers(QStringLiteral("0000456"), QStringLiteral("01"));
    // Past every AID in use, the measurement's 77 included.
    EXPECT_EQ(installation.Int(u"AID"), 78);
    EXPECT_EQ(installation.Int(u"KID"), 2);
    EXPECT_EQ(installation.Text(u"Name"), QStringLiteral("Werkstatt"));
    EXPECT_EQ(installation.Text(u"AnlagenArt"), QStringLiteral("Brennwertgerät"));
    EXPECT_EQ(installation.Text(u"KsLeistung"), QStringLiteral("20"));
    EXPECT_EQ(installation.Text(u"Brennstoff"), QStringLiteral("Erdgas E"));
    // Both are listed under `ID` 5 in `MessIn`. Measurement 504 is listed under 6 and keeps its
    // installation 77.
    EXPECT_EQ(Measurement(501)->Int(u"AID"), 78);
    EXPECT_EQ(Measurement(502)->Int(u"AID"), 78);
    EXPECT_EQ(Measurement(504)->Int(u"AID"), 77);
    // The entry for 503, which has no measurement, is passed over: it neither stops the action nor
    // creates a row.
    EXPECT_EQ(db::Table(*db_, u"messung").Count(), 3);
    EXPECT_EQ(Evaluate(row).status, SyncStatus::Equal);
    EXPECT_EQ(TakeInstallation(sync, row), SyncOutcome::NotOffered);
}

struct FailureCase {
    const char* name;
    // Completes the text of a CREATE TRIGGER statement, from the time and kind of statement to the
    // table.
    const char* trigger;  // the statement the database refuses
    // The three actions share this signature, so one loop can run them all.
    SyncOutcome (*action)(SyncContext&, std::int64_t);
};

// Each case lets the database refuse a late statement of an action, after earlier ones may already
// have changed rows. The error must reach the caller and the tables must look as before; the same
// call then has to succeed, which shows that the failed try left nothing in its way.
TEST_F(SyncRulesTest, AFailureInsideAnActionLeavesEverythingAsItWas) {
    const std::int64_t newCustomer =
        AddTransferRow(5, Instrument({{QStringLiteral("KndNr"), QStringLiteral("0000456")}}));
    // Added without an installation, so the row for 0000789 is at the stage where
    // `TakeInstallation` is offered.
    AddMasterCustomer(3, QStringLiteral("0000789"));
    const std::int64_t newInstallation =
        AddTransferRow(6, Instrument({{QStringLiteral("KndNr"), QStringLiteral("0000789")}}));
    // Changes a customer field and an installation field. With the customer alone the refused
    // update of `Anlagen` might never run, and with the installation alone there would be no
    // earlier change to undo.
    const std::int64_t changed =
        AddTransferRow(7, Instrument({{QStringLiteral("KStrasse"), QStringLiteral("Birkenweg 9")},
                                      {QStringLiteral("AOrt"), QStringLiteral("Vaihingen")}}));
    const QDateTime when(QDate(2026, 3, 5), QTime(10, 1));
    AddMeasurement(601, 402, when);
    AddMeasurement(602, 402, when);
    AddMessIn(6, 601);
    AddMessIn(6, 602);
    // Sets the counters to the highest keys in use, 3 and 10, so the next installation gets 11,
    // the number checked at the end.
    db::Counters(*db_).SetId(QStringLiteral("KID"), 3);
    db::Counters(*db_).SetId(QStringLiteral("AID"), 10);

    const std::pair<FailureCase, std::int64_t> cases[] = {
        {{"take customer", "BEFORE INSERT ON \"Kunden\"", &TakeCustomer}, newCustomer},
        // The measurements are relinked before the installation is stored.
        {{"take installation", "BEFORE INSERT ON \"Anlagen\"", &TakeInstallation}, newInstallation},
        // The customer is updated before the installation.
        {{"take data", "BEFORE UPDATE ON \"Anlagen\"", &TakeData}, changed},
    };
    for (const auto& [c, row] : cases) {
        // ABORT undoes only the refused statement in SQLite and leaves an open transaction with
        // its earlier changes. Getting the old state back is therefore up to the action.
        db_->Execute(QStringLiteral("CREATE TRIGGER refuse ") + QString::fromLatin1(c.trigger) +
                     QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const QStringList before = Snapshot();
        SyncContext sync = Sync();
        EXPECT_THROW(c.action(sync, row), db::DbError) << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
        // Has to go before the retry, and also before the next case, which creates a trigger of
        // the same name.
        db_->Execute(QStringLiteral("DROP TRIGGER refuse"));
        // Without the fault the same action goes through.
        EXPECT_EQ(c.action(sync, row), SyncOutcome::Done) << c.name;
    }
    EXPECT_EQ(Measurement(601)->Int(u"AID"), 11);
}

// Four rows, of which only the first equals the master data, are removed in three steps: equal
// ones, marked ones, then all that is left. Each delete returns the number of rows it removed.
TEST_F(SyncRulesTest, DeletesTouchOnlyTheTransferTable) {
    const std::int64_t equal = AddTransferRow(1, Instrument());
    const std::int64_t changed =
        AddTransferRow(2, Instrument({{QStringLiteral("KOrt"), QStringLiteral("Esslingen")}}));
    const std::int64_t unknown =
        AddTransferRow(3, Instrument({{QStringLiteral("KndNr"), QStringLiteral("0000999")}}));
    const std::int64_t other = AddTransferRow(4, Instrument({{QStringLiteral("KndNr"), {}}}));
    AddMeasurement(501, 402, QDateTime(QDate(2026, 3, 5), QTime(10, 1)), 10);
    // Belongs to the equal row, the first to be deleted, and must outlive it.
    AddMessIn(1, 501);
    EvaluateAllTransferRows(*db_, fake_.translator);
    ASSERT_EQ(TransferRow(equal).Int(u"Status"), 4);
    const auto remaining = [this] { return TransferRowQuery(*db_, false).RowIds(); };
    SyncContext sync = Sync();

    // Answering no returns 0 and keeps the row, as the next call shows by still finding it.
    fake_.prompter.QueueYesNo(false);
    EXPECT_EQ(DeleteEqualRows(sync), 0);
    fake_.prompter.QueueYesNo(true);
    EXPECT_EQ(DeleteEqualRows(sync), 1);
    EXPECT_EQ(remaining(), (std::vector<std::int64_t>{changed, unknown, other}));
    fake_.prompter.QueueYesNo(true);
    // Takes row ids, here not in table order, and asks once for the whole set.
    EXPECT_EQ(DeleteMarkedRows(sync, {other, changed}), 2);
    EXPECT_EQ(remaining(), std::vector<std::int64_t>{unknown});
    fake_.prompter.QueueYesNo(true);
    EXPECT_EQ(DeleteAllRows(sync), 1);
    EXPECT_TRUE(remaining().empty());
    // With no rows nothing is asked.
    EXPECT_EQ(DeleteAllRows(sync), 0);
    EXPECT_EQ(DeleteEqualRows(sync), 0);
    // Four questions for six calls: the two calls on the empty table add none.
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("question")),
              (QStringList{QStringLiteral("@ALLEOKLOESCHEN"), QStringLiteral("@ALLEOKLOESCHEN"),
                           QStringLiteral("@DATENSATZWIRKLICHLOESCHEN"),
                           QStringLiteral("@ALLELOESCHEN")}));
    EXPECT_EQ(db::Table(*db_, u"Kunden").Count(), 1);
    EXPECT_EQ(db::Table(*db_, u"Anlagen").Count(), 1);
    // The measurement keeps its installation although the transfer row it came with is gone.
    EXPECT_EQ(Measurement(501)->Int(u"AID"), 10);
    EXPECT_EQ(db::Table(*db_, u"MessIn").Count(), 1);
}

}  // namespace
}  // namespace quarin::views
