/*
 * Drives MainTimer by calling Tick directly, so no real time passes and delays can be counted
 * exactly. Tests put their input into the shared configuration or pass it through SecondStart,
 * then compare the calls that reached a recording window. Since the full list of calls is usually
 * compared, a wrong order or an extra call fails as well.
 */
#include <gtest/gtest.h>

#include "shell/global_config.h"
#include "shell/main_timer.h"

namespace quarin {
namespace {

// Stands in for the main window and writes one entry per call, with the arguments in the text. An
// empty installation number leaves the slash at the end, as in "customer 42/".
class RecordingWindow final : public MainWindowActions {
public:
    void LoadCompanyPrintData() override { calls << QStringLiteral("company"); }
    void OpenDatabaseManager() override { calls << QStringLiteral("manager"); }
    void EnableDataWork() override { calls << QStringLiteral("enable"); }
    void OpenStartCustomer(const QString& customer, const QString& installation) override {
        calls << QStringLiteral("customer ") + customer + u'/' + installation;
    }
    void ImportStartFile(const QString& path) override {
        calls << QStringLiteral("import ") + path;
    }
    // Not recorded, so the expected lists don't depend on how often the timer calls it.
    void ReleaseClosedViews() override {}
    void ShowUpdateWindow() override { calls << QStringLiteral("update"); }
    void StopTimer() override { calls << QStringLiteral("stop"); }
    QStringList calls;
};

class MainTimerTest : public ::testing::Test {
protected:
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            timer_.Tick();
    }
    GlobalConfig config_;
    RecordingWindow window_;
    // Must stay below config_ and window_: members are built in the order of their declaration,
    // and the timer works on those two objects. Tests change config_ later and the timer sees the
    // change.
    MainTimer timer_{config_, window_};
};

// A customer and an update are both waiting, yet twenty ticks do nothing while StartDone is false.
TEST_F(MainTimerTest, NothingHappensBeforeStartUpIsDone) {
    config_.StartCustomerNr = QStringLiteral("42");
    timer_.SetUpdateAvailable(true);
    Ticks(20);
    EXPECT_TRUE(window_.calls.isEmpty());
}

TEST_F(MainTimerTest, StartCustomerAndFileFollowFiveTicksAfterStartUp) {
    config_.StartCustomerNr = QStringLiteral("1234567");
    config_.StartInstallationNr = QStringLiteral("01");
    config_.StartFile = QStringLiteral("/tmp/m.xml");
    config_.StartDone = true;
    // The first tick uses up StartDone by setting it back to false, which keeps start-up from
    // running twice. It also counts as the first of the five: ticks 2 to 4 add nothing, and tick 5
    // opens the customer and then imports the file.
    Ticks(1);
    EXPECT_FALSE(config_.StartDone);
    EXPECT_EQ(window_.calls, (QStringList{"company", "enable"}));
    Ticks(3);
    EXPECT_EQ(window_.calls.size(), 2);
    Ticks(1);
    EXPECT_EQ(window_.calls,
              (QStringList{"company", "enable", "customer 1234567/01", "import /tmp/m.xml"}));
}

// The timer is stopped before the manager opens. The test keeps ticking regardless, and neither
// "enable" nor the waiting customer may follow.
TEST_F(MainTimerTest, UnavailableDatabaseOpensTheManagerInstead) {
    config_.DatabaseUnavailable = true;
    config_.StartCustomerNr = QStringLiteral("42");
    config_.StartDone = true;
    Ticks(10);
    EXPECT_EQ(window_.calls, (QStringList{"company", "stop", "manager"}));
}

// A request that comes too early is held back and not written into config_, where StartCustomerNr
// stays empty. Once start-up is done it takes the usual five ticks.
TEST_F(MainTimerTest, SecondStartBeforeStartUpWaitsForIt) {
    timer_.SecondStart({true, QStringLiteral("42"), QString(), QString()});
    Ticks(10);
    EXPECT_TRUE(window_.calls.isEmpty());
    EXPECT_TRUE(config_.StartCustomerNr.isEmpty());
    config_.StartDone = true;
    Ticks(5);
    EXPECT_EQ(window_.calls, (QStringList{"company", "enable", "customer 42/"}));
}

TEST_F(MainTimerTest, SecondStartAfterStartUpActsAfterFiveTicks) {
    config_.StartDone = true;
    // Six ticks carry the timer past start-up and its five-tick delay, so that the count below
    // belongs to the second start alone.
    Ticks(6);
    window_.calls.clear();
    config_.StartFile.clear();
    timer_.SecondStart({true, QStringLiteral("42"), QStringLiteral("07"), QString()});
    Ticks(4);
    EXPECT_TRUE(window_.calls.isEmpty());
    Ticks(1);
    EXPECT_EQ(window_.calls, QStringList{"customer 42/07"});
}

TEST_F(MainTimerTest, AStartFileIsImportedOnceAndNotByALaterSecondStartWithoutOne) {
    config_.StartFile = QStringLiteral("/tmp/m.xmlfg");
    config_.StartDone = true;
    Ticks(6);
    EXPECT_EQ(window_.calls, (QStringList{"company", "enable", "import /tmp/m.xmlfg"}));
    // The path is cleared after the import. If it stayed, the next second start, which names only
    // a customer, would import the same file again.
    EXPECT_TRUE(config_.StartFile.isEmpty());
    window_.calls.clear();
    timer_.SecondStart({true, QStringLiteral("42"), QString(), QString()});
    Ticks(5);
    EXPECT_EQ(window_.calls, QStringList{"customer 42/"});
    window_.calls.clear();
    timer_.SecondStart({true, QString(), QString(), QStringLiteral("/tmp/b.mbin")});
    Ticks(5);
    EXPECT_EQ(window_.calls, QStringList{"import /tmp/b.mbin"});
}

// The update flag is set early and must survive three idle ticks. The test doesn't reset it, so
// showing the window once in ten ticks is up to the timer.
TEST_F(MainTimerTest, UpdateWindowOnlyAfterStartUpAndOnlyOnce) {
    timer_.SetUpdateAvailable(true);
    Ticks(3);
    EXPECT_FALSE(window_.calls.contains(QStringLiteral("update")));
    config_.StartDone = true;
    Ticks(10);
    EXPECT_EQ(window_.calls.count(QStringLiteral("update")), 1);
}

}  // namespace
}  // namespace quarin
