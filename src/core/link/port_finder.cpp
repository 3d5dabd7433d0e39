#include "link/port_finder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "link/instrument_family.h"
#include "link/link_settings.h"

namespace quarin {
namespace {

QString ReadAttribute(const QString& folder, const char* name) {
    QFile file(folder + u'/' + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).trimmed();
}

struct UsbLocation {
    QString vendor;
    QString product;
    QString interfaceNumber;
};

// From a tty's "device" link up through sysfs: the first folder with a
// bInterfaceNumber is the USB interface, the first with idVendor/idProduct
// above it the USB device. A ttyUSB sits below its interface, a ttyACM's
// device link is the interface itself; both are covered.
UsbLocation LocateUsb(const QString& ttyFolder, const QString& sysRoot) {
    UsbLocation found;
    QString folder = QFileInfo(ttyFolder + QStringLiteral("/device")).canonicalFilePath();
    const QString root = QFileInfo(sysRoot).canonicalFilePath();
    while (!folder.isEmpty() && folder.startsWith(root) && folder.size() > root.size()) {
        if (found.interfaceNumber.isEmpty() &&
            QFileInfo::exists(folder + QStringLiteral("/bInterfaceNumber")))
            found.interfaceNumber = ReadAttribute(folder, "bInterfaceNumber");
        if (QFileInfo::exists(folder + QStringLiteral("/idVendor")) &&
            QFileInfo::exists(folder + QStringLiteral("/idProduct"))) {
            found.vendor = ReadAttribute(folder, "idVendor").toUpper();
            found.product = ReadAttribute(folder, "idProduct").toUpper();
            return found;
        }
        folder = QFileInfo(folder).path();
    }
    return {};
}

// Natural order of tty names, so ttyUSB2 comes before ttyUSB10.
bool TtyNameLess(const QString& a, const QString& b) {
    const auto split = [](const QString& name) {
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        return std::pair<QString, int>(name.left(digits), name.mid(digits).toInt());
    };
    return split(a) < split(b);
}

}  // namespace

SysfsPortFinder::SysfsPortFinder(QString sysRoot, QString devRoot)
    : sysRoot_(std::move(sysRoot)), devRoot_(std::move(devRoot)) {}

std::vector<PortCandidate> SysfsPortFinder::Candidates() const {
    struct Found {
        std::size_t order;
        QString name;
        int family;
    };
    std::vector<Found> found;
    const QDir ttyDir(sysRoot_ + QStringLiteral("/class/tty"));
    const QStringList names = ttyDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        const UsbLocation usb = LocateUsb(ttyDir.filePath(name), sysRoot_);
        // Composite instruments show further interfaces as ttys too; only the
        // first one carries the measuring protocol.
        if (usb.interfaceNumber != QStringLiteral("00"))
            continue;
        for (std::size_t i = 0; i < kUsbInstrumentIds.size(); ++i) {
            const UsbInstrumentId& id = kUsbInstrumentIds[i];
            if (usb.vendor == QLatin1String(id.vendorId) &&
                usb.product == QLatin1String(id.productId)) {
                found.push_back({i, name, id.family});
                break;
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return TtyNameLess(a.name, b.name);
    });
    std::vector<PortCandidate> result;
    result.reserve(found.size());
    for (const Found& f : found)
        result.push_back({devRoot_ + u'/' + f.name, f.family, FamilyBaudRate(f.family)});
    return result;
}

namespace {

// A port named without its family is opened at the speed of all families
// but the RQ110, which has to be named.
constexpr int kUnknownFamilyBaudRate = 115200;

}  // namespace

FixedPortFinder::FixedPortFinder(QString devicePath, int family)
    : candidate_{
          std::move(devicePath), IsKnownFamily(family) ? family : 0,
          IsKnownFamily(family) && family != 0 ? FamilyBaudRate(family) : kUnknownFamilyBaudRate} {}

std::vector<PortCandidate> FixedPortFinder::Candidates() const {
    return {candidate_};
}

std::unique_ptr<PortFinder> MakeConfiguredPortFinder() {
    // The demo launcher points one run of the program at its simulated
    // instrument without touching the user's settings.
    const QString fromEnvironment = qEnvironmentVariable("QUARIN_INSTRUMENT_PORT");
    if (!fromEnvironment.isEmpty()) {
        return std::make_unique<FixedPortFinder>(
            fromEnvironment, qEnvironmentVariableIntValue("QUARIN_INSTRUMENT_FAMILY"));
    }
    const QString port = prefs::InstrumentPort();
    if (!port.isEmpty())
        return std::make_unique<FixedPortFinder>(port, prefs::InstrumentPortFamily());
    return std::make_unique<SysfsPortFinder>();
}

}  // namespace quarin
