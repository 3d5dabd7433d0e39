#pragma once

#include "shell/global_config.h"

namespace quarin::db {
class Connection;
}

namespace quarin {

// The letterhead of the first `firma` row, when its `Drucken` is set; an
// empty letterhead otherwise. Raises db::DbError.
CompanyPrintData ReadCompanyPrintData(db::Connection& mainDatabase);

}  // namespace quarin
