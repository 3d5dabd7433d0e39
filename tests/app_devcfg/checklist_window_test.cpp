/*
 * Drives the checklist window against the fixture's database and, in one test, against a simulated
 * instrument. A test prepares the store or a shipped file, opens the window, calls its click
 * handlers and then checks what the grids show and what the store holds. Messages and questions
 * end up in the prompter, where they are compared as "@" keys.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/devcfg/checklist_window.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "app_shell/shipped_window_texts.h"
#include "base/clock.h"
#include "devcfg/checklist_store.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"

namespace quarin {
namespace {

class ChecklistWindowTest : public ::testing::Test, public test::ShellFixture {
protected:
    // The device name is captured by value, so the factory may run after this call has returned.
    // Tests that send nothing leave the name empty and need no simulator.
    std::unique_ptr<ChecklistWindow> Open(const QString& device = QString()) {
        return std::make_unique<ChecklistWindow>(context, [device, this](Pump& pump) {
            // The link counts time on the real clock: the simulator answers in real time.
            return std::make_unique<InstrumentLink>(
                linkServices, std::make_unique<TermiosSerialPort>(),
                std::make_unique<FixedPortFinder>(device, 5), pump);
        });
    }
    // Reads the database again instead of asking the window, so a change that reached only the
    // grid does not count.
    QStringList Titles() {
        QStringList titles;
        for (const devcfg::ChecklistEntry& list : devcfg::LoadChecklists(*data.Main()))
            titles << list.title;
        return titles;
    }

    test::FakeWorkspace workspace;
    // Has to follow workspace: members are initialised in the order of declaration, and the
    // context is built from it.
    WindowContext context{config, services, language, data, workspace};
    Services linkServices{prompter, language, progress, log, SystemClock::Instance(), end};
};

TEST_F(ChecklistWindowTest, AnEmptyStoreStartsWithTheShippedSet) {
    // Folder and file must exist before Open, as nothing later tells the window to look again. The
    // file name is appended without a separator, so ProgramFolder has to end in one.
    QDir().mkpath(config.ProgramFolder);
    QFile shipped(config.ProgramFolder + QStringLiteral("hausschau.chklst"));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("L;Checklistenset\r\nM;Heizraum\r\nI;Zuluft frei;;0\r\nM;Abgas\r\n");
    shipped.close();
    const std::unique_ptr<ChecklistWindow> window = Open();
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Heizraum"), QStringLiteral("Abgas")}));
    EXPECT_EQ(window->GridMain()->model()->rowCount(), 2);
    EXPECT_EQ(window->GridItem()->model()->rowCount(), 1);
}

TEST_F(ChecklistWindowTest, NewDeleteAndTheLimitOfFour) {
    const std::unique_ptr<ChecklistWindow> window = Open();
    for (int k = 0; k < 4; ++k)
        window->BtNeuClick();
    // The fifth click goes past the limit: it must add no list and give the only message of the
    // five clicks.
    window->BtNeuClick();
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@MAX4LISTENMOEGLICH")});
    EXPECT_EQ(Titles().size(), 4);
    window->BtNeuItemClick();
    EXPECT_EQ(window->GridItem()->model()->rowCount(), 1);

    // The answer is queued before the click because the handler asks and finishes within the call.
    prompter.QueueYesNo(false);
    window->BtLoeschMainClick();
    EXPECT_EQ(Titles().size(), 4);
    prompter.QueueYesNo(true);
    window->BtLoeschMainClick();
    EXPECT_EQ(Titles().size(), 3);
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              (QStringList{QStringLiteral("@CHECKLISTELOESCHEN"),
                           QStringLiteral("@CHECKLISTELOESCHEN")}));
}

TEST_F(ChecklistWindowTest, SendsToTheInstrumentAndShowsTheLines) {
    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    devcfg::ReplaceChecklists(
        *data.Main(),
        {{0, 1, QStringLiteral("Heizraum"), {{1, QStringLiteral("Zuluft"), QString(), 0}}}});
    test::SimProcess sim;
    const QString device = sim.Start(QStringLiteral("hw8000.sim"));
    ASSERT_FALSE(device.isEmpty());
    // Declared after sim and so destroyed before it: the link is gone by the time the simulator
    // goes.
    const std::unique_ptr<ChecklistWindow> window = Open(device);
    window->findChild<QPushButton*>(QStringLiteral("btSenden"))->click();
    EXPECT_TRUE(prompter.Texts(QStringLiteral("error")).isEmpty());
    const QString memo =
        window->findChild<QPlainTextEdit*>(QStringLiteral("MemoTransfer"))->toPlainText();
    EXPECT_TRUE(memo.startsWith(QStringLiteral("W411 1  2 1 0"))) << memo.toStdString();
    EXPECT_EQ(memo.count(QStringLiteral("W412")), 2);
    // The port must not stay open between transfers.
    EXPECT_FALSE(window->Link().PortOpen());
}

TEST_F(ChecklistWindowTest, EveryTextHasItsRow) {
    const std::unique_ptr<ChecklistWindow> window = Open();
    EXPECT_EQ(test::MissingWindowTexts(*window, QStringLiteral("FormChecklisten")), QStringList());
    // Messages shown at run time belong to no widget, so the check of the window cannot find them.
    // A new message key in the window needs its entry here.
    EXPECT_EQ(
        test::MissingKeys(
            QStringLiteral("Formchecklisten"),
            {QStringLiteral("@MAX4LISTENMOEGLICH"), QStringLiteral("@MAX20POS"),
             QStringLiteral("@CHECKLISTELOESCHEN"), QStringLiteral("@CHECKLISTENPOSITIONLOESCHEN"),
             QStringLiteral("@AKTUELLEVORHERSPEICHERN"), QStringLiteral("@JANEIN"),
             QStringLiteral("@EING5ZEICHEN"), QStringLiteral("@TIMEOUT"),
             QStringLiteral("@GERAETLEHNTAB"), QStringLiteral("@NR"),
             QStringLiteral("@BEZEICHNUNG"), QStringLiteral("@TEXT1"), QStringLiteral("@TEXT2"),
             QStringLiteral("@EINGABE"), QStringLiteral("@CHECKLISTENSPEICHERN"),
             QStringLiteral("@FILTERCHKLST"), QStringLiteral("@CHECKLISTENLADEN")}),
        QStringList());
}

}  // namespace
}  // namespace quarin
