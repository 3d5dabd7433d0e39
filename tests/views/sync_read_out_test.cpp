#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/clock.h"
#include "db/connection.h"
#include "db/table.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/pump.h"
#include "link/read_out.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"
#include "support/main_database.h"
#include "support/temp_home.h"
#include "support/test_services.h"
#include "views/sync_actions.h"
#include "views/sync_comparison.h"

namespace quarin::views {
namespace {

using db::Value;
using test::SimProcess;

// The whole road: the simulator read out into a fresh database, the sync
// view's take-overs on what it left, and a second read-out that finds the
// new master data.
class SyncReadOutTest : public testing::Test {
protected:
    void SetUp() override {
        if (!SimProcess::Available())
            FAIL() << "quarin-sim is missing: it is built with the tests";
        const QString path = home_.File(QStringLiteral("QUARIN18.ABS"));
        db_ = test::NewMainDatabase(path);
    }

    ReadOutResult ReadSimulator() {
        SimProcess sim;
        const QString device = sim.Start(QStringLiteral("hw8_readout.sim"));
        EXPECT_FALSE(device.isEmpty());
        NoPump pump;
        InstrumentLink link(seams_.services, std::make_unique<TermiosSerialPort>(),
                            std::make_unique<FixedPortFinder>(device, 3), pump);
        ReadOutOptions options;
        options.reimportExisting = true;
        return ReadOut(link, *db_, options);
    }

    // The `Kundenin` row of an instrument customer number.
    std::int64_t TransferRowOf(const QString& customerNr) {
        for (const std::int64_t id : TransferRowQuery(*db_, false).RowIds()) {
            if (db::Table(*db_, u"Kundenin").Get(id)->Text(u"KndNr") == customerNr)
                return id;
        }
        return 0;
    }
    SyncStatus StatusOf(std::int64_t rowId) {
        const std::optional<SyncEvaluation> evaluation =
            EvaluateTransferRow(*db_, seams_.translator, rowId);
        EXPECT_TRUE(evaluation);
        return evaluation ? evaluation->status : SyncStatus::NoCustomerNumber;
    }
    // The `AID` of each measurement of a transfer batch, by measurement number.
    std::map<QString, std::int64_t> Links(const QString& batch) {
        std::map<QString, std::int64_t> links;
        for (const db::Record& row : db::Table(*db_, u"messung").All()) {
            if (row.Text(u"TID").startsWith(batch))
                links[row.Text(u"Messnr")] = row.Get(u"AID").ToInt();
        }
        return links;
    }

    test::TempHome home_;
    std::unique_ptr<db::Connection> db_;
    test::TestServices seams_{SystemClock::Instance()};
};

TEST_F(SyncReadOutTest, TakenOverCustomerAndInstallationCatchTheNextReadOut) {
    const ReadOutResult first = ReadSimulator();
    ASSERT_FALSE(first.linkError);
    ASSERT_EQ(first.imported, 9);
    // The fixture's second customer, 456 with a blank installation number:
    // the read-out normalised both numbers.
    const std::int64_t row = TransferRowOf(QStringLiteral("0000456"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(db::Table(*db_, u"Kundenin").Get(row)->Text(u"ANr"), QStringLiteral("01"));
    EXPECT_EQ(db::Table(*db_, u"Kundenin").Count(), 2);
    EvaluateAllTransferRows(*db_, seams_.translator);
    EXPECT_EQ(StatusOf(row), SyncStatus::UnknownCustomer);
    // Nothing was linked: the database knew no installation.
    for (const auto& [messnr, aid] : Links(QStringLiteral("00001/")))
        EXPECT_EQ(aid, 0) << messnr.toStdString();

    SyncContext sync{*db_, seams_.services, records::NumberingRules({true, 7, 2})};
    ASSERT_EQ(TakeCustomer(sync, row), SyncOutcome::Done);
    EXPECT_EQ(StatusOf(row), SyncStatus::InstallationMissing);
    ASSERT_EQ(TakeInstallation(sync, row), SyncOutcome::Done);
    EXPECT_EQ(StatusOf(row), SyncStatus::Equal);
    db::Table anlagen(*db_, u"Anlagen");
    const std::optional<db::Record> installation =
        anlagen.Find(anlagen.ByIndex(u"Kundennr"),
                     {Value(QStringLiteral("0000456")), Value(QStringLiteral("01"))});
    ASSERT_TRUE(installation);
    const std::int64_t aid = installation->Int(u"AID");
    EXPECT_EQ(installation->Text(u"Name"), QStringLiteral("Werkstatt"));
    EXPECT_EQ(installation->Text(u"KsHersteller"), QStringLiteral("Buderus"));
    // The three measurements of customer 2 (the fixture's records of 10:02,
    // 10:04 and 10:08) now belong to it.
    std::set<QString> linked;
    for (const auto& [messnr, link] : Links(QStringLiteral("00001/"))) {
        if (link == aid)
            linked.insert(messnr);
    }
    EXPECT_EQ(linked.size(), 3u);

    // Read again (the answer to "already stored" given as yes): the same
    // three measurements link to the installation by its numbers.
    const ReadOutResult second = ReadSimulator();
    ASSERT_FALSE(second.linkError);
    ASSERT_EQ(second.imported, 9);
    std::set<QString> linkedAgain;
    for (const auto& [messnr, link] : Links(QStringLiteral("00002/"))) {
        if (link == aid)
            linkedAgain.insert(messnr);
        else
            EXPECT_EQ(link, 0) << messnr.toStdString();
    }
    EXPECT_EQ(linkedAgain, linked);
    // The second read-out refilled the transfer table; the customer is in line now.
    const std::int64_t again = TransferRowOf(QStringLiteral("0000456"));
    ASSERT_GT(again, 0);
    EXPECT_EQ(StatusOf(again), SyncStatus::Equal);
    EXPECT_EQ(anlagen.Find(anlagen.ByIndex(u"AID"), {Value(aid)})
                  ->Get(u"LetzteMessung")
                  .ToText()
                  .left(10),
              QStringLiteral("2026-03-05"));
}

}  // namespace
}  // namespace quarin::views
