/*
 * Guides the user through importing one older tool's database into the open main database. `Run`
 * collects the file and the options first, passes them on as one request, then reports through log
 * and message. It works on the connection held by `DataModule`, so that must be open.
 * `ToolEnabled` asks the same database whether the import has already happened.
 */
#include "shell/data_takeover.h"

#include "db/connection.h"
#include "db/db_error.h"
#include "shell/data_module.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/numbering_config.h"

namespace quarin {
namespace {

constexpr auto kWindow = u"FormImport";

struct ToolFiles {
    const char* folder;    // below ProgramFilesFolder
    const char* proposed;  // the tool's own database
};

ToolFiles FilesOf(records::PredecessorTool tool) {
    if (tool == records::PredecessorTool::RqTools)
        return {"ZEL/RqTools/Daten", "RqTools13.abs"};
    return {"ZEL/TD6Tools/Daten", "TD6Tools13.abs"};
}

}  // namespace

DataTakeover::DataTakeover(GlobalConfig& config, const Services& services, DataModule& data,
                           QString deleteCode)
    : config_(config),
      services_(services),
      data_(data),
      upkeep_(config, services, data, std::move(deleteCode)) {}

bool DataTakeover::ToolEnabled(records::PredecessorTool tool) const {
    // The null test guards the dereference after it; without a database no tool is enabled.
    return data_.Main() && !records::ToolTakenOver(*data_.Main(), tool);
}

bool DataTakeover::Run(records::PredecessorTool tool, bool updateExisting, Progress& bar) {
    if (!data_.Main()) {
        services_.prompter.ShowError(services_.Text(u"FormMain", u"@KEINEDATENBANK") + u'\n' +
                                     config_.MainDatabasePath);
        return false;
    }
    const ToolFiles files = FilesOf(tool);
    // With ProgramFilesFolder "/opt/" and RqTools, the dialog proposes
    // "/opt/ZEL/RqTools/Daten/RqTools13.abs".
    const QString folder = JoinPath(config_.ProgramFilesFolder, QString::fromLatin1(files.folder));
    const QString file =
        services_.prompter.ChooseOpenFile(services_.Text(kWindow, u"FormImport_C"),
                                          QStringLiteral("ABS-Datenbank (*.abs);;Alle Dateien (*)"),
                                          JoinPath(folder, QString::fromLatin1(files.proposed)));
    if (file.isEmpty())
        return false;

    records::ToolTakeoverRequest request;
    request.tool = tool;
    request.file = file;
    request.updateExisting = updateExisting;
    // Asked only once a file is chosen; a cancelled file dialog has already returned, with the log
    // untouched.
    request.normalise = services_.prompter.AskYesNo(services_.Text(kWindow, u"@KUNDENNORMIEREN"));
    request.numbering = NumberingOf(config_);

    services_.log.ClearLog();
    const records::ToolTakeoverResult result =
        records::TakeOverToolDatabase(*data_.Main(), request, bar);
    // Closed before the outcome is examined, so that none of the returns below leaves the bar
    // standing.
    bar.CloseProgress();
    // Ends without message or counts; the log has been cleared by now but is not shown.
    if (result.outcome == records::ToolTakeoverOutcome::AlreadyTakenOver)
        return false;
    // After a failure the counts are those kept: none.
    records::LogTakeoverCounts(result.counts, services_.translator, services_.log);
    services_.log.ShowLog();
    if (result.outcome == records::ToolTakeoverOutcome::Failed) {
        services_.prompter.ShowError(result.failure);
        return false;
    }
    return true;
}

}  // namespace quarin
