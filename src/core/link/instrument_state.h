#pragma once

#include <QDateTime>
#include <QString>
#include <array>

namespace quarin {

// What the program knows about the connected instrument. Filled by port
// discovery (family), the identification and the read-out; read by the
// decoders, the writes and the instrument configuration.
struct InstrumentState {
    // Set by discovery from the USB id, refined by the identification (3 to
    // 4 or 5); 0 and "-" while no port is open.
    int Family = 0;
    QString ModelName = QStringLiteral("-");

    QString
        DeviceName;    // "R001" reply of the last read-out: the type name stored with measurements
    QString TypeCode;  // short type code; its first letter starts every measurement number
    QString SerialNumber;
    QString FirmwareVersion;
    bool ExtendedFormat = false;
    bool LongInstallationNumbers = false;

    int MeasurementCount = 0;
    int CustomerCount = 0;
    int InspectorCount = 0;
    int FuelCount = 0;
    QDateTime InstrumentClock;  // invalid until read

    // The last operation ended with a communication error.
    bool CommFailed = false;
    // An identification ran to its end since the last reset.
    bool Identified = false;
};

// The texts the instrument dialog shows. The core fills them so that the
// same operation shows the same thing with or without a window; "-" is the
// empty state.
struct InstrumentDisplay {
    QString Device = QStringLiteral("-");  // instrument name
    QString SerialNumber = QStringLiteral("-");
    QString Firmware = QStringLiteral("-");
    QString DataFormat = QStringLiteral("-");  // data format / model
    QString Clock = QStringLiteral("-");       // instrument clock, for a few seconds after reading
    QString Fuels = QStringLiteral("-");
    QString Inspectors = QStringLiteral("-");
    QString Customers = QStringLiteral("-");
    QString Measurements = QStringLiteral("-");
    std::array<QString, 4> Info;  // result lines
    QString Status = QStringLiteral("-");
    bool ProgressVisible = false;
    int ProgressMaximum = 100;
    int ProgressValue = 0;
};

}  // namespace quarin
