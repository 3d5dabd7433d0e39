/*
 * Tests the inspector table helpers against the fixture's database: numbering new rows, ordering
 * by column title, saving and deleting. Rows are seeded straight through db::Table, so each test
 * controls the numbers and names itself. Results are read back from the table too, which shows
 * what a refused save left behind.
 */
#include <gtest/gtest.h>

#include "views/inspector_table.h"
#include "views_fixture.h"

namespace quarin::views {
namespace {

class InspectorTableTest : public test::ViewsFixture {
protected:
    std::int64_t Add(const QString& nr, const QString& name) {
        db::Table pruefer(*db_, u"Pruefer");
        db::Record row = pruefer.NewRecord();
        row.Set(u"Nr", db::Value(nr));
        row.Set(u"Name", db::Value(name));
        return pruefer.Append(row);
    }
    // The record is dereferenced at once, so rowId must belong to an existing row.
    QString NrOf(std::int64_t rowId) { return db::Table(*db_, u"Pruefer").Get(rowId)->Text(u"Nr"); }
};

TEST_F(InspectorTableTest, NewInspectorsAreNumberedAfterTheHighestWhateverTheOrder) {
    // With no inspectors yet, numbering starts at 001.
    EXPECT_EQ(NrOf(AppendNewInspector(*db_)), QStringLiteral("001"));
    Add(QStringLiteral("050"), QStringLiteral("Albrecht"));
    Add(QStringLiteral("007"), QStringLiteral("Zander"));
    // In name order the last row is 007; the next number is still 051.
    const db::Query byName = InspectorQuery(*db_, InspectorOrderFor(QStringLiteral("Name")));
    EXPECT_EQ(byName.Rows(byName.RowIds()).back().Text(u"Nr"), QStringLiteral("007"));
    // Counting on from 007, the row added last, would give 008. The highest of 001, 050 and 007
    // decides, so 051 follows.
    EXPECT_EQ(NrOf(AppendNewInspector(*db_)), QStringLiteral("051"));
}

TEST_F(InspectorTableTest, ColumnTitlesOrderOnlyByTheirOwnIndex) {
    for (const QString& field : InspectorColumns()) {
        if (field == u"Pin")
            EXPECT_FALSE(InspectorOrderFor(field)) << "Pin";
        else
            EXPECT_TRUE(InspectorOrderFor(field)) << field.toStdString();
    }
}

TEST_F(InspectorTableTest, SavingChecksThePinAndDeletingRemovesRows) {
    const std::int64_t id = Add(QStringLiteral("001"), QStringLiteral("Alt"));
    EXPECT_TRUE(SaveInspector(*db_, id,
                              {{QStringLiteral("Name"), QStringLiteral("Neu")},
                               {QStringLiteral("Pin"), QStringLiteral("0042")}}));
    db::Table pruefer(*db_, u"Pruefer");
    EXPECT_EQ(pruefer.Get(id)->Text(u"Name"), QStringLiteral("Neu"));
    // The PIN is stored as a number, so the leading zeros of "0042" are lost.
    EXPECT_EQ(pruefer.Get(id)->Int(u"Pin"), 42);
    // Five digits, a minus sign and a letter are each refused.
    for (const char* bad : {"12345", "-1", "12a"}) {
        EXPECT_FALSE(SaveInspector(*db_, id,
                                   {{QStringLiteral("Name"), QStringLiteral("Nie")},
                                    {QStringLiteral("Pin"), QString::fromLatin1(bad)}}))
            << bad;
    }
    // A refused PIN blocks the whole save: the name "Nie" sent along with it was not written.
    EXPECT_EQ(pruefer.Get(id)->Text(u"Name"), QStringLiteral("Neu"));
    // An empty PIN is accepted and stored as null, not as 0.
    EXPECT_TRUE(SaveInspector(*db_, id, {{QStringLiteral("Pin"), QString()}}));
    EXPECT_TRUE(pruefer.Get(id)->Get(u"Pin").IsNull());

    const std::int64_t other = Add(QStringLiteral("002"), QStringLiteral("B"));
    DeleteInspectors(*db_, {id});
    EXPECT_FALSE(pruefer.Get(id));
    EXPECT_TRUE(pruefer.Get(other));
}

}  // namespace
}  // namespace quarin::views
