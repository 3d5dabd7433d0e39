#pragma once

namespace quarin {

// Ending the program is a hook: core code asks for the end, the program (or a
// test) decides what that means. Nothing deep inside calls exit().
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void EndProgram(int exitCode) = 0;
    virtual bool EndRequested() const = 0;
};

// Records the request; the owner of the event loop acts on it (the program's
// own end adds the leaving of the event loop).
class RecordingProgramEnd : public ProgramEnd {
public:
    void EndProgram(int exitCode) override {
        requested_ = true;
        code_ = exitCode;
    }
    bool EndRequested() const override { return requested_; }
    int ExitCode() const { return code_; }

private:
    bool requested_ = false;
    int code_ = 0;
};

}  // namespace quarin
