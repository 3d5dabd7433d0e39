#pragma once

#include <QString>

namespace quarin {

struct GlobalConfig;
class UserSettings;

// On a new machine (no "db/datapath" setting and no main database in the
// data folder) the program does what an installer would: it places the
// shipped empty database as the main database. Returns whether it did.
bool PlaceEmptyMainDatabase(const GlobalConfig& config, const UserSettings& settings);

}  // namespace quarin
