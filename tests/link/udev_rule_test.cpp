/*
 * Compares the packaged udev rules with the table of USB ids that discovery uses, reading the
 * rules file from the source tree as plain text. One test covers the serial ports of all ids, the
 * other the additional rules for one vendor's bridges. Matching is textual, so spacing and the
 * order of keys in the rules file matter.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "link/instrument_family.h"

namespace quarin {
namespace {

// The packaged udev rule must cover exactly the ids discovery looks for, or
// an instrument is found but its port cannot be opened by the user.
TEST(UdevRule, GivesEveryInstrumentPortToDialoutAndKeepsModemManagerAway) {
    QFile file(QStringLiteral(QUARIN_SOURCE_DIR "/packaging/60-quarin-instruments.rules"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList ttyRules;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QStringLiteral("SUBSYSTEM==\"tty\"")))
            ttyRules.push_back(line);
    }
    // Equal counts catch a rule left behind for an id no longer in the table; the loop below
    // catches an id that has no rule.
    EXPECT_EQ(ttyRules.size(), static_cast<qsizetype>(kUsbInstrumentIds.size()));
    for (const UsbInstrumentId& id : kUsbInstrumentIds) {
        // udev compares attribute values as text and sysfs gives these ids in lower case, so a
        // table entry such as 10C4 has to appear as 10c4 in the rule.
        const QString match = QStringLiteral("ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\"")
                                  .arg(QString::fromLatin1(id.vendorId).toLower(),
                                       QString::fromLatin1(id.productId).toLower());
        const auto rule = std::find_if(ttyRules.begin(), ttyRules.end(),
                                       [&](const QString& r) { return r.contains(match); });
        ASSERT_NE(rule, ttyRules.end()) << match.toStdString();
        EXPECT_TRUE(rule->contains(QStringLiteral("GROUP=\"dialout\"")));
        EXPECT_TRUE(rule->contains(QStringLiteral("MODE=\"0660\"")));
        EXPECT_TRUE(rule->contains(QStringLiteral("ENV{ID_MM_DEVICE_IGNORE}=\"1\"")));
    }
}

// Each bridge needs two more rules, one for its GPIO chip and one for the USB device. The first
// uses ATTRS because the ids belong to a parent device, the second ATTR because they belong to the
// device itself.
TEST(UdevRule, GivesTheLogoLoaderThePinsOfTheSiliconLabsBridges) {
    QFile file(QStringLiteral(QUARIN_SOURCE_DIR "/packaging/60-quarin-instruments.rules"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString rules = QString::fromUtf8(file.readAll());
    for (const UsbInstrumentId& id : kUsbInstrumentIds) {
        // Ids of other vendors are passed over, since these rules are required for vendor 10C4
        // alone.
        if (QString::fromLatin1(id.vendorId) != u"10C4")
            continue;
        const QString product = QString::fromLatin1(id.productId).toLower();
        EXPECT_TRUE(rules.contains(
            QStringLiteral("SUBSYSTEM==\"gpio\", KERNEL==\"gpiochip*\", ATTRS{idVendor}==\"10c4\", "
                           "ATTRS{idProduct}==\"%1\", GROUP=\"dialout\", MODE=\"0660\"")
                .arg(product)))
            << product.toStdString();
        EXPECT_TRUE(rules.contains(
            QStringLiteral(
                "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"10c4\", "
                "ATTR{idProduct}==\"%1\", GROUP=\"dialout\", MODE=\"0660\"")
                .arg(product)))
            << product.toStdString();
    }
}

}  // namespace
}  // namespace quarin
