/*
 * Registers the settings dialogs and the program info window, each with its entry, its form name
 * and a factory that builds it on request. The windows on the main database share the
 * MakeDataWindow factory, which returns null instead of a window when there is no database or
 * opening fails.
 */
#include "app/shell/company_window.h"
#include "app/shell/login_table_window.h"
#include "app/shell/program_info_window.h"
#include "app/shell/system_settings_window.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "base/services.h"
#include "db/db_error.h"
#include "shell/data_module.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/installation_config.h"

namespace quarin {
namespace {

// The windows that edit the main database: none while it is unavailable,
// and a database error while opening is shown rather than thrown on.
template <typename W>
std::unique_ptr<QWidget> MakeDataWindow(WindowContext& context) {
    if (!context.data.Main())
        return nullptr;
    try {
        // The window's constructor may read the database, so it has to run inside the try block.
        return std::make_unique<W>(context);
    } catch (const db::DbError& error) {
        context.services.prompter.ShowError(error.Message());
        return nullptr;
    }
}

}  // namespace

void RegisterSettingsWindows(WindowRegistry& registry) {
    registry.Register({WindowEntry::CompanyData, QStringLiteral("FormFirma"),
                       WindowKind::ModalDialog, MakeDataWindow<CompanyWindow>});
    registry.Register({WindowEntry::SystemSettings, QStringLiteral("Formsysini"),
                       WindowKind::ModalDialog, MakeDataWindow<SystemSettingsWindow>});
    registry.Register({WindowEntry::LoginTable, QStringLiteral("FormAnmeldetab"),
                       WindowKind::ModalDialog, MakeDataWindow<LoginTableWindow>});
    // This window has its own factory without the database check, so it can also be built while
    // the main database is unavailable. The ini file is read when the factory runs, not at
    // registration.
    registry.Register(
        {WindowEntry::ProgramInfo, QStringLiteral("FormAbout"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             // The maker's website is a setting of the installation.
             const QString website =
                 ReadIniValue(JoinPath(context.config.ProgramFolder, QStringLiteral("config.ini")),
                              QStringLiteral("MASTER"), QStringLiteral("Website"));
             return std::make_unique<ProgramInfoWindow>(context, website);
         }});
}

}  // namespace quarin
