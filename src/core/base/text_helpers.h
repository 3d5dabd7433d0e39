#pragma once

#include <QStringList>

#include <QString>
#include <QStringView>
#include <cstdint>

// Lenient text and number helpers shared by every reply parser, importer and
// record writer. Instrument replies and files carry numbers in many shapes;
// a malformed number reads as 0 instead of failing the whole operation.
namespace quarin {

// From a "$" on, the text is hexadecimal; otherwise leading characters are
// skipped up to a digit or "-" and the following run of digits is read.
// Empty, invalid or out-of-range text gives 0.
std::int64_t ParseIntLenient(QStringView text);

// Leading characters are skipped up to a digit, ",", "-" or "."; then digits,
// "," and "." are taken with every "," read as ".". Invalid text gives 0.
double ParseFloatLenient(QStringView text);

// Decimal text right-aligned in `width` characters with leading zeros (or
// blanks); longer numbers are not cut, width 0 means no padding.
QString ZeroPad(std::int64_t n, int width);
QString BlankPad(std::int64_t n, int width);

// Text padded with blanks on the right to `width` characters, or cut to it.
QString PadRight(QStringView text, int width);

// Only the blank character counts; tabs and line ends are kept.
QString TrimBlanks(QStringView text);
bool IsNotBlank(QStringView text);

// The lines of a text ending in CR LF, LF or CR; the line end after the
// last line does not open another one.
QStringList SplitTextLines(const QString& text);

// Characters `from` (counted from 1) for `count` characters, never failing on
// short text.
QString Columns(QStringView text, int from, int count);

}  // namespace quarin
