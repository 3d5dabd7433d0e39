#pragma once

namespace quarin {

class WindowRegistry;

// Makes the output window at start-up; other windows reach it through
// reports::FindOutputWindow().
void RegisterOutputWindow(WindowRegistry& registry);

}  // namespace quarin
