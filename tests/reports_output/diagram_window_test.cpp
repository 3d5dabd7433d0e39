/*
 * Tests the window that draws a measured curve from a text block. Each test builds a block with
 * one or three columns, opens the window on it with scripted services, and then works the controls
 * by calling their handlers directly. No event loop has to run, and the file dialog is answered
 * from a queue.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/reports/diagram_window.h"
#include "app_shell/shipped_window_texts.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// Builds a curve of three values with heading and unit lines above them. In the three-column form
// the first column falls steadily while the second rises and falls again, so the two give
// different pictures.
QString Block(bool threeColumns) {
    QStringList lines{QStringLiteral("Values    : 3"), QStringLiteral("Intervall : 60"),
                      QStringLiteral("Decimal   : 1"), QStringLiteral("Units     : mbar"),
                      QStringLiteral("  Druck"),       QStringLiteral("  mbar")};
    if (threeColumns) {
        lines << QStringLiteral("      50,0      10,0    1013,0")
              << QStringLiteral("      49,5      30,0    1013,0")
              << QStringLiteral("      49,0      20,0    1013,0");
    } else {
        lines << QStringLiteral("      50,0") << QStringLiteral("      49,5")
              << QStringLiteral("      49,0");
    }
    return lines.join(QStringLiteral("\r\n"));
}

class DiagramWindowTest : public ::testing::Test {
protected:
    test::TempHome home;
    test::ScriptedPrompter prompter;
    test::TableTranslator translator;
    SilentProgress progress;
    MemoryTransferLog log;
    test::FakeClock clock;
    RecordingProgramEnd end;
    // Declared last because it is built from the members above, which are initialised in the order
    // of declaration.
    Services services{prompter, translator, progress, log, clock, end};
};

TEST_F(DiagramWindowTest, OneColumnCurvesNameTheirColumnByItsHeading) {
    DiagramWindow window(services, Block(false), false);
    auto* pressure = window.findChild<QRadioButton*>(QStringLiteral("RadioPressure"));
    // The caption joins the column's heading and unit, without the blanks that indent them in the
    // block.
    EXPECT_EQ(pressure->text(), QStringLiteral("Druck / mbar"));
    EXPECT_TRUE(window.findChild<QRadioButton*>(QStringLiteral("RadioTemperature"))->isHidden());
    EXPECT_EQ(window.findChild<QPlainTextEdit*>(QStringLiteral("MemoCurve"))->blockCount(), 207);
    window.show();
    window.Redraw();
    EXPECT_FALSE(window.Chart().isNull());
}

TEST_F(DiagramWindowTest, KindOneNineteenRedrawsTheChosenColumnOneTickAfterTheClick) {
    DiagramWindow window(services, Block(true), true);
    window.show();
    window.Redraw();
    // Keeps its own copy of the picture, so a later redraw in the window does not change it.
    const QImage pressure = window.Chart();
    window.findChild<QRadioButton*>(QStringLiteral("RadioTemperature"))->click();
    EXPECT_EQ(window.Column(), 2);
    EXPECT_EQ(window.Chart(), pressure);  // not yet: the countdown runs
    // Calls the timer's handler by hand, so the test does not wait for real time to pass. The
    // click changes the column at once, but the chart only on this tick.
    window.Timer1Timer();
    EXPECT_NE(window.Chart(), pressure);
}

TEST_F(DiagramWindowTest, TextToTheClipboardAndTheChartAsPng) {
    DiagramWindow window(services, Block(false), false);
    window.show();
    window.Redraw();
    window.BtCopyClick();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Values    : 3")));
    const QString file = home.File(QStringLiteral("kurve"));
    // The name is queued without an extension; the window appends ".png" itself.
    prompter.QueueFile(file);
    window.BtSavePngClick();
    QImage saved(file + QStringLiteral(".png"));
    EXPECT_EQ(saved.size(), window.Chart().size());
    // These three captions are expected to be absent from the window texts. Any further name in
    // the list would be a control whose text was forgotten.
    EXPECT_EQ(test::MissingWindowTexts(window, QStringLiteral("FormDiagramm")),
              (QStringList{QStringLiteral("RadioPressure_C"), QStringLiteral("RadioTemperature_C"),
                           QStringLiteral("RadioBarometer_C")}));
}

}  // namespace
}  // namespace quarin
