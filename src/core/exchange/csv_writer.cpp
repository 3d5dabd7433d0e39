/*
 * Builds CSV text from single values. The Add methods format a value and pass it to AddField,
 * which sets separator and quotes; EndLine moves the line into the list that Text and SaveFile
 * use, so it must follow the last field.
 */
#include "exchange/csv_writer.h"

#include <QSaveFile>

#include "base/cp1252.h"
#include "base/fixed_point.h"

namespace quarin::exchange {

void CsvWriter::AddField(const QString& text, bool quote) {
    // An empty line_ cannot mark the first field: AddEmpty followed by AddInteger(5) must give
    // ";5".
    if (lineStarted_)
        line_ += separator_;
    lineStarted_ = true;
    if (!quote) {
        line_ += text;
        return;
    }
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    line_ += u'"' + quoted + u'"';
}

void CsvWriter::AddText(const QString& value) {
    QString text = value;
    text.replace(u'\r', u'|');
    text.replace(u'\n', u' ');
    // Tested after the replacements, so it judges the text as written, including a "|" that stands
    // for a CR.
    const bool needsQuotes = text.contains(separator_) || text.contains(u'"');
    AddField(text, quoting_ || needsQuotes);
}

void CsvWriter::AddDecimal(int decimals, double value) {
    const QString text = FormatFixed(value, decimals);
    // Under the "," separator a decimal comma would split the number.
    AddField(text, text.contains(separator_));
}

void CsvWriter::AddInteger(std::int64_t value) {
    AddField(QString::number(value), false);
}

void CsvWriter::AddEmpty() {
    AddField(QString(), false);
}

void CsvWriter::EndLine() {
    lines_.push_back(line_);
    line_.clear();
    lineStarted_ = false;
}

QString CsvWriter::Text() const {
    QString text;
    for (const QString& line : lines_)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool CsvWriter::SaveFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeCp1252(Text());
    // Leaving before commit() discards the temporary file and keeps the old target.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

}  // namespace quarin::exchange
