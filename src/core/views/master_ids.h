#pragma once

#include <cstdint>

namespace quarin::db {
class Connection;
}

// The ids of new customers and installations, for every view that creates
// them (the customer view, the sync view).
namespace quarin::views {

// The counter's next "KID", moved past every KID still in use by a customer
// or an installation: a new customer under a taken id would own another's
// installations.
std::int64_t NextCustomerId(db::Connection& database);
// The counter's next "AID", moved past every AID in use by an installation
// or a measurement: a new installation under a taken id would own another's
// measurements.
std::int64_t NextInstallationId(db::Connection& database);

}  // namespace quarin::views
