#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quarin::records {

// An instrument record or data block as it came over the wire. Fields are
// fixed columns counted in bytes from 1; they are cut from the raw bytes
// first and only then decoded from Windows-1252, so a multi-byte character
// can never shift a column. Reading past the end gives blanks, never throws.
class RecordText {
public:
    RecordText() = default;
    explicit RecordText(QByteArray bytes) : bytes_(std::move(bytes)) {}
    static RecordText FromText(const QString& text);

    const QByteArray& Bytes() const { return bytes_; }
    int Length() const { return static_cast<int>(bytes_.size()); }
    bool Reaches(int position) const { return position >= 1 && position <= Length(); }

    // The field at `position`/`width`, possibly shorter than `width` (or
    // empty) when the record ends first.
    QString Field(int position, int width) const;
    // A single character as text; empty past the end.
    QString Char(int position) const { return Field(position, 1); }
    // The bytes from `position` to the end.
    RecordText Tail(int position) const;

    // A numeric field carries a value unless it is blank or ends in "-", the
    // instrument's mark for "no reading".
    bool HasValue(int position, int width) const;
    bool IsBlank(int position, int width) const;
    // Integer field: skips up to a digit or "-", reads the digits; 0 when
    // there are none.
    std::int64_t Integer(int position, int width) const;
    // Decimal field: "," counts as decimal point; 0 when unreadable.
    double Decimal(int position, int width) const;

private:
    QByteArray bytes_;
};

// The integer of a field text, read as the instrument writes it (no hex).
std::int64_t IntegerFieldValue(const QString& field);

}  // namespace quarin::records
