#pragma once

#include "base/services.h"

namespace quarin::db {

class Connection;

struct UpgradeResult {
    // 0 none; 1 a table could not be inspected; 2 a table could not be opened
    // exclusively (another program holds the file); 3 a statement failed.
    int error = 0;
    int changes = 0;  // columns steps and indexes done
};

// Brings a main database up to the schema: adds the columns and indexes that
// later versions introduced. Every step looks first, so a current database
// needs no change and shows nothing. On changes it shows
// "Database Update (<n> Objects) OK!"; on an error "Update Error <code>" and
// asks the program to end.
UpgradeResult UpgradeSchema(Connection& mainDatabase, const Services& services);

}  // namespace quarin::db
