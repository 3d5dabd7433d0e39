#include <QObject>
#include <QTimer>
#include <memory>

#include "app/devcfg/firmware_updater_window.h"
#include "app/devcfg/update_window.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "base/services.h"
#include "devcfg/update_steps.h"
#include "link/instrument_link.h"
#include "link/program_link.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

// The check at start-up: silent, after start-up has returned to the event
// loop; a newer version is reported to the workspace, which shows the
// update window once start-up is through. An unreachable or unset server
// says nothing here: the menu's check reports it.
void StartSilentVersionCheck(WindowContext& context) {
    const devcfg::UpdateSettings settings =
        devcfg::ReadUpdateSettings(context.config.ProgramFolder);
    if (settings.Server.isEmpty())
        return;
    QTimer::singleShot(0, [&context, settings] {
        devcfg::Downloader downloader;
        const devcfg::VersionCheckResult result = devcfg::CheckForUpdate(
            downloader, settings, ProgramUpdateFolder(context), context.config.ProgramVersion);
        if (result.newer)
            context.workspace.ReportUpdateAvailable();
    });
}

}  // namespace

void RegisterUpdateWindows(WindowRegistry& registry) {
    registry.Register({WindowEntry::Update, QStringLiteral("FormUpdate"), WindowKind::ModalDialog,
                       [](WindowContext& context) -> std::unique_ptr<QWidget> {
                           return std::make_unique<UpdateWindow>(
                               context, devcfg::ReadUpdateSettings(context.config.ProgramFolder));
                       }});
    registry.Register(
        {WindowEntry::FirmwareUpdater, QStringLiteral("FormFirmwareUpd"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             const Services& services = context.services;
             return std::make_unique<FirmwareUpdaterWindow>(
                 context, [&services](Pump& pump) { return MakeInstrumentLink(services, pump); },
                 devcfg::ReadUpdateSettings(context.config.ProgramFolder), true);
         }});
    registry.AddStartHook(StartSilentVersionCheck);
}

}  // namespace quarin
