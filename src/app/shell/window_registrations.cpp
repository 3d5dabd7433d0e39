#include "app/shell/window_registry.h"

// Each window declares its registration function here and adds one call
// below, e.g.
//   void RegisterCustomerView(WindowRegistry& registry);   // app/views/...
//   ...
//   RegisterCustomerView(registry);
namespace quarin {

void RegisterAllWindows(WindowRegistry& registry) {
    static_cast<void>(registry);
}

}  // namespace quarin
