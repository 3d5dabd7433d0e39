/*
 * Runs the program start as a countdown in which each timer tick lowers the counter and does the
 * step of that number. Tick's result tells the caller whether to go on; at the log-in step it
 * turns false until SubmitLogin accepts a user, while CancelLogin or too many failures end the
 * program instead. Flags in config_ decide which steps are left out, and StartDone is set there by
 * the last one.
 */
#include "shell/start_sequence.h"

#include "base/program_end.h"
#include "base/prompter.h"
#include "base/translator.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

constexpr int kLoginStep = 10;
// With a start customer the idle steps are skipped: the counter goes to one
// above the log-in step, and after the log-in to one above the last step.
constexpr int kBeforeLoginStep = kLoginStep + 1;
constexpr int kBeforeLastStep = 1;

}  // namespace

StartSequence::StartSequence(GlobalConfig& config, StartActions& actions, Prompter& prompter,
                             const Translator& translator, ProgramEnd& end)
    : config_(config), actions_(actions), prompter_(prompter), translator_(translator), end_(end) {}

bool StartSequence::Stopped() const {
    return finished_ || end_.EndRequested();
}

bool StartSequence::Tick() {
    if (Stopped() || waitingForLogin_)
        return false;
    // Lowered before the step runs, so the first tick does step 19, and a step that sets the
    // counter must set it one above the step wanted next.
    --counter_;
    RunStep();
    return !Stopped() && !waitingForLogin_;
}

void StartSequence::RunStep() {
    switch (counter_) {
        case 19:
            actions_.ResolveFolders();
            break;
        case 18:
            actions_.LoadUserPreferences();
            break;
        case 17:
            actions_.OpenDatabases();
            break;
        case 16:
            if (!config_.DatabaseUnavailable)
                actions_.AttachTemplates();
            break;
        case 15:
            // With a start customer the ticks run 15, 10 and 0 instead of idling through 14 to 11
            // and 9 to 1.
            if (config_.StartCustomerGiven)
                counter_ = kBeforeLoginStep;
            break;
        case kLoginStep:
            LoginStep();
            break;
        case 0:
            actions_.CloseStartWindow();
            finished_ = true;
            config_.StartDone = true;
            break;
        default:
            break;
    }
}

void StartSequence::LoginStep() {
    if (config_.DatabaseUnavailable || !actions_.LoginEnabled()) {
        ContinueAfterLogin();
        return;
    }
    waitingForLogin_ = true;
    actions_.ShowLoginPanel();
}

void StartSequence::ContinueAfterLogin() {
    if (config_.StartCustomerGiven)
        counter_ = kBeforeLastStep;
}

bool StartSequence::SubmitLogin(const QString& name, const QString& password) {
    if (!waitingForLogin_ || Stopped())
        return false;
    // Emptied before the check, so a refused attempt leaves no earlier user name behind.
    config_.CurrentUser.clear();
    if (actions_.CheckLogin(name, password)) {
        config_.CurrentUser = name.toUpper();
        waitingForLogin_ = false;
        actions_.HideLoginPanel();
        ContinueAfterLogin();
        return true;
    }
    // Failures add up over the whole start and the third ends the program with code 1; before that
    // the panel stays and waits.
    ++failures_;
    prompter_.ShowError(QStringLiteral("-   ") + translator_.GetText(u"FormMain", u"@LOGINERROR") +
                        QStringLiteral("   -"));
    if (failures_ >= kMaxLoginFailures)
        end_.EndProgram(1);
    return false;
}

void StartSequence::CancelLogin() {
    if (!waitingForLogin_ || Stopped())
        return;
    end_.EndProgram(0);
}

}  // namespace quarin
