/*
 * Checks the checklists stored in the main database and the text file they are exchanged through.
 * Lists and their items carry a sortnr that the store keeps at 1, 2, 3 through adding, moving and
 * deleting, within limits of four lists and twenty items. NewList builds the data and Order turns
 * the stored state into one comparable string. In the file test the data runs from
 * LoadChecklistFile through ReplaceChecklists into the database, and from LoadChecklists through
 * SaveChecklistFile back into a file.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "db/connection.h"
#include "devcfg/checklist_file.h"
#include "devcfg/checklist_store.h"
#include "support/main_database.h"
#include "support/temp_home.h"

namespace quarin::devcfg {
namespace {

class ChecklistStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = home_.File(QStringLiteral("QUARIN18.ABS"));
        db_ = test::NewMainDatabase(path);
    }

    // Names the items after title and position, A1, A2, A3 for ("A", 3), and returns the id of the
    // list. A failed add is reported, but the helper runs on: the ASSERT macros of gtest need a
    // function that returns void.
    int NewList(const QString& title, int items) {
        int id = 0;
        EXPECT_EQ(AddChecklist(*db_, &id), AddResult::Added);
        RenameChecklist(*db_, id, title);
        for (int i = 1; i <= items; ++i) {
            EXPECT_EQ(AddChecklistItem(*db_, id), AddResult::Added);
            // The item is addressed by its position. New items go to the end, so the one just
            // added is number i.
            UpdateChecklistItem(*db_, id, {i, title + QString::number(i), QString(), 0});
        }
        return id;
    }

    // Reads the lists afresh and writes them as "1=A[1:A1 2:A2] 2=B[]", so one comparison covers
    // numbers, titles and which item belongs to which list. trimmed() drops the blank after the
    // last item.
    QString Order() {
        QStringList parts;
        for (const ChecklistEntry& list : LoadChecklists(*db_)) {
            QString part = QString::number(list.sortnr) + u'=' + list.title + u'[';
            for (const ChecklistItemEntry& item : list.items)
                part += QString::number(item.sortnr) + u':' + item.text1 + u' ';
            parts.push_back(part.trimmed() + u']');
        }
        return parts.join(u' ');
    }

    // Must stay above db_: members are destroyed in reverse, so the connection closes before the
    // folder with its file is removed.
    test::TempHome home_;
    std::unique_ptr<db::Connection> db_;
};

TEST_F(ChecklistStoreTest, AtMostFourChecklistsOfTwentyItems) {
    for (int k = 0; k < 4; ++k)
        NewList(QStringLiteral("L%1").arg(k), 0);
    EXPECT_EQ(AddChecklist(*db_), AddResult::LimitReached);
    const int id = LoadChecklists(*db_).front().id;
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(AddChecklistItem(*db_, id), AddResult::Added);
    EXPECT_EQ(AddChecklistItem(*db_, id), AddResult::LimitReached);
    // An id that no list has gets a result of its own, distinct from a full list.
    EXPECT_EQ(AddChecklistItem(*db_, 99), AddResult::NoChecklist);
    EXPECT_EQ(LoadChecklists(*db_).front().items.back().sortnr, 20);
}

TEST_F(ChecklistStoreTest, MovesSwapNeighboursAndStopAtTheEnds) {
    const int a = NewList(QStringLiteral("A"), 3);
    NewList(QStringLiteral("B"), 0);
    NewList(QStringLiteral("C"), 0);
    MoveChecklist(*db_, a, true);  // already at the top
    EXPECT_EQ(Order(), QStringLiteral("1=A[1:A1 2:A2 3:A3] 2=B[] 3=C[]"));
    // The swap changes the sortnr of A and B but not their ids, so a still means list A
    // afterwards, and its items move with it.
    MoveChecklist(*db_, a, false);
    EXPECT_EQ(Order(), QStringLiteral("1=B[] 2=A[1:A1 2:A2 3:A3] 3=C[]"));
    MoveChecklistItem(*db_, a, 3, false);  // already at the bottom
    // Items are addressed by their current position. The call before changed nothing, so 3 is
    // still A3, which now trades places with A2.
    MoveChecklistItem(*db_, a, 3, true);
    EXPECT_EQ(Order(), QStringLiteral("1=B[] 2=A[1:A1 2:A3 3:A2] 3=C[]"));
}

TEST_F(ChecklistStoreTest, DeletingRenumbersWhatRemains) {
    NewList(QStringLiteral("A"), 0);
    const int b = NewList(QStringLiteral("B"), 3);
    NewList(QStringLiteral("C"), 0);
    // Takes out B1; B2 and B3 move up to 1 and 2, so that positions have no gap.
    DeleteChecklistItem(*db_, b, 1);
    EXPECT_EQ(Order(), QStringLiteral("1=A[] 2=B[1:B2 2:B3] 3=C[]"));
    DeleteChecklist(*db_, b);
    EXPECT_EQ(Order(), QStringLiteral("1=A[] 2=C[]"));
}

TEST_F(ChecklistStoreTest, FilesKeepTheOrderAndSkipWhatTheyCannotPlace) {
    const QString path = home_.File(QStringLiteral("set.chklst"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are Latin-1, \xFC for ü. The literal is split after \xF6 because a hex escape
    // takes in all hex digits that follow, and the next letters are "ff". Two lines have no place
    // in the result: the item before the first M line and the line with the unknown letter X.
    file.write(
        "L;Checklistenset 24.12.2026 10:15\r\n"
        "I;vor jeder Liste;;0\r\n"
        "M;Heizraum\r\n"
        "I;Zuluft frei;Querschnitt;0\r\n"
        "I;T\xFCr schlie\xDF"
        "t;;1\r\n"
        "X;unbekannt\r\n"
        "M;Abgasanlage\r\n"
        "I;Reinigungs\xF6"
        "ffnung;;0\r\n");
    file.close();
    const ChecklistFile loaded = LoadChecklistFile(path);
    ASSERT_TRUE(loaded.found);
    ASSERT_EQ(loaded.lists.size(), 2u);
    EXPECT_EQ(loaded.lists[0].title, QStringLiteral("Heizraum"));
    ASSERT_EQ(loaded.lists[0].items.size(), 2u);
    // Positions are the item's line in the file.
    EXPECT_EQ(loaded.lists[0].items[0].sortnr, 3);
    EXPECT_EQ(loaded.lists[0].items[0].text2, QStringLiteral("Querschnitt"));
    EXPECT_EQ(loaded.lists[0].items[1].sortnr, 4);
    EXPECT_EQ(loaded.lists[0].items[1].text1, QStringLiteral("Tür schließt"));
    EXPECT_EQ(loaded.lists[0].items[1].laenge, 1);
    // Lines count from 0 and skipped ones count too: L is 0, the stray item 1, Heizraum 2, its
    // items 3 and 4, X 5, Abgasanlage 6, this item 7.
    EXPECT_EQ(loaded.lists[1].items[0].sortnr, 7);

    ReplaceChecklists(*db_, loaded.lists);
    const QString saved = home_.File(QStringLiteral("again.chklst"));
    ASSERT_TRUE(SaveChecklistFile(saved, LoadChecklists(*db_),
                                  QDateTime(QDate(2026, 12, 25), QTime(9, 7))));
    QFile again(saved);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The order survives the database, the two skipped lines are gone, and the heading carries the
    // time passed in, with 9:07 written as 09:07. Encoding and line ends are those of the first
    // file.
    EXPECT_EQ(again.readAll(), QByteArray("L;Checklistenset 25.12.2026 09:07\r\n"
                                          "M;Heizraum\r\n"
                                          "I;Zuluft frei;Querschnitt;0\r\n"
                                          "I;T\xFCr schlie\xDF"
                                          "t;;1\r\n"
                                          "M;Abgasanlage\r\n"
                                          "I;Reinigungs\xF6"
                                          "ffnung;;0\r\n"));
    // A missing file is reported through found, not by an exception.
    EXPECT_FALSE(LoadChecklistFile(home_.File(QStringLiteral("none.chklst"))).found);
}

TEST_F(ChecklistStoreTest, AFileWithMoreThanFourChecklistsKeepsTheFirstFour) {
    const QString path = home_.File(QStringLiteral("five.chklst"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int k = 1; k <= 5; ++k)
        file.write(QStringLiteral("M;Liste %1\r\nI;Punkt;;0\r\n").arg(k).toLatin1());
    file.close();
    const ChecklistFile loaded = LoadChecklistFile(path);
    // Tells the caller that a list was dropped; the first four are still usable.
    EXPECT_TRUE(loaded.truncated);
    ASSERT_EQ(loaded.lists.size(), 4u);
    EXPECT_EQ(loaded.lists[3].title, QStringLiteral("Liste 4"));
}

TEST(ShippedChecklistsTest, TheHouseSetFitsTheEditorAndTheInstrument) {
    // The path is put together at compile time from the source directory, so the test reads the
    // file in the source tree.
    const ChecklistFile set =
        LoadChecklistFile(QStringLiteral(QUARIN_SOURCE_DIR "/data/checklists/hausschau.chklst"));
    ASSERT_TRUE(set.found);
    EXPECT_FALSE(set.truncated);
    ASSERT_EQ(set.lists.size(), 4u);
    for (const ChecklistEntry& list : set.lists) {
        EXPECT_FALSE(list.title.isEmpty());
        // Titles are cut to 28 characters when sent to the instrument, so a longer one would
        // arrive shortened.
        EXPECT_LE(list.title.size(), 28) << list.title.toStdString();
        EXPECT_FALSE(list.items.empty());
        for (const ChecklistItemEntry& item : list.items) {
            EXPECT_LE(item.text1.size(), 28) << item.text1.toStdString();
            EXPECT_LE(item.text2.size(), 28) << item.text2.toStdString();
        }
    }
    // The ² lies outside ASCII, so saving the file in another encoding than the loader expects
    // fails here.
    EXPECT_EQ(set.lists[0].items[1].text2, QStringLiteral("cm²"));
}

}  // namespace
}  // namespace quarin::devcfg
