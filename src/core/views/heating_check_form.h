#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "records/heating_check_points.h"

namespace quarin::db {
class Connection;
class Record;
}  // namespace quarin::db

// The "Heizungscheck" page: the result choices, and the `Hcheck` row read
// and saved through the records' one field list, with its points worked out
// by the one scoring function the decoder uses too.
namespace quarin::views {

struct HeatingCheckChoice {
    QStringView field;
    int records::HeatingCheckScore::*member;
    QStringList answers;  // values 1, 2, ... in order
};
// The eight choice fields with their design-time answers. The combo boxes
// put an empty entry and "-" (value 0) before these.
const std::vector<HeatingCheckChoice>& HeatingCheckChoices();

// The measurement's `Hcheck` row; nullopt when it has none.
std::optional<records::HeatingCheckScore> LoadHeatingCheck(db::Connection& database,
                                                           std::int64_t mid);

// Stores the entered results with their clamped choices and freshly computed
// points; returns the score as stored. False when the row does not exist.
bool SaveHeatingCheck(db::Connection& database, std::int64_t mid,
                      records::HeatingCheckScore& score);

}  // namespace quarin::views
