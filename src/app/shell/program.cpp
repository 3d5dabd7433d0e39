/*
 * Owns the long-lived objects of the program and wires them together. Start reads the folders,
 * arguments and installation settings, then creates the services, the data module and the windows
 * in order of dependency, and finally runs the start window. The start sequence receives the
 * Program itself, whose step methods pass the work on to the data module, the windows or free
 * functions. StartAgain repeats the start with a new start window and sequence but keeps the main
 * window and services. RunProgram first settles whether another instance is running, and creates a
 * Program just for the first one.
 */
#include "app/shell/program.h"

#include <QApplication>
#include <QTextStream>

#include "app/shell/log_window.h"
#include "app/shell/main_window.h"
#include "app/shell/notice_window.h"
#include "app/shell/progress_window.h"
#include "app/shell/qt_program_end.h"
#include "app/shell/qt_prompter.h"
#include "app/shell/start_window.h"
#include "app/shell/window_registry.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"
#include "shell/command_line.h"
#include "shell/data_module.h"
#include "shell/first_start.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/single_instance.h"
#include "shell/user_preferences.h"
#include "shell/user_settings.h"

namespace quarin {

// Keeps the config by reference, so it must outlive the program. The windows and services do not
// exist until Start has made them.
Program::Program(GlobalConfig& config, QStringList arguments, ProgramSeams seams)
    : config_(config), arguments_(std::move(arguments)), seams_(seams) {}

Program::~Program() {
    // Windows first: they hold references to the services.
    start_.reset();
    notice_.reset();
    main_.reset();
    // Goes after the main window, which keeps a reference to it.
    data_.reset();
}

void Program::Start() {
    ResolveBaseFolders(config_);
    ApplyCommandLine(arguments_, config_);
    // Needs ProgramFolder, so it follows the two steps that work on the config's folders and
    // arguments.
    installation_ = ReadInstallationConfig(config_.ProgramFolder);
    config_.UpdateChannel = installation_.UpdateChannel;

    // The language database path is known only after the folder step; the
    // service attaches it on its first lookup.
    GlobalConfig& config = config_;
    // The lambda holds the config by reference, so the path is read when the factory is called and
    // not at this point.
    language_ = std::make_unique<LanguageService>(
        [&config] { return LanguageDatabaseFactory(config.LanguageDatabasePath)(); });
    prompter_ = std::make_unique<QtPrompter>(*language_);
    // A prompter from the seams takes precedence over the own one; the program end below is chosen
    // the same way.
    prompterInUse_ = seams_.prompter ? seams_.prompter : prompter_.get();
    ownEnd_ = std::make_unique<QtProgramEnd>();
    end_ = seams_.end ? seams_.end : ownEnd_.get();
    progress_ = std::make_unique<ProgressWindow>(*language_);
    log_ = std::make_unique<LogWindow>(*language_, *prompterInUse_);
    services_ = std::make_unique<Services>(
        Services{*prompterInUse_, *language_, *progress_, *log_, SystemClock::Instance(), *end_});
    data_ = std::make_unique<DataModule>(config_, *services_);
    registry_ = std::make_unique<WindowRegistry>();
    // Fills the registry before the main window is made, which takes it as const and cannot add
    // entries itself.
    RegisterAllWindows(*registry_);
    main_ = std::make_unique<MainWindow>(config_, *services_, *language_, *data_, *registry_);
    notice_ = std::make_unique<NoticeWindow>(*language_);
    start_ = std::make_unique<StartWindow>(config_, *language_);
    sequence_ = std::make_unique<StartSequence>(config_, *this, *prompterInUse_, *language_, *end_);
    // Passes a plain pointer; sequence_ keeps the ownership, so the window must be given a new
    // pointer before the sequence is replaced.
    start_->SetSequence(sequence_.get());
    main_->SetStartAgainHook([this] { StartAgain(); });

    start_->show();
    // Paints at once, because the event loop that would normally do it is not running yet while
    // the main window is prepared.
    start_->repaint();
    main_->PrepareShow();
    main_->show();
    start_->raise();
    start_->Run();
}

int Program::Run() {
    // Windows come and go during start-up, so closing the last visible one must not end the event
    // loop.
    QApplication::setQuitOnLastWindowClosed(false);
    Start();
    // Start may already have asked for the end. A quit requested before exec has no effect in Qt,
    // so entering the loop here would leave the program running.
    if (end_->EndRequested())
        return ownEnd_->ExitCode();
    const int code = QApplication::exec();
    return ownEnd_->EndRequested() ? ownEnd_->ExitCode() : code;
}

// Drops the database connections first, so the new sequence starts from a disconnected state. The
// main window is not rebuilt.
void Program::StartAgain() {
    data_->Disconnect();
    language_->Detach();
    config_.StartDone = false;
    // The old start window may be the caller's parent; it goes when the
    // event loop next runs.
    start_->SetSequence(nullptr);
    // release gives up ownership without deleting, so start_ can take the new window while the old
    // one lives until its deferred deletion.
    start_.release()->deleteLater();
    start_ = std::make_unique<StartWindow>(config_, *language_);
    sequence_ = std::make_unique<StartSequence>(config_, *this, *prompterInUse_, *language_, *end_);
    start_->SetSequence(sequence_.get());
    start_->show();
    start_->raise();
    start_->Run();
}

void Program::ResolveFolders() {
    // The qualifier is needed, since the member of the same name hides the free function.
    quarin::ResolveFolders(config_, UserSettings::Instance());
    PlaceEmptyMainDatabase(config_, UserSettings::Instance());
}

void Program::LoadUserPreferences() {
    quarin::LoadUserPreferences(config_);
    // Follows the loading, because it puts the language code now in the config into effect for the
    // main window and its open views.
    main_->ApplyLanguage();
}

void Program::OpenDatabases() {
    data_->OpenDatabases();
}

void Program::AttachTemplates() {
    // Runs the hooks in the order the registry returns them, with the main window's context, so
    // the main window must exist.
    for (const auto& hook : registry_->StartHooks())
        hook(main_->Context());
}

bool Program::LoginEnabled() {
    return data_->LoginRequired();
}

bool Program::CheckLogin(const QString& name, const QString& password) {
    return data_->CheckLogin(name, password, installation_.SupervisorPassword);
}

void Program::ShowLoginPanel() {
    start_->ShowLoginPanel();
}

void Program::HideLoginPanel() {
    start_->HideLoginPanel();
}

void Program::CloseStartWindow() {
    start_->close();
    // The main window has been shown since Start, so it just needs to become the active one.
    main_->activateWindow();
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QUARIN"));
    QApplication::setApplicationName(QStringLiteral("QUARIN"));
    QApplication::setApplicationVersion(Config().ProgramVersion);

    QStringList arguments = QApplication::arguments();
    // Takes the program path off the list, so Program gets the bare arguments. takeFirst must not
    // be called on an empty list, hence the check.
    const QString programPath = arguments.isEmpty() ? QString() : arguments.takeFirst();

    SingleInstanceGuard guard;
    const SingleInstanceGuard::Role role = guard.Arm(BuildSecondStartText(programPath, arguments));
    // Any role but First ends this process: with 1 when the running program did not answer,
    // otherwise with 0.
    if (role != SingleInstanceGuard::Role::First) {
        if (role == SingleInstanceGuard::Role::Failed) {
            QTextStream(stderr) << "QUARIN: the running program did not answer ("
                                << guard.SocketPath() << ")\n";
            return 1;
        }
        return 0;
    }

    // Declared after app, so its windows are destroyed while the QApplication still exists, as Qt
    // widgets require.
    Program program(Config(), arguments);
    QObject::connect(&guard, &SingleInstanceGuard::SecondStart, &app,
                     [&program](const QStringList& lines) { program.Main().SecondStart(lines); });
    return program.Run();
}

}  // namespace quarin
