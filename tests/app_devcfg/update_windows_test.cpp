/*
 * Tests the program update, the silent check at start and the firmware updater against an HTTP
 * server inside the test process. A test publishes version files, packages and signatures, runs a
 * window and then looks at its messages, the prompter and the update folder. The settings decide
 * which server is asked and which publisher key a signature has to match, so they must be set
 * before a window is built from them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "app/devcfg/firmware_updater_window.h"
#include "app/devcfg/update_window.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "app_shell/shipped_window_texts.h"
#include "base/clock.h"
#include "devcfg/loopback_http_server.h"
#include "devcfg/test_publisher.h"
#include "devcfg/update_steps.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"

namespace quarin {
namespace {

class UpdateWindowsTest : public ::testing::Test, public test::ShellFixture {
protected:
    // Runs before each test. If the server does not listen, the fatal assertion ends the set-up
    // and the test body is skipped.
    void SetUp() override {
        ASSERT_TRUE(server.Listening());
        config.TempFolder = home.File(QStringLiteral("tmp"));
        // The installed version that the published ones are compared with: 1.9,025 is the same,
        // 1.9,030 and 1.10,000 are newer.
        config.ProgramVersion = QStringLiteral("1.9,025");
        settings.Server = server.BaseUrl();
        // A key nobody holds the private half of: nothing fetched can pass.
        settings.PublisherKey = QString::fromLatin1(QByteArray(32, '\x11').toBase64());
    }
    // Serves the body under the "/ZEL/" path the windows ask for. Publishing a name again changes
    // the answer to later requests, which the silent check relies on.
    void Publish(const QString& name, const QByteArray& body) {
        server.Serve(QStringLiteral("/ZEL/") + name, {body});
    }
    LinkedDialog::LinkFactory LinkTo(const QString& device) {
        return [device, this](Pump& pump) {
            return std::make_unique<InstrumentLink>(
                linkServices, std::make_unique<TermiosSerialPort>(),
                std::make_unique<FixedPortFinder>(device, 0), pump);
        };
    }
    // Uses the program's own function, so the tests look at the very folder the windows work in.
    QString UpdateFolder() const { return devcfg::UpdateFolder(config.TempFolder); }

    test::LoopbackHttpServer server;
    devcfg::UpdateSettings settings;
    test::FakeWorkspace workspace;
    WindowContext context{config, services, language, data, workspace};
    Services linkServices{prompter, language, progress, log, SystemClock::Instance(), end};
};

TEST_F(UpdateWindowsTest, SameVersionOffersNothingAndShowsBothVersions) {
    Publish(QStringLiteral("quarin_version.ctl"), "[Aktuell]\nProgVersion=1.9,025\n");
    UpdateWindow window(context, settings);
    window.RunUpdate();
    EXPECT_TRUE(prompter.Texts(QStringLiteral("question")).isEmpty());
    EXPECT_TRUE(window.Messages().contains(QStringLiteral("@AKTUELL: 1.9,025")));
    EXPECT_TRUE(window.Messages().contains(QStringLiteral("@VERFUEGBAR: 1.9,025")));
}

TEST_F(UpdateWindowsTest, DeclinedUpdateRemovesTheUpdateFolder) {
    // Newer only if the parts are compared as numbers: 10 is greater than 9, while as text "1.10"
    // would sort before "1.9".
    Publish(QStringLiteral("quarin_version.ctl"), "[Aktuell]\nProgVersion=1.10,000\n");
    UpdateWindow window(context, settings);
    prompter.QueueYesNo(false);
    window.RunUpdate();
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@ExecUpdate")});
    EXPECT_FALSE(QDir(UpdateFolder()).exists());
    // Declining is a normal end of the window, not a cancelled one.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(UpdateWindowsTest, PackageWithoutTheRightSignatureIsNotOpened) {
    Publish(QStringLiteral("quarin_version.ctl"), "[Aktuell]\nProgVersion=1.9,030\n");
    // Package and signature can both be fetched, so a failure here comes from checking the
    // signature and not from the download.
    Publish(QStringLiteral("setup_quarin_current.exe"), QByteArray(5000, 'p'));
    Publish(QStringLiteral("setup_quarin_current.exe.sig"), QByteArray(64, 's'));
    UpdateWindow window(context, settings);
    prompter.QueueYesNo(true);
    window.RunUpdate();
    EXPECT_TRUE(window.Messages().contains(QStringLiteral("@SIGNATUREERROR")));
    EXPECT_FALSE(window.Messages().contains(QStringLiteral("@Install")));
    // Neither the rejected package nor its signature may stay on disk, where it could still be
    // started by hand.
    EXPECT_TRUE(QDir(UpdateFolder()).isEmpty());
}

TEST_F(UpdateWindowsTest, UnreachableOrUnsetServerIsReported) {
    // Nothing has been published, so the server runs but has no version file to give. The second
    // window has no server name at all and must report that with a different message.
    UpdateWindow missing(context, settings);
    missing.RunUpdate();
    EXPECT_TRUE(missing.Messages().contains(QStringLiteral("@VERSIONCHECK_ERROR")));
    settings.Server.clear();
    UpdateWindow unset(context, settings);
    unset.RunUpdate();
    EXPECT_TRUE(unset.Messages().contains(QStringLiteral("@NOSERVER")));
}

TEST_F(UpdateWindowsTest, SilentCheckAtStartReportsANewerVersion) {
    // The start hooks receive only the context, so they take the server from config.ini in the
    // program folder; the fixture's own settings play no part here.
    QDir().mkpath(config.ProgramFolder);
    QFile ini(config.ProgramFolder + QStringLiteral("config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[UPDATE]\nServer=" + server.BaseUrl().toLatin1() + "\n");
    ini.close();
    WindowRegistry registry;
    RegisterUpdateWindows(registry);
    Publish(QStringLiteral("quarin_version.ctl"), "[Aktuell]\nProgVersion=1.9,025\n");
    for (const auto& hook : registry.StartHooks())
        hook(context);
    // The hooks return before the check is done, and its answer arrives through the event loop.
    // There is no event to wait for when nothing is to be reported, so a fixed number of rounds
    // has to do.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(workspace.updatesReported, 0);

    Publish(QStringLiteral("quarin_version.ctl"), "[Aktuell]\nProgVersion=1.10,000\n");
    for (const auto& hook : registry.StartHooks())
        hook(context);
    // Here the report itself ends the wait; the 50 rounds only keep a failing test from hanging.
    for (int i = 0; i < 50 && workspace.updatesReported == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(workspace.updatesReported, 1);
    EXPECT_TRUE(prompter.Texts(QStringLiteral("error")).isEmpty());
}

TEST_F(UpdateWindowsTest, FirmwareUpdaterNeedsARecognisedInstrument) {
    // Without a device there is nothing to recognise, so the download must stay disabled.
    FirmwareUpdaterWindow none(context, LinkTo(QString()), settings, false);
    none.Identify();
    EXPECT_FALSE(none.DownloadEnabled());

    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    test::SimProcess sim;
    const QString device = sim.Start(QStringLiteral("hw3500.sim"));
    ASSERT_FALSE(device.isEmpty());
    FirmwareUpdaterWindow window(context, LinkTo(device), settings, false);
    window.Identify();
    ASSERT_TRUE(window.DownloadEnabled());

    // Signed by the publisher but a program of another system: kept, not started.
    test::TestPublisher publisher;
    const QByteArray updater("MZ\x90 updater of another system", 28);
    // Replaces the key that nothing can match. A new window is built afterwards, because the ones
    // above were created with the old key.
    settings.PublisherKey = publisher.PublicKey();
    FirmwareUpdaterWindow signedWindow(context, LinkTo(device), settings, false);
    // Recognition belongs to the single window. Without this call the download button would stay
    // disabled, and click() does nothing on a disabled button.
    signedWindow.Identify();
    Publish(QStringLiteral("TC5200Updater.exe"), updater);
    Publish(QStringLiteral("TC5200Updater.exe.sig"), publisher.Sign(updater));
    signedWindow.findChild<QPushButton*>(QStringLiteral("BtDownload"))->click();
    const QString saved = QDir(UpdateFolder()).filePath(QStringLiteral("TC5200Updater.exe"));
    // The message names the full path, as the user has to find the saved file and carry it to
    // another system.
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@UPDATERSAVED ") + saved});
    EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(UpdateWindowsTest, EveryCaptionHasItsLanguageRow) {
    UpdateWindow update(context, settings);
    EXPECT_EQ(test::MissingWindowTexts(update, QStringLiteral("FormUpdate")), QStringList());
    FirmwareUpdaterWindow firmware(context, LinkTo(QString()), settings, false);
    EXPECT_EQ(test::MissingWindowTexts(firmware, QStringLiteral("FormFirmwareUpd")), QStringList());
    // "@UPDATERSAVED" is shown by the firmware window too, yet its row is looked up under
    // FormUpdate together with the other download messages.
    const QStringList keys{QStringLiteral("@VERSIONCHECK"),   QStringLiteral("@VERSIONCHECK_ERROR"),
                           QStringLiteral("@AKTUELL"),        QStringLiteral("@VERFUEGBAR"),
                           QStringLiteral("@ExecUpdate"),     QStringLiteral("@Download"),
                           QStringLiteral("@DownloadError"),  QStringLiteral("@Install"),
                           QStringLiteral("@NOSERVER"),       QStringLiteral("@NOPUBLISHERKEY"),
                           QStringLiteral("@SIGNATUREERROR"), QStringLiteral("@DOWNLOADCANCELLED"),
                           QStringLiteral("@STARTERROR"),     QStringLiteral("@UPDATERSAVED"),
                           QStringLiteral("@DOWNLOADERROR1")};
    EXPECT_EQ(test::MissingKeys(QStringLiteral("FormUpdate"), keys), QStringList());
    EXPECT_EQ(
        test::MissingKeys(
            QStringLiteral("FormFirmwareUpd"),
            {QStringLiteral("@VerbindungNichtMgl"), QStringLiteral("@CreateTempDir"),
             QStringLiteral("@KannTempDirNichtErzeugen"), QStringLiteral("@RequestVelmoraZEL")}),
        QStringList());
}

}  // namespace
}  // namespace quarin
