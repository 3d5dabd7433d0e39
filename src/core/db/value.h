#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace quarin::db {

// One field value as the database holds it: NULL, an integer, a float or a
// text. NULL stays NULL through every read and write: a `Drucken` that is
// NULL is neither true nor false, an `AID` that is NULL is unassigned.
class Value {
public:
    Value() = default;  // NULL
    Value(std::int64_t v) : data_(v) {}
    Value(int v) : data_(static_cast<std::int64_t>(v)) {}
    Value(double v) : data_(v) {}
    Value(bool v) : data_(static_cast<std::int64_t>(v ? 1 : 0)) {}
    Value(QString v) : data_(std::move(v)) {}
    Value(const char16_t* v) : data_(QString::fromUtf16(v)) {}
    Value(const char*) = delete;  // say QStringLiteral, so the encoding is never a guess

    static Value Null() { return Value(); }
    // Stored as ISO text; an invalid date or time gives NULL.
    static Value FromDate(const QDate& date);
    static Value FromDateTime(const QDateTime& dateTime);

    bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(data_); }
    bool IsFloat() const { return std::holds_alternative<double>(data_); }
    bool IsText() const { return std::holds_alternative<QString>(data_); }

    // std::nullopt for NULL; texts are read leniently.
    std::optional<std::int64_t> Int() const;
    std::optional<double> Float() const;
    std::optional<bool> Bool() const;
    std::optional<QString> Text() const;

    // Convenience forms for callers that treat NULL as 0, false or empty.
    std::int64_t ToInt() const { return Int().value_or(0); }
    double ToFloat() const { return Float().value_or(0.0); }
    bool ToBool() const { return Bool().value_or(false); }
    // NULL gives the empty text; numbers their plain decimal text.
    QString ToText() const;
    QDate ToDate() const;          // invalid for NULL or unreadable text
    QDateTime ToDateTime() const;  // invalid for NULL or unreadable text

    bool operator==(const Value& other) const = default;

private:
    friend class ValueAccess;
    std::variant<std::monostate, std::int64_t, double, QString> data_;
};

}  // namespace quarin::db
