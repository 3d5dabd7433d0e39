#pragma once

#include <QString>

namespace quarin {

struct GlobalConfig;
class ProgramEnd;
class Prompter;
class Translator;

// The work of the start steps; the program wires it to folders, databases
// and the start window, tests to recorders.
class StartActions {
public:
    virtual ~StartActions() = default;
    virtual void ResolveFolders() = 0;       // step 19
    virtual void LoadUserPreferences() = 0;  // step 18
    virtual void OpenDatabases() = 0;        // step 17
    virtual void AttachTemplates() = 0;      // step 16, only with a database
    virtual bool LoginEnabled() = 0;         // setting "ANMELDUNG" is "1"
    virtual bool CheckLogin(const QString& name, const QString& password) = 0;
    virtual void ShowLoginPanel() = 0;
    virtual void HideLoginPanel() = 0;
    virtual void CloseStartWindow() = 0;  // step 0
};

// The start window's steps, one per tick of its 50 ms timer, counting down
// from 20. The window only draws the progress strip and the log-in panel.
class StartSequence {
public:
    static constexpr int kFirstCounter = 20;
    static constexpr int kStripStep = 21;  // pixels of progress strip per step
    static constexpr int kMaxLoginFailures = 3;

    StartSequence(GlobalConfig& config, StartActions& actions, Prompter& prompter,
                  const Translator& translator, ProgramEnd& end);

    // One timer tick. Returns whether the timer is to be enabled again: not
    // while the log-in panel waits, not after the last step, not once the
    // program is ending.
    bool Tick();

    // The log-in panel's OK; returns whether the timer resumes.
    bool SubmitLogin(const QString& name, const QString& password);
    // The panel's Cancel ends the program.
    void CancelLogin();

    int Counter() const { return counter_; }
    int StripWidth() const { return (kFirstCounter - counter_) * kStripStep; }
    bool WaitingForLogin() const { return waitingForLogin_; }
    bool Finished() const { return finished_; }
    int LoginFailures() const { return failures_; }

private:
    void RunStep();
    void LoginStep();
    void ContinueAfterLogin();
    bool Stopped() const;

    GlobalConfig& config_;
    StartActions& actions_;
    Prompter& prompter_;
    const Translator& translator_;
    ProgramEnd& end_;
    int counter_ = kFirstCounter;
    int failures_ = 0;
    bool waitingForLogin_ = false;
    bool finished_ = false;
};

}  // namespace quarin
