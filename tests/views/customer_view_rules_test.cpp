/*
 * Exercises the rules behind the customer views against the fixture's database: numbering,
 * normalising on save, completeness, filters, the navigation tree, cascading deletes, owner
 * assignment and demo data. Most tests seed rows through the fixture, call one rule, then read the
 * rows back by id, so they check what was stored as well as what was returned. Answers to
 * questions and picks from lists are scripted, and must be queued before the call that consumes
 * them. The deletion tests share one seeded data set, which is rebuilt for each answer sequence so
 * that row counts can be compared exactly. The entry completeness tests need no database and use
 * plain field texts.
 */
#include <gtest/gtest.h>

#include "db/counters.h"
#include "views/customer_deletion.h"
#include "views/customer_lists.h"
#include "views/customer_records.h"
#include "views/customer_tree.h"
#include "views/entry_completeness.h"
#include "views/installation_owner.h"
#include "views_fixture.h"

namespace quarin::views {
namespace {

using db::Value;

// The defaults explain most numbers expected below: seven digits for a customer, as in 0000001,
// and two for an installation, as in 01.
records::NumberingRules Rules(bool numeric = true, int customerDigits = 7,
                              int installationDigits = 2) {
    return records::NumberingRules({numeric, customerDigits, installationDigits});
}

// Adds reading helpers on top of the fixture, so that the tests compare stored rows with plain
// values.
class CustomerRulesTest : public test::ViewsFixture {
protected:
    // Looks the row up again on each call, so a test sees the state after the rule ran. An id that
    // is not in the table gives an empty optional, which the deletion tests rely on.
    std::optional<db::Record> Customer(std::int64_t kid) {
        db::Table kunden(*db_, u"Kunden");
        return kunden.Find(kunden.ByIndex(u"ID"), {Value(kid)});
    }
    // Keeps the order of the query, so comparing the list checks sorting as well as filtering.
    // Despite the name it returns the text of whatever field is asked for; the installation filter
    // test passes Name.
    QStringList Numbers(const db::Query& query, QStringView field) {
        QStringList numbers;
        for (const db::Record& row : query.Rows(query.RowIds()))
            numbers << row.Text(field);
        return numbers;
    }
    int Count(QStringView table) { return static_cast<int>(db::Table(*db_, table).Count()); }
    // The list grows over the whole test: a second call of a rule adds to the questions of the
    // first. Only replacing the prompter starts it afresh.
    QStringList Questions() { return fake_.prompter.Texts(QStringLiteral("question")); }
};

// --- numbering ---------------------------------------------------------------

struct NewNumberCase {
    // Selects between numbers that are padded to a width and free text numbers that may carry a
    // prefix.
    bool numeric;
    int digits;
    // Numbers already in the table, inserted in this order before the new customer is created.
    QStringList existing;
    QString expected;
};

// Covers both numbering modes, including the steps where simply adding one to the last number
// would not do.
TEST_F(CustomerRulesTest, NewCustomerGetsTheNextFreeNumber) {
    // In numeric mode the width is a minimum: 41 with four digits gives 0042, but 9999 grows to
    // 10000 instead of wrapping. In text mode the digits at the end are counted up at their own
    // width, so K0099 becomes K0100. Where there are none a 1 is appended, so ABC becomes ABC1,
    // and 999 likewise becomes 9991.
    const NewNumberCase cases[] = {
        {true, 7, {}, QStringLiteral("0000001")},
        {true, 4, {QStringLiteral("0041")}, QStringLiteral("0042")},
        {true, 7, {QStringLiteral("0000123")}, QStringLiteral("0000124")},
        {true, 10, {QStringLiteral("0000000099")}, QStringLiteral("0000000100")},
        {true, 15, {QStringLiteral("000000000000041")}, QStringLiteral("000000000000042")},
        {true, 4, {QStringLiteral("9999")}, QStringLiteral("10000")},
        // "100" sorts before "99": the plain proposal 100 is taken already.
        {true, 2, {QStringLiteral("99"), QStringLiteral("100")}, QStringLiteral("101")},
        {false, 7, {}, QStringLiteral("0000001")},
        {false, 7, {QStringLiteral("K0099")}, QStringLiteral("K0100")},
        {false, 7, {QStringLiteral("ABC")}, QStringLiteral("ABC1")},
        {false, 7, {QStringLiteral("999")}, QStringLiteral("9991")},
        {false, 7, {QStringLiteral("K1"), QStringLiteral("K2")}, QStringLiteral("K3")},
    };
    for (const NewNumberCase& c : cases) {
        // Customers of the previous case would otherwise count as taken numbers and shift the
        // expected result.
        db::Table(*db_, u"Kunden").Empty();
        int kid = 100;
        for (const QString& number : c.existing)
            AddCustomer(++kid, number, QStringLiteral("Vorhanden"));
        // Returns the id of the new row, not its number, so the number has to be read from the
        // table.
        const std::int64_t created = AppendCustomer(*db_, Rules(c.numeric, c.digits));
        EXPECT_EQ(Customer(created)->Text(u"Kundennr"), c.expected)
            << (c.numeric ? "numeric " : "text ") << c.digits << " after "
            << c.existing.join(u',').toStdString();
    }
}

// Ids are counted separately from customer numbers, and must also avoid ids that only appear as
// references in other tables.
TEST_F(CustomerRulesTest, NewCustomersTakeConsecutiveIds) {
    const std::int64_t first = AppendCustomer(*db_, Rules());
    const std::int64_t second = AppendCustomer(*db_, Rules());
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Customer(second)->Text(u"Kundennr"), QStringLiteral("0000002"));
    // A counter behind the ids in use (a database filled by another tool)
    // never hands out a taken id.
    AddCustomer(40, QStringLiteral("0000040"), QStringLiteral("Importiert"));
    // Id 41 exists only as the owner of this installation, there is no such customer. It still
    // counts as used, so the next customer gets 42 and not 41.
    AddInstallation(41, 90, QStringLiteral("01"), QStringLiteral("Lose"));
    // The measurement refers to installation 95, although the highest installation row is 90. The
    // next installation id is therefore 96.
    AddMeasurement(1, 402, QDateTime(QDate(2024, 1, 1), QTime(8, 0)), 95);
    EXPECT_EQ(AppendCustomer(*db_, Rules()), 42);
    // Needs the customer 42 created just before: for an unknown customer no installation would be
    // added and the result would be 0.
    EXPECT_EQ(AppendInstallation(*db_, Rules(), 42), 96);
}

// A customer that already has a number is only renumbered after a yes, and the new number must
// reach the installations too.
TEST_F(CustomerRulesTest, AutoNumberAsksBeforeReplacingANumber) {
    AddCustomer(1, QStringLiteral("0000005"), QStringLiteral("Meier"));
    AddInstallation(1, 10, QStringLiteral("01"), QStringLiteral("Keller"));
    ViewContext context = Context();

    // After a no the result is empty and the stored number stays as it was.
    fake_.prompter.QueueYesNo(false);
    EXPECT_EQ(AutoCustomerNumber(context, Rules(), 1), std::nullopt);
    EXPECT_EQ(Customer(1)->Text(u"Kundennr"), QStringLiteral("0000005"));

    fake_.prompter.QueueYesNo(true);
    // The customer's own 0000005 still counts as taken when the next number is sought, so the
    // result is 0000006.
    EXPECT_EQ(AutoCustomerNumber(context, Rules(), 1), QStringLiteral("0000006"));
    EXPECT_EQ(Customer(1)->Text(u"Kundennr"), QStringLiteral("0000006"));
    // Installations hold a copy of the customer number, which has to change together with the
    // customer.
    EXPECT_EQ(Installation(10)->Text(u"Kundennr"), QStringLiteral("0000006"));
    EXPECT_EQ(Questions(), QStringList({QStringLiteral("@Nummereintragen"),
                                        QStringLiteral("@Nummereintragen")}));
}

// Installation numbers count per customer, while ids come from a counter shared by all
// installations.
TEST_F(CustomerRulesTest, NewInstallationTakesTheNextFreeNumberOfItsCustomer) {
    AddCustomer(1, QStringLiteral("0000007"), QStringLiteral("Meier"));
    // The counter holds the last id given out, so 30 makes the next one 31.
    db::Counters(*db_).SetId(QStringLiteral("AID"), 30);
    const std::int64_t first = AppendInstallation(*db_, Rules(), 1);
    EXPECT_EQ(first, 31);
    EXPECT_EQ(Installation(31)->Text(u"Anlagennr"), QStringLiteral("01"));
    // A new installation is linked twice: by the customer's id in KID and by a copy of the number
    // in Kundennr.
    EXPECT_EQ(Installation(31)->Text(u"Kundennr"), QStringLiteral("0000007"));
    EXPECT_EQ(Installation(31)->Int(u"KID"), 1);
    // Two installations, numbered 01 and 03 (02 was deleted): count + 1 is
    // taken, so 04 is given.
    AddInstallation(1, 5, QStringLiteral("03"), QStringLiteral("Dach"));
    EXPECT_EQ(Installation(AppendInstallation(*db_, Rules(), 1))->Text(u"Anlagennr"),
              QStringLiteral("04"));
    // Zero reports that no installation was created, so callers must not treat the result as an id
    // unchecked.
    EXPECT_EQ(AppendInstallation(*db_, Rules(), 99), 0);  // no such customer
}

// --- normalisation on save -----------------------------------------------------

struct SaveCase {
    // Applies to the customer number only: the installation number is padded in both modes.
    bool numeric;
    int customerDigits, installationDigits;
    // The text as the user typed it, followed by the text expected in the table; the installation
    // pair works the same way.
    const char16_t* customerEntered;
    const char16_t* customerStored;
    const char16_t* installationEntered;
    const char16_t* installationStored;
};

// Numbers are brought into their stored form on saving, whatever the user typed.
TEST_F(CustomerRulesTest, SavingNormalisesTheNumbers) {
    // Numeric mode keeps the digits and pads them: Nr. 17 with four digits becomes 0017, and
    // Meier, having no digits, becomes 0000000. An empty customer number stays empty, whereas an
    // empty installation number becomes 00. Text longer than the width is not cut, so 123 survives
    // with two digits.
    const SaveCase cases[] = {
        {true, 7, 2, u"12", u"0000012", u"A7", u"07"},
        {true, 7, 2, u"Meier", u"0000000", u"1", u"01"},
        {true, 4, 4, u"Nr. 17", u"0017", u"12", u"0012"},
        {true, 15, 2, u"42", u"000000000000042", u"", u"00"},
        {false, 7, 2, u"K-12", u"K-12", u"3", u"03"},
        {true, 7, 2, u"", u"", u"123", u"123"},
    };
    // The seeded x matches none of the expected numbers, so the first case can't pass on values
    // that were there before.
    AddCustomer(1, QStringLiteral("x"), QStringLiteral("Meier"));
    AddInstallation(1, 10, QStringLiteral("x"), QStringLiteral("Keller"));
    for (const SaveCase& c : cases) {
        const records::NumberingRules rules =
            Rules(c.numeric, c.customerDigits, c.installationDigits);
        // The customer is saved first, because the installation saved afterwards must show the
        // customer number of this case.
        const std::optional<db::Record> customer = SaveCustomer(
            *db_, rules, 1, {{QStringLiteral("Kundennr"), QString::fromUtf16(c.customerEntered)}});
        // Stops the test here, since the lines below dereference the returned record.
        ASSERT_TRUE(customer);
        EXPECT_EQ(customer->Text(u"Kundennr"), QString::fromUtf16(c.customerStored));
        // The customer's installations follow a changed number at once.
        EXPECT_EQ(Installation(10)->Text(u"Kundennr"), QString::fromUtf16(c.customerStored));
        const std::optional<db::Record> installation = SaveInstallation(
            *db_, rules, 10,
            {{QStringLiteral("Anlagennr"), QString::fromUtf16(c.installationEntered)}});
        ASSERT_TRUE(installation);
        EXPECT_EQ(installation->Text(u"Anlagennr"), QString::fromUtf16(c.installationStored));
        // The installation carries its owner's number as saved.
        EXPECT_EQ(installation->Text(u"Kundennr"), QString::fromUtf16(c.customerStored));
    }
}

// The returned record holds the values as converted and cut, not the texts that were passed in.
TEST_F(CustomerRulesTest, SavingCutsLongTextsAndReadsNumbersAndDates) {
    AddCustomer(1, QStringLiteral("0000001"), QStringLiteral("Meier"));
    AddInstallation(1, 10, QStringLiteral("01"), QStringLiteral("Keller"));
    // Five characters more than Name1 keeps, so the cut shows as exactly 40 remaining.
    const QString longName = QString(45, u'x');
    const std::optional<db::Record> customer =
        SaveCustomer(*db_, Rules(), 1, {{QStringLiteral("Name1"), longName}});
    EXPECT_EQ(customer->Text(u"Name1"), QString(40, u'x'));  // what the user then sees

    // All input arrives as text in German notation: 1500,5 has a decimal comma and becomes 1500.5,
    // and 15.03.2025 is day, month, year.
    const std::optional<db::Record> installation =
        SaveInstallation(*db_, Rules(), 10,
                         {{QStringLiteral("GebBaujahr"), QStringLiteral("1987")},
                          {QStringLiteral("Tankvolumen"), QStringLiteral("1500,5")},
                          {QStringLiteral("NaechsteMessung"), QStringLiteral("15.03.2025")},
                          {QStringLiteral("Mark"), QString()}});
    EXPECT_EQ(installation->Int(u"GebBaujahr"), 1987);
    EXPECT_DOUBLE_EQ(installation->Float(u"Tankvolumen"), 1500.5);
    EXPECT_EQ(installation->Get(u"NaechsteMessung").ToDate(), QDate(2025, 3, 15));
    // An empty text for a yes/no field is stored as false, not as null.
    EXPECT_EQ(installation->Get(u"Mark"), Value(false));
    // Saving to an id that doesn't exist gives an empty result instead of creating the customer.
    EXPECT_EQ(SaveCustomer(*db_, Rules(), 77, {}), std::nullopt);
}

// --- completeness ---------------------------------------------------------------

TEST(EntryCompleteness, RequiredFieldsOfEachPage) {
    // A field of spaces only counts as missing, just like an empty one.
    const FieldTexts blankName = {{QStringLiteral("Kundennr"), QStringLiteral("0000001")},
                                  {QStringLiteral("Name1"), QStringLiteral("  ")}};
    EXPECT_EQ(MissingFields(EntryPage::Customer, blankName), QStringList{QStringLiteral("Name1")});
    // Fields absent from the map are missing too, and the result lists them in a fixed order.
    EXPECT_EQ(MissingFields(EntryPage::Customer, {}),
              QStringList({QStringLiteral("Kundennr"), QStringLiteral("Name1")}));
    // The two installation pages each require their own field. The empty Name is not reported
    // here, because only the address page below asks for it.
    EXPECT_EQ(MissingFields(EntryPage::InstallationData, {{QStringLiteral("Name"), QString()}}),
              QStringList{QStringLiteral("Anlagennr")});
    EXPECT_EQ(MissingFields(EntryPage::InstallationAddress,
                            {{QStringLiteral("Anlagennr"), QStringLiteral("01")}}),
              QStringList{QStringLiteral("Name")});
    // Pages without required fields can be left at any time.
    EXPECT_TRUE(MissingFields(EntryPage::Other, {}).isEmpty());
    EXPECT_EQ(IncompleteMessageKey(EntryPage::Customer),
              QStringLiteral("@KundeneintragNichtVollst"));
    // Installation pages have a message of their own, different from that of the customer page.
    EXPECT_EQ(IncompleteMessageKey(EntryPage::InstallationAddress),
              QStringLiteral("@AnleintragNichtVollst"));
}

// The guard counts page changes: the first two pass even with nothing filled in, and only from the
// third on are the required fields checked.
TEST(EntryCompleteness, TheFirstTwoChangesAreTheViewsOwn) {
    PageChangeGuard guard;
    QStringList missing;
    EXPECT_TRUE(guard.MayLeave(EntryPage::Customer, {}, &missing));
    EXPECT_TRUE(guard.MayLeave(EntryPage::Customer, {}, &missing));
    // The third attempt with the same empty page is refused, and the missing fields are handed
    // back for the message.
    EXPECT_FALSE(guard.MayLeave(EntryPage::Customer, {}, &missing));
    EXPECT_EQ(missing, QStringList({QStringLiteral("Kundennr"), QStringLiteral("Name1")}));
    EXPECT_TRUE(
        guard.MayLeave(EntryPage::Customer, {{QStringLiteral("Kundennr"), QStringLiteral("1")},
                                             {QStringLiteral("Name1"), QStringLiteral("Meier")}}));
    // Starts the count again, so an empty page may be left once more. The list of missing fields
    // is optional, as the next call shows.
    guard.Reset();  // a new customer
    EXPECT_TRUE(guard.MayLeave(EntryPage::Customer, {}));
}

// --- filters ---------------------------------------------------------------------

TEST_F(CustomerRulesTest, CustomerFilterFindsTheTextInAnyCase) {
    // Numbers deliberately run against the ids, so the expected lists also prove that the result
    // is sorted by Kundennr.
    AddCustomer(1, QStringLiteral("0000003"), QStringLiteral("Anna Meier"));
    AddCustomer(2, QStringLiteral("0000001"), QStringLiteral("Huber"));
    AddCustomer(3, QStringLiteral("0000002"), QStringLiteral("Schulz"));
    {
        db::Table kunden(*db_, u"Kunden");
        db::Record row = *kunden.Find(kunden.ByIndex(u"ID"), {Value(2)});
        row.ClearAssigned();
        // Each customer now matches the word meier through a different field: the first through
        // Name1, this one through Name2 and the third through Ort.
        row.Set(u"Name2", Value(QStringLiteral("c/o meier")));
        kunden.Update(row);
        row = *kunden.Find(kunden.ByIndex(u"ID"), {Value(3)});
        row.ClearAssigned();
        row.Set(u"Ort", Value(QStringLiteral("Meiersberg")));
        kunden.Update(row);
    }
    // A match may lie anywhere in a field: HUB finds Huber and 0002 finds 0000002. The street
    // hauptstr comes from the fixture's default address and therefore matches all three. An empty
    // text doesn't filter.
    const std::pair<const char16_t*, QStringList> cases[] = {
        {u"MEIER",
         {QStringLiteral("0000001"), QStringLiteral("0000002"), QStringLiteral("0000003")}},
        {u"meier",
         {QStringLiteral("0000001"), QStringLiteral("0000002"), QStringLiteral("0000003")}},
        {u"HUB", {QStringLiteral("0000001")}},
        {u"0002", {QStringLiteral("0000002")}},
        {u"hauptstr",
         {QStringLiteral("0000001"), QStringLiteral("0000002"), QStringLiteral("0000003")}},
        {u"Berlin", {}},
        {u"", {QStringLiteral("0000001"), QStringLiteral("0000002"), QStringLiteral("0000003")}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Numbers(CustomerQuery(*db_, QString::fromUtf16(text)), u"Kundennr"), expected)
            << QString::fromUtf16(text).toStdString();
    }
}

// Checks each condition on its own first, then several at once.
TEST_F(CustomerRulesTest, InstallationFilterByTextsAndDueDays) {
    // A fixed day passed to the query keeps the result independent of the clock.
    const QDate today(2024, 6, 1);
    AddInstallation(1, 1, QStringLiteral("01"), QStringLiteral("Due in 10"), {}, 0,
                    today.addDays(10));
    AddInstallation(1, 2, QStringLiteral("02"), QStringLiteral("Due in 40"), {}, 0,
                    today.addDays(40));
    AddInstallation(1, 3, QStringLiteral("03"), QStringLiteral("Overdue 10"), {}, 0,
                    today.addDays(-10));
    AddInstallation(1, 4, QStringLiteral("04"), QStringLiteral("Overdue 971"), {}, 0,
                    today.addDays(-971));  // 30 + 971 = 1001 days: out
    AddInstallation(1, 5, QStringLiteral("05"), QStringLiteral("No date"));
    AddInstallation(1, 6, QStringLiteral("06"), QStringLiteral("Due today"), {}, 0,
                    today.addDays(30));
    const auto names = [&](const InstallationFilter& filter) {
        return Numbers(InstallationQuery(*db_, filter, today), u"Name");
    };
    // With 30 days the reference day is today plus 30, and the due date may lie on it or before
    // it. Due in 10 is 20 days back and Due today is 0, so both are listed; Due in 40 lies 10 days
    // past it and is out. Rows without a date are left out as well.
    InstallationFilter days;
    days.days = QStringLiteral("30");
    EXPECT_EQ(names(days), QStringList({QStringLiteral("Due in 10"), QStringLiteral("Overdue 10"),
                                        QStringLiteral("Due today")}));
    // Zero switches the condition off, which brings back even the row without a date.
    days.days = QStringLiteral("0");
    EXPECT_EQ(names(days).size(), 6);
    InstallationFilter name;
    // Surrounding spaces and case are ignored, so this finds both names starting with Overdue.
    name.name = QStringLiteral("  overdue ");
    EXPECT_EQ(names(name),
              QStringList({QStringLiteral("Overdue 10"), QStringLiteral("Overdue 971")}));
    // Conditions are combined with and: street and kind match the fixture's defaults, so the two
    // overdue rows remain.
    name.street = QStringLiteral("KELLER");
    name.kind = QStringLiteral("brennwert");
    EXPECT_EQ(names(name).size(), 2);
    // One condition that matches nothing empties the list, however well the others fit.
    name.measurementKind = QStringLiteral("Abgas");
    EXPECT_TRUE(names(name).isEmpty());
    // No filter at all gives the same six rows as a filter with zero days.
    EXPECT_EQ(Numbers(InstallationQuery(*db_, std::nullopt, today), u"Name").size(), 6);
}

// List columns showing the owner's data are mapped to the field in the customer table. A column of
// the installation itself gives an empty text.
TEST_F(CustomerRulesTest, OwnerColumnsNameTheCustomerFields) {
    EXPECT_EQ(OwnerColumnField(QStringLiteral("Nameknd")), QStringLiteral("Name1"));
    EXPECT_EQ(OwnerColumnField(QStringLiteral("Ortknd")), QStringLiteral("Ort"));
    EXPECT_EQ(OwnerColumnField(QStringLiteral("Name")), QString());
}

// --- tree ------------------------------------------------------------------------

TEST_F(CustomerRulesTest, TreeOfACustomerSelectsTheChosenInstallation) {
    AddCustomer(1, QStringLiteral("0000001"), QStringLiteral("Meier"));
    // Added in reverse order of the ids, so the tree must sort by itself; the measurements below
    // are reversed as well.
    AddInstallation(1, 20, QStringLiteral("02"), QStringLiteral("Dach"));
    AddInstallation(1, 10, QStringLiteral("01"), QStringLiteral("Keller"));
    AddMeasurement(7, 402, QDateTime(QDate(2024, 3, 5), QTime(9, 7)), 20);
    AddMeasurement(3, 402, QDateTime(QDate(2024, 1, 2), QTime(14, 30)), 20);

    // The last id is the installation to select, here the second in the tree.
    const CustomerTree tree = BuildCustomerTree(*db_, fake_.translator, 1, 20, {});
    ASSERT_EQ(tree.roots.size(), 1u);
    const TreeNode& root = tree.roots[0];
    EXPECT_EQ(root.tag, TreeTag::Customer);
    // The label joins the customer's name and town.
    EXPECT_EQ(root.text, QStringLiteral("Meier Freiburg"));
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].tag, TreeTag::MasterData);
    EXPECT_EQ(root.children[0].text, QStringLiteral("@Stammdaten"));
    const TreeNode& installations = root.children[1];
    ASSERT_EQ(installations.children.size(), 2u);
    // In "KID;AID" order.
    EXPECT_EQ(installations.children[0].text, QStringLiteral("01 Gas-Brennwert"));
    const TreeNode& roof = installations.children[1];
    EXPECT_EQ(roof.aid, 20);
    ASSERT_EQ(roof.children.size(), 3u);
    EXPECT_EQ(roof.children[0].tag, TreeTag::InstallationData);
    EXPECT_EQ(roof.children[1].tag, TreeTag::Address);
    const TreeNode& measurements = roof.children[2];
    ASSERT_EQ(measurements.children.size(), 2u);
    // The label is made of day, time and measurement kind, with leading zeros, so 9:07 would read
    // 09:07.
    EXPECT_EQ(measurements.children[0].text, QStringLiteral("02.01.2024 14:30 Messung 402"));
    EXPECT_EQ(measurements.children[0].mid, 3);
    EXPECT_EQ(measurements.children[1].mid, 7);

    // The selection is stored as a path and resolved against the tree. It leads to the
    // measurements node under the chosen installation, not to the installation node itself.
    const TreeNode* selected = NodeAt(tree, tree.selected);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->tag, TreeTag::Measurements);
    EXPECT_EQ(selected->aid, 20);
    // Only the branch that holds the selection is opened.
    EXPECT_TRUE(roof.expanded);
    EXPECT_FALSE(installations.children[0].expanded);

    // The edition without installation data pages, no selection.
    const CustomerTree td6 = BuildCustomerTree(*db_, fake_.translator, 1, 0, {true});
    // An installation id of zero means nothing is selected, which shows as an empty path.
    EXPECT_TRUE(td6.selected.empty());
    // This edition has one page fewer below each installation: two children instead of the three
    // above.
    EXPECT_EQ(td6.roots[0].children[1].children[0].children.size(), 2u);
    // An unknown customer gives a tree without roots, so callers have to check before taking the
    // first one.
    EXPECT_TRUE(BuildCustomerTree(*db_, fake_.translator, 99, 0, {}).roots.empty());
}

TEST_F(CustomerRulesTest, TreeOfInstallationsWithoutOwner) {
    AddInstallation(0, 1, QStringLiteral("01"), QStringLiteral("Keller"));
    // Without a name the label falls back to the installation id, which is why 2 is expected below
    // and not the number 01.
    AddInstallation(0, 2, QStringLiteral("01"), QString());
    // Id 99 has no row and is skipped silently, leaving two children for three ids.
    const CustomerTree tree = BuildInstallationsTree(*db_, fake_.translator, {1, 2, 99}, {});
    ASSERT_EQ(tree.roots.size(), 1u);
    EXPECT_EQ(tree.roots[0].text, QStringLiteral("@Anlagen"));
    ASSERT_EQ(tree.roots[0].children.size(), 2u);
    EXPECT_EQ(tree.roots[0].children[0].text, QStringLiteral("Keller [Gas-Brennwert]"));
    EXPECT_EQ(tree.roots[0].children[1].text, QStringLiteral("2"));
}

// --- cascades ----------------------------------------------------------------------

struct CascadeCase {
    // Answers in the order in which the questions are asked. All of them must be used up, so a
    // question that is not asked fails the case.
    std::vector<bool> answers;
    QStringList questions;
    CascadeResult result;
    // Rows left in each table after the call, counted over all customers.
    int customers, installations, measurements, values;
    // Evaluated by the customer deletion test only; Check doesn't look at it.
    bool installationsKeepOwner;
};

// Holds the shared data for the deletion tests and compares the outcome of each answer sequence
// with its expected row counts.
class CascadeTest : public CustomerRulesTest {
protected:
    // Seeds 2 customers, 3 installations, 2 measurements and 3 values. Installation 10 has a
    // measurement with two values, 11 has none, and customer 2 has one of each. The expected
    // counts in the cases are derived from these totals, so changing a row here means recounting
    // them.
    void SetUp() override {
        AddCustomer(1, QStringLiteral("0000001"), QStringLiteral("Meier"));
        AddCustomer(2, QStringLiteral("0000002"), QStringLiteral("Huber"));
        AddInstallation(1, 10, QStringLiteral("01"), QStringLiteral("Keller"));
        AddInstallation(1, 11, QStringLiteral("02"), QStringLiteral("Dach"));
        AddInstallation(2, 20, QStringLiteral("01"), QStringLiteral("Huber Keller"));
        AddMeasurement(1, 402, QDateTime(QDate(2024, 1, 2), QTime(8, 0)), 10);
        AddValue(1, 1, QStringLiteral("CO2"), QStringLiteral("9,5"));
        AddValue(1, 2, QStringLiteral("O2"), QStringLiteral("4,1"));
        AddMeasurement(2, 402, QDateTime(QDate(2024, 1, 3), QTime(8, 0)), 20);
        AddValue(2, 1, QStringLiteral("CO2"), QStringLiteral("9,1"));
    }
    // A fresh fixture and prompter per answer sequence.
    void Reseed(const std::vector<bool>& answers) {
        // The tables are already filled when a test begins, so they must be emptied before seeding
        // again, or the counts would no longer fit.
        for (QStringView table : {u"Kunden", u"Anlagen", u"messung", u"messwert"})
            db::Table(*db_, table).Empty();
        SetUp();
        // A new prompter drops both the recorded questions and any unused answers of the previous
        // sequence.
        fake_.prompter = test::ScriptedPrompter();
        for (bool answer : answers)
            fake_.prompter.QueueYesNo(answer);
    }
    // Must run after the deletion, since it counts the tables as they are now; passing the call
    // itself as the result argument ensures that.
    void Check(const CascadeCase& c, CascadeResult result, const std::string& label) {
        EXPECT_EQ(result, c.result) << label;
        EXPECT_EQ(Questions(), c.questions) << label;
        EXPECT_EQ(Count(u"Kunden"), c.customers) << label;
        EXPECT_EQ(Count(u"Anlagen"), c.installations) << label;
        EXPECT_EQ(Count(u"messung"), c.measurements) << label;
        EXPECT_EQ(Count(u"messwert"), c.values) << label;
        EXPECT_TRUE(fake_.prompter.AllAnswersUsed()) << label;
    }
};

// The second answer decides whether installations go too, the third confirms the whole. A no to
// the second therefore doesn't stop the deletion.
TEST_F(CascadeTest, DeletingACustomerAsksEveryQuestionBeforeAnythingGoes) {
    const QString go = QStringLiteral("@Kundeloeschen2");
    const QString withThem = QStringLiteral("@Kundeloeschen3");
    const QString last = QStringLiteral("@Kundeloeschen");
    // Deleting everything of customer 1 leaves 1 customer, 1 installation, 1 measurement and 1
    // value. Keeping the installations leaves all 3 of them with their 2 measurements and 3
    // values, but the two of customer 1 lose their owner.
    const CascadeCase cases[] = {
        {{false}, {go}, CascadeResult::Stopped, 2, 3, 2, 3, true},
        // No to the last question: nothing is gone, not even the installations' owner.
        {{true, true, false}, {go, withThem, last}, CascadeResult::Stopped, 2, 3, 2, 3, true},
        {{true, false, false}, {go, withThem, last}, CascadeResult::Stopped, 2, 3, 2, 3, true},
        {{true, true, true}, {go, withThem, last}, CascadeResult::Done, 1, 1, 1, 1, false},
        {{true, false, true}, {go, withThem, last}, CascadeResult::Done, 1, 3, 2, 3, false},
    };
    int n = 0;
    for (const CascadeCase& c : cases) {
        SCOPED_TRACE(n);
        Reseed(c.answers);
        ViewContext context = Context();
        Check(c, DeleteCustomers(context, {1}), "sequence " + std::to_string(n++));
        // Missing only in the sequence that deletes the installations as well; the row count has
        // already checked that one.
        const std::optional<db::Record> cellar = Installation(10);
        if (cellar) {
            EXPECT_EQ(cellar->Int(u"KID") == 1, c.installationsKeepOwner);
            if (!c.installationsKeepOwner) {
                // A removed owner is stored as null and not as 0, and the copied customer number
                // is emptied with it.
                EXPECT_TRUE(cellar->Get(u"KID").IsNull());
                EXPECT_TRUE(cellar->Text(u"Kundennr").isEmpty());
                // Listed among the installations without owner.
                EXPECT_EQ(InstallationQuery(*db_, std::nullopt, QDate(2024, 1, 1)).Count(), 3);
            }
        }
        EXPECT_TRUE(Customer(2));  // the other customer is never touched
        EXPECT_TRUE(Measurement(2));
    }
}

// With no installations there is nothing to decide about them, so only the final confirmation is
// asked.
TEST_F(CascadeTest, DeletingACustomerWithoutInstallationsAsksOnce) {
    AddCustomer(3, QStringLiteral("0000003"), QStringLiteral("Leer"));
    fake_.prompter.QueueYesNo(true);
    ViewContext context = Context();
    EXPECT_EQ(DeleteCustomers(context, {3}), CascadeResult::Done);
    EXPECT_EQ(Questions(), QStringList{QStringLiteral("@Kundeloeschen")});
    EXPECT_FALSE(Customer(3));
    EXPECT_EQ(Count(u"Kunden"), 2);
}

// Here the third answer only decides what happens to the measurements: a no keeps them, and the
// installations are deleted all the same.
TEST_F(CascadeTest, DeletingInstallationsAsksAboutTheirMeasurementsFirst) {
    const QString first = QStringLiteral("@Anlageloeschen");
    const QString go = QStringLiteral("@Anlageloeschen2");
    const QString withThem = QStringLiteral("@Anlageloeschen3");
    // Deleting installations 10 and 11 leaves 1 of 3. With their measurements, 1 measurement and 1
    // value remain; without, all 2 and 3 are still there.
    const CascadeCase cases[] = {
        {{false}, {first}, CascadeResult::Stopped, 2, 3, 2, 3, true},
        {{true, false}, {first, go}, CascadeResult::Stopped, 2, 3, 2, 3, true},
        {{true, true, true}, {first, go, withThem}, CascadeResult::Done, 2, 1, 1, 1, true},
        {{true, true, false}, {first, go, withThem}, CascadeResult::Done, 2, 1, 2, 3, true},
    };
    int n = 0;
    for (const CascadeCase& c : cases) {
        SCOPED_TRACE(n);
        Reseed(c.answers);
        ViewContext context = Context();
        Check(c, DeleteInstallations(context, {10, 11}), "sequence " + std::to_string(n++));
        // Picks out the sequence in which the measurements outlive their installation.
        if (c.result == CascadeResult::Done && c.measurements == 2) {
            const db::Record kept = *Measurement(1);
            // A kept measurement is detached completely: the reference becomes null and the copied
            // names are emptied.
            EXPECT_TRUE(kept.Get(u"AID").IsNull());
            EXPECT_TRUE(kept.Text(u"KName").isEmpty());
            EXPECT_TRUE(kept.Text(u"AName").isEmpty());
        }
    }
    // Installations without measurements: one question.
    fake_.prompter = test::ScriptedPrompter();
    fake_.prompter.QueueYesNo(true);
    ViewContext context = Context();
    // Builds on the tables left by the last sequence, in which customer 2 still exists.
    AddInstallation(2, 30, QStringLiteral("02"), QStringLiteral("Leer"));
    EXPECT_EQ(DeleteInstallations(context, {30}), CascadeResult::Done);
    EXPECT_EQ(Questions(), QStringList{first});
}

// --- owner, name, address, start position, demo ---------------------------------------

TEST_F(CustomerRulesTest, AssigningAndRemovingTheOwner) {
    AddCustomer(1, QStringLiteral("0000001"), QStringLiteral("Meier"));
    AddCustomer(2, QStringLiteral("0000002"), QStringLiteral("Huber"));
    AddInstallation(0, 10, QStringLiteral("01"), QStringLiteral("Lose"));
    AddInstallation(1, 11, QStringLiteral("01"), QStringLiteral("Meiers"));
    ViewContext context = Context();

    // The scripted pick supplies a customer number, from which the assignment has to find the
    // customer's id.
    picker_.QueuePick(QStringLiteral("Kundennr"), Value(u"0000002"));
    EXPECT_TRUE(AssignOwner(context, {10}));  // no owner yet: no question
    EXPECT_TRUE(Questions().isEmpty());
    EXPECT_EQ(Installation(10)->Int(u"KID"), 2);
    EXPECT_EQ(Installation(10)->Text(u"Kundennr"), QStringLiteral("0000002"));
    ASSERT_EQ(picker_.requests.size(), 1u);
    EXPECT_EQ(picker_.requests[0].title, QStringLiteral("Kundenauswahl"));
    EXPECT_EQ(picker_.requests[0].widths, (std::vector<int>{100, 150, 150, 150}));

    fake_.prompter.QueueYesNo(false);
    // One installation with an owner is enough to be asked, and the question comes once for the
    // whole selection. Both have an owner by now, since 10 was assigned above.
    EXPECT_FALSE(AssignOwner(context, {10, 11}));
    EXPECT_EQ(Questions(), QStringList{QStringLiteral("@ANLAGENEUZUORDNEN")});

    fake_.prompter.QueueYesNo(true);
    // Removing an owner asks for confirmation as well, hence the queued yes.
    EXPECT_TRUE(RemoveOwner(context, {11}));
    EXPECT_TRUE(Installation(11)->Get(u"KID").IsNull());
    EXPECT_TRUE(Installation(11)->Text(u"Kundennr").isEmpty());
}

TEST_F(CustomerRulesTest, NameComposerAndAddressCopy) {
    // Parts are joined with single spaces, and blank ones are left out together with their space.
    EXPECT_EQ(ComposeName(QStringLiteral("Herr"), QStringLiteral("Hans"), QStringLiteral("Meier")),
              QStringLiteral("Herr Hans Meier"));
    EXPECT_EQ(ComposeName(QString(), QStringLiteral("Hans"), QStringLiteral("Meier")),
              QStringLiteral("Hans Meier"));
    EXPECT_EQ(ComposeName(QStringLiteral(" "), QString(), QString()), QString());

    AddCustomer(1, QStringLiteral("0000001"), QStringLiteral("Meier"));
    ViewContext context = Context();
    fake_.prompter.QueueYesNo(false);
    // The no only protects the composed name: the parts are saved regardless, so Vorname is
    // already Eva while Name1 stays Meier. The result is the name that is stored after the call.
    EXPECT_EQ(ApplyComposedName(context, 1, QStringLiteral("Frau"), QStringLiteral("Eva"),
                                QStringLiteral("Huber")),
              QStringLiteral("Meier"));
    EXPECT_EQ(Questions(), QStringList{QStringLiteral("@NAMEUEBERSCHREIBEN")});
    EXPECT_EQ(Customer(1)->Text(u"Vorname"), QStringLiteral("Eva"));
    fake_.prompter.QueueYesNo(true);
    EXPECT_EQ(ApplyComposedName(context, 1, QStringLiteral("Frau"), QStringLiteral("Eva"),
                                QStringLiteral("Huber")),
              QStringLiteral("Frau Eva Huber"));

    AddInstallation(1, 10, QStringLiteral("01"), QStringLiteral("Keller"));
    // Copies name, street, postcode and town from the owner, so the name is the one composed just
    // before and no longer Meier.
    ASSERT_TRUE(CopyCustomerAddress(*db_, 10));
    const db::Record a = *Installation(10);
    EXPECT_EQ(a.Text(u"Name"), QStringLiteral("Frau Eva Huber"));
    EXPECT_EQ(a.Text(u"Strasse"), QStringLiteral("Hauptstr. 1"));
    EXPECT_EQ(a.Text(u"Plz"), QStringLiteral("79100"));
    EXPECT_EQ(a.Text(u"Ort"), QStringLiteral("Freiburg"));
    EXPECT_EQ(a.Text(u"Kundennr"), QStringLiteral("0000001"));
    AddInstallation(0, 11, QStringLiteral("01"), QStringLiteral("Lose"));
    // Without an owner there is no address to copy, which is reported as false.
    EXPECT_FALSE(CopyCustomerAddress(*db_, 11));
}

// Looks up a customer and one of its installations from the two numbers a caller supplies.
TEST_F(CustomerRulesTest, StartPositionByNumbers) {
    AddCustomer(1, QStringLiteral("1234567"), QStringLiteral("Meier"));
    AddInstallation(1, 10, QStringLiteral("01"), QStringLiteral("Keller"));
    AddInstallation(1, 11, QStringLiteral("02"), QStringLiteral("Dach"));
    {
        db::Table anlagen(*db_, u"Anlagen");
        // The loop works on a copy of each row, so the number only reaches the table through the
        // update.
        for (db::Record row : anlagen.All()) {
            row.ClearAssigned();
            row.Set(u"Kundennr", Value(u"1234567"));
            anlagen.Update(row);
        }
    }
    // Turns a missing position into -1 for both ids. That keeps it apart from an installation id
    // of 0, which means that the customer was found but no installation.
    const auto at = [&](const char16_t* k, const char16_t* a) {
        const std::optional<CustomerPosition> p =
            FindCustomerPosition(*db_, Rules(), QString::fromUtf16(k), QString::fromUtf16(a));
        return p ? std::pair<std::int64_t, std::int64_t>(p->kid, p->aid)
                 : std::pair<std::int64_t, std::int64_t>(-1, -1);
    };
    EXPECT_EQ(at(u"1234567", u"02"), std::make_pair(std::int64_t{1}, std::int64_t{11}));
    // The number is normalised before the search, so 1 finds installation 01.
    EXPECT_EQ(at(u"1234567", u"1"), std::make_pair(std::int64_t{1}, std::int64_t{10}));
    EXPECT_EQ(at(u"1234567", u""), std::make_pair(std::int64_t{1}, std::int64_t{0}));
    // An unknown installation number doesn't spoil the result: the customer is still found. Only
    // an unknown customer number, as in the next line, gives no position.
    EXPECT_EQ(at(u"1234567", u"09"), std::make_pair(std::int64_t{1}, std::int64_t{0}));
    EXPECT_EQ(at(u"7654321", u"01"), std::make_pair(std::int64_t{-1}, std::int64_t{-1}));
    // The opposite direction: the owner is found from the installation id alone.
    EXPECT_EQ(PositionOfInstallation(*db_, 11)->kid, 1);
}

TEST_F(CustomerRulesTest, DemoDataNumbersFrom1001) {
    // Creates three customers with one installation each, numbered from 1001 and padded to seven
    // digits.
    CreateDemoData(*db_, Rules(true, 7, 2), 3);
    const QStringList numbers = Numbers(CustomerQuery(*db_, QString()), u"Kundennr");
    EXPECT_EQ(numbers, QStringList({QStringLiteral("0001001"), QStringLiteral("0001002"),
                                    QStringLiteral("0001003")}));
    const std::vector<db::Record> installations = db::Table(*db_, u"Anlagen").All();
    ASSERT_EQ(installations.size(), 3u);
    // Installation numbers start again at 01 for each customer, so even the third one doesn't get
    // 03.
    EXPECT_EQ(installations[2].Text(u"Anlagennr"), QStringLiteral("01"));
    EXPECT_EQ(installations[2].Text(u"Kundennr"), QStringLiteral("0001003"));
    EXPECT_EQ(installations[2].Text(u"Name"), QStringLiteral("Name 1003"));
    // Follows KID back to the customer, which shows that the third installation belongs to the
    // customer generated with the same number.
    EXPECT_EQ(Customer(installations[2].Int(u"KID"))->Text(u"Ort"), QStringLiteral("Ort 1003"));
}

}  // namespace
}  // namespace quarin::views
