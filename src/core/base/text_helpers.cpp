/*
 * Reads numbers out of loosely formatted text and pads, trims, cuts and splits text. The integer
 * reader chooses between hexadecimal and decimal, and both paths give 0 for input they cannot use,
 * so callers cannot tell a bad number from a real zero. The two number-padding functions share one
 * routine that differs only in where the sign goes.
 */
#include "base/text_helpers.h"

#include <limits>

namespace quarin {
namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int HexValue(QChar c) {
    const QChar u = c.toUpper();
    if (IsDigit(u))
        return u.unicode() - u'0';
    if (u >= u'A' && u <= u'F')
        return u.unicode() - u'A' + 10;
    return -1;
}

// Takes the text after the "$", all of which must be hex digits; a trailing blank is enough to
// give 0.
std::int64_t ParseHex(QStringView text) {
    std::uint64_t value = 0;
    int digits = 0;
    for (QChar c : text) {
        const int v = HexValue(c);
        // Anything after the "$" that is not a hex digit makes the whole
        // number invalid, not a shorter one.
        if (v < 0)
            return 0;
        // Leading zeros count towards the sixteen digits as well.
        if (++digits > 16)
            return 0;
        value = (value << 4) | static_cast<std::uint64_t>(v);
    }
    if (digits == 0)
        return 0;
    // Sixteen hex digits wrap into the signed range, as a two's-complement
    // 64-bit register would.
    return static_cast<std::int64_t>(value);
}

// The sign counts towards the width. For -5 in width 4, zeros go after the sign, "-005", and
// blanks before it, "  -5".
QString Pad(std::int64_t n, int width, QChar fill) {
    const bool negative = n < 0;
    // The magnitude of INT64_MIN does not fit in a signed value.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    QString digits = QString::number(magnitude);
    const int signWidth = negative ? 1 : 0;
    const int padCount = width - signWidth - static_cast<int>(digits.size());
    if (fill == u'0') {
        QString out = negative ? QStringLiteral("-") : QString();
        if (padCount > 0)
            out += QString(padCount, fill);
        return out + digits;
    }
    QString out = padCount > 0 ? QString(padCount, fill) : QString();
    if (negative)
        out += u'-';
    return out + digits;
}

}  // namespace

std::int64_t ParseIntLenient(QStringView text) {
    const qsizetype dollar = text.indexOf(u'$');
    if (dollar >= 0)
        return ParseHex(text.mid(dollar + 1));

    qsizetype i = 0;
    // The search stops at the first "-", even one inside a word, so "A-B12" gives 0 rather than
    // 12.
    while (i < text.size() && !IsDigit(text[i]) && text[i] != u'-')
        ++i;
    if (i >= text.size())
        return 0;
    bool negative = false;
    if (text[i] == u'-') {
        negative = true;
        ++i;
    }
    if (i >= text.size() || !IsDigit(text[i]))
        return 0;

    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t limit = negative ? kMaxPositive + 1 : kMaxPositive;
    std::uint64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const auto d = static_cast<std::uint64_t>(text[i].unicode() - u'0');
        // Tests before multiplying, so the value never passes the limit. The negative limit is one
        // higher because INT64_MIN has no positive counterpart.
        if (value > (limit - d) / 10)
            return 0;
        value = value * 10 + d;
    }
    if (negative) {
        // That one magnitude does not fit in a signed value and cannot be negated, so it is
        // returned directly.
        return value == kMaxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(value);
    }
    return static_cast<std::int64_t>(value);
}

double ParseFloatLenient(QStringView text) {
    qsizetype i = 0;
    auto starts = [](QChar c) { return IsDigit(c) || c == u',' || c == u'-' || c == u'.'; };
    while (i < text.size() && !starts(text[i]))
        ++i;
    QByteArray number;
    if (i < text.size() && text[i] == u'-') {
        number += '-';
        ++i;
    }
    // Exponents are not read: "1.5E3" stops at the "E" and gives 1.5. Several separators are all
    // copied, so "1.234,5" becomes "1.234.5", which fails to convert and gives 0.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) {
            number += static_cast<char>(c.unicode());
        } else if (c == u',' || c == u'.') {
            number += '.';
        } else {
            break;
        }
    }
    bool ok = false;
    // QByteArray::toDouble always reads the C locale's decimal point.
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

QString ZeroPad(std::int64_t n, int width) {
    return Pad(n, width, u'0');
}

QString BlankPad(std::int64_t n, int width) {
    return Pad(n, width, u' ');
}

QString PadRight(QStringView text, int width) {
    if (width <= 0)
        return QString();
    // The result has exactly `width` characters either way, which keeps fixed columns aligned.
    if (text.size() >= width)
        return text.left(width).toString();
    return text.toString() + QString(width - text.size(), u' ');
}

QString TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}

bool IsNotBlank(QStringView text) {
    for (QChar c : text) {
        if (c != u' ')
            return true;
    }
    return false;
}

QString Columns(QStringView text, int from, int count) {
    // A start beyond the end gives an empty string; a count reaching past the end is shortened by
    // mid.
    if (from < 1 || count <= 0 || from > text.size())
        return QString();
    return text.mid(from - 1, count).toString();
}

QStringList SplitTextLines(const QString& text) {
    QString normalised = text;
    // CR LF must be replaced first, or the next step would turn it into two line ends and add
    // empty lines.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    QStringList lines = normalised.split(u'\n');
    // Only one empty last entry is dropped: "a\n\n" gives "a" and an empty line, and an empty text
    // gives no lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace quarin
