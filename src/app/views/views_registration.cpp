/*
 * Registers four tab views with the window registry, each under its own WindowEntry with a name
 * and a factory. Registering builds no widget: a factory creates its view only when it is called,
 * from the context passed in at that moment, and hands ownership to the caller.
 */
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "app/views/customer_view.h"
#include "app/views/inspector_view.h"
#include "app/views/measurement_list.h"
#include "app/views/sync_view.h"

namespace quarin {

void RegisterMeasurementList(WindowRegistry& registry) {
    // The lambda captures nothing, so it stays valid after this function returns.
    registry.Register({WindowEntry::Measurements, QStringLiteral("FrameMess"), WindowKind::TabView,
                       [](WindowContext& context) -> std::unique_ptr<QWidget> {
                           return std::make_unique<MeasurementList>(context);
                       }});
}

void RegisterCustomerView(WindowRegistry& registry) {
    registry.Register({WindowEntry::Customers, QStringLiteral("FormMDat"), WindowKind::TabView,
                       [](WindowContext& context) -> std::unique_ptr<QWidget> {
                           return std::make_unique<CustomerView>(context);
                       }});
}

void RegisterInspectorView(WindowRegistry& registry) {
    registry.Register({WindowEntry::Inspectors, QStringLiteral("FramePruefer"), WindowKind::TabView,
                       [](WindowContext& context) -> std::unique_ptr<QWidget> {
                           return std::make_unique<InspectorView>(context);
                       }});
}

void RegisterSyncView(WindowRegistry& registry) {
    // SyncViewPause looks up and reopens the view by this same entry, so both must keep using one
    // value.
    registry.Register({WindowEntry::Sync, QStringLiteral("FrameAbgleich"), WindowKind::TabView,
                       [](WindowContext& context) -> std::unique_ptr<QWidget> {
                           return std::make_unique<SyncView>(context);
                       }});
}

}  // namespace quarin
