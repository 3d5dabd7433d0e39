#pragma once

#include <QDateTime>
#include <QString>

namespace quarin::records {

// The natural key `Messnr` that recognises a measurement across read-outs
// and file imports: first letter of the type code, the kind code (2 digits,
// 3 above 100), the time as yymmddhhnn, serial number characters 3-4 and
// 6-9 (a shorter serial number gives what it has).
QString BuildMeasurementNumber(const QString& typeCode, int kind, const QString& serialNumber,
                               const QDateTime& time);

}  // namespace quarin::records
