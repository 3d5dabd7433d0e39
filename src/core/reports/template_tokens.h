#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace quarin::reports {

// Reads the tokens of one template line, left to right. Every reader skips
// the blanks before its token; a token that is not there reads as its empty
// value (an empty word, 0, the empty text), as the template language has
// always done, and the interpreter's range checks catch what matters.
class TemplateTokens {
public:
    explicit TemplateTokens(QStringView line) : line_(line) {}

    // Letters, digits, "_" and ".", starting with a letter or "_"; upper-cased.
    // Blanks and "=" after it are skipped.
    QString Word();
    // Optional "-", then decimal digits or "$" and hexadecimal digits.
    std::int64_t Integer();
    // Optional "-", digits, optionally "." or "," and more digits.
    double Decimal();
    // Parts directly after one another: 'quoted text' (to the next quote or
    // the end of the line), "#" and a character code (0..255), "^" and a
    // character from "@" to "]" (that control character).
    QString String();

    // The next word, without reading it.
    QString PeekWord() const;
    bool AtEnd();
    // The reading position, counted from 1: the first character not yet read.
    int Column() const { return static_cast<int>(pos_) + 1; }

private:
    void SkipBlanks();
    QChar Current() const { return pos_ < line_.size() ? line_[pos_] : QChar(); }

    QStringView line_;
    qsizetype pos_ = 0;
};

}  // namespace quarin::reports
