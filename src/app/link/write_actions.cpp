/*
 * Builds the four actions that write to the instrument. Each pairs a button with a step to run and
 * a condition, which is empty where no database or marking is needed. The two sending actions take
 * their row ids from the open views through the workspace, both when the condition is tested and
 * again when the step runs, so the marking at that moment is what gets sent.
 */
#include <QWidget>

#include "app/link/instrument_actions.h"
#include "app/shell/window_context.h"
#include "base/clock.h"
#include "link/instrument_link.h"
#include "link/instrument_writes.h"
#include "shell/data_module.h"

// The dialog's buttons that change the instrument: "Kunden/Anlagen zum
// Gerät" and "Prüfer zum Gerät" send what is marked in the customers and the
// inspectors view, in the order it was marked; "Messdatenspeicher leeren"
// and "Uhr synchronisieren" need nothing but the instrument.
namespace quarin {
namespace {

// Gives an empty list when there is no window, when the customers view is not found, or when the
// view found does not offer marked installations: dynamic_cast yields null for the last two alike.
std::vector<std::int64_t> MarkedInstallations(const InstrumentActionContext& context) {
    if (context.window == nullptr)
        return {};
    const auto* view = dynamic_cast<const MarkedInstallationsSource*>(
        context.window->workspace.FindView(WindowEntry::Customers));
    return view != nullptr ? view->MarkedInstallationIds() : std::vector<std::int64_t>{};
}

std::vector<std::int64_t> MarkedInspectors(const InstrumentActionContext& context) {
    if (context.window == nullptr)
        return {};
    const auto* view = dynamic_cast<const MarkedInspectorsSource*>(
        context.window->workspace.FindView(WindowEntry::Inspectors));
    return view != nullptr ? view->MarkedInspectorRowIds() : std::vector<std::int64_t>{};
}

bool DatabaseOpen(const InstrumentActionContext& context) {
    return context.window != nullptr && context.window->data.Main() != nullptr;
}

}  // namespace

InstrumentAction MakeSendInstallationsAction() {
    return {InstrumentButton::SendInstallations,
            [](InstrumentActionContext& context) {
                // Dereferences the window and its main database unchecked, so the condition below
                // must hold when this runs.
                SendInstallations(context.link, *context.window->data.Main(),
                                  MarkedInstallations(context));
            },
            [](const InstrumentActionContext& context) {
                // DatabaseOpen() comes first, so the views are not searched without a database.
                return DatabaseOpen(context) && !MarkedInstallations(context).empty();
            }};
}

InstrumentAction MakeSendInspectorsAction() {
    return {InstrumentButton::SendInspectors,
            [](InstrumentActionContext& context) {
                SendInspectors(context.link, *context.window->data.Main(),
                               MarkedInspectors(context));
            },
            [](const InstrumentActionContext& context) {
                return DatabaseOpen(context) && !MarkedInspectors(context).empty();
            }};
}

InstrumentAction MakeClearMemoryAction() {
    return {InstrumentButton::ClearMemory,
            [](InstrumentActionContext& context) { ClearMeasurementMemory(context.link); },
            {}};
}

InstrumentAction MakeSetClockAction() {
    return {InstrumentButton::SetClock,
            [](InstrumentActionContext& context) {
                // The time is read when the step runs, not when the action is built.
                SetInstrumentClock(context.link, context.link.GetServices().clock.Now());
            },
            {}};
}

}  // namespace quarin
