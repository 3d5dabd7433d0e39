/*
 * Checks how instrument ports are found and how settings override that search. The discovery tests
 * build a small sysfs tree in a temporary folder, let SysfsPortFinder scan it and compare the
 * candidates, including their order, since the link tries them from first to last. The settings
 * tests store a port, or put one into the environment, and expect it to replace the scan as the
 * single candidate. The last test covers the stored guard codes, which keep their old value when a
 * new one has the wrong form.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "link/identification.h"
#include "link/link_settings.h"
#include "link/port_finder.h"
#include "link_fixture.h"
#include "shell/user_settings.h"
#include "support/temp_home.h"

namespace quarin::test {
namespace {

// A sysfs tree as the kernel lays it out for USB serial adapters: a USB
// device folder with its ids, an interface folder with its number, and the
// tty below it, reached through /sys/class/tty/<name> and its device link.
class FakeSysfs {
public:
    // The two kinds differ in depth: a UsbSerial tty has a port folder between the interface
    // folder and "tty", an Acm tty does not. Its device link therefore ends one level below
    // bInterfaceNumber for UsbSerial, and right beside that file for Acm.
    enum class Kind { UsbSerial, Acm };

    // class/tty has to exist before the first link is made in it, because QFile::link creates no
    // parent folders.
    FakeSysfs() {
        Mkdir(QStringLiteral("class/tty"));
        // Terminals that are no USB devices are always there.
        AddVirtual(QStringLiteral("tty0"));
        AddVirtual(QStringLiteral("ttyS0"));
    }

    QString Root() const { return dir_.path(); }

    // Adds one adapter with a single interface and tty. The counter gives each adapter its own USB
    // folder, so two with the same ids can stand side by side. Folders are made before the files
    // in them, since opening a file for writing does not create its folder.
    void Add(const QString& tty, const char* vid, const char* pid, const char* iface,
             Kind kind = Kind::UsbSerial) {
        const QString usb = QStringLiteral("devices/pci0000:00/usb1/1-%1").arg(++port_);
        Mkdir(usb);
        Write(usb + QStringLiteral("/idVendor"), vid);
        Write(usb + QStringLiteral("/idProduct"), pid);
        // The folder name carries the interface number without its leading zero, the file below
        // keeps both digits: "01" on the first adapter gives folder 1-1:1.1 and file content 01.
        const QString interfaceDir =
            usb + QStringLiteral("/1-%1:1.%2").arg(port_).arg(QString::fromLatin1(iface).toInt());
        Mkdir(interfaceDir);
        Write(interfaceDir + QStringLiteral("/bInterfaceNumber"), iface);
        QString classDir;
        QString deviceTarget;
        if (kind == Kind::UsbSerial) {
            // .../1-1:1.0/ttyUSB0/tty/ttyUSB0, device -> .../1-1:1.0/ttyUSB0
            Mkdir(interfaceDir + u'/' + tty);
            classDir = interfaceDir + u'/' + tty + QStringLiteral("/tty/") + tty;
            // Relative targets count from the folder holding the link. Three steps up from
            // 1-1:1.0/ttyUSB0/tty/ttyUSB0 lead to 1-1:1.0, and the name then leads down to the
            // port folder.
            deviceTarget = QStringLiteral("../../../") + tty;
        } else {
            // .../1-1:1.0/tty/ttyACM0, device -> .../1-1:1.0
            classDir = interfaceDir + QStringLiteral("/tty/") + tty;
            // With one level less, three steps up lead to the USB device folder, so the interface
            // folder's own name has to follow.
            deviceTarget = QStringLiteral("../../../") + QFileInfo(interfaceDir).fileName();
        }
        Mkdir(classDir);
        Link(deviceTarget, classDir + QStringLiteral("/device"));
        // Two steps up from class/tty is the root of the tree, which classDir is relative to.
        Link(QStringLiteral("../../") + classDir, QStringLiteral("class/tty/") + tty);
    }

private:
    // These entries get no device link, so no ids can be reached from them and a scan has to pass
    // over them.
    void AddVirtual(const QString& tty) {
        const QString classDir = QStringLiteral("devices/virtual/tty/") + tty;
        Mkdir(classDir);
        Link(QStringLiteral("../../") + classDir, QStringLiteral("class/tty/") + tty);
    }
    // ASSERT_TRUE needs a function returning void and leaves only that function. Add and the
    // constructor carry on after a failure here, but the test is already marked as failed.
    void Mkdir(const QString& rel) { ASSERT_TRUE(QDir(dir_.path()).mkpath(rel)); }
    void Write(const QString& rel, const char* text) {
        QFile file(dir_.filePath(rel));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Attributes in sysfs end in a newline, so the finder has to match ids and interface
        // numbers despite it.
        file.write("\n");
    }
    void Link(const QString& target, const QString& rel) {
        ASSERT_TRUE(QFile::link(target, dir_.filePath(rel))) << rel.toStdString();
    }

    // Deletes the tree when it goes out of scope, so a finder on Root() has to scan while this
    // object lives.
    QTemporaryDir dir_;
    int port_ = 0;
};

struct TtyEntry {
    const char* tty;
    const char* vid;
    const char* pid;
    const char* iface;
    FakeSysfs::Kind kind = FakeSysfs::Kind::UsbSerial;
};

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct DiscoveryCase {
    const char* name;
    std::vector<TtyEntry> present;
    std::vector<PortCandidate> expected;
};

PortCandidate Dev(const char* tty, int family, int baud) {
    return {QStringLiteral("/dev/") + QLatin1String(tty), family, baud};
}

class SysfsDiscovery : public ::testing::TestWithParam<DiscoveryCase> {};

TEST_P(SysfsDiscovery, ListsInstrumentPortsInIdTableOrder) {
    FakeSysfs sysfs;
    for (const TtyEntry& t : GetParam().present)
        sysfs.Add(QString::fromLatin1(t.tty), t.vid, t.pid, t.iface, t.kind);
    const SysfsPortFinder finder(sysfs.Root(), QStringLiteral("/dev"));
    EXPECT_EQ(finder.Candidates(), GetParam().expected);
}

using K = FakeSysfs::Kind;
// Ids match in either letter case: 10c4:830f and 10C4:830F both give family 2. In
// TableOrderNotNameOrder ttyUSB1 comes first although two other names sort before it, and the two
// family 6 ports are kept apart by another one's absence between their table places only, not by
// name. Natural name order decides just between equal ids: ttyUSB2 precedes ttyUSB10, which a
// plain text comparison would reverse.
INSTANTIATE_TEST_SUITE_P(
    Link, SysfsDiscovery,
    ::testing::Values(
        DiscoveryCase{"NothingPresent", {}, {}},
        DiscoveryCase{"UnknownAdapter", {{"ttyUSB0", "0403", "6001", "00"}}, {}},
        DiscoveryCase{"Rq110", {{"ttyUSB0", "10c4", "830f", "00"}}, {Dev("ttyUSB0", 2, 9600)}},
        DiscoveryCase{"Hw3500OnAcm",
                      {{"ttyACM0", "0891", "ABE1", "00", K::Acm}},
                      {Dev("ttyACM0", 7, 115200)}},
        DiscoveryCase{"TableOrderNotNameOrder",
                      {{"ttyUSB0", "04D8", "E8B2", "00"},
                       {"ttyUSB1", "10C4", "830E", "00"},
                       {"ttyACM0", "10C4", "8310", "00", K::Acm},
                       {"ttyACM1", "0891", "ABE2", "00", K::Acm}},
                      {Dev("ttyUSB1", 1, 115200), Dev("ttyACM0", 3, 115200),
                       Dev("ttyUSB0", 6, 115200), Dev("ttyACM1", 6, 115200)}},
        DiscoveryCase{"OnlyInterfaceZero",
                      {{"ttyUSB0", "10C4", "8310", "01"}, {"ttyUSB1", "10C4", "8310", "00"}},
                      {Dev("ttyUSB1", 3, 115200)}},
        DiscoveryCase{"SameIdsInNaturalNameOrder",
                      {{"ttyUSB10", "10C4", "830F", "00"}, {"ttyUSB2", "10C4", "830F", "00"}},
                      {Dev("ttyUSB2", 2, 9600), Dev("ttyUSB10", 2, 9600)}}),
    [](const ::testing::TestParamInfo<DiscoveryCase>& p) { return std::string(p.param.name); });

TEST(Discovery, UnopenableFirstMatchFallsThroughToTheNext) {
    FakeSysfs sysfs;
    sysfs.Add(QStringLiteral("ttyUSB0"), "10C4", "830F", "00");
    sysfs.Add(QStringLiteral("ttyUSB1"), "0891", "ABE1", "00");
    // The scan runs here, once; the link receives the finished list and works through it.
    LinkFixture f(SysfsPortFinder(sysfs.Root(), QStringLiteral("/dev")).Candidates());
    f.port->RefuseOpen(QStringLiteral("/dev/ttyUSB0"));
    ASSERT_TRUE(f.link->OpenInstrumentPort());
    EXPECT_EQ(f.link->PortPath(), QStringLiteral("/dev/ttyUSB1"));
    // Family and model name belong to the port that did open, not to the first one listed.
    EXPECT_EQ(f.link->State().Family, 7);
    EXPECT_EQ(f.link->State().ModelName, QStringLiteral("HW3500"));
    EXPECT_EQ(f.port->OpenAttempts(),
              (QStringList{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")}));
}

TEST(Discovery, MissingSysfsGivesNoCandidates) {
    QTemporaryDir empty;
    // The folder itself exists but "none" below it does not; the result is an empty list, not an
    // error.
    EXPECT_TRUE(SysfsPortFinder(empty.path() + QStringLiteral("/none")).Candidates().empty());
}

// --- settings --------------------------------------------------------------------------

TEST(LinkSettings, ExplicitPortReplacesTheScan) {
    TempHome home;
    // Nothing creates this path, and it is listed all the same: an explicit port is not checked
    // for existence until it is opened.
    prefs::SetInstrumentPort(QStringLiteral("/tmp/quarin-sim-pty"));
    prefs::SetInstrumentPortFamily(4);
    const auto finder = MakeConfiguredPortFinder();
    const std::vector<PortCandidate> expected{{QStringLiteral("/tmp/quarin-sim-pty"), 4, 115200}};
    EXPECT_EQ(finder->Candidates(), expected);
}

TEST(LinkSettings, DemoLauncherEnvironmentWinsOverTheSettingForOneRun) {
    TempHome home;
    prefs::SetInstrumentPort(QStringLiteral("/dev/ttyS3"));
    qputenv("QUARIN_INSTRUMENT_PORT", "/run/user/1000/quarin-demo-instrument-42");
    qputenv("QUARIN_INSTRUMENT_FAMILY", "3");
    // The finder is made and asked while both variables are set. They are removed before the
    // checks because the environment belongs to the whole process and would otherwise reach later
    // tests.
    const std::vector<PortCandidate> found = MakeConfiguredPortFinder()->Candidates();
    qunsetenv("QUARIN_INSTRUMENT_PORT");
    qunsetenv("QUARIN_INSTRUMENT_FAMILY");
    const std::vector<PortCandidate> expected{
        {QStringLiteral("/run/user/1000/quarin-demo-instrument-42"), 3, 115200}};
    EXPECT_EQ(found, expected);
    // The override is not written back, so the stored port is in force again on the next run.
    EXPECT_EQ(prefs::InstrumentPort(), QStringLiteral("/dev/ttyS3"));
}

TEST(LinkSettings, ExplicitPortWithUnknownFamilyIsLeftToTheReply) {
    TempHome home;
    prefs::SetInstrumentPort(QStringLiteral("/dev/ttyS3"));
    // Stored directly under its key, past SetInstrumentPortFamily. The unknown 12 comes out as
    // family 0, and the port is still offered.
    UserSettings::Instance().SetValue(QStringLiteral("Instrument"), QStringLiteral("PortFamily"),
                                      12);
    const std::vector<PortCandidate> expected{{QStringLiteral("/dev/ttyS3"), 0, 115200}};
    EXPECT_EQ(MakeConfiguredPortFinder()->Candidates(), expected);
}

TEST(LinkSettings, GuardCodesHaveDefaultsAndRejectAnythingButTheirDigits) {
    TempHome home;
    // Read before anything is stored, so these are the defaults the rejected values are compared
    // with below.
    const QString w301 = prefs::ClearMemoryGuard();
    const QString w911 = prefs::SelectiveClearGuard();
    const QString w135 = prefs::FooterLineConfirmCode();
    EXPECT_EQ(w301.size(), 6);
    EXPECT_EQ(w911.size(), 6);
    EXPECT_EQ(w135.size(), 5);

    prefs::SetClearMemoryGuard(QStringLiteral("123456"));
    // Six characters long, so a check of the length alone would let it through; the carriage
    // return is what rules it out.
    prefs::SetSelectiveClearGuard(QStringLiteral("65432\r"));  // would end the command early
    // One digit short of the five required.
    prefs::SetFooterLineConfirmCode(QStringLiteral("1234"));
    EXPECT_EQ(prefs::ClearMemoryGuard(), QStringLiteral("123456"));
    EXPECT_EQ(prefs::SelectiveClearGuard(), w911);
    EXPECT_EQ(prefs::FooterLineConfirmCode(), w135);
}

}  // namespace
}  // namespace quarin::test
