/*
 * Converts between a stored cell value and the forms its callers ask for. The readers probe the
 * variant for the alternative it holds and convert that one, so the same field can be read as a
 * number or as text whatever way it was stored. NULL leaves the optional readers as std::nullopt,
 * and ToInt, ToFloat and ToBool build on them to put a default in its place. Dates have no
 * alternative of their own: they are written as text and parsed again on reading.
 */
#include "db/value.h"

#include "base/date_time_text.h"
#include "base/text_helpers.h"

namespace quarin::db {

Value Value::FromDate(const QDate& date) {
    if (!date.isValid())
        return Value();
    return Value(StoredDate(date));
}

Value Value::FromDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return Value();
    return Value(StoredDateTime(dateTime));
}

std::optional<std::int64_t> Value::Int() const {
    if (const auto* i = std::get_if<std::int64_t>(&data_))
        return *i;
    // The cast cuts the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (const auto* d = std::get_if<double>(&data_))
        return static_cast<std::int64_t>(*d);
    if (const auto* t = std::get_if<QString>(&data_))
        return ParseIntLenient(*t);
    return std::nullopt;
}

std::optional<double> Value::Float() const {
    if (const auto* d = std::get_if<double>(&data_))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&data_))
        return static_cast<double>(*i);
    if (const auto* t = std::get_if<QString>(&data_))
        return ParseFloatLenient(*t);
    return std::nullopt;
}

std::optional<bool> Value::Bool() const {
    if (const auto* i = std::get_if<std::int64_t>(&data_))
        return *i != 0;
    if (const auto* d = std::get_if<double>(&data_))
        return *d != 0.0;
    if (const auto* t = std::get_if<QString>(&data_)) {
        // Older files wrote booleans as words.
        const QString word = t->trimmed();
        if (word.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
        return ParseIntLenient(word) != 0;
    }
    return std::nullopt;
}

// Keeps NULL apart from a stored empty text, which ToText alone cannot do because both come out
// empty there.
std::optional<QString> Value::Text() const {
    if (IsNull())
        return std::nullopt;
    return ToText();
}

QString Value::ToText() const {
    if (const auto* t = std::get_if<QString>(&data_))
        return *t;
    if (const auto* i = std::get_if<std::int64_t>(&data_))
        return QString::number(*i);
    // Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 reads as 0.3.
    if (const auto* d = std::get_if<double>(&data_))
        return QString::number(*d, 'g', 15);
    return QString();
}

// Only a text can hold a date, so a number gives an invalid date just as NULL does.
QDate Value::ToDate() const {
    if (const auto* t = std::get_if<QString>(&data_))
        return ParseStoredDate(*t);
    return QDate();
}

QDateTime Value::ToDateTime() const {
    if (const auto* t = std::get_if<QString>(&data_))
        return ParseStoredDateTime(*t);
    return QDateTime();
}

}  // namespace quarin::db
