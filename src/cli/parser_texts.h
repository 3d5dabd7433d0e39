#pragma once

#include <QTranslator>

#include "cli/console_texts.h"

namespace quarin::cli {

// Qt's command line parser writes its own lines (the help's headings, "the
// option is unknown", ...) through Qt's translation; this translator answers
// them from the console's texts, so the help and the parser's errors speak
// the run's language like every other line.
class ParserTexts final : public QTranslator {
public:
    explicit ParserTexts(const ConsoleTexts& texts) : texts_(texts) {}

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;

private:
    const ConsoleTexts& texts_;
};

}  // namespace quarin::cli
