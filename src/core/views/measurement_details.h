#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "db/record.h"
#include "records/stored_measurement.h"
#include "views/measurement_clipboard.h"

namespace quarin::db {
class Connection;
}

// What the measurement view shows of one measurement, and which of its
// controls are open, decided here so that both instances of the view agree.
namespace quarin::views {

enum class DataPage { Measurement, HeatingCheck };
enum class ReportKind { Template, HeatingCheckReport };

struct MeasurementDetails {
    explicit MeasurementDetails(db::Record messung) : row(std::move(messung)) {}

    db::Record row;  // the `messung` row
    std::vector<records::ValueRow> values;
    std::vector<std::int64_t> valueRowIds;  // the `messwert` row of each value
    QStringList pictures;                   // the existing picture files, in order P1 .. P4
    bool diagram = false;
    bool diagramThreeColumns = false;  // the TD4 tightness curve (kind 119)
    bool masterDataReadOnly = false;
    bool assignButtons = true;
    DataPage dataPage = DataPage::Measurement;
    ReportKind report = ReportKind::Template;
};

// Kinds with a measured curve in `tStrings`.
bool HasDiagram(int kind);

// nullopt for an unknown MID (the view says "MID-Error" and keeps what it shows).
std::optional<MeasurementDetails> LoadMeasurementDetails(db::Connection& database, std::int64_t mid,
                                                         const QString& picturesFolder);

// The fields the view lets the user change, by field name; the copies of
// master data only when the kind allows it.
struct MeasurementEdits {
    QStringList aufgabe;                // the lines of the edit box
    QStringList kommentar;              // the lines of the edit box
    std::map<QString, QString> copies;  // field → text (PrNr, KName, AName, KsHersteller, ...)
};
// Stores the edits; false for an unknown MID. Copy fields outside the
// measurement's copy list are ignored.
bool SaveMeasurementEdits(db::Connection& database, std::int64_t mid,
                          const MeasurementEdits& edits);

// The development mode lets the value grid change a value's display text.
// False when the row does not exist.
bool SaveValueText(db::Connection& database, std::int64_t valueRowId, const QString& wert);

// The stored form of a multi-line box: each line followed by CR LF.
QString JoinEditLines(const QStringList& lines);
// The lines of a stored text (CR LF, LF or a lone CR end a line).
QStringList SplitStoredLines(const QString& text);

// The `Aufgabe` box holds at most three lines.
inline constexpr int kMaxTaskLines = 3;

ClipboardMeasurement ClipboardOf(const MeasurementDetails& details);

}  // namespace quarin::views
