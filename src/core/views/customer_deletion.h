#pragma once

#include <cstdint>
#include <vector>

#include "views/view_context.h"

namespace quarin::db {
class Connection;
}

// The deletion cascades of the customer view: customers with their
// installations and measurements, installations with their measurements.
// Every question is asked before anything changes, and the whole cascade is
// one unit of work, so a No or an error leaves the data as it was.
namespace quarin::views {

enum class CascadeResult { Done, Stopped, Failed };

// The selected customers (by KID). With installations: whether to go on,
// then whether to delete them with their measurements (Yes) or keep them
// without owner (No); last whether to delete the customers. An error is
// shown as "@Kundeloeschen4" with its text.
CascadeResult DeleteCustomers(ViewContext& context, const std::vector<std::int64_t>& kids);

// The selected installations (by AID). First whether to delete them; with
// measurements, whether to go on and whether to delete the measurements
// (Yes) or keep them unassigned (No).
CascadeResult DeleteInstallations(ViewContext& context, const std::vector<std::int64_t>& aids);

// Closing the view over an incomplete entry, after the user agreed: the
// customer (its installations stay, without owner) or the installation (its
// measurements stay, unassigned) goes without further questions.
void DropIncompleteCustomer(db::Connection& database, std::int64_t kid);
void DropIncompleteInstallation(db::Connection& database, std::int64_t aid);

}  // namespace quarin::views
