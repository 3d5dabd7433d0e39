#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include "app/shell/main_window.h"
#include "app/shell/program.h"
#include "app/shell/start_window.h"
#include "base/program_end.h"
#include "shell/data_module.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// A main database that cannot be opened at start: the main window's timer
// opens the database manager by itself instead of leaving the user at a
// window with nothing enabled.
TEST(ManagerAtStart, OpensByItselfAndFinishesTheStartOnceTheDatabaseIsUsable) {
    test::TempHome home;
    qputenv("QUARIN_PROGRAM_DIR", QUARIN_STAGE_DIR);
    const QString folder = home.File(QStringLiteral(".local/share/zel/quarin/data"));
    QDir().mkpath(folder);
    const QString path = JoinPath(folder, QStringLiteral("QUARIN18.ABS"));
    {
        QFile broken(path);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }
    GlobalConfig config;
    test::ScriptedPrompter prompter;
    RecordingProgramEnd end;
    Program program(config, {}, ProgramSeams{&prompter, &end});
    program.Start();
    program.Splash().Timer().stop();
    program.Main().TickTimer().stop();
    for (int i = 0; i < 20 && !config.StartDone; ++i)
        program.Splash().Tick();
    program.Splash().Timer().stop();
    ASSERT_TRUE(config.DatabaseUnavailable);

    QString opened;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        opened = modal->objectName();
        // The user puts a sound database in place (a restore does the same)
        // and closes the manager.
        QFile::remove(path);
        QFile::copy(QStringLiteral(QUARIN_STAGE_DIR "/data/QUARINNEW.ABS"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        modal->findChild<QPushButton*>(QStringLiteral("BtSchliessen"))->click();
    });
    program.Main().Timer().Tick();
    EXPECT_EQ(opened, QStringLiteral("FormdbManager"));
    EXPECT_FALSE(config.DatabaseUnavailable);

    // The start runs again and ends in a working main window.
    program.Main().TickTimer().stop();
    program.Splash().Timer().stop();
    for (int i = 0; i < 20 && !config.StartDone; ++i)
        program.Splash().Tick();
    program.Splash().Timer().stop();
    EXPECT_TRUE(config.StartDone);
    program.Main().Timer().Tick();
    EXPECT_TRUE(program.Main().DataGroup()->isVisibleTo(&program.Main()));
    EXPECT_NE(program.Data().Main(), nullptr);
    qunsetenv("QUARIN_PROGRAM_DIR");
}

}  // namespace
}  // namespace quarin
