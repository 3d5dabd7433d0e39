#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace quarin::exchange {

// Reads delimited text ("CSV") line by line and hands out the fields of the
// current line in turn. Files are Windows-1252 unless they carry the UTF-8
// byte order mark. A double quote switches between inside and outside a
// quoted part and is dropped, so a separator inside quotes belongs to the
// field; a doubled quote inside a quoted part stands for one quote. A "|"
// stands for a line break inside a value, a blank right after it for the
// line feed. Problems are collected as messages, never thrown.
class CsvReader {
public:
    enum Status { Ok = 0, SourceMissing = 1, PastLastLine = 2 };

    explicit CsvReader(QChar separator = u';') : separator_(separator) {}

    // Loading resets the current line; a missing file leaves no lines.
    bool LoadFile(const QString& path);
    // Text as the clipboard holds it; an empty text counts as "no text".
    bool LoadText(const QString& text);

    int LineCount() const { return static_cast<int>(lines_.size()); }
    // Splits line `index` (from 0) into its fields; false past the last line.
    bool ReadLine(int index);
    int CurrentLine() const { return current_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // Reading continues at this field (from 0).
    void SetFieldIndex(int index) { next_ = index; }
    int FieldIndex() const { return next_; }

    // The next field of the line; empty (and a message) when none is left.
    QString NextText();
    double NextDecimal();
    std::int64_t NextInteger();
    // The raw field at `index` without moving on; empty when there is none.
    QString Field(int index) const;

    Status GetStatus() const { return status_; }
    const QStringList& Messages() const { return messages_; }

private:
    bool TakeNext(QString& field);

    QChar separator_;
    QStringList lines_;
    QStringList fields_;
    int current_ = -1;
    int next_ = 0;
    Status status_ = Ok;
    QStringList messages_;
};

// A value's "|" line breaks back to CR LF.
QString CsvValueFromField(const QString& field);

}  // namespace quarin::exchange
