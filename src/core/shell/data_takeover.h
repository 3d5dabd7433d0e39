#pragma once

#include "base/services.h"
#include "records/tool_takeover.h"
#include "shell/database_upkeep.h"

namespace quarin {

struct GlobalConfig;
class DataModule;

// What the takeover window "FormImport" does: the takeover of RqTools and
// TD6Tools data, and the upkeep it shares with the database manager.
class DataTakeover {
public:
    DataTakeover(GlobalConfig& config, const Services& services, DataModule& data,
                 QString deleteCode);

    // A tool's button is enabled until its data has been taken over.
    bool ToolEnabled(records::PredecessorTool tool) const;

    // "Messdaten aus RQTools" / "Messdaten aus TD6Tools": the file dialog in
    // the tool's own data folder, the normalisation question, the run and its
    // five count lines in the log. `bar` is the window's progress bar.
    // Returns whether the data was taken over.
    bool Run(records::PredecessorTool tool, bool updateExisting, Progress& bar);

    DatabaseUpkeep& Upkeep() { return upkeep_; }

private:
    GlobalConfig& config_;
    const Services& services_;
    DataModule& data_;
    DatabaseUpkeep upkeep_;
};

}  // namespace quarin
