#pragma once

#include "base/clock.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "base/transfer_log.h"
#include "base/translator.h"

namespace quarin {

// The seams an operation talks to the world through. The program fills it
// with its windows and the language service; tests with scripted fakes; the
// CLI with console versions. Nothing here is owned.
struct Services {
    Prompter& prompter;
    const Translator& translator;
    Progress& progress;
    TransferLog& log;
    const Clock& clock;
    ProgramEnd& end;

    QString Text(QStringView window, QStringView key) const {
        return translator.GetText(window, key);
    }
};

}  // namespace quarin
