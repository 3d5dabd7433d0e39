#pragma once

#include <QString>
#include <QStringList>

#include "base/services.h"

namespace quarin::db {

class Connection;

// Where the takeover looks for a predecessor database and what it reports;
// the start-up fills it from GlobalConfig (DataFolder, ProgramFolder,
// DatabaseFileName, MainDatabasePath).
struct TakeoverFolders {
    QString dataFolder;
    QString programFolder;
    QString databaseFileName;
    QString mainDatabasePath;
};

enum class TakeoverOutcome {
    AlreadyActive,  // state was not "NEW": nothing asked
    NoPredecessor,  // state set to "ACTIVE"
    Declined,       // the user said No: state stays "NEW", asked again next start
    Done,           // copied, state "ACTIVE", ".upd" written
    Failed,         // engine error shown; main database as it was, state "NEW"
};

// The base names looked for, newest first.
const QStringList& PredecessorCandidates();

struct PredecessorFile {
    QString baseName;  // "QUARIN17"
    QString folder;    // with a trailing "/"
    QString path;      // the ".abs" file as found
    bool Found() const { return !path.isEmpty(); }
};

// The predecessor file that would be taken over: the first candidate whose
// ".abs" exists without a ".blk" beside it, first in the data folder, then in
// the program folder's "Daten". File names match ignoring letter case, as
// they did on the system the files come from.
PredecessorFile FindPredecessorDatabase(const TakeoverFolders& folders);

// The one-time copy of a predecessor main database into a new main database,
// asked for while "DATABASESTATE" is "NEW". The copy is one transaction: a
// failure leaves every main table as it was. After the copy the counters
// "KID", "AID", "MID" and "LID" are raised to at least the highest id in use,
// and clear-text log-in passwords are stored protected.
TakeoverOutcome TakeOverPredecessorDatabase(Connection& mainDatabase, const Services& services,
                                            const TakeoverFolders& folders);

}  // namespace quarin::db
