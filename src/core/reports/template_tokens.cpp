/*
 * Splits one script line into words, numbers and strings by moving a read position along it. The
 * readers skip leading blanks and stop behind what they took. They report no errors: a missing
 * operand comes back as an empty string or 0, and the caller decides whether that will do.
 */
#include "reports/template_tokens.h"

#include <algorithm>

namespace quarin::reports {
namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsWordStart(QChar c) {
    return IsAsciiLetter(c) || c == u'_';
}

// Digits and dots may continue a word but not start it, so "F.NAME1" is one word.
bool IsWordPart(QChar c) {
    return IsWordStart(c) || IsDigit(c) || c == u'.';
}

int HexDigit(QChar c) {
    if (IsDigit(c))
        return c.unicode() - u'0';
    const QChar upper = c.toUpper();
    if (upper >= u'A' && upper <= u'F')
        return upper.unicode() - u'A' + 10;
    return -1;
}

// Large enough for any position, code or count a template names; longer
// digit runs are read to their end but no longer grow the number.
constexpr std::int64_t kIntegerCap = 1'000'000'000;

}  // namespace

void TemplateTokens::SkipBlanks() {
    while (pos_ < line_.size() && line_[pos_] == u' ')
        ++pos_;
}

bool TemplateTokens::AtEnd() {
    SkipBlanks();
    return pos_ >= line_.size();
}

QString TemplateTokens::Word() {
    SkipBlanks();
    QString word;
    if (!IsWordStart(Current()))
        return word;
    while (pos_ < line_.size() && IsWordPart(line_[pos_]))
        word += line_[pos_++].toUpper();
    // An equals sign is skipped like a blank, so "XPOS=20" and "XPOS 20" read alike.
    while (pos_ < line_.size() && (line_[pos_] == u' ' || line_[pos_] == u'='))
        ++pos_;
    return word;
}

QString TemplateTokens::PeekWord() const {
    // Reading from a copy leaves this object's position where it is.
    TemplateTokens copy = *this;
    return copy.Word();
}

std::int64_t TemplateTokens::Integer() {
    SkipBlanks();
    bool negative = false;
    if (Current() == u'-') {
        negative = true;
        ++pos_;
    }
    std::int64_t value = 0;
    // '$' starts a hexadecimal number: "$1F" gives 1 * 16 + 15 = 31.
    if (Current() == u'$') {
        ++pos_;
        while (pos_ < line_.size() && HexDigit(line_[pos_]) >= 0) {
            // Capping at each step keeps the product far inside 64 bits, however many digits
            // follow.
            value = std::min(kIntegerCap, value * 16 + HexDigit(line_[pos_]));
            ++pos_;
        }
    } else {
        while (pos_ < line_.size() && IsDigit(line_[pos_])) {
            value = std::min(kIntegerCap, value * 10 + (line_[pos_].unicode() - u'0'));
            ++pos_;
        }
    }
    return negative ? -value : value;
}

double TemplateTokens::Decimal() {
    SkipBlanks();
    QString text;
    if (Current() == u'-') {
        text += u'-';
        ++pos_;
    }
    while (pos_ < line_.size() && IsDigit(line_[pos_]))
        text += line_[pos_++];
    if (Current() == u'.' || Current() == u',') {
        text += u'.';
        ++pos_;
        while (pos_ < line_.size() && IsDigit(line_[pos_]))
            text += line_[pos_++];
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

// Joins pieces that touch, such as 'Net'#13'Gross'; a blank between pieces ends the text. A quote
// left open runs to the end of the line.
QString TemplateTokens::String() {
    SkipBlanks();
    QString text;
    for (;;) {
        const QChar c = Current();
        if (c == u'\'') {
            ++pos_;
            while (pos_ < line_.size() && line_[pos_] != u'\'')
                text += line_[pos_++];
            if (pos_ < line_.size())
                ++pos_;  // the closing quote
        } else if (c == u'#') {
            ++pos_;
            // Integer() also takes '$' and '-', so "#$41" is 'A' and "#-5" becomes 0.
            const std::int64_t code = std::clamp<std::int64_t>(Integer(), 0, 255);
            text += QChar(static_cast<char16_t>(code));
        } else if (c == u'^' && pos_ + 1 < line_.size() && line_[pos_ + 1] >= u'@' &&
                   line_[pos_ + 1] <= u']') {
            // "^M" gives 77 - 64 = 13, a carriage return.
            text += QChar(static_cast<char16_t>(line_[pos_ + 1].unicode() - 64));
            pos_ += 2;
        } else {
            return text;
        }
    }
}

}  // namespace quarin::reports
