#pragma once

#include <cstdint>
#include <vector>

namespace quarin {

struct WindowContext;

// "Auswahl in die Cloud schicken" of the customers window: the marked
// installations, in the order they were marked, into "Kunden.csv" of the
// cloud export folder, and the user told where they went.
void SendSelectionToCloud(WindowContext& context, const std::vector<std::int64_t>& installations);

}  // namespace quarin
