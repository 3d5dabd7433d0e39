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
// The predecessor file that would be taken over (".abs" without ".blk" beside
// it, first in the data folder, then in the program folder's "Daten"), or an
// empty text.
QString FindPredecessorDatabase(const TakeoverFolders& folders);

// The one-time copy of a predecessor main database into a new main database,
// asked for while "DATABASESTATE" is "NEW". The copy is one transaction: a
// failure leaves every main table as it was. After the copy the counters
// "KID", "AID", "MID" and "LID" are raised to at least the highest id in use,
// and clear-text log-in passwords are stored protected.
TakeoverOutcome TakeOverPredecessorDatabase(Connection& mainDatabase, const Services& services,
                                            const TakeoverFolders& folders);

}  // namespace quarin::db
