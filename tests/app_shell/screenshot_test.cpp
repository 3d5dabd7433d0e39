#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QSet>

#include "app/shell/main_window.h"
#include "app/shell/message_dialog.h"
#include "app/shell/program.h"
#include "app/shell/start_window.h"
#include "base/program_end.h"
#include "shell/global_config.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// How many different colours the picture shows, counted on a grid: a blank
// or single-coloured picture shows one or two.
int ColoursShown(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

QString ButtonText(const MainWindow& window, const char* name) {
    const auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    return button != nullptr && button->isVisible() ? button->text() : QString();
}

// Pictures of the started main window in German and, after switching, in
// English, for a person to look at: in QUARIN_SCREENSHOT_DIR when it names a
// folder (under a real X server: xvfb-run with QT_QPA_PLATFORM=xcb), else in
// "screenshots" beside the test. Each picture must show what a person looks
// for: the program's title, the buttons' captions in the chosen language,
// and more than an empty frame.
TEST(Screenshot, MainWindowInGermanAndEnglish) {
    QString folder = qEnvironmentVariable("QUARIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::current().filePath(QStringLiteral("screenshots"));
    test::TempHome home;
    qputenv("QUARIN_PROGRAM_DIR", QUARIN_STAGE_DIR);
    GlobalConfig config;
    test::ScriptedPrompter prompter;
    RecordingProgramEnd end;
    Program program(config, {}, ProgramSeams{&prompter, &end});
    program.Start();
    program.Splash().Timer().stop();
    program.Main().TickTimer().stop();
    QDir().mkpath(folder);
    for (int i = 0; i < 12; ++i)
        program.Splash().Tick();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(program.Splash().grab().save(QDir(folder).filePath(QStringLiteral("start.png"))));
    program.Splash().ShowLoginPanel();
    ASSERT_TRUE(
        program.Splash().grab().save(QDir(folder).filePath(QStringLiteral("start-login.png"))));
    program.Splash().HideLoginPanel();
    for (int i = 0; i < 8; ++i)
        program.Splash().Tick();
    program.Main().Timer().Tick();
    program.Main().resize(1000, 640);
    QDir().mkpath(folder);
    const auto shoot = [&](const QString& name) {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        QScreen* screen = program.Main().screen();
        const QPixmap picture = screen->grabWindow(
            0, program.Main().frameGeometry().x(), program.Main().frameGeometry().y(),
            program.Main().frameGeometry().width(), program.Main().frameGeometry().height());
        const QPixmap shown = picture.isNull() ? program.Main().grab() : picture;
        ASSERT_TRUE(shown.save(QDir(folder).filePath(name)));
        EXPECT_GT(ColoursShown(shown.toImage()), 8) << name.toStdString();
        EXPECT_GT(shown.width(), 600);
    };
    EXPECT_TRUE(program.Main().windowTitle().contains(QStringLiteral("QUARIN")))
        << program.Main().windowTitle().toStdString();
    EXPECT_EQ(ButtonText(program.Main(), "BtMeasurements"), QStringLiteral("Messungen"));
    EXPECT_EQ(ButtonText(program.Main(), "BtExit"), QStringLiteral("Beenden"));
    shoot(QStringLiteral("main-de.png"));
    program.Main().ChooseLanguage(QStringLiteral("EN"));
    EXPECT_EQ(ButtonText(program.Main(), "BtMeasurements"), QStringLiteral("Measurements"));
    EXPECT_EQ(ButtonText(program.Main(), "BtExit"), QStringLiteral("Exit"));
    EXPECT_EQ(ButtonText(program.Main(), "BtCustomer"),
              QStringLiteral("Customers and\ninstallations"));
    shoot(QStringLiteral("main-en.png"));
    MessageDialog question(MessageKind::Question,
                           QStringLiteral("Daten aus der Vorgängerversion übernehmen?"),
                           program.Language());
    question.show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QPixmap asked = question.grab();
    ASSERT_TRUE(asked.save(QDir(folder).filePath(QStringLiteral("question-en.png"))));
    EXPECT_GT(ColoursShown(asked.toImage()), 4);
    qunsetenv("QUARIN_PROGRAM_DIR");
}

}  // namespace
}  // namespace quarin
