#pragma once

#include <QStringList>
#include <memory>

#include "base/clock.h"
#include "base/services.h"
#include "shell/installation_config.h"
#include "shell/start_sequence.h"

namespace quarin {

struct GlobalConfig;
class DataModule;
class LanguageService;
class LogWindow;
class MainWindow;
class NoticeWindow;
class ProgressWindow;
class QtProgramEnd;
class QtPrompter;
class SingleInstanceGuard;
class StartWindow;
class WindowRegistry;

// Seams a test may put in place of the program's dialogs and end hook.
struct ProgramSeams {
    Prompter* prompter = nullptr;
    ProgramEnd* end = nullptr;
};

// The program assembled: the seams, the service windows, the main and start
// windows, and the start steps wired to them.
class Program final : public StartActions {
public:
    // `arguments`: the command line without the program path.
    Program(GlobalConfig& config, QStringList arguments, ProgramSeams seams = {});
    ~Program() override;

    // Everything up to the event loop: the windows, the start window shown
    // and its timer enabled. The single-instance check is the caller's.
    void Start();
    // Start, then the event loop; the exit code.
    int Run();

    const Services& ProgramServices() const { return *services_; }
    MainWindow& Main() { return *main_; }
    StartWindow& Splash() { return *start_; }
    StartSequence& Sequence() { return *sequence_; }
    LanguageService& Language() { return *language_; }
    DataModule& Data() { return *data_; }
    NoticeWindow& Notice() { return *notice_; }
    ProgramEnd& End() { return *end_; }

    // The database manager's restart: databases closed, a new start window
    // runs the steps again.
    void StartAgain();

    // StartActions
    void ResolveFolders() override;
    void LoadUserPreferences() override;
    void OpenDatabases() override;
    void AttachTemplates() override;
    bool LoginEnabled() override;
    bool CheckLogin(const QString& name, const QString& password) override;
    void ShowLoginPanel() override;
    void HideLoginPanel() override;
    void CloseStartWindow() override;

private:
    GlobalConfig& config_;
    QStringList arguments_;
    InstallationConfig installation_;
    std::unique_ptr<LanguageService> language_;
    std::unique_ptr<QtPrompter> prompter_;
    std::unique_ptr<ProgressWindow> progress_;
    std::unique_ptr<LogWindow> log_;
    std::unique_ptr<QtProgramEnd> ownEnd_;
    ProgramSeams seams_;
    ProgramEnd* end_ = nullptr;
    Prompter* prompterInUse_ = nullptr;
    std::unique_ptr<Services> services_;
    std::unique_ptr<DataModule> data_;
    std::unique_ptr<WindowRegistry> registry_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<NoticeWindow> notice_;
    std::unique_ptr<StartWindow> start_;
    std::unique_ptr<StartSequence> sequence_;
};

// The program entry: single instance, then Program::Run. A second start
// hands its arguments over and returns 0 at once.
int RunProgram(int argc, char** argv);

}  // namespace quarin
