#pragma once

#include <QDate>
#include <QString>

#include "records/heating_check_points.h"

namespace quarin::records {

// The `Hcheck` row of a kind-15 heating check: the day of the check, the
// scored results and the recommendation the technician may add later. The
// address and building fields of the table are not kept here: the form takes
// them from the customer and installation at print time.
struct HeatingCheckRow {
    QDate datum;
    HeatingCheckScore score;
    QString empfehlung;

    bool operator==(const HeatingCheckRow&) const = default;
};

}  // namespace quarin::records
