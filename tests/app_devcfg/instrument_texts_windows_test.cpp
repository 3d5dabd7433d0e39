/*
 * Tests the windows for the footer lines and the logo of an instrument. Both get their link from a
 * factory, which leads either to a simulator on a pseudo-terminal or, with an empty device name,
 * to no instrument at all. The tests look at the widgets, at the texts collected by the prompter
 * and, for the logo, at the commands the simulator has recorded.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/devcfg/footer_window.h"
#include "app/devcfg/logo_window.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "app_shell/shipped_window_texts.h"
#include "base/clock.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"

namespace quarin {
namespace {

class InstrumentConfigWindowsTest : public ::testing::Test, public test::ShellFixture {
protected:
    // Gives the window a recipe for a link rather than a link, because the pump it needs is handed
    // over only when the factory is called. The factory holds the fixture's this pointer and must
    // not be used after the test has ended.
    LinkedDialog::LinkFactory LinkTo(const QString& device) {
        // The real clock: the simulator answers in real time.
        return [device, this](Pump& pump) {
            return std::make_unique<InstrumentLink>(
                linkServices, std::make_unique<TermiosSerialPort>(),
                std::make_unique<FixedPortFinder>(device, 0), pump);
        };
    }

    test::FakeWorkspace workspace;
    WindowContext context{config, services, language, data, workspace};
    // Shares the prompter with the windows, so an error raised by the link also shows up in the
    // texts the tests check.
    Services linkServices{prompter, language, progress, log, SystemClock::Instance(), end};
};

TEST_F(InstrumentConfigWindowsTest, FooterWindowKeepsFiveLinesWhereTheInstrumentDoesAndAligns) {
    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    test::SimProcess sim;
    const QString device = sim.Start(QStringLiteral("hw3500.sim"));
    ASSERT_FALSE(device.isEmpty());
    FooterWindow window(context, LinkTo(device), false);
    window.BtRefreshClick();
    EXPECT_EQ(window.Lines().front(), QStringLiteral("Heizungsbau Sommer"));
    EXPECT_TRUE(window.findChild<QLineEdit*>(QStringLiteral("EditT5"))->isEnabled());
    EXPECT_FALSE(window.findChild<QLineEdit*>(QStringLiteral("EditT6"))->isEnabled());

    window.SetLines({QStringLiteral("  Tel. 12345 ")});
    window.Align(1);
    // The outer spaces go first, which leaves the 10 characters of "Tel. 12345". In a line of 24
    // characters 14 are free: centred text gets 7 of them in front, and right-aligned text,
    // checked below, gets all 14.
    EXPECT_EQ(window.Lines().front(), QStringLiteral("       Tel. 12345"));
    window.findChild<QPushButton*>(QStringLiteral("BtTextRight"))->click();
    EXPECT_EQ(window.Lines().front(), QStringLiteral("              Tel. 12345"));
    EXPECT_TRUE(prompter.Texts(QStringLiteral("error")).isEmpty());
}

TEST_F(InstrumentConfigWindowsTest, FooterFilesRoundTripAndReportErrors) {
    FooterWindow window(context, LinkTo(QString()), false);
    window.SetLines({QStringLiteral("Heizungsbau"), QStringLiteral("<intern")});
    // Given without an ending: saving appends ".PFT", which is why the load below asks for the
    // longer name.
    const QString path = home.File(QStringLiteral("fuss"));
    prompter.QueueFile(path);
    window.SaveFile();
    // Clears the lines so that the texts compared below can only have come from the file.
    window.SetLines({});
    prompter.QueueFile(path + QStringLiteral(".PFT"));
    window.LoadFile();
    EXPECT_EQ(window.Lines().mid(0, 2),
              (QStringList{QStringLiteral("Heizungsbau"), QStringLiteral("<intern")}));
    // Two failures follow, a file that does not exist and a folder that does not exist. The list
    // of errors covers the whole test, so it also shows that the round trip above reported none.
    prompter.QueueFile(home.File(QStringLiteral("fehlt.PFT")));
    window.LoadFile();
    prompter.QueueFile(home.File(QStringLiteral("no/such/folder/x.PFT")));
    window.SaveFile();
    EXPECT_EQ(
        prompter.Texts(QStringLiteral("error")),
        (QStringList{QStringLiteral("@DATEILESEFEHLER"), QStringLiteral("@DATEISCHREIBFEHLER")}));
}

TEST_F(InstrumentConfigWindowsTest, LogoWindowFitsThePictureAndSendsNothingWithoutTheBridge) {
    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    const QString file = home.File(QStringLiteral("logo.png"));
    // The wider side decides the scale: 256 / 800 = 0.32, and 600 * 0.32 = 192. The logo itself
    // stays a full square of 256 x 256, with the picture filling only part of it.
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(file));
    test::SimProcess sim;
    const QString device = sim.Start(QStringLiteral("hw8000.sim"));
    ASSERT_FALSE(device.isEmpty());
    LogoWindow window(context, LinkTo(device));
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("btSenden"))->isEnabled());
    ASSERT_TRUE(window.LoadPicture(file));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("LabelInfo"))->text(),
              QStringLiteral("800 x 600 → 256 x 192"));
    EXPECT_EQ(window.Logo().size(), QSize(256, 256));
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("BtAbbruch"))->isEnabled());

    // A pseudo-terminal has no bridge pins: the user is told, nothing is sent.
    window.BtSendenClick();
    EXPECT_EQ(prompter.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("@KEINEBRUECKE")});
    // Erasing asks first.
    prompter.QueueYesNo(false);
    window.BtClearClick();
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@LOGOLOESCHEN")});
    // The simulator is stopped before its record is read, so no command can arrive after the
    // check. An empty record covers loading, the refused sending and the declined erasing alike.
    sim.Stop();
    EXPECT_TRUE(sim.TranscriptCommands().isEmpty());
    EXPECT_FALSE(window.LoadPicture(home.File(QStringLiteral("fehlt.png"))));
}

TEST_F(InstrumentConfigWindowsTest, EveryTextHasItsRow) {
    LogoWindow logo(context, LinkTo(QString()));
    EXPECT_EQ(test::MissingWindowTexts(logo, QStringLiteral("FormEditLogo")), QStringList());
    // These keys are looked up by name while the window works, so they are listed by hand in
    // addition to the captions found on its widgets.
    EXPECT_EQ(
        test::MissingKeys(QStringLiteral("FormEditLogo"),
                          {QStringLiteral("@LOGOLADEN"), QStringLiteral("@LOGOLOESCHEN"),
                           QStringLiteral("@BILDNICHTLESBAR"), QStringLiteral("@KEINEBRUECKE"),
                           QStringLiteral("@FALSCHERBAUSTEIN"), QStringLiteral("@LOGOABGELEHNT"),
                           QStringLiteral("@FILTERBILDER")}),
        QStringList());
    FooterWindow footer(context, LinkTo(QString()), false);
    EXPECT_EQ(test::MissingWindowTexts(footer, QStringLiteral("FormPrintText")), QStringList());
    EXPECT_EQ(
        test::MissingKeys(QStringLiteral("FormPrintText"),
                          {QStringLiteral("@TIMEOUT"), QStringLiteral("@ZEILENICHTGESPEICHERT"),
                           QStringLiteral("@DATEILESEFEHLER"),
                           QStringLiteral("@DATEISCHREIBFEHLER"), QStringLiteral("@FUSSTEXTLADEN"),
                           QStringLiteral("@FUSSTEXTSPEICHERN"), QStringLiteral("@FILTERPFT")}),
        QStringList());
}

}  // namespace
}  // namespace quarin
