/*
 * Holds registrations and start hooks in plain vectors, keeps one registration per entry and
 * searches them from front to back.
 */
#include "app/shell/window_registry.h"

#include <QWidget>

namespace quarin {

void WindowRegistry::Register(WindowRegistration registration) {
    for (WindowRegistration& existing : registrations_) {
        if (existing.entry == registration.entry) {
            existing = std::move(registration);
            return;
        }
    }
    registrations_.push_back(std::move(registration));
}

// The pointer leads into the vector, so a later Register call may leave it dangling.
const WindowRegistration* WindowRegistry::Find(WindowEntry entry) const {
    for (const WindowRegistration& registration : registrations_) {
        if (registration.entry == entry)
            return &registration;
    }
    return nullptr;
}

void WindowRegistry::AddStartHook(std::function<void(WindowContext&)> hook) {
    hooks_.push_back(std::move(hook));
}

}  // namespace quarin
