#pragma once

#include <QString>

#include "base/services.h"

namespace quarin::db {
class Connection;
}

namespace quarin::views {

class Picker;

// What the rules of a data view work with: the main database, the seams,
// the pick list and the folder of the measurement pictures.
struct ViewContext {
    db::Connection& database;
    const Services& services;
    Picker& picker;
    QString picturesFolder;
    int programMode = 0;
};

}  // namespace quarin::views
