#pragma once

#include <QString>
#include <QStringList>

#include "records/record_text.h"
#include "records/stored_measurement.h"

// The instrument's customer memory: one entry per installation with its
// customer. The instrument keeps it in one of three layouts; the same tables
// build what is sent ("W303") and read what comes back ("R303", "R3031" to
// "R3034"), so the two directions cannot drift apart.
namespace quarin {

enum class CustomerRecordFormat {
    OneLine,        // older TD6 and RQ110: one record, two-digit installation number
    ExtendedShort,  // four parts, eight-character installation numbers
    ExtendedLong,   // four parts, sixteen-character installation numbers
};

CustomerRecordFormat CustomerFormatFor(bool extendedFormat, bool longInstallationNumbers);

// The records that store `entry` in the instrument, in sending order: four
// parts, each with its prefix "<part>  0\", or the one-line record. Texts are
// padded with blanks or cut to their field. The one-line record keeps the
// installation number's last two digits only; callers leave out numbers
// the instrument cannot hold (InstallationNumberFits).
QStringList BuildCustomerRecords(const records::MeasurementCopies& entry,
                                 CustomerRecordFormat format);

// Whether the installation number can be stored in `format` without loss.
bool InstallationNumberFits(const QString& anlagennr, CustomerRecordFormat format);

// Reads part `part` (1 to 4) of a four-part reply whose data start at column
// `start` (after the entry number and the backslash), trimmed, into `entry`.
void ReadCustomerPart(const records::RecordText& reply, int part, int start,
                      CustomerRecordFormat format, records::MeasurementCopies& entry);
// Reads the one-line reply.
void ReadOneLineCustomer(const records::RecordText& reply, records::MeasurementCopies& entry);

}  // namespace quarin
