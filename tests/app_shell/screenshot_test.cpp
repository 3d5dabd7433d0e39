#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QSet>

#include "app/lang/window_translation.h"
#include "app/link/instrument_dialog.h"
#include "app/shell/help_window.h"
#include "app/shell/main_window.h"
#include "app/shell/message_dialog.h"
#include "app/shell/program.h"
#include "app/shell/start_window.h"
#include "base/program_end.h"
#include "link/instrument_link.h"
#include "link/sim_process.h"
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

// QUARIN_SCREENSHOT_DIR when it names a folder, else "screenshots" beside
// the test; made when missing.
QString ScreenshotFolder() {
    QString folder = qEnvironmentVariable("QUARIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

// The program started with its timers held, so the test steps it.
struct HeldProgram {
    HeldProgram() {
        program.Start();
        program.Splash().Timer().stop();
        program.Main().TickTimer().stop();
    }
    GlobalConfig config;
    test::ScriptedPrompter prompter;
    RecordingProgramEnd end;
    Program program{config, {}, ProgramSeams{&prompter, &end}};
};

// Pictures of the started main window in German and, after switching, in
// English, for a person to look at: in QUARIN_SCREENSHOT_DIR when it names a
// folder (under a real X server: xvfb-run with QT_QPA_PLATFORM=xcb), else in
// "screenshots" beside the test. Each picture must show what a person looks
// for: the program's title, the buttons' captions in the chosen language,
// and more than an empty frame.
TEST(Screenshot, MainWindowInGermanAndEnglish) {
    const QString folder = ScreenshotFolder();
    test::TempHome home;
    qputenv("QUARIN_PROGRAM_DIR", QUARIN_STAGE_DIR);
    HeldProgram held;
    Program& program = held.program;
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
    question.close();

    // The help window at the instrument dialog's topic, in English and
    // German, and at the system settings' topic in French and Swiss Italian.
    const std::pair<const char*, int> pages[] = {
        {"EN", 401}, {"DE", 401}, {"FR", 405}, {"IC", 405}};
    for (const auto& [code, topic] : pages) {
        program.Main().ChooseLanguage(QString::fromLatin1(code));
        program.Main().OpenHelpTopic(topic);
        ASSERT_NE(program.Main().Help(), nullptr);
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        const QString language = QString::fromLatin1(code).toLower();
        const QString name = topic == 401
                                 ? QStringLiteral("help-%1.png").arg(language)
                                 : QStringLiteral("help-%1-%2.png").arg(topic).arg(language);
        ASSERT_TRUE(program.Main().Help()->grab().save(QDir(folder).filePath(name)));
    }
    qunsetenv("QUARIN_PROGRAM_DIR");
}

// The instrument dialog of the started program before and after a whole
// read-out from the simulated demo instrument: the same size, the buttons in
// the same places.
TEST(Screenshot, InstrumentDialogBeforeAndAfterAReadOut) {
    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    const QString folder = ScreenshotFolder();
    QDir().mkpath(folder);
    test::TempHome home;
    test::SimProcess sim;
    const QString device = sim.Start(QStringLiteral("demo.sim"));
    ASSERT_FALSE(device.isEmpty());
    qputenv("QUARIN_PROGRAM_DIR", QUARIN_STAGE_DIR);
    qputenv("QUARIN_INSTRUMENT_PORT", device.toLocal8Bit());
    qputenv("QUARIN_INSTRUMENT_FAMILY", "3");
    HeldProgram held;
    Program& program = held.program;
    test::ScriptedPrompter& prompter = held.prompter;
    for (int i = 0; i < 20; ++i)
        program.Splash().Tick();
    program.Main().Timer().Tick();

    WindowRegistry registry;
    RegisterInstrumentDialog(registry);
    std::unique_ptr<QWidget> made =
        registry.Find(WindowEntry::InstrumentDialog)->create(program.Main().Context());
    auto* dialog = static_cast<InstrumentDialog*>(made.get());
    TranslateWidgetTree(program.Language(), dialog, QStringLiteral("FormGer"));
    dialog->show();
    const auto settle = [] {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    };
    settle();
    const QSize before = dialog->size();
    const QPoint close = dialog->findChild<QPushButton*>(QStringLiteral("BtClose"))->pos();
    ASSERT_TRUE(
        dialog->grab().save(QDir(folder).filePath(QStringLiteral("instrument-before.png"))));

    dialog->findChild<QPushButton*>(QStringLiteral("BtNeueUebernehmen"))->click();
    settle();
    EXPECT_TRUE(prompter.Texts(QStringLiteral("error")).isEmpty())
        << prompter.Texts(QStringLiteral("error")).join(u'|').toStdString();
    EXPECT_FALSE(dialog->Link().Display().Info[0].isEmpty());
    ASSERT_TRUE(dialog->grab().save(QDir(folder).filePath(QStringLiteral("instrument-after.png"))));
    EXPECT_EQ(dialog->size(), before);
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("BtClose"))->pos(), close);
    made.reset();
    sim.Stop();
    qunsetenv("QUARIN_INSTRUMENT_PORT");
    qunsetenv("QUARIN_INSTRUMENT_FAMILY");
    qunsetenv("QUARIN_PROGRAM_DIR");
}

}  // namespace
}  // namespace quarin
