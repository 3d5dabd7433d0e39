#include "app/db/data_takeover_window.h"
#include "app/db/database_manager_window.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "shell/database_upkeep.h"
#include "shell/global_config.h"
#include "shell/installation_config.h"

namespace quarin {

void RegisterDatabaseWindows(WindowRegistry& registry) {
    registry.Register(
        {WindowEntry::DatabaseManager, QStringLiteral("FormdbManager"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             if (RefuseWhileViewsOpen(context.workspace.OpenViewCount(), context.services))
                 return nullptr;
             return std::make_unique<DatabaseManagerWindow>(
                 context, ReadInstallationConfig(context.config.ProgramFolder).DeleteCode);
         }});
    registry.Register(
        {WindowEntry::DataTakeover, QStringLiteral("FormImport"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             if (RefuseWhileViewsOpen(context.workspace.OpenViewCount(), context.services))
                 return nullptr;
             return std::make_unique<DataTakeoverWindow>(
                 context, ReadInstallationConfig(context.config.ProgramFolder).DeleteCode);
         }});
}

}  // namespace quarin
