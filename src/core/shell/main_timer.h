#pragma once

#include <QString>
#include <optional>

#include "shell/command_line.h"

namespace quarin {

struct GlobalConfig;

// What the main window does when its timer finishes start-up.
class MainWindowActions {
public:
    virtual ~MainWindowActions() = default;
    virtual void LoadCompanyPrintData() = 0;
    // The main database could not be opened: the database manager lets the
    // user choose or create one.
    virtual void OpenDatabaseManager() = 0;
    // Shows the data and instrument button groups and enables the menus.
    virtual void EnableDataWork() = 0;
    virtual void OpenStartCustomer(const QString& customerNr, const QString& installationNr) = 0;
    virtual void ImportStartFile(const QString& path) = 0;
    virtual void ReleaseClosedViews() = 0;
    virtual void ShowUpdateWindow() = 0;
    virtual void StopTimer() = 0;
};

// The main window's 100 ms timer: finishes start-up, runs the actions of
// the command line or of a second start after a short countdown, releases
// closed views, and shows the update window once.
class MainTimer {
public:
    // Timer ticks between the end of start-up (or a second start) and its
    // action: about half a second, so the window is painted first.
    static constexpr int kActionDelayTicks = 5;

    MainTimer(GlobalConfig& config, MainWindowActions& actions);

    void Tick();

    // A second start's request. Before start-up has finished (start window,
    // log-in) it is kept and acted on only once start-up is through, so a
    // second start cannot go round the log-in.
    void SecondStart(const StartRequest& request);

    // The silent update check found a newer version.
    void SetUpdateAvailable(bool available) { updateAvailable_ = available; }

    // The database manager runs the start sequence again.
    void RestartStartup() { startupFinished_ = false; }

    bool StartupFinished() const { return startupFinished_; }
    int ActionCountdown() const { return actionCountdown_; }

private:
    void FinishStartup();
    void RunActions();

    GlobalConfig& config_;
    MainWindowActions& actions_;
    bool startupFinished_ = false;
    bool updateAvailable_ = false;
    bool updateShown_ = false;
    int actionCountdown_ = 0;
    std::optional<StartRequest> pendingSecondStart_;
};

}  // namespace quarin
