#pragma once

#include "base/program_end.h"

namespace quarin {

// Ends the event loop: at once when it runs, or as soon as it starts when
// the end is asked for during start-up.
class QtProgramEnd final : public RecordingProgramEnd {
public:
    void EndProgram(int exitCode) override;
};

}  // namespace quarin
