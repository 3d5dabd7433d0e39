#pragma once

#include <QString>

#include "records/curve_block.h"
#include "records/decoder_registry.h"
#include "records/unit_tables.h"

// Small pieces the pressure decoders share.
namespace quarin::records {

// The record format version digit (R 3/1).
int RecordVersion(const DecodeInput& input);

// The single digit at `position`, read as the instrument writes it.
int Digit(const RecordText& text, int position);

// The pressure unit of a unit digit at `position`, through the bounded lookup.
PressureUnitEntry UnitAt(const RecordText& text, int position, int defaultDigit);

// The kind's default unit before `fromVersion`, the unit digit at
// `position` from then on.
PressureUnitEntry UnitFromVersion(const DecodeInput& input, int position, int fromVersion,
                                  int defaultDigit);

// 10 to the power `exponent` (0..4).
double PowerOfTen(int exponent);

// Puts the curve into the measurement's curve block.
void StoreCurve(DecodeContext& context, const CurveBlock& curve);

// The single pressure column of the pressure measurements and tests.
CurveBlock PressureCurve(const QString& intervalText, int decimals, const QString& unit);

// The three columns of the compensated pressure test (kind 119): pressure,
// temperature and air pressure.
CurveBlock CompensatedPressureCurve(const QString& intervalText, int decimals, const QString& unit);

// The event table of the pressure monitor (kind 122) in the curve block:
// the header lines with the monitoring duration, "P", the unit, the table
// heading, then the event lines as given.
QString PressureMonitorBlock(double durationSeconds, int decimals, const QString& unit,
                             const QStringList& eventLines);

// The single-column curve of the pressure measurements and the pressure
// tests with nominal pressure: the first sample in the record, then 24
// samples of 5 characters a block from block f − 1 on.
struct PressureCurveShape {
    QString unit;
    int decimals = 0;
    double divisor = 1;
    int samples = 0;
    double interval = 0;
    int firstSamplePosition = 0;
};

DecodeResult FetchPressureCurve(const DecodeInput& input, DecodeContext& context,
                                const PressureCurveShape& shape);

// Rows 10 "Sensor ID" and 11 "@BKETYP" of the TC and HW35 kinds.
void WriteSensorRows(const RecordText& body, int idPosition, int typePosition, ValueWriter& w);

}  // namespace quarin::records
