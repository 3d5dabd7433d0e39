/*
 * Tests the logic behind the pick list without opening a window. A PickRequest describes table,
 * order, fields and widths; PickListState derives from it the columns, filter choices, index
 * choice and window width, and builds the query for a typed filter. PickResult then carries the
 * chosen row's fields back to the caller. RefreshCountdown, which delays the re-read while the
 * user types, is tested on its own by counting ticks.
 */
#include <gtest/gtest.h>

#include "views/pick_list.h"
#include "views_fixture.h"

namespace quarin::views {
namespace {

class PickListTest : public test::ViewsFixture {
protected:
    void SetUp() override {
        AddCustomer(1, QStringLiteral("100"), QStringLiteral("Müller"));
        AddCustomer(2, QStringLiteral("101"), QStringLiteral("Maier-Bau 1,5"));
        AddCustomer(3, QStringLiteral("102"), QStringLiteral("Schmidt"));
        AddInstallation(1, 10, QStringLiteral("1"), QStringLiteral("Keller"));
        AddInstallation(2, 20, QStringLiteral("1"), QStringLiteral("Dach"));
        AddInstallation(2, 21, QStringLiteral("2"), QStringLiteral("Garage"));
    }
    // The request is uneven on purpose: five fields, one of which (Gibtsnicht) the table lacks,
    // but only two headings. Each test supplies its own widths.
    PickRequest Customers(std::vector<int> widths) {
        PickRequest request;
        request.database = db_.get();
        request.table = QStringLiteral("Kunden");
        request.order = QStringLiteral("Kundennr");
        request.fields = {QStringLiteral("Kundennr"), QStringLiteral("Name1"),
                          QStringLiteral("Gibtsnicht"), QStringLiteral("Strasse"),
                          QStringLiteral("Ort")};
        request.headings = {QStringLiteral("Kundennr."), QStringLiteral("Name")};
        request.widths = std::move(widths);
        request.title = QStringLiteral("Kundenauswahl");
        return request;
    }
    // Returns one field's text for each row in query order, so comparisons also check the sorting.
    QStringList Names(const db::Query& query, QStringView field) {
        QStringList names;
        for (const db::Record& row : query.Rows(query.RowIds()))
            names << row.Text(field);
        return names;
    }
};

TEST_F(PickListTest, ColumnsFilterFieldsAndWindowWidth) {
    const PickListState state(Customers({100, 150, 150, 150}), QStringLiteral("Alle Felder"));
    ASSERT_EQ(state.Columns().size(), 5u);
    EXPECT_EQ(state.Columns()[0].heading, QStringLiteral("Kundennr."));
    EXPECT_EQ(state.Columns()[2].heading, QStringLiteral("Gibtsnicht"));  // no heading: the name
    // Four widths were given for five columns, so the last one has none.
    EXPECT_FALSE(state.Columns()[4].width.has_value());
    // The all-fields entry and the four fields the table has.
    ASSERT_EQ(state.FilterFields().size(), 5u);
    EXPECT_EQ(state.FilterFields()[0].text, QStringLiteral("Alle Felder"));
    EXPECT_TRUE(state.FilterFields()[0].field.isEmpty());
    EXPECT_EQ(state.FilterFields()[2].text, QStringLiteral("Name"));
    // Gibtsnicht keeps its column but is left out of the filter fields, so Strasse comes directly
    // after the name.
    EXPECT_EQ(state.FilterFields()[3].field, QStringLiteral("Strasse"));

    // The widths add up and 70 is added: 550 gives 620 and 600 gives 670. 250 would give 320,
    // which is below the minimum of 418; no widths at all give the minimum too.
    const struct {
        std::vector<int> widths;
        int window;
    } widths[] = {{{100, 150, 150, 150}, 620}, {{100, 150}, 418}, {{}, 418}, {{300, 300}, 670}};
    for (const auto& c : widths)
        EXPECT_EQ(PickListState(Customers(c.widths), QString()).WindowWidth(), c.window);
}

TEST_F(PickListTest, IndexChoiceIsTheLastIndexBeginningWithTheOrder) {
    PickRequest request = Customers({});
    const PickListState state(request, QString());
    const IndexChoice& choice = state.Indexes();
    // Checked before it is used as a position, since chosen is -1 when there is no index to
    // choose.
    ASSERT_GE(choice.chosen, 0);
    EXPECT_EQ(choice.entries[choice.chosen], QStringLiteral("Kundennr"));

    // Written in lower case to show that the order is matched to index names regardless of case.
    request.order = QStringLiteral("name1");
    const PickListState byName(request, QString());
    // Both "NAME" and "Name1" are Name1;KID: the later one is chosen.
    EXPECT_EQ(byName.Indexes().entries[byName.Indexes().chosen], QStringLiteral("Name1;KID"));
    // This is a position in the table's list of indexes, so adding or reordering indexes of Kunden
    // can change it.
    EXPECT_EQ(byName.Indexes().chosen, 4);
}

TEST_F(PickListTest, FilterTextIsFoldedAndMatchesOneOrAllFields) {
    const PickListState state(Customers({}), QString());
    // The space in the typed text is ignored, and below a typed point finds the comma in "1,5".
    EXPECT_EQ(Names(state.MakeQuery(QStringLiteral("mü ller"), 0), u"Name1"),
              QStringList{QStringLiteral("Müller")});
    EXPECT_EQ(Names(state.MakeQuery(QStringLiteral("1.5"), 0), u"Name1"),
              QStringList{QStringLiteral("Maier-Bau 1,5")});
    // "10" is in every Kundennr, but only the all-fields entry looks there.
    EXPECT_EQ(state.MakeQuery(QStringLiteral("10"), 0).Count(), 3);
    // Filter field 2 is Name1, and no name contains "10".
    EXPECT_EQ(state.MakeQuery(QStringLiteral("10"), 2).Count(), 0);
    // Empty text means no filter, whichever field is chosen.
    EXPECT_EQ(state.MakeQuery(QString(), 2).Count(), 3);
    // The quote and semicolons are searched for as ordinary text. Nothing matches, and the next
    // count still finds all three customers.
    EXPECT_EQ(state.MakeQuery(QStringLiteral("'; DELETE FROM Kunden; --"), 0).Count(), 0);
    EXPECT_EQ(state.MakeQuery(QString(), 0).Count(), 3);
}

TEST_F(PickListTest, RangeFormListsOneCustomersInstallations) {
    PickRequest request;
    request.database = db_.get();
    request.table = QStringLiteral("Anlagen");
    request.order = QStringLiteral("KID;AID");
    // Only KID, the first part of the index KID;AID, is given. With 2 at both ends the range holds
    // every AID of customer 2, here 20 and 21 in that order, and leaves out customer 1.
    request.rangeStart = {db::Value(2)};
    request.rangeEnd = {db::Value(2)};
    request.fields = {QStringLiteral("Anlagennr"), QStringLiteral("Name")};
    const PickListState state(request, QString());
    EXPECT_EQ(Names(state.MakeQuery(QString(), 0), u"Name"),
              (QStringList{QStringLiteral("Dach"), QStringLiteral("Garage")}));
    // A request with a range offers no choice of index.
    EXPECT_EQ(state.Indexes().chosen, -1);
}

TEST_F(PickListTest, ResultHoldsEveryFieldFoundByFoldedName) {
    db::Table kunden(*db_, u"Kunden");
    // Relies on customer 100 from SetUp, as the found row is dereferenced directly.
    const db::Record row = *kunden.Find(kunden.ByIndex(u"Kundennr"), {db::Value(u"100")});
    const PickResult result = PickResult::FromRow(row);
    // Fields that were never set are counted too.
    EXPECT_EQ(result.Size(), kunden.Def().Fields().size());
    EXPECT_EQ(result.PickedText(u"name1"), QStringLiteral("Müller"));
    EXPECT_EQ(result.PickedValue(u"KID").ToInt(), 1);
    EXPECT_EQ(result.PickedText(u"STRASSE"), QStringLiteral("Hauptstr. 1"));
    // Unset fields: empty text, or 0 for numbers; unknown names: empty.
    EXPECT_EQ(result.PickedValue(u"Name2"), db::Value(QString()));
    EXPECT_EQ(result.PickedText(u"Nosuchfield"), QString());
    // A result that came from no row gives null, unlike an unset field of a real row.
    EXPECT_TRUE(PickResult().PickedValue(u"KID").IsNull());

    db::Table anlagen(*db_, u"Anlagen");
    const PickResult installation = PickResult::FromRow(anlagen.All().front());
    EXPECT_EQ(installation.PickedValue(u"Tankvolumen"), db::Value(0));
}

// Each key restarts the countdown. The last key falls in tick 4, so the re-read comes in tick 8,
// the fifth tick counting tick 4 itself. The loop runs on to tick 19 to show that it does not fire
// twice.
TEST(RefreshCountdownTest, ListFollowsTypingHalfASecondAfterTheLastKey) {
    RefreshCountdown countdown;
    int rereads = 0;
    // Five keys 100 ms apart, then quiet: one re-read, five ticks after the last key.
    int ticksSinceKey = 0;
    int ticksAtReread = -1;
    for (int tick = 0; tick < 20; ++tick) {
        if (tick < 5) {
            countdown.Set(RefreshCountdown::kAfterTyping);
            // Reset before the increment below, so the tick in the same pass as the key counts as
            // the first.
            ticksSinceKey = 0;
        }
        ++ticksSinceKey;
        if (countdown.Tick()) {
            ++rereads;
            ticksAtReread = ticksSinceKey;
        }
    }
    EXPECT_EQ(rereads, 1);
    EXPECT_EQ(ticksAtReread, 5);
    // Clearing the filter does not wait for more typing: the very next tick re-reads, and after
    // that the countdown is idle.
    countdown.Set(RefreshCountdown::kAfterClearing);
    EXPECT_TRUE(countdown.Tick());
    EXPECT_FALSE(countdown.Tick());
}

}  // namespace
}  // namespace quarin::views
