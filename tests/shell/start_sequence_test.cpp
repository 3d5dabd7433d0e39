/*
 * Drives the start sequence tick by tick without a timer or windows and checks which steps run, in
 * what order and after how many ticks. StartSequence calls the recording actions, writes its
 * results to the shared configuration and stops asking for ticks when it is finished, waits for a
 * login or the program is ending. A login given through SubmitLogin lets the ticks go on. The
 * tests call Tick themselves, so counts and strip widths are exact.
 */
#include <gtest/gtest.h>

#include "base/program_end.h"
#include "shell/global_config.h"
#include "shell/start_sequence.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"

namespace quarin {
namespace {

// Records which step ran at which tick.
class RecordingActions final : public StartActions {
public:
    void ResolveFolders() override { steps << QStringLiteral("folders"); }
    void LoadUserPreferences() override { steps << QStringLiteral("language"); }
    void OpenDatabases() override {
        steps << QStringLiteral("databases");
        // Lets a test change the configuration or ask for the program's end in the middle of the
        // sequence, as a failing database step would.
        if (onOpen)
            onOpen();
    }
    void AttachTemplates() override { steps << QStringLiteral("templates"); }
    bool LoginEnabled() override { return loginEnabled; }
    bool CheckLogin(const QString& name, const QString& password) override {
        steps << QStringLiteral("check ") + name;
        // One pair is accepted, compared exactly and in capitals.
        return name == QStringLiteral("MEIER") && password == QStringLiteral("GEHEIM");
    }
    void ShowLoginPanel() override { steps << QStringLiteral("login panel"); }
    void HideLoginPanel() override { steps << QStringLiteral("hide panel"); }
    void CloseStartWindow() override { steps << QStringLiteral("close"); }

    QStringList steps;
    bool loginEnabled = false;
    std::function<void()> onOpen;
};

class StartSequenceTest : public ::testing::Test {
protected:
    StartSequenceTest() { translator_.Set("FormMain", "@LOGINERROR", "Anmeldung fehlgeschlagen"); }

    // Ticks until the sequence stops asking for the timer; the ticks run.
    int RunTicks() {
        // The tick that returns false is counted too. The limit of 100 keeps a sequence that never
        // stops from hanging the test.
        int ticks = 0;
        while (ticks < 100) {
            ++ticks;
            if (!sequence_.Tick())
                break;
        }
        return ticks;
    }

    // The sequence is built from the five members above it, so it has to stay last: they must
    // exist before it and outlive it.
    GlobalConfig config_;
    RecordingActions actions_;
    test::ScriptedPrompter prompter_;
    test::TableTranslator translator_;
    RecordingProgramEnd end_;
    StartSequence sequence_{config_, actions_, prompter_, translator_, end_};
};

TEST_F(StartSequenceTest, RunsEveryStepInOrderWithOneTickEach) {
    // The counter starts at 20 and falls by one per tick, so ticks without a recorded step count
    // as well.
    EXPECT_EQ(RunTicks(), 20);
    EXPECT_EQ(actions_.steps,
              (QStringList{"folders", "language", "databases", "templates", "close"}));
    EXPECT_TRUE(sequence_.Finished());
    EXPECT_TRUE(config_.StartDone);
    // 20 ticks of 21 pixels make the full width.
    EXPECT_EQ(sequence_.StripWidth(), 420);
    EXPECT_FALSE(sequence_.Tick());
}

TEST_F(StartSequenceTest, StripGrowsTwentyOnePixelsPerTick) {
    sequence_.Tick();
    EXPECT_EQ(sequence_.Counter(), 19);
    // The width follows from the counter: (20 - 19) * 21 = 21, and after three ticks 3 * 21 = 63.
    EXPECT_EQ(sequence_.StripWidth(), 21);
    sequence_.Tick();
    sequence_.Tick();
    EXPECT_EQ(sequence_.StripWidth(), 63);
}

TEST_F(StartSequenceTest, WithoutDatabaseTheTemplatesAndLoginAreSkipped) {
    actions_.loginEnabled = true;
    // The flag is set during the database step itself, so the later steps must look at it when
    // their turn comes, not at the start. The skipped steps still use up their ticks.
    actions_.onOpen = [this] { config_.DatabaseUnavailable = true; };
    EXPECT_EQ(RunTicks(), 20);
    EXPECT_EQ(actions_.steps, (QStringList{"folders", "language", "databases", "close"}));
}

TEST_F(StartSequenceTest, StartCustomerSkipsIdleStepsButStillAsksForLogin) {
    config_.StartCustomerGiven = true;
    actions_.loginEnabled = true;
    // 19, 18, 17, 16, 15 (jump), 10 shows the panel.
    EXPECT_EQ(RunTicks(), 6);
    EXPECT_TRUE(sequence_.WaitingForLogin());
    EXPECT_EQ(sequence_.Counter(), 10);
    // While the panel is open a further tick does nothing and leaves the counter at 10, so a late
    // timer event can't slip past the login.
    EXPECT_FALSE(sequence_.Tick());
    EXPECT_EQ(sequence_.Counter(), 10);
    EXPECT_EQ(actions_.steps.back(), QStringLiteral("login panel"));
}

TEST_F(StartSequenceTest, StartCustomerWithoutLoginGoesStraightToTheEnd) {
    config_.StartCustomerGiven = true;
    // The same six ticks as with a login, but nothing holds the sequence at 10, and the seventh
    // tick runs the last step.
    EXPECT_EQ(RunTicks(), 7);
    EXPECT_EQ(actions_.steps,
              (QStringList{"folders", "language", "databases", "templates", "close"}));
    EXPECT_TRUE(config_.StartDone);
}

TEST_F(StartSequenceTest, SuccessfulLoginResumesAndSetsTheUser) {
    config_.StartCustomerGiven = true;
    actions_.loginEnabled = true;
    RunTicks();
    ASSERT_TRUE(sequence_.WaitingForLogin());
    EXPECT_TRUE(sequence_.SubmitLogin(QStringLiteral("MEIER"), QStringLiteral("GEHEIM")));
    EXPECT_EQ(config_.CurrentUser, QStringLiteral("MEIER"));
    EXPECT_FALSE(sequence_.WaitingForLogin());
    // Only the last step remains.
    EXPECT_FALSE(sequence_.Tick());
    EXPECT_TRUE(config_.StartDone);
    // The panel is hidden after the check and before the start window closes.
    EXPECT_EQ(actions_.steps.mid(actions_.steps.size() - 3),
              (QStringList{"check MEIER", "hide panel", "close"}));
    EXPECT_TRUE(prompter_.Log().empty());
}

TEST_F(StartSequenceTest, ThreeFailedLoginsEndTheProgram) {
    actions_.loginEnabled = true;
    RunTicks();
    ASSERT_TRUE(sequence_.WaitingForLogin());
    // A wrong password, an unknown name and empty input each count as a failed try. The end is
    // requested at the third, not before.
    EXPECT_FALSE(sequence_.SubmitLogin(QStringLiteral("MEIER"), QStringLiteral("X")));
    EXPECT_FALSE(sequence_.SubmitLogin(QStringLiteral("HUBER"), QStringLiteral("GEHEIM")));
    EXPECT_FALSE(end_.EndRequested());
    EXPECT_FALSE(sequence_.SubmitLogin(QString(), QString()));
    EXPECT_TRUE(end_.EndRequested());
    // One message per failed try, with the translated text set between dashes.
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")),
              QStringList(3, QStringLiteral("-   Anmeldung fehlgeschlagen   -")));
    EXPECT_TRUE(config_.CurrentUser.isEmpty());
    EXPECT_FALSE(config_.StartDone);
    EXPECT_FALSE(sequence_.Tick());
    // Once the end is requested even the right name and password are refused, so the start can't
    // be resumed.
    EXPECT_FALSE(sequence_.SubmitLogin(QStringLiteral("MEIER"), QStringLiteral("GEHEIM")));
}

TEST_F(StartSequenceTest, CancelAtLoginEndsTheProgram) {
    actions_.loginEnabled = true;
    RunTicks();
    // Cancelling ends the program at once, without using up the three tries.
    sequence_.CancelLogin();
    EXPECT_TRUE(end_.EndRequested());
    EXPECT_FALSE(config_.StartDone);
    EXPECT_FALSE(actions_.steps.contains(QStringLiteral("close")));
}

TEST_F(StartSequenceTest, EndDuringDatabaseStepStopsTheSequence) {
    // The end is only recorded here, so the call returns into the running step. The sequence has
    // to notice the request itself: the third tick returns false and no later step runs.
    actions_.onOpen = [this] { end_.EndProgram(1); };
    EXPECT_EQ(RunTicks(), 3);
    EXPECT_EQ(actions_.steps, (QStringList{"folders", "language", "databases"}));
    EXPECT_FALSE(config_.StartDone);
}

}  // namespace
}  // namespace quarin
