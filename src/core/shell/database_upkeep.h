#pragma once

#include <QString>

#include "base/services.h"

namespace quarin {

struct GlobalConfig;
class DataModule;

// The database manager and the takeover window refuse to open while a
// working view is open (it would hold rows of the database they change):
// shows "@CLOSEWINDOWS" and returns true.
bool RefuseWhileViewsOpen(bool anyViewOpen, const Services& services);

// "Datensicherung", "Datenrücksicherung" and "Datenbank leeren", as both the
// database manager and the takeover window offer them (texts of window
// "FormImport"). Each returns whether it changed or wrote a file.
class DatabaseUpkeep {
public:
    // `deleteCode`: the protected confirmation code of "Datenbank leeren".
    DatabaseUpkeep(GlobalConfig& config, const Services& services, DataModule& data,
                   QString deleteCode);

    // A consistent copy of the main database under a name the user confirms;
    // the program may keep the database open meanwhile.
    bool Backup();
    // Replaces the main database by a backup of it: the main database is
    // closed, the backup copied beside it and checked, then put in its place
    // and connected again. A failed restore leaves the previous database.
    bool Restore();
    // Asks the three questions and the confirmation code, then deletes the
    // measurements and/or the customers in one unit of work.
    bool Empty();

private:
    GlobalConfig& config_;
    const Services& services_;
    DataModule& data_;
    QString deleteCode_;
};

}  // namespace quarin
