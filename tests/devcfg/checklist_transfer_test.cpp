/*
 * Sends checklists from the database to a simulated instrument and fetches them back. Store fills
 * the database; SendChecklists turns the lists into one W411 command with the counts and one W412
 * command for each title and item. FetchChecklists goes the other way and replaces the stored
 * lists when the transfer succeeds. The tests compare the commands in the simulator's transcript,
 * the lists in the database and the messages collected by the prompter.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/program_end.h"
#include "db/connection.h"
#include "devcfg/checklist_store.h"
#include "devcfg/checklist_transfer.h"
#include "devcfg/sim_transfer_fixture.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"
#include "support/main_database.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin::devcfg {
namespace {

using test::SimProcess;

class ChecklistTransferTest : public test::SimTransferTest {
protected:
    void SetUp() override {
        test::SimTransferTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before anything builds on it.
        if (HasFatalFailure())
            return;
        const QString path = home_.File(QStringLiteral("QUARIN18.ABS"));
        db_ = test::NewMainDatabase(path);
    }

    std::unique_ptr<InstrumentLink> Connect(SimProcess& sim, const QStringList& options = {}) {
        return ConnectTo(sim, QStringLiteral("hw8000.sim"), 5, options);
    }

    // Replaces whatever lists the database holds. An item's first text is the first three letters
    // of the title plus its position, Hei1 for Heizraum, and laenge alternates between 1 and 0, so
    // that mixed-up lists or fields show.
    void Store(const std::vector<std::pair<QString, int>>& lists) {
        std::vector<ChecklistEntry> entries;
        for (const auto& [title, items] : lists) {
            ChecklistEntry list;
            // Taken before the push, so the first list gets 0 + 1 = 1.
            list.sortnr = static_cast<int>(entries.size()) + 1;
            list.title = title;
            for (int i = 1; i <= items; ++i)
                list.items.push_back(
                    {i, title.left(3) + QString::number(i), QStringLiteral("t2"), i % 2});
            entries.push_back(list);
        }
        ReplaceChecklists(*db_, entries);
    }

    std::unique_ptr<db::Connection> db_;
};

TEST_F(ChecklistTransferTest, SendWritesTheDirectoryTitlesThenItems) {
    Store({{QStringLiteral("Heizraum und Aufstellbedingungen"), 3},
           {QStringLiteral("Abgasanlage"), 5}});
    SimProcess sim;
    const std::unique_ptr<InstrumentLink> link = Connect(sim);
    const ChecklistTransfer sent = SendChecklists(*link, *db_);
    ASSERT_TRUE(sent.done) << prompter_.Texts(QStringLiteral("error")).join(u'|').toStdString();
    // Ends the simulator before its transcript is read, so no further command can be added to it.
    sim.Stop();

    const QList<QByteArray> directory = Starting(sim.TranscriptCommands(), "W411");
    ASSERT_EQ(directory.size(), 1);
    // c = 2, total 2 + 3 + 5 = 10, counts 3 and 5, six absent lists.
    EXPECT_EQ(directory.front(), QByteArray("W411 2 10 3 5 0 0 0 0 0 0"));
    const QList<QByteArray> lines = Starting(sim.TranscriptCommands(), "W412");
    // 2 titles + 3 items + 5 items = 10 commands, numbered from 0 right through, with both titles
    // ahead of the first item.
    ASSERT_EQ(lines.size(), 10);
    // A title is cut to 28 characters, a shorter one padded.
    EXPECT_EQ(lines[0], QByteArray("W412  0  0Heizraum und Aufstellbedingu") + QByteArray(28, ' '));
    // Abgasanlage has 11 characters, so 17 blanks fill its 28 places; the other 28 are the empty
    // second text.
    EXPECT_EQ(lines[1], QByteArray("W412  1  0Abgasanlage") + QByteArray(17 + 28, ' '));
    EXPECT_EQ(lines[2],
              QByteArray("W412  2  1Hei1") + QByteArray(24, ' ') + "t2" + QByteArray(26, ' '));
    // Items follow the two titles: list one takes 2 to 4, list two 5 to 9. The first 14 characters
    // hold the command, its numbers and the start of the text.
    EXPECT_EQ(lines[4].left(14), QByteArray("W412  4  1Hei3"));
    EXPECT_EQ(lines[5].left(14), QByteArray("W412  5  1Abg1"));
    EXPECT_EQ(lines[9].left(14), QByteArray("W412  9  1Abg5"));
    // One directory command and ten entries.
    EXPECT_EQ(sent.exchanged.size(), 11);
}

TEST_F(ChecklistTransferTest, WhatWasSentFetchesBackTheSame) {
    Store({{QStringLiteral("Heizraum"), 3}, {QStringLiteral("Abgasanlage"), 5}});
    // Read back from the database rather than taken from the literals, so both sides of the
    // comparison have passed through the same store.
    const std::vector<ChecklistEntry> before = LoadChecklists(*db_);
    SimProcess sim;
    const std::unique_ptr<InstrumentLink> link = Connect(sim);
    ASSERT_TRUE(SendChecklists(*link, *db_).done);
    // Empties the store, so that the lists found later can only come from the instrument.
    ReplaceChecklists(*db_, {});
    const ChecklistTransfer fetched = FetchChecklists(*link, *db_);
    ASSERT_TRUE(fetched.done);
    const std::vector<ChecklistEntry> after = LoadChecklists(*db_);
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(after[k].title, before[k].title);
        ASSERT_EQ(after[k].items.size(), before[k].items.size());
        for (std::size_t i = 0; i < after[k].items.size(); ++i) {
            EXPECT_EQ(after[k].items[i].text1, before[k].items[i].text1);
            EXPECT_EQ(after[k].items[i].text2, before[k].items[i].text2);
            EXPECT_EQ(after[k].items[i].laenge, before[k].items[i].laenge);
            // Positions are numbered afresh within each list, from 1, although the transfer
            // numbers the entries straight through.
            EXPECT_EQ(after[k].items[i].sortnr, static_cast<int>(i) + 1);
        }
    }
}

TEST_F(ChecklistTransferTest, AFetchBrokenOffKeepsThePreviousChecklists) {
    Store({{QStringLiteral("Alt"), 1}});
    {
        // The fixture holds one checklist of two items: R001, R004, R411, the
        // title and the first item are answered, the second item is not.
        SimProcess sim;
        const std::unique_ptr<InstrumentLink> link =
            Connect(sim, {QStringLiteral("--silent-after"), QStringLiteral("5")});
        const ChecklistTransfer fetched = FetchChecklists(*link, *db_);
        EXPECT_FALSE(fetched.done);
    }
    // The title and one item had already arrived, but a partial list must not replace a complete
    // one: Alt is still there.
    const std::vector<ChecklistEntry> kept = LoadChecklists(*db_);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].title, QStringLiteral("Alt"));
    // A silent instrument is reported as information, not as an error.
    EXPECT_EQ(prompter_.Texts(QStringLiteral("info")), QStringList{QStringLiteral("@TIMEOUT")});
    EXPECT_TRUE(prompter_.Texts(QStringLiteral("error")).isEmpty());

    // The same fetch with a simulator that answers to the end does replace Alt, so it was the
    // break that kept the old list before.
    SimProcess sim;
    const std::unique_ptr<InstrumentLink> link = Connect(sim);
    ASSERT_TRUE(FetchChecklists(*link, *db_).done);
    const std::vector<ChecklistEntry> fetched = LoadChecklists(*db_);
    ASSERT_EQ(fetched.size(), 1u);
    // Also shows that ü, and ß in the item below, survive the way from the instrument into the
    // database.
    EXPECT_EQ(fetched[0].title, QStringLiteral("Sichtprüfung"));
    ASSERT_EQ(fetched[0].items.size(), 2u);
    EXPECT_EQ(fetched[0].items[1].text1, QStringLiteral("Fließdruck"));
    EXPECT_EQ(fetched[0].items[1].text2, QStringLiteral("mbar"));
    EXPECT_EQ(fetched[0].items[1].laenge, 1);
}

}  // namespace
}  // namespace quarin::devcfg
