#pragma once

#include "base/program_end.h"

namespace quarin {

// Ends the event loop: at once when it runs, or as soon as it starts when
// the end is asked for during start-up.
class QtProgramEnd final : public ProgramEnd {
public:
    void EndProgram(int exitCode) override;
    bool EndRequested() const override { return requested_; }
    int ExitCode() const { return code_; }

private:
    bool requested_ = false;
    int code_ = 0;
};

}  // namespace quarin
