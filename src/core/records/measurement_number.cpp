/*
 * Joins type letter, kind, time and serial characters into one key; the time stops at the minute,
 * so seconds do not tell two measurements apart.
 */
#include "records/measurement_number.h"

#include "base/text_helpers.h"

namespace quarin::records {

QString BuildMeasurementNumber(const QString& typeCode, int kind, const QString& serialNumber,
                               const QDateTime& time) {
    QString number = typeCode.left(1);
    number += ZeroPad(kind, kind > 100 ? 3 : 2);
    const QDate date = time.date();
    const QTime clock = time.time();
    number += ZeroPad(date.year() % 100, 2) + ZeroPad(date.month(), 2) + ZeroPad(date.day(), 2) +
              ZeroPad(clock.hour(), 2) + ZeroPad(clock.minute(), 2);
    // A serial number "AB12-3456" gives "12" and "3456"; the character between them is dropped.
    number += serialNumber.mid(2, 2);
    number += serialNumber.mid(5, 4);
    return number;
}

}  // namespace quarin::records
