#include "app/db/data_takeover_window.h"
#include "app/db/database_manager_window.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "shell/database_upkeep.h"
#include "shell/global_config.h"
#include "shell/installation_config.h"

namespace quarin {
namespace {

// Both windows change what a working view may hold open, and both need the
// installation's confirmation code for "Datenbank leeren".
template <typename Window>
WindowRegistration DatabaseWindow(WindowEntry entry, const char* name) {
    return {entry, QString::fromLatin1(name), WindowKind::ModalDialog,
            [](WindowContext& context) -> std::unique_ptr<QWidget> {
                if (RefuseWhileViewsOpen(context.workspace.AnyViewOpen(), context.services))
                    return nullptr;
                return std::make_unique<Window>(
                    context, ReadInstallationConfig(context.config.ProgramFolder).DeleteCode);
            }};
}

}  // namespace

void RegisterDatabaseWindows(WindowRegistry& registry) {
    registry.Register(
        DatabaseWindow<DatabaseManagerWindow>(WindowEntry::DatabaseManager, "FormdbManager"));
    registry.Register(DatabaseWindow<DataTakeoverWindow>(WindowEntry::DataTakeover, "FormImport"));
}

}  // namespace quarin
