/*
 * Builds the whole program on a temporary home and steps its start window and main window by
 * calling their ticks, so the tests can pin down how many ticks start-up takes and what it leaves
 * behind. A test prepares its database or environment first, then calls StartProgram, then
 * TickStart. Results are read from the shared config, the scripted prompter and the recorded end
 * request, so no dialog has to be answered by a person.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/shell/main_window.h"
#include "app/shell/program.h"
#include "app/shell/start_window.h"
#include "base/program_end.h"
#include "db/connection.h"
#include "db/password_hash.h"
#include "db/settings.h"
#include "db/table.h"
#include "shell/data_module.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// The program as it starts, on a fresh home with the staged program folder,
// its timers stopped so the test moves it tick by tick.
class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("QUARIN_PROGRAM_DIR", QUARIN_STAGE_DIR);
        // This is the template PrepareLoginDatabase copies, so an incomplete stage folder fails
        // here instead of as an odd start-up result.
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(QUARIN_STAGE_DIR "/data/QUARINNEW.ABS")));
    }
    // The variable belongs to the process, not to the fixture, and would otherwise reach tests
    // that run later.
    void TearDown() override { qunsetenv("QUARIN_PROGRAM_DIR"); }

    void StartProgram(const QStringList& arguments) {
        program_ = std::make_unique<Program>(config_, arguments, ProgramSeams{&prompter_, &end_});
        program_->Start();
        program_->Splash().Timer().stop();
        program_->Main().TickTimer().stop();
    }

    // Ticks the start window until its timer would stop.
    int TickStart() {
        // The tick that stops start-up is counted too: a result of 20 means 19 ticks left the
        // timer running and the 20th did not. The limit of 40 turns a start that never settles
        // into a wrong count instead of a hang.
        int ticks = 0;
        while (ticks < 40) {
            ++ticks;
            program_->Splash().Tick();
            if (!program_->Splash().Timer().isActive())
                break;
            // Stopped again so that an active timer after the next Tick can only mean that this
            // Tick started it.
            program_->Splash().Timer().stop();
        }
        return ticks;
    }

    // A main database with log-in switched on and one user, placed where
    // the first start looks for it.
    void PrepareLoginDatabase() {
        const QString folder = home_.File(QStringLiteral(".local/share/zel/quarin/data"));
        QDir().mkpath(folder);
        const QString path = JoinPath(folder, QStringLiteral("QUARIN18.ABS"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARIN_STAGE_DIR "/data/QUARINNEW.ABS"), path));
        // QFile::copy takes over the permissions of its source, so a read-only staged file would
        // give a copy that the writes below could not change.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto connection = db::Connection::Open(path, db::DatabaseKind::Main);
        db::Settings(connection.get())
            .WriteSetting(QStringLiteral("ANMELDUNG"), QStringLiteral("1"));
        db::Table table(*connection, u"Anmeldung");
        db::Record row = table.NewRecord();
        row.Set(u"Name", db::Value(QStringLiteral("MEIER")));
        // The password is stored in protected form. Name and password are upper case here, yet the
        // log-in with "meier" and "geheim" has to succeed, which shows that case does not matter.
        row.Set(u"Passwort", db::Value(db::ProtectPassword(u"GEHEIM")));
        table.Append(row);
    }

    test::TempHome home_;
    GlobalConfig config_;
    test::ScriptedPrompter prompter_;
    RecordingProgramEnd end_;
    // Declared last and so destroyed first, because the program is given the config, the prompter
    // and the end recorder that live above it.
    std::unique_ptr<Program> program_;
};

TEST_F(ProgramStartTest, FirstStartOnAnEmptyHomeReachesAWorkingMainWindow) {
    StartProgram({});
    EXPECT_EQ(TickStart(), 20);
    EXPECT_FALSE(end_.EndRequested());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(prompter_.Log().empty()) << prompter_.Log().front().text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(config_.MainDatabasePath));
    EXPECT_FALSE(config_.DatabaseUnavailable);
    EXPECT_TRUE(config_.StartDone);
    EXPECT_FALSE(program_->Splash().isVisible());

    program_->Main().Timer().Tick();
    // isVisibleTo tells whether the group would show if the main window did, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(program_->Main().DataGroup()->isVisibleTo(&program_->Main()));
    EXPECT_TRUE(program_->Main().InstrumentGroup()->isVisibleTo(&program_->Main()));
    // The shipped language database translates the main window.
    EXPECT_EQ(program_->Main().EntryButton(WindowEntry::Customers)->text(),
              QStringLiteral("Kunden und\nAnlagen"));
}

TEST_F(ProgramStartTest, DatabaseManagerCanRunTheStartAgain) {
    StartProgram({});
    TickStart();
    program_->Main().Timer().Tick();
    ASSERT_NE(program_->Data().Main(), nullptr);

    program_->Main().RunStartAgain();
    EXPECT_EQ(program_->Data().Main(), nullptr);
    EXPECT_FALSE(config_.StartDone);
    EXPECT_TRUE(program_->Main().TickTimer().isActive());
    // Running the start again set the main timer going, so both timers are held once more before
    // ticking by hand.
    program_->Main().TickTimer().stop();
    program_->Splash().Timer().stop();
    // The full 20 ticks are needed again, although the main database already exists from the first
    // run.
    EXPECT_EQ(TickStart(), 20);
    EXPECT_TRUE(config_.StartDone);
    EXPECT_NE(program_->Data().Main(), nullptr);
    EXPECT_TRUE(prompter_.Log().empty());
}

TEST_F(ProgramStartTest, StartCustomerSkipsIdleStepsButAsksForTheLogIn) {
    PrepareLoginDatabase();
    StartProgram({QStringLiteral("/K1234567"), QStringLiteral("/A01")});
    // Without a start customer the log-in panel comes after 10 ticks, as
    // ThreeFailedLogInsEndTheProgram checks; here it takes 6.
    EXPECT_EQ(TickStart(), 6);
    StartWindow& start = program_->Splash();
    ASSERT_TRUE(start.LoginPanelVisible());
    EXPECT_FALSE(config_.StartDone);

    start.NameField()->setText(QStringLiteral("meier"));
    start.PasswordField()->setText(QStringLiteral("geheim"));
    start.LoginOkButton()->click();
    EXPECT_EQ(config_.CurrentUser, QStringLiteral("MEIER"));
    EXPECT_FALSE(start.LoginPanelVisible());
    EXPECT_TRUE(start.Timer().isActive());
    start.Timer().stop();
    // The accepted log-in restarts the timer and a single tick remains, which makes 7 ticks in all
    // with a start customer.
    EXPECT_EQ(TickStart(), 1);
    EXPECT_TRUE(config_.StartDone);
    EXPECT_EQ(config_.StartCustomerNr, QStringLiteral("1234567"));
    // The numbers are kept as text without their switch letters, so "/A01" gives "01" with its
    // leading zero.
    EXPECT_EQ(config_.StartInstallationNr, QStringLiteral("01"));
}

TEST_F(ProgramStartTest, ThreeFailedLogInsEndTheProgram) {
    PrepareLoginDatabase();
    StartProgram({});
    EXPECT_EQ(TickStart(), 10);
    StartWindow& start = program_->Splash();
    ASSERT_TRUE(start.LoginPanelVisible());
    // A known user with a wrong password, an unknown user and an empty name each count as one
    // failed attempt and bring one error.
    for (const char* name : {"MEIER", "HUBER", ""}) {
        start.NameField()->setText(QString::fromLatin1(name));
        start.PasswordField()->setText(QStringLiteral("FALSCH"));
        start.LoginOkButton()->click();
    }
    EXPECT_TRUE(end_.EndRequested());
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")).size(), 3);
    EXPECT_FALSE(config_.StartDone);
    EXPECT_FALSE(start.Timer().isActive());
    EXPECT_TRUE(config_.CurrentUser.isEmpty());
}

TEST_F(ProgramStartTest, ClosingTheStartWindowAtTheLogInEndsTheProgram) {
    PrepareLoginDatabase();
    StartProgram({});
    TickStart();
    ASSERT_TRUE(program_->Splash().LoginPanelVisible());
    program_->Splash().close();
    EXPECT_TRUE(end_.EndRequested());
    EXPECT_FALSE(config_.StartDone);
}

TEST_F(ProgramStartTest, SecondStartDuringLogInWaitsForTheEndOfStartUp) {
    PrepareLoginDatabase();
    StartProgram({});
    TickStart();
    ASSERT_TRUE(program_->Splash().LoginPanelVisible());
    // The first entry is the program name, as in a real argument list, and the switches follow it.
    program_->Main().SecondStart({QStringLiteral("quarin"), QStringLiteral("/K42")});
    for (int i = 0; i < 10; ++i)
        program_->Main().Timer().Tick();
    // Ten main window ticks must not take up the waiting request: no customer is set, no tab opens
    // and the data group stays hidden.
    EXPECT_TRUE(config_.StartCustomerNr.isEmpty());
    EXPECT_EQ(program_->Main().WorkspaceTabs()->count(), 0);
    EXPECT_FALSE(program_->Main().DataGroup()->isVisibleTo(&program_->Main()));

    program_->Splash().NameField()->setText(QStringLiteral("MEIER"));
    program_->Splash().PasswordField()->setText(QStringLiteral("GEHEIM"));
    program_->Splash().LoginOkButton()->click();
    program_->Splash().Timer().stop();
    TickStart();
    ASSERT_TRUE(config_.StartDone);
    program_->Main().Timer().Tick();
    EXPECT_EQ(config_.StartCustomerNr, QStringLiteral("42"));
    // Set to 5 at the end of start-up, and the same tick counts it down once.
    EXPECT_EQ(program_->Main().Timer().ActionCountdown(), 4);
}

TEST_F(ProgramStartTest, MissingShippedDatabasesEndTheProgramAndCreateNothing) {
    // A program folder without shipped databases and a home without copies.
    qputenv("QUARIN_PROGRAM_DIR", home_.File(QStringLiteral("empty-program")).toUtf8());
    QDir().mkpath(home_.File(QStringLiteral("empty-program/sys")));
    StartProgram({QStringLiteral("/F3")});
    TickStart();
    EXPECT_TRUE(end_.EndRequested());
    // Must hold before back() is called below, since the last element of an empty list may not be
    // read.
    ASSERT_FALSE(prompter_.Texts(QStringLiteral("error")).isEmpty());
    EXPECT_TRUE(prompter_.Texts(QStringLiteral("error"))
                    .back()
                    .startsWith(QStringLiteral("System-database ")));
    EXPECT_FALSE(QFileInfo::exists(config_.SystemDatabasePath));
    EXPECT_FALSE(QFileInfo::exists(config_.LanguageDatabasePath));
    EXPECT_FALSE(config_.StartDone);
}

}  // namespace
}  // namespace quarin
