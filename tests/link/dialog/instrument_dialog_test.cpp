/*
 * Drives the instrument dialog through its buttons and handlers against a scripted serial port and
 * a fake clock, then checks labels, button states, sent commands and error prompts. DialogFixture
 * gives the dialog a factory for its link; the link gets its replies from a fixed table and waits
 * through HookPump, which moves the clock forward. Operations finish inside the click, so a test
 * can check the result on the next line. Two things come later: a close asked for during a wait
 * needs a timer tick, and a start file needs the event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

#include "app/link/instrument_dialog.h"
#include "app_shell/shipped_window_texts.h"
#include "link/instrument_link.h"
#include "link/link_fixture.h"

namespace quarin::test {
namespace {

// A pump on the fake clock that lets the test look at the dialog while an
// exchange waits.
class HookPump final : public Pump {
public:
    explicit HookPump(FakeClock& clock) : clock_(clock) {}
    // A wait can end because each pass moves the fake clock by 10 ms. No real time goes by, and a
    // reply delayed by 50 takes about five passes.
    void PumpEvents() override {
        clock_.Advance(10);
        if (hook_) {
            // The hook leaves the member before it runs, so passes made from inside the hook do
            // not run it again. The reset is needed because a moved-from std::function may still
            // hold a target.
            auto hook = std::move(hook_);
            hook_ = nullptr;
            hook();
        }
    }
    // Holds one hook at a time: a second call before the next pass replaces the first.
    void OnNextPass(std::function<void()> hook) { hook_ = std::move(hook); }

private:
    FakeClock& clock_;
    std::function<void()> hook_;
};

// A command that is not in this table gets no reply. The R301 digits start with 00002 and 00002
// and end with 00001 before the last 01: two measurements, two customers, one inspector.
const QHash<QByteArray, QByteArray> kInstrument{
    {"R001", "HW8000"},
    {"R004", "8000-50233"},
    {"R002", "4.21"},
    {"R301", "0000200002000000000101"},
    {"R402", "2;"},
    {"R148", "260309080503"},
    // The fake clock's time when a test starts.
    {"W148260314093000", "OK"},
};

struct DialogFixture : TestServices {
    explicit DialogFixture(std::vector<InstrumentAction> actions = {}) : pump(clock) {
        // The factory ignores the pump it is offered and gives the link the fixture's own, so that
        // waits run on the fake clock and hooks fire.
        dialog = std::make_unique<InstrumentDialog>(
            [this](Pump&) {
                auto scripted = std::make_unique<ScriptedSerialPort>(clock);
                // Taken before the port moves into the link; afterwards the link owns it and this
                // pointer just observes.
                port = scripted.get();
                port->SetResponder(
                    [](const QByteArray& command) -> std::optional<ScriptedSerialPort::Reply> {
                        const auto it = kInstrument.find(command);
                        if (it == kInstrument.end())
                            return std::nullopt;
                        // Slow enough that a wait loop runs a few passes.
                        return ScriptedSerialPort::Reply{it.value() + '\r', 50, 0};
                    });
                return std::make_unique<InstrumentLink>(
                    services, std::move(scripted),
                    std::make_unique<ListPortFinder>(
                        std::vector<PortCandidate>{{QStringLiteral("/dev/ttyUSB0"), 3, 115200}}),
                    pump);
            },
            std::move(actions), nullptr);
        dialog->show();
    }

    // A label that does not exist yields a text no test expects, so a wrong name fails with a
    // readable message instead of a null access.
    QString Label(const char* name) const {
        const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }
    // Null if there is no such button. The tests use the result unchecked, so the name must exist
    // in the dialog.
    QPushButton* Button(const char* name) const {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order, so the dialog and its link go before the pump they
    // refer to. Keep the dialog last.
    HookPump pump;
    // Null until the dialog has called the factory; not valid after the dialog is gone.
    ScriptedSerialPort* port = nullptr;
    std::unique_ptr<InstrumentDialog> dialog;
};

TEST(InstrumentDialog, StartsWithDashesAndShowsTheIdentification) {
    DialogFixture f;
    EXPECT_EQ(
        test::MissingWindowTexts(*f.dialog, QStringLiteral("FormGer")).join(u' ').toStdString(),
        std::string());
    // The file filters of the XML and cloud imports.
    EXPECT_EQ(test::MissingKeys(QStringLiteral("FormGer"), {QStringLiteral("OpenDialogXML_F"),
                                                            QStringLiteral("OpenDialogMBin_F")}),
              QStringList());
    // The dashes show that the texts checked after the click come from the replies and were not
    // there before.
    for (const char* name : {"LabelGeraet", "LabelSernr", "LabelVErsion", "Labelformat", "LabelUhr",
                             "LabelBrn", "Labelprf", "LabelKnd", "LabelMes"})
        EXPECT_EQ(f.Label(name), QStringLiteral("-")) << name;

    // click() calls the handler directly, and the handler pumps until the replies are in, so no
    // event loop is needed before the checks.
    f.Button("BtInfoHolen")->click();

    EXPECT_EQ(f.Label("LabelGeraet"), QStringLiteral("HW8000"));
    EXPECT_EQ(f.Label("LabelSernr"), QStringLiteral("8000-50233"));
    EXPECT_EQ(f.Label("LabelVErsion"), QStringLiteral("4.21"));
    EXPECT_EQ(f.Label("Labelformat"), QStringLiteral("HW8000"));
    // The R148 reply 260309080503 is read in pairs as year, month, day, hour, minute and second.
    EXPECT_EQ(f.Label("LabelUhr"), QStringLiteral("09.03.2026 08:05:03"));
    EXPECT_EQ(f.Label("LabelBrn"), QStringLiteral("2"));
    EXPECT_EQ(f.Label("Labelprf"), QStringLiteral("1"));
    EXPECT_EQ(f.Label("LabelKnd"), QStringLiteral("2"));
    EXPECT_EQ(f.Label("LabelMes"), QStringLiteral("2"));
    EXPECT_TRUE(f.prompter.Texts(QStringLiteral("error")).isEmpty());
}

TEST(InstrumentDialog, WhileAnExchangeWaitsNothingElseStartsAndClosingWaits) {
    DialogFixture f;
    bool looked = false;
    // The first pass comes while the first R001 still waits for its reply, so the hook sees the
    // dialog in the middle of an exchange.
    f.pump.OnNextPass([&] {
        looked = true;
        EXPECT_TRUE(f.dialog->Busy());
        EXPECT_FALSE(f.Button("BtInfoHolen")->isEnabled());
        EXPECT_FALSE(f.Button("BtClose")->isEnabled());
        // A second start, as an event handled inside the wait would make it.
        f.dialog->BtInfoHolenClick();
        // Closing while busy leaves the window open and just records the wish.
        f.dialog->close();
        EXPECT_TRUE(f.dialog->isVisible());
        EXPECT_TRUE(f.dialog->CloseRequested());
    });
    f.dialog->BtInfoHolenClick();
    // If no pass ran, the checks inside the hook would be skipped unnoticed.
    ASSERT_TRUE(looked);

    // One identification went out, not two interleaved ones.
    EXPECT_EQ(f.port->Commands(),
              (QList<QByteArray>{"R001", "R001", "R001", "R004", "R002", "R301", "R402", "R148"}));
    // The end of the exchange does not carry out the recorded close by itself.
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_TRUE(f.Button("BtInfoHolen")->isEnabled());
    // The put-off close happens on the next timer tick.
    f.dialog->Timer1Timer();
    EXPECT_FALSE(f.dialog->isVisible());
}

TEST(InstrumentDialog, OperationButtonsWorkOnlyWithAnOperationBehindThem) {
    int runs = 0;
    // Both flags start with the opposite of the expected value, so an action that never runs
    // cannot satisfy the checks below.
    bool linkErrorAtStart = true;
    bool busyInside = false;
    // An action names its button, the operation to run and a test for availability. With the last
    // one empty the button is enabled.
    InstrumentAction clock{InstrumentButton::SetClock,
                           [&](InstrumentActionContext& context) {
                               ++runs;
                               linkErrorAtStart = context.link.LinkError();
                               busyInside = context.link.OperationRunning();
                               context.link.Display().Info[0] = QStringLiteral("done");
                               context.link.NotifyChanged();
                           },
                           {}};
    // Has an operation, but its availability test returns false, so the button must stay disabled.
    InstrumentAction never{InstrumentButton::SendInspectors,
                           [&](InstrumentActionContext&) { ++runs; },
                           [](const InstrumentActionContext&) { return false; }};
    DialogFixture f({clock, never});
    EXPECT_TRUE(f.Button("BtUhr")->isEnabled());
    EXPECT_FALSE(f.Button("BtPrueferSenden")->isEnabled());
    // No action was given for this button at all, which disables it too.
    EXPECT_FALSE(f.Button("BtNeueUebernehmen")->isEnabled());

    f.dialog->Link().SetLinkError();  // left over from an earlier operation
    f.Button("BtUhr")->click();
    // Qt ignores click() on a disabled button, so the counter stays at 1.
    f.Button("BtPrueferSenden")->click();
    EXPECT_EQ(runs, 1);
    // The old link error is cleared before the operation starts; otherwise it would look like a
    // failure of the new one.
    EXPECT_FALSE(linkErrorAtStart);
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(f.Label("LabelInfo1"), QStringLiteral("done"));
}

TEST(InstrumentDialog, WritesNeedMarkedRowsButClockAndClearDoNot) {
    DialogFixture f(AllInstrumentActions());
    // No customers or inspectors view is open, so nothing is marked.
    EXPECT_FALSE(f.Button("BtKundensenden")->isEnabled());
    EXPECT_FALSE(f.Button("BtPrueferSenden")->isEnabled());
    EXPECT_TRUE(f.Button("BtLeeren")->isEnabled());
    // The file imports need the main database, which this dialog has not.
    EXPECT_FALSE(f.Button("BTXML")->isEnabled());
    EXPECT_FALSE(f.Button("BtReadFromCloud")->isEnabled());
    ASSERT_TRUE(f.Button("BtUhr")->isEnabled());

    f.Button("BtUhr")->click();

    // W148 is followed by the time in the same pair order as R148. The table answers this one time
    // only, so a write with a different second would go unanswered.
    EXPECT_TRUE(f.port->Commands().contains("W148260314093000"));
    EXPECT_EQ(f.Label("LabelInfo1"), QStringLiteral("@UHRZEITGESETZT"));
    EXPECT_TRUE(f.prompter.Texts(QStringLiteral("error")).isEmpty());
    EXPECT_FALSE(f.dialog->Link().PortOpen());
}

TEST(InstrumentDialog, FailingOperationIsReportedAndLeavesTheDialogUsable) {
    InstrumentAction failing{
        InstrumentButton::ClearMemory,
        [](InstrumentActionContext&) { throw std::runtime_error("disk I/O error"); },
        {}};
    DialogFixture f({failing});
    // The exception must not leave the click handler. Its text goes to the prompter, and the busy
    // state is undone as after a normal end.
    f.Button("BtLeeren")->click();
    EXPECT_EQ(f.prompter.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("disk I/O error")});
    EXPECT_FALSE(f.dialog->Busy());
    EXPECT_TRUE(f.Button("BtLeeren")->isEnabled());
    // Null means that no override cursor is left on the application, even after the exception.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(InstrumentDialog, StartFileIsImportedOnceTheDialogRunsThenItCloses) {
    QString imported;
    InstrumentAction cloud{InstrumentButton::ImportCloud,
                           [&](InstrumentActionContext& context) { imported = context.startFile; },
                           {}};
    DialogFixture f({cloud});
    f.dialog->ImportStartFile(QStringLiteral("/home/user/Messung 12.mBin"));
    EXPECT_TRUE(imported.isEmpty());  // not before the dialog's loop runs
    // Stands in for the dialog's loop: the import is queued and runs when events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(imported, QStringLiteral("/home/user/Messung 12.mBin"));
    EXPECT_FALSE(f.dialog->isVisible());
}

TEST(InstrumentDialog, StartFileGoesToTheImportOfItsExtension) {
    QStringList imported;
    InstrumentAction cloud{
        InstrumentButton::ImportCloud,
        [&](InstrumentActionContext& context) { imported << "cloud " + context.startFile; },
        {}};
    InstrumentAction xml{
        InstrumentButton::ImportXml,
        [&](InstrumentActionContext& context) { imported << "xml " + context.startFile; },
        {}};
    for (const QString& file :
         {QStringLiteral("/m/a.XmlFg"), QStringLiteral("/m/b.MBIN"), QStringLiteral("/m/c.zip")}) {
        // Each file needs a new dialog, because the import of a start file closes it.
        DialogFixture f({cloud, xml});
        f.dialog->ImportStartFile(file);
        QCoreApplication::processEvents();
    }
    // Case does not matter, as .MBIN shows, and .zip goes to the cloud import as well.
    EXPECT_EQ(imported, (QStringList{"xml /m/a.XmlFg", "cloud /m/b.MBIN", "cloud /m/c.zip"}));
}

TEST(InstrumentDialog, SilentInstrumentReportsOnceAndKeepsTheDialogUsable) {
    DialogFixture f;
    // Without a responder no command is answered, so the first exchange already times out.
    f.port->SetResponder(nullptr);
    f.dialog->BtInfoHolenClick();
    // One message for the whole operation, not one for each command of the identification.
    EXPECT_EQ(f.prompter.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("@KOMMUNIKATIONSFEHLER")});
    EXPECT_EQ(f.Label("LabelGeraet"), QStringLiteral("-"));
    EXPECT_TRUE(f.Button("BtInfoHolen")->isEnabled());
    EXPECT_FALSE(f.dialog->Link().PortOpen());
}

// Whatever the operations write into the labels, the dialog keeps the size
// it opened with and its buttons stay where they were.
TEST(InstrumentDialog, KeepsItsSizeAndButtonPlacesWhileOperationsFillIt) {
    DialogFixture f;
    // Layout changes travel as posted events, and handling one can post another. Several rounds
    // let the window settle before its size is taken as the reference.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QSize size = f.dialog->size();
    const QPoint help = f.Button("btHelp")->pos();
    const QPoint readOut = f.Button("BtNeueUebernehmen")->pos();

    f.Button("BtInfoHolen")->click();
    // A reference into the link's own display data; the labels follow when NotifyChanged is
    // called.
    InstrumentDisplay& d = f.dialog->Link().Display();
    // These texts are much longer than the ones a normal identification gives, so a layout that
    // grows with its labels would show up here.
    d.Device = QStringLiteral("HW8000 Abgasanalysator mit Zusatzsensoren und Druckmodul");
    d.Status = QStringLiteral("Warte auf die Antwort des Geräts auf R30200117 (noch 4 s) …");
    d.Info[0] = QStringLiteral("117 Messungen übernommen, davon 12 mit Verbrennungsluftmessung");
    d.Info[1] = QStringLiteral(" 23 Messungen bereits vorhanden und nicht erneut übernommen");
    d.ProgressVisible = true;
    d.ProgressMaximum = 200;
    d.ProgressValue = 117;
    f.dialog->Link().NotifyChanged();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(f.dialog->size(), size);
    EXPECT_EQ(f.Button("btHelp")->pos(), help);
    EXPECT_EQ(f.Button("BtNeueUebernehmen")->pos(), readOut);

    // Hiding the progress display must not move anything either, so the same places are checked
    // again.
    d.ProgressVisible = false;
    f.dialog->Link().NotifyChanged();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(f.dialog->size(), size);
    EXPECT_EQ(f.Button("btHelp")->pos(), help);
}

}  // namespace
}  // namespace quarin::test
