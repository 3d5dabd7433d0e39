#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/heating_check_row.h"
#include "records/raw_capture.h"

namespace quarin::records {

// One `messwert` row. Dez and Einheit stay NULL where the writer leaves them
// unset (a "---" from a blank field, yes/no and OK rows): NULL is not 0.
struct ValueRow {
    int Nr = 0;
    QString Bezeichnung;
    QString Wert;
    std::optional<int> Dez;
    std::optional<QString> Einheit;
    bool Drucken = true;

    bool operator==(const ValueRow&) const = default;
};

// The copies of customer, installation and inspector data a measurement
// keeps as they were when it was recorded. Field names are the table's.
struct MeasurementCopies {
    QString KndNr, KName, KStrasse, KPLZ, KOrt, KTel;
    QString ANr, AName, AStrasse, APLZ, AOrt, Aufstellort, AArt;
    QString KsHersteller, KsTypJahr, KsLeistung;
    QString BrHersteller, BrTypJahr, BrBauart, Brennstoff;
    QString PrNr, PrName, PrStrasse, PrPlz, PrOrt, PrTel;

    bool operator==(const MeasurementCopies&) const = default;
};

// The `messung` row of one measurement, gathered in memory while it is read
// and decoded, and written in one unit of work by the measurement store.
struct MeasurementRow {
    std::int64_t MID = 0;
    std::optional<std::int64_t> AID;
    int Messart = 0;
    int Version = 0;
    QString Bezeichnung;
    QDateTime Zeit;
    QString SerNr;
    QString Kommentar;
    QString Messnr;
    QString TID;
    QString Typname;
    QString tStrings;
    MeasurementCopies copies;
    QDateTime Importzeit;
    std::optional<int> Importquelle;
};

// A whole measurement: its row, its value rows in the order written and,
// for one read from an instrument or a file, what it was made from.
struct StoredMeasurement {
    MeasurementRow row;
    std::vector<ValueRow> values;
    // Only the kind-15 heating check of record format 1 carries one.
    std::optional<HeatingCheckRow> hcheck;
    std::optional<RawCapture> raw;

    // The value rows ordered by Nr as the table keeps them; rows under the
    // same Nr keep the order they were written in.
    std::vector<ValueRow> ValuesByNr() const;
};

}  // namespace quarin::records
