/*
 * Checks the version comparison, the update settings and the fetching of updates. The server tests
 * run the downloader against an HTTP server on loopback: SetUp() points the settings at it and at
 * a key made for the test. A test then publishes the files it needs, calls one of the update steps
 * and looks at the outcome, the files left in the update folder and the list of started files. The
 * starter passed in only records paths, so no program is run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "devcfg/detached_signature.h"
#include "devcfg/download.h"
#include "devcfg/update_settings.h"
#include "devcfg/update_steps.h"
#include "devcfg/version_compare.h"
#include "loopback_http_server.h"
#include "support/temp_home.h"
#include "test_publisher.h"

namespace quarin::devcfg {
namespace {

using test::LoopbackHttpServer;
using test::TestPublisher;

TEST(VersionCompareTest, PartsCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        // The exact result of comparing a with b: 1 when a is newer, -1 when it is older, 0 when
        // they are equal.
        int order;
    };
    const Case cases[] = {
        {"1.9,030", "1.9,025", 1},
        {"1.10,000", "1.9,030", 1},  // the text comparison would say older
        {"1.9,025", "1.9,025", 0},
        {"1.9,024", "1.9,025", -1},
        {"0.0,000", "1.9,025", -1},
        {"2.0", "1.99,999", 1},
        {"1.9", "1.9,000", 0},                       // a missing part is 0
        {"1.09,025", "1.9,025", 0},                  // leading zeros do not count
        {"1.9,0000000000000000000001", "1.9,0", 1},  // no overflow on long parts
        {"", "0.0,000", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order)
            << c.a << " vs " << c.b;
        // Swapping the two versions must flip the sign, so each row also covers the opposite
        // order.
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order)
            << c.b << " vs " << c.a;
    }
}

TEST(UpdateSettingsTest, DefaultsAndConfigIniValues) {
    QTemporaryDir folder;
    // The folder is still empty, so these are the values used without a config.ini.
    const UpdateSettings defaults = ReadUpdateSettings(folder.path());
    EXPECT_TRUE(defaults.Server.isEmpty());
    EXPECT_EQ(defaults.Channel, QStringLiteral("ZEL"));
    EXPECT_EQ(defaults.ControlFile, QStringLiteral("quarin_version.ctl"));
    EXPECT_EQ(defaults.SetupFile, QStringLiteral("setup_quarin_current.exe"));
    EXPECT_TRUE(defaults.PublisherKey.isEmpty());
    // Without a server there is no address to build, and the URL comes back empty instead of
    // holding just channel and file.
    EXPECT_TRUE(PublishedFileUrl(defaults, defaults.ControlFile).isEmpty());

    QFile ini(folder.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The channel comes from inst in the master section, not from the update section. SETUPFILE in
    // capitals shows that the case of a key does not matter.
    ini.write(
        "[master]\ninst=OBEL\n[update]\nserver=https://updates.example.org/quarin/\n"
        "SETUPFILE=quarin_current.deb\n");
    // Closing writes the buffered text out; the settings are read from the file by its path right
    // after.
    ini.close();
    const UpdateSettings set = ReadUpdateSettings(folder.path());
    EXPECT_EQ(set.Channel, QStringLiteral("OBEL"));
    EXPECT_EQ(set.SetupFile, QStringLiteral("quarin_current.deb"));
    // The address is server, channel and file name. The slash that ends the server value is not
    // doubled, and ControlFile, which the ini does not name, keeps its default.
    EXPECT_EQ(PublishedFileUrl(set, set.ControlFile).toString(),
              QStringLiteral("https://updates.example.org/quarin/OBEL/quarin_version.ctl"));
}

TEST(UpdateSettingsTest, ShippedConfigNamesNoServerAndNoKey) {
    const UpdateSettings shipped = ReadUpdateSettings(QStringLiteral(QUARIN_SOURCE_DIR "/data"));
    // The built-in defaults, not read from a file. A default changed in the code but not in the
    // shipped config, or the other way round, fails the comparisons below.
    const UpdateSettings defaults;
    EXPECT_TRUE(shipped.Server.isEmpty());
    EXPECT_TRUE(shipped.PublisherKey.isEmpty());
    EXPECT_EQ(shipped.Channel, QStringLiteral("ZEL"));
    EXPECT_EQ(shipped.ControlFile, defaults.ControlFile);
    EXPECT_EQ(shipped.SetupFile, defaults.SetupFile);
    EXPECT_EQ(shipped.UpdaterTC, defaults.UpdaterTC);
    EXPECT_EQ(shipped.SignatureSuffix, defaults.SignatureSuffix);
}

TEST(UpdateSettingsTest, UpdaterByFamily) {
    const UpdateSettings settings;
    // Families 3 to 5 share one updater, and so do 6 and 7. A number outside 1 to 7, here 0 and 9,
    // gives an empty name.
    const std::pair<int, const char*> cases[] = {
        {1, "TD6GXUpdater.exe"},
        {2, "RQ110PlusUpdater.exe"},
        {3, "VarexUpdater.exe"},
        {4, "VarexUpdater.exe"},
        {5, "VarexUpdater.exe"},
        {6, "TC5200Updater.exe"},
        {7, "TC5200Updater.exe"},
        {0, ""},
        {9, ""},
    };
    for (const auto& [family, file] : cases)
        EXPECT_EQ(FirmwareUpdaterFile(settings, family), QString::fromLatin1(file)) << family;
}

// The update server on loopback with a signed setup file and a signed
// firmware updater.
class UpdateServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp() keeps the test body from running, so no test works with a
        // server that has no port.
        ASSERT_TRUE(server_.Listening());
        // No slash at the end here, unlike in the config.ini test; both forms must lead to the
        // same kind of address. The channel keeps its default, which is why the published paths
        // contain ZEL.
        settings_.Server = server_.BaseUrl() + QStringLiteral("/quarin");
        settings_.PublisherKey = publisher_.PublicKey();
        folder_ = UpdateFolder(home_.Path());
    }

    void PublishVersion(const QByteArray& version) {
        // Replaces the control file published before, so a test can go through several versions in
        // a row.
        server_.Serve(QStringLiteral("/quarin/ZEL/quarin_version.ctl"),
                      {"[Aktuell]\r\nProgVersion=" + version + "\r\n"});
    }
    void PublishSigned(const QString& name, const QByteArray& body, const QByteArray& signature) {
        server_.Serve(QStringLiteral("/quarin/ZEL/") + name, {body});
        // The signature is looked for next to the file, under the same name with .sig added.
        server_.Serve(QStringLiteral("/quarin/ZEL/") + name + QStringLiteral(".sig"), {signature});
    }
    QStringList FolderFiles() const {
        // Hidden files are listed as well, so a temporary file left behind under a dotted name
        // would be noticed.
        return QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    test::TempHome home_;
    LoopbackHttpServer server_;
    TestPublisher publisher_;
    UpdateSettings settings_;
    Downloader downloader_;
    QString folder_;
    QStringList started_;
    // Returns true as if the start had worked, and leaves the error text alone. started_ grows
    // over a whole test, so a later check also sees files started earlier in it.
    StartFile recordStart_ = [this](const QString& path, QString&) {
        started_.append(path);
        return true;
    };
};

TEST_F(UpdateServerTest, NewerVersionIsOfferedSameOrOlderIsNot) {
    struct Case {
        const char* published;
        bool newer;
    };
    // Compared with an installed 1.9,025. As in the version tests, 1.10,000 counts as newer
    // because 10 is more than 9.
    const Case cases[] = {
        {"1.9,030", true}, {"1.10,000", true}, {"1.9,025", false}, {"1.8,999", false}};
    for (const Case& c : cases) {
        PublishVersion(c.published);
        const VersionCheckResult result =
            CheckForUpdate(downloader_, settings_, folder_, QStringLiteral("1.9,025"));
        ASSERT_EQ(result.outcome, CheckOutcome::Done) << result.error.toStdString();
        EXPECT_EQ(result.published, QString::fromLatin1(c.published));
        EXPECT_EQ(result.newer, c.newer) << c.published;
        // The control file is not kept.
        EXPECT_TRUE(FolderFiles().isEmpty());
    }
}

TEST_F(UpdateServerTest, ControlFileWithoutVersionReadsZero) {
    server_.Serve(QStringLiteral("/quarin/ZEL/quarin_version.ctl"), {"[Aktuell]\r\n"});
    const VersionCheckResult result =
        CheckForUpdate(downloader_, settings_, folder_, QStringLiteral("1.9,025"));
    // A control file that arrives without a ProgVersion is no failure: the version falls back to
    // 0.0,000, which is older than the installed one, so nothing is offered.
    ASSERT_EQ(result.outcome, CheckOutcome::Done);
    EXPECT_EQ(result.published, QStringLiteral("0.0,000"));
    EXPECT_FALSE(result.newer);
}

TEST_F(UpdateServerTest, MissingControlFileOffersNothing) {
    // Nothing was published, so the server answers 404. That has to end as Failed with an error
    // text, and not as version 0.0,000 like an empty control file.
    const VersionCheckResult result =
        CheckForUpdate(downloader_, settings_, folder_, QStringLiteral("1.9,025"));
    EXPECT_EQ(result.outcome, CheckOutcome::Failed);
    EXPECT_FALSE(result.newer);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(FolderFiles().isEmpty());
}

TEST_F(UpdateServerTest, NoServerSetUpFetchesNothing) {
    settings_.Server.clear();
    EXPECT_EQ(CheckForUpdate(downloader_, settings_, folder_, QStringLiteral("1.9,025")).outcome,
              CheckOutcome::NoServer);
    const FetchReport report =
        InstallProgramUpdate(downloader_, settings_, folder_, {}, recordStart_);
    EXPECT_EQ(report.outcome, FetchOutcome::NoServer);
    // The server is running and would have recorded a request, so an empty list shows that both
    // steps stopped before the network.
    EXPECT_TRUE(server_.Requested().isEmpty());
    EXPECT_TRUE(started_.isEmpty());
}

TEST_F(UpdateServerTest, SignedSetupIsHandedToTheDesktopWithProgress) {
    const QByteArray package(200000, 'p');
    PublishSigned(QStringLiteral("setup_quarin_current.exe"), package, publisher_.Sign(package));
    qint64 lastReceived = 0;
    qint64 lastTotal = 0;
    const FetchReport report = InstallProgramUpdate(
        downloader_, settings_, folder_,
        [&](qint64 received, qint64 total) {
            lastReceived = received;
            lastTotal = total;
        },
        recordStart_);
    ASSERT_EQ(report.outcome, FetchOutcome::Started) << report.error.toStdString();
    // Must hold before started_.front() is used below.
    ASSERT_EQ(started_,
              QStringList{QDir(folder_).filePath(QStringLiteral("setup_quarin_current.exe"))});
    // The last progress call reports the complete setup file. The signature is fetched after it,
    // and its 64 bytes do not show up in these numbers.
    EXPECT_EQ(lastReceived, 200000);
    EXPECT_EQ(lastTotal, 200000);
    QFile fetched(started_.front());
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), package);
}

TEST_F(UpdateServerTest, FileWhoseSignatureDoesNotMatchIsNotStarted) {
    const QByteArray package("setup program, version 1.9,030");
    QByteArray tampered = package;
    // One changed byte is enough to make the signature wrong.
    tampered[0] = 'S';
    TestPublisher stranger;
    struct Case {
        const char* what;
        QByteArray body;
        QByteArray signature;
        // Copied into the settings for the case, so a row can also take the key away.
        QString key;
        FetchOutcome outcome;
    };
    const Case cases[] = {
        {"altered file", tampered, publisher_.Sign(package), publisher_.PublicKey(),
         FetchOutcome::BadSignature},
        {"another signer", package, stranger.Sign(package), publisher_.PublicKey(),
         FetchOutcome::BadSignature},
        {"garbage signature", package, QByteArray("not a signature"), publisher_.PublicKey(),
         FetchOutcome::BadSignature},
        {"base64 signature, no key set up", package, publisher_.Sign(package).toBase64(), QString(),
         FetchOutcome::NoKey},
    };
    for (const Case& c : cases) {
        PublishSigned(QStringLiteral("setup_quarin_current.exe"), c.body, c.signature);
        settings_.PublisherKey = c.key;
        const FetchReport report =
            InstallProgramUpdate(downloader_, settings_, folder_, {}, recordStart_);
        EXPECT_EQ(report.outcome, c.outcome) << c.what;
        // started_ is not cleared between the cases, so a start in one of them would fail the
        // later ones too.
        EXPECT_TRUE(started_.isEmpty()) << c.what;
        EXPECT_TRUE(FolderFiles().isEmpty())
            << c.what << ": " << FolderFiles().join(u' ').toStdString();
    }
    // The base64 form of the signature is accepted once the key is set up.
    settings_.PublisherKey = publisher_.PublicKey();
    EXPECT_EQ(InstallProgramUpdate(downloader_, settings_, folder_, {}, recordStart_).outcome,
              FetchOutcome::Started);
}

TEST_F(UpdateServerTest, BrokenOffOrMissingDownloadLeavesNothingBehind) {
    const QByteArray package(100000, 'x');
    // An older setup file of the same name must not survive as if fetched.
    ASSERT_TRUE(QDir().mkpath(folder_));
    QFile old(QDir(folder_).filePath(QStringLiteral("setup_quarin_current.exe")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file has the very content that is signed below. If it were left in place, its
    // signature would match and it could pass for a finished download.
    old.write(package);
    old.close();

    // Announces 100000 bytes but drops the connection after 4000. The signature published next is
    // valid, so the failure comes from the broken download.
    server_.Serve(QStringLiteral("/quarin/ZEL/setup_quarin_current.exe"), {package, 4000});
    server_.Serve(QStringLiteral("/quarin/ZEL/setup_quarin_current.exe.sig"),
                  {publisher_.Sign(package)});
    FetchReport report = InstallProgramUpdate(downloader_, settings_, folder_, {}, recordStart_);
    EXPECT_EQ(report.outcome, FetchOutcome::Failed);
    EXPECT_TRUE(FolderFiles().isEmpty()) << FolderFiles().join(u' ').toStdString();

    // The file arrives but its signature is missing.
    server_.Serve(QStringLiteral("/quarin/ZEL/setup_quarin_current.exe"), {package});
    server_.Withdraw(QStringLiteral("/quarin/ZEL/setup_quarin_current.exe.sig"));
    report = InstallProgramUpdate(downloader_, settings_, folder_, {}, recordStart_);
    EXPECT_EQ(report.outcome, FetchOutcome::Failed);
    EXPECT_TRUE(FolderFiles().isEmpty());
    EXPECT_TRUE(started_.isEmpty());
}

TEST_F(UpdateServerTest, CancelledDownloadStopsThere) {
    const QByteArray package(3000000, 'c');
    PublishSigned(QStringLiteral("setup_quarin_current.exe"), package, publisher_.Sign(package));
    const FetchReport report = InstallProgramUpdate(
        downloader_, settings_, folder_,
        [&](qint64 received, qint64) {
            // Cancels from inside the progress callback once the first bytes are in, which is the
            // middle of the setup file's download. Calls that report nothing received yet are
            // passed over.
            if (received > 0)
                downloader_.Cancel();
        },
        recordStart_);
    EXPECT_EQ(report.outcome, FetchOutcome::Cancelled);
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_TRUE(FolderFiles().isEmpty());
    // The signature was never asked for.
    EXPECT_FALSE(
        server_.Requested().contains(QStringLiteral("/quarin/ZEL/setup_quarin_current.exe.sig")));
}

TEST_F(UpdateServerTest, FirmwareUpdaterForThisSystemIsStartedOtherwiseKept) {
    // The length is given because the text holds a zero byte, at which a plain string would end
    // after three characters.
    const QByteArray windowsProgram("MZ\x90\x00 updater for another system", 30);
    PublishSigned(QStringLiteral("TC5200Updater.exe"), windowsProgram,
                  publisher_.Sign(windowsProgram));
    // Family 7 gets the updater of family 6.
    FetchReport report = FetchFirmwareUpdater(downloader_, settings_, 7, folder_, {}, recordStart_);
    // A correctly signed program for another system is not an error: it is not started, but it
    // stays in the folder and the report names its path.
    EXPECT_EQ(report.outcome, FetchOutcome::Unsupported);
    EXPECT_EQ(report.path, QDir(folder_).filePath(QStringLiteral("TC5200Updater.exe")));
    EXPECT_TRUE(QFile::exists(report.path));
    EXPECT_TRUE(started_.isEmpty());

    // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
    // of the escape.
    const QByteArray linuxProgram(
        "\x7f"
        "ELF\x02\x01\x01 updater");
    PublishSigned(QStringLiteral("VarexUpdater.exe"), linuxProgram, publisher_.Sign(linuxProgram));
    report = FetchFirmwareUpdater(downloader_, settings_, 4, folder_, {}, recordStart_);
    // The content decides, not the name: the file is called .exe but begins like a Linux program,
    // so it is started.
    EXPECT_EQ(report.outcome, FetchOutcome::Started);
    EXPECT_EQ(started_, QStringList{QDir(folder_).filePath(QStringLiteral("VarexUpdater.exe"))});
    // A downloaded file does not get execute permission by itself, so the step has to set it for
    // the start to work.
    EXPECT_TRUE(QFileInfo(started_.front()).isExecutable());

    // Family 0 has no updater file, so there is nothing to fetch and the step reports a failure.
    EXPECT_EQ(FetchFirmwareUpdater(downloader_, settings_, 0, folder_, {}, recordStart_).outcome,
              FetchOutcome::Failed);
}

}  // namespace
}  // namespace quarin::devcfg
