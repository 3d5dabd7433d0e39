/*
 * Turns a file or a text into lines and serves the fields of one line at a time. LoadFile or
 * LoadText fills the lines, ReadLine splits one of them and puts the read position back to 0, and
 * the Next methods each take a field through TakeNext, which moves the position on. The "|"
 * decoding happens in NextText.
 */
#include "exchange/csv_reader.h"

#include <QFile>

#include "base/cp1252.h"
#include "base/text_helpers.h"

namespace quarin::exchange {
namespace {

QString DecodeFileText(const QByteArray& bytes) {
    static const QByteArray kUtf8Mark("\xEF\xBB\xBF");
    // The mark's three bytes are skipped, or they would end up in the first field.
    if (bytes.startsWith(kUtf8Mark))
        return QString::fromUtf8(bytes.mid(kUtf8Mark.size()));
    return DecodeCp1252(bytes);
}

}  // namespace

QString CsvValueFromField(const QString& field) {
    QString value;
    value.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'|') {
            value += field[i];
            continue;
        }
        value += u'\r';
        // The blank is consumed with the "|": "a| b" becomes a, CR LF, b, while "a|b" becomes a,
        // CR, b.
        if (i + 1 < field.size() && field[i + 1] == u' ') {
            value += u'\n';
            ++i;
        }
    }
    return value;
}

bool CsvReader::LoadFile(const QString& path) {
    lines_.clear();
    current_ = -1;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        messages_.push_back(QStringLiteral("Datei ") + path + QStringLiteral(" nicht gefunden !"));
        status_ = SourceMissing;
        return false;
    }
    lines_ = SplitTextLines(DecodeFileText(file.readAll()));
    return true;
}

bool CsvReader::LoadText(const QString& text) {
    lines_.clear();
    current_ = -1;
    if (text.isEmpty()) {
        messages_.push_back(QStringLiteral("Clipboard enthält keine Textdatei"));
        status_ = SourceMissing;
        return false;
    }
    lines_ = SplitTextLines(text);
    return true;
}

bool CsvReader::ReadLine(int index) {
    // Emptied before the range check, so after a failed call the Next methods find no field and do
    // not return those of the previous line.
    fields_.clear();
    next_ = 0;
    if (index < 0 || index >= LineCount()) {
        messages_.push_back(QStringLiteral("Dateiende überschritten (%1)").arg(index));
        status_ = PastLastLine;
        return false;
    }
    current_ = index;
    const QString& line = lines_[index];
    QString field;
    bool inside = false;
    // With ";" as separator, the line "a;b";c gives the fields a;b and c, because the first
    // separator is met while `inside` is true.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            // Two quotes inside a quoted part are one quote of the value.
            if (inside && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else {
                inside = !inside;
            }
        } else if (c == separator_ && !inside) {
            fields_.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // No separator follows the last field, so it is added here. An empty line therefore has one
    // empty field, and "a;" has two.
    fields_.push_back(field);
    return true;
}

bool CsvReader::TakeNext(QString& field) {
    // SetFieldIndex takes any number, hence the lower bound as well.
    if (next_ < 0 || next_ >= FieldCount()) {
        messages_.push_back(QStringLiteral("Zeile %1 Feldzahl überschritten").arg(current_));
        return false;
    }
    field = fields_[next_++];
    return true;
}

QString CsvReader::NextText() {
    QString field;
    return TakeNext(field) ? CsvValueFromField(field) : QString();
}

double CsvReader::NextDecimal() {
    QString field;
    // A missing field gives 0.0 just as a real zero does; the message added by TakeNext tells them
    // apart.
    return TakeNext(field) ? ParseFloatLenient(field) : 0.0;
}

std::int64_t CsvReader::NextInteger() {
    QString field;
    return TakeNext(field) ? ParseIntLenient(field) : 0;
}

QString CsvReader::Field(int index) const {
    return index >= 0 && index < FieldCount() ? fields_[index] : QString();
}

}  // namespace quarin::exchange
