#pragma once

#include <cstdint>

namespace quarin::reports {

// What the report script interpreter remembers between lines: the end point
// of the last "XY"/"LL" and the colour of the last "RC". It lives as long as
// the program, not as long as a document: a "TI" does not reset it.
struct ScriptState {
    double LastPointX = 0;
    double LastPointY = 0;
    std::int32_t ScriptColour = 0;
};

}  // namespace quarin::reports
