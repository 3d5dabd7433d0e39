/*
 * Opens the USB device that a sysfs folder describes and drives the bridge's pins with vendor
 * control transfers. The opener reads the bus and device number from the folder, looks for the
 * same pair in libusb's device list and passes the context and the open handle to the returned
 * object, which owns both until it is destroyed. Each failure gives null and a reason in `why`,
 * which is written without a null test, so callers must pass a string.
 */
#include "link/usb_bridge_pins.h"

#include <libusb.h>

#include <QFile>

namespace quarin {
namespace {

// The bridge family's vendor request and its two values for the part number
// and the output latch.
constexpr std::uint8_t kVendorRequest = 0xFF;
constexpr std::uint16_t kGetPartNumber = 0x370B;
constexpr std::uint16_t kWriteLatch = 0x37E1;
constexpr unsigned kTimeoutMs = 1000;
// bmRequestType: vendor request to the device, in and out.
constexpr std::uint8_t kVendorIn = 0xC0;
constexpr std::uint8_t kVendorOut = 0x40;

// Sysfs ends the number with a newline, so the text is trimmed before parsing. A file that cannot
// be opened or parsed gives -1, which no bus or device number can be.
int ReadNumber(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const int n = file.readAll().trimmed().toInt(&ok);
    return ok ? n : -1;
}

struct ContextCloser {
    void operator()(libusb_context* context) const { libusb_exit(context); }
};
struct HandleCloser {
    void operator()(libusb_device_handle* handle) const { libusb_close(handle); }
};

class UsbBridgePins final : public BridgePins {
public:
    UsbBridgePins(std::unique_ptr<libusb_context, ContextCloser> context,
                  std::unique_ptr<libusb_device_handle, HandleCloser> handle)
        : context_(std::move(context)), handle_(std::move(handle)) {}

    std::optional<int> PartNumber() override {
        unsigned char part = 0;
        const int n = libusb_control_transfer(handle_.get(), kVendorIn, kVendorRequest,
                                              kGetPartNumber, 0, &part, 1, kTimeoutMs);
        // The call returns the bytes transferred or a negative error, so an empty reply counts as
        // a failure too.
        if (n != 1)
            return std::nullopt;
        return part;
    }

    bool WriteLatch(std::uint16_t mask, std::uint16_t value) override {
        // The latch value rides in the high byte of the index, the mask in the low.
        const auto index = static_cast<std::uint16_t>(((value & 0xFF) << 8) | (mask & 0xFF));
        // The request has no data stage, so success is a count of 0.
        return libusb_control_transfer(handle_.get(), kVendorOut, kVendorRequest, kWriteLatch,
                                       index, nullptr, 0, kTimeoutMs) == 0;
    }

private:
    // The handle must go before the context it lives in.
    std::unique_ptr<libusb_context, ContextCloser> context_;
    // Members are destroyed in reverse order of declaration, so the handle has to stay declared
    // after the context.
    std::unique_ptr<libusb_device_handle, HandleCloser> handle_;
};

}  // namespace

std::unique_ptr<BridgePins> OpenUsbBridgePins(const QString& usbDeviceFolder, QString* why) {
    const int bus = ReadNumber(usbDeviceFolder + QStringLiteral("/busnum"));
    const int address = ReadNumber(usbDeviceFolder + QStringLiteral("/devnum"));
    if (bus < 0 || address < 0) {
        *why = QStringLiteral("no USB device at %1").arg(usbDeviceFolder);
        return nullptr;
    }
    libusb_context* raw = nullptr;
    if (libusb_init(&raw) != 0) {
        *why = QStringLiteral("USB access is not available");
        return nullptr;
    }
    std::unique_ptr<libusb_context, ContextCloser> context(raw);
    libusb_device** list = nullptr;
    // An error gives a negative count: the loop is skipped and the device is reported as gone.
    const ssize_t count = libusb_get_device_list(context.get(), &list);
    std::unique_ptr<libusb_device_handle, HandleCloser> handle;
    int openError = 0;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device* device = list[i];
        if (libusb_get_bus_number(device) != bus || libusb_get_device_address(device) != address)
            continue;
        libusb_device_handle* opened = nullptr;
        openError = libusb_open(device, &opened);
        // A failed open leaves `opened` null, so the handle stays empty and openError selects the
        // message below.
        handle.reset(opened);
        break;
    }
    // The 1 also drops the list's reference to each device; an open handle keeps its own.
    if (list != nullptr)
        libusb_free_device_list(list, 1);
    if (!handle) {
        *why = openError != 0 ? QStringLiteral("cannot open the USB device (%1)")
                                    .arg(QString::fromLatin1(libusb_strerror(openError)))
                              : QStringLiteral("the USB device is gone");
        return nullptr;
    }
    return std::make_unique<UsbBridgePins>(std::move(context), std::move(handle));
}

}  // namespace quarin
