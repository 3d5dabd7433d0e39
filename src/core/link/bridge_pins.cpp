#include "link/bridge_pins.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "link/gpio_bridge_pins.h"
#include "link/usb_bridge_pins.h"

namespace quarin {
namespace {

// The sysfs folder of the USB interface behind a tty device.
QString InterfaceFolder(const QString& ttyPath, const QString& sysfsRoot) {
    const QString name = QFileInfo(QFileInfo(ttyPath).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return {};
    const QString port =
        QFileInfo(sysfsRoot + QStringLiteral("/class/tty/") + name + QStringLiteral("/device"))
            .canonicalFilePath();
    if (port.isEmpty())
        return {};
    // usb-serial ports sit one level below their interface; cdc-style ttys
    // are the interface itself.
    const QDir dir(port);
    return QFileInfo(dir.filePath(QStringLiteral("bInterfaceNumber"))).exists()
               ? port
               : QFileInfo(port).path();
}

// The GPIO chip the bridge's kernel driver registered: beside the interface's
// ports or below one of them.
QString GpioChipName(const QString& interfaceFolder) {
    static const QRegularExpression chip(QStringLiteral("^gpiochip\\d+$"));
    QStringList folders{interfaceFolder};
    for (const QString& entry :
         QDir(interfaceFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        folders.push_back(interfaceFolder + u'/' + entry);
    }
    for (const QString& folder : folders) {
        const QString name = QFileInfo(folder).fileName();
        if (chip.match(name).hasMatch())
            return name;
    }
    return {};
}

}  // namespace

std::unique_ptr<BridgePins> OpenBridgePins(const QString& ttyPath, QString* why,
                                           const QString& sysfsRoot) {
    const QString interface = InterfaceFolder(ttyPath, sysfsRoot);
    if (interface.isEmpty()) {
        if (why != nullptr)
            *why = QStringLiteral("%1 is not a USB serial bridge").arg(ttyPath);
        return nullptr;
    }
    QString gpioWhy;
    const QString chip = GpioChipName(interface);
    if (!chip.isEmpty()) {
        if (std::unique_ptr<BridgePins> pins = OpenGpioBridgePins(chip, &gpioWhy))
            return pins;
    }
    QString usbWhy;
    // The USB device is the parent folder of its interface.
    if (std::unique_ptr<BridgePins> pins = OpenUsbBridgePins(QFileInfo(interface).path(), &usbWhy))
        return pins;
    if (why != nullptr)
        *why = (gpioWhy.isEmpty() ? QString() : gpioWhy + QStringLiteral("; ")) + usbWhy;
    return nullptr;
}

}  // namespace quarin
