#pragma once

#include <cstdint>
#include <vector>

#include "views/view_context.h"

namespace quarin::db {
class Connection;
}

// Assigning measurements to installations and inspectors, and taking the
// assignment back. The list and the measurement view ask the same questions
// under their own window names and lay out their picks a little differently.
namespace quarin::views {

enum class AssignFrom { List, View };

// Asks before re-assigning, picks a customer and one of its installations,
// and assigns every measurement (by MID) to it with its copies and the
// installation's dates. False when the user stopped or nothing was picked.
bool AssignInstallation(ViewContext& context, const std::vector<std::int64_t>& mids,
                        AssignFrom from);

// Asks first; clears `AID` and the customer and installation copies.
bool RemoveAssignment(ViewContext& context, const std::vector<std::int64_t>& mids);

// Copies the assigned installation's and customer's data into the
// measurement and moves the installation's dates; nothing for an
// unassigned measurement.
void UpdateAssignmentCopies(db::Connection& database, std::int64_t mid);

// Picks an inspector and copies its data into the measurement.
bool AssignInspector(ViewContext& context, std::int64_t mid);

// "Datensatz markieren": TAN 1 when it was 0 or less (or NULL), else 0.
void ToggleMark(db::Connection& database, std::int64_t mid);

}  // namespace quarin::views
