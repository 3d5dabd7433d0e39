#pragma once

#include "base/clock.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"

namespace quarin::test {

// The seams of one operation as fakes: scripted answers, texts shown as
// their keys, a silent progress, a transfer log kept in memory, a recorded
// program end, and the fake clock (or, for tests that talk to the
// simulator over a real line, the given clock). `services` hands them on.
struct TestServices {
    TestServices() : services{prompter, translator, progress, log, clock, end} {}
    explicit TestServices(const Clock& realClock)
        : services{prompter, translator, progress, log, realClock, end} {}
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    ScriptedPrompter prompter;
    TableTranslator translator;
    SilentProgress progress;
    MemoryTransferLog log;
    FakeClock clock;
    RecordingProgramEnd end;
    Services services;
};

}  // namespace quarin::test
