#pragma once

#include <cstdint>
#include <vector>

#include "views/view_context.h"

// "Zuordnen" and "Zuordnung aufheben" of the installations table: the
// marked installations get another owner, or none.
namespace quarin::views {

// Asks first when one of them has an owner, picks a customer and gives
// every installation its KID and number, in one unit. False when the user
// stopped or cancelled the pick.
bool AssignOwner(ViewContext& context, const std::vector<std::int64_t>& aids);
// Asks first; clears KID and `Kundennr` of each.
bool RemoveOwner(ViewContext& context, const std::vector<std::int64_t>& aids);

}  // namespace quarin::views
