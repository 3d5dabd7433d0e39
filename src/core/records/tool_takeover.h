#pragma once

#include <QString>

#include "base/progress.h"
#include "base/translator.h"
#include "records/numbering_rules.h"

namespace quarin {
class TransferLog;
}
namespace quarin::db {
class Connection;
}

namespace quarin::records {

// The two PC tools that served the instrument families before this program.
enum class PredecessorTool { RqTools, TD6Tools };

struct ToolTakeoverRequest {
    PredecessorTool tool = PredecessorTool::RqTools;
    QString file;
    // "Update für existierende Kundennummern": a customer whose number exists
    // already is updated (and gets his measurements) instead of skipped.
    bool updateExisting = false;
    // The "@KUNDENNORMIEREN" question: numbers are stored normalised.
    bool normalise = false;
    NumberingSettings numbering;
};

struct ToolTakeoverCounts {
    int customers = 0;  // added
    int installations = 0;
    int measurements = 0;
    int values = 0;
    int heatingChecks = 0;
};

enum class ToolTakeoverOutcome {
    Done,
    AlreadyTakenOver,  // the tool's setting names a file: nothing done
    Failed,            // nothing stored; the run can be repeated
};

struct ToolTakeoverResult {
    ToolTakeoverOutcome outcome = ToolTakeoverOutcome::Failed;
    ToolTakeoverCounts counts;  // what is in the main database now
    QString failure;
};

// "RQ110IMPORT" or "TD6IMPORT": the file taken over; set, the tool's
// takeover is done for this main database.
QString ToolSettingName(PredecessorTool tool);
bool ToolTakenOver(db::Connection& mainDatabase, PredecessorTool tool);

// Copies customers, installations, measurements, values and (RqTools)
// heating checks of a predecessor tool's database into the main database.
// Customers are looked up by their number as it will be stored, so a
// normalised run finds the customers an earlier normalised entry made. The
// whole run is one unit of work: a failure leaves the main database as it
// was, with the tool's setting unset. The progress runs over the customers.
ToolTakeoverResult TakeOverToolDatabase(db::Connection& mainDatabase,
                                        const ToolTakeoverRequest& request, Progress& progress);

// The five count lines of the log: each translated label (window
// "FormImport") padded to 25 characters, then the count.
void LogTakeoverCounts(const ToolTakeoverCounts& counts, const Translator& translator,
                       TransferLog& log);

}  // namespace quarin::records
