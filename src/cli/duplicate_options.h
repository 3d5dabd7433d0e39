#pragma once

#include <QCommandLineParser>
#include <QTextStream>
#include <optional>

#include "cli/console_texts.h"

namespace quarin::cli {

// --yes / --no: the answer to "already stored, store again?" given in
// advance, for the commands that store measurements.
void AddDuplicateAnswerOptions(QCommandLineParser& parser, const ConsoleTexts& texts);

struct DuplicateAnswer {
    bool usable = true;            // false: both were given (a usage error, said on err)
    std::optional<bool> reimport;  // unset: neither was given
};
DuplicateAnswer DuplicateAnswerOf(const QCommandLineParser& parser, QTextStream& err);

}  // namespace quarin::cli
