/*
 * Carries the main window from start-up to its first actions, driven by a periodic tick. StartDone
 * in the shared configuration is the signal: the next Tick consumes it, FinishStartup starts a
 * countdown, and RunActions is called when that reaches zero. A second start either waits for this
 * moment or restarts the countdown.
 */
#include "shell/main_timer.h"

#include "shell/global_config.h"

namespace quarin {

MainTimer::MainTimer(GlobalConfig& config, MainWindowActions& actions)
    : config_(config), actions_(actions) {}

void MainTimer::Tick() {
    if (config_.StartDone)
        FinishStartup();
    // The tick that finishes start-up already counts, taking 5 down to 4, so the actions run on
    // the fourth tick after it.
    if (actionCountdown_ > 0) {
        --actionCountdown_;
        if (actionCountdown_ == 0)
            RunActions();
    }
    actions_.ReleaseClosedViews();
    if (startupFinished_ && updateAvailable_ && !updateShown_) {
        // Set before the call, so a tick arriving while the window is opening cannot show it
        // again.
        updateShown_ = true;
        actions_.ShowUpdateWindow();
    }
}

void MainTimer::FinishStartup() {
    config_.StartDone = false;
    startupFinished_ = true;
    actions_.LoadCompanyPrintData();
    // Done before the database check, so a kept request is applied even when the branch below
    // returns early.
    if (pendingSecondStart_) {
        ApplySecondStart(*pendingSecondStart_, config_);
        pendingSecondStart_.reset();
    }
    if (config_.DatabaseUnavailable) {
        actionCountdown_ = 0;
        actions_.StopTimer();
        actions_.OpenDatabaseManager();
        return;
    }
    actions_.EnableDataWork();
    actionCountdown_ = kActionDelayTicks;
}

void MainTimer::RunActions() {
    if (config_.DatabaseUnavailable)
        return;
    if (!config_.StartCustomerNr.isEmpty())
        actions_.OpenStartCustomer(config_.StartCustomerNr, config_.StartInstallationNr);
    if (!config_.StartFile.isEmpty()) {
        // Used once: a later second start naming only a customer must not
        // import the file again.
        const QString file = config_.StartFile;
        config_.StartFile.clear();
        actions_.ImportStartFile(file);
    }
}

void MainTimer::SecondStart(const StartRequest& request) {
    if (!startupFinished_) {
        pendingSecondStart_ = request;
        return;
    }
    ApplySecondStart(request, config_);
    // A request arriving during a countdown starts it over.
    actionCountdown_ = kActionDelayTicks;
}

}  // namespace quarin
