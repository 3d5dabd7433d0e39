#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace quarin::exchange {

// Writes delimited text ("CSV"): fields are added to the line being built,
// EndLine finishes it. A line break inside a value is written as "|" (CR) and
// a blank (LF). With quoting on, every text is put in double quotes; with it
// off, only a value that holds the separator or a quote is, so no value can
// ever spill into the next column. A quote inside a quoted value is doubled.
// Numbers are plain, decimals with a decimal comma.
class CsvWriter {
public:
    explicit CsvWriter(QChar separator = u';', bool quoting = true)
        : separator_(separator), quoting_(quoting) {}

    void SetQuoting(bool on) { quoting_ = on; }
    bool Quoting() const { return quoting_; }
    QChar Separator() const { return separator_; }

    void AddText(const QString& value);
    void AddDecimal(int decimals, double value);
    void AddInteger(std::int64_t value);
    // An empty field that is not a text (a number without a value).
    void AddEmpty();
    void EndLine();

    // The finished lines (a line still being built is not among them).
    const QStringList& Lines() const { return lines_; }
    // Every finished line followed by CR LF.
    QString Text() const;
    // Writes Text() in Windows-1252 through a temporary file that replaces
    // `path` only when complete; false when it could not be written.
    bool SaveFile(const QString& path) const;

private:
    void AddField(const QString& text, bool quote);

    QChar separator_;
    bool quoting_;
    QStringList lines_;
    QString line_;
    bool lineStarted_ = false;
};

}  // namespace quarin::exchange
