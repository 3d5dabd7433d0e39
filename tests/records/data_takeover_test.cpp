/*
 * Tests the import of a predecessor tool's database into the main database, with real database
 * files and scripted user answers. SetUp builds both databases; each test then queues the answers
 * Run will ask for, calls it, and checks prompts, log lines, tables and whether the tool is still
 * offered. A tool is disabled only by a successful run, so a cancelled or failed import can be
 * repeated.
 */
#include "shell/data_takeover.h"

#include <gtest/gtest.h>

#include <QDir>

#include "base/program_end.h"
#include "base/transfer_log.h"
#include "db/connection.h"
#include "db/db_fixture.h"
#include "db/table.h"
#include "predecessor_tool_fixture.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// The takeover window's sequence over a real main database and a tool
// database built by the fixture.
class DataTakeoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(home_.File(QStringLiteral("data")));
        config_.DataFolder = home_.File(QStringLiteral("data/"));
        config_.ProgramFilesFolder = home_.File(QStringLiteral("programs/"));
        config_.MainDatabasePath = home_.File(QStringLiteral("data/QUARIN18.ABS"));
        config_.CustomerNumberDigits = 7;
        // The main database has to exist at the configured path before Reconnect opens it, so
        // paths, creation and connection stay in this order.
        db::Connection::Create(config_.MainDatabasePath, db::DatabaseKind::Main);
        ASSERT_TRUE(data_.Reconnect());
        source_ = home_.File(QStringLiteral("TD6Tools13.abs"));
        test::PredecessorToolFixture td6(source_, false);
        // One customer, one measurement and one value are enough to make each count in the log
        // predictable.
        td6.Customer(QStringLiteral("42"), QStringLiteral("Meier"));
        td6.Measurement("messung", 5, 1, QStringLiteral("2019-11-30 14:45:00"),
                        QStringLiteral("TD612345"), QStringLiteral("42"));
        td6.Value(1, 1, QStringLiteral("p Start"), QStringLiteral("21,3"), QStringLiteral("hPa"));
        // Only this key gets a text. The other counts are logged under their bare keys, which the
        // expected lines rely on.
        translator_.Set(QStringLiteral("FormImport"), QStringLiteral("@KUNDENUEBERNOMMEN"),
                        QStringLiteral("Kunden übernommen"));
    }

    test::TempHome home_;
    // Members are initialised in the order of declaration: data_ takes config_ and services_, and
    // services_ comes from fakes_, so these must stand above it.
    GlobalConfig config_;
    test::FakeServices fakes_;
    test::ScriptedPrompter& prompter_ = fakes_.prompter;
    test::TableTranslator& translator_ = fakes_.translator;
    test::CountingLog& log_ = fakes_.log;
    Services services_ = fakes_.Get();
    DataModule data_{config_, services_};
    SilentProgress bar_;
    QString source_;
};

TEST_F(DataTakeoverTest, RunAsksNormalisationLogsCountsAndDisablesTheTool) {
    DataTakeover takeover(config_, services_, data_, QString());
    EXPECT_TRUE(takeover.ToolEnabled(records::PredecessorTool::TD6Tools));
    // An answer has to be queued before Run, because the prompts are answered while it is working.
    prompter_.QueueFile(source_);
    prompter_.QueueYesNo(true);  // @KUNDENNORMIEREN
    ASSERT_TRUE(takeover.Run(records::PredecessorTool::TD6Tools, false, bar_));
    EXPECT_EQ(prompter_.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@KUNDENNORMIEREN")});
    // Each label is padded to 25 characters before its count: "Kunden übernommen" has 17 and gets
    // 8 blanks.
    EXPECT_EQ(log_.Lines(), (QStringList{QStringLiteral("Kunden übernommen        1"),
                                         QStringLiteral("@ANLAGENUEBERNOMMEN      1"),
                                         QStringLiteral("@MESSUNGENUEBERNOMMEN    1"),
                                         QStringLiteral("@MESSWERTEUEBERNOMMEN    1"),
                                         QStringLiteral("@HCHECKUEBERNOMMEN       0")}));
    const db::Table customers(*data_.Main(), u"Kunden");
    // Normalising fills the number up to CustomerNumberDigits, so 42 becomes 0000042 with 7
    // digits.
    EXPECT_EQ(customers.All().front().Text(u"Kundennr"), QStringLiteral("0000042"));
    EXPECT_FALSE(takeover.ToolEnabled(records::PredecessorTool::TD6Tools));
    EXPECT_TRUE(takeover.ToolEnabled(records::PredecessorTool::RqTools));
}

TEST_F(DataTakeoverTest, CancelledFileChoiceAsksNothing) {
    DataTakeover takeover(config_, services_, data_, QString());
    // An empty path stands for a cancelled file dialog; Run then returns false before its first
    // question.
    prompter_.QueueFile(QString());
    EXPECT_FALSE(takeover.Run(records::PredecessorTool::RqTools, false, bar_));
    EXPECT_TRUE(prompter_.Texts(QStringLiteral("question")).isEmpty());
    EXPECT_TRUE(takeover.ToolEnabled(records::PredecessorTool::RqTools));
}

TEST_F(DataTakeoverTest, FailedRunKeepsTheToolEnabled) {
    // The trigger makes each insert of a measured value fail, which is a late point: a customer
    // would already have been copied by then.
    data_.Main()->Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"messwert\" BEGIN "
                       "SELECT RAISE(ABORT, 'disk full'); END"));
    DataTakeover takeover(config_, services_, data_, QString());
    prompter_.QueueFile(source_);
    prompter_.QueueYesNo(false);
    EXPECT_FALSE(takeover.Run(records::PredecessorTool::TD6Tools, false, bar_));
    ASSERT_EQ(prompter_.Texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(prompter_.Texts(QStringLiteral("error"))[0].contains(QStringLiteral("disk full")));
    // The lookup with value gives an empty text if the log is too short, so the test fails instead
    // of reading past the end.
    EXPECT_EQ(log_.Lines().value(2), QStringLiteral("@MESSUNGENUEBERNOMMEN    0"));
    // No customer remains, so a failed run leaves none of its earlier copies behind.
    EXPECT_EQ(db::Table(*data_.Main(), u"Kunden").Count(), 0);
    EXPECT_TRUE(takeover.ToolEnabled(records::PredecessorTool::TD6Tools));
}

}  // namespace
}  // namespace quarin
