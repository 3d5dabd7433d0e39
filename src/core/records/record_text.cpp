/*
 * Cuts fields out of a byte record by column and reads them as text or numbers. Field does the
 * bounds handling and the blank, value and number readers build on it, so a field beyond the end
 * reaches them as an empty string.
 */
#include "records/record_text.h"

#include "base/cp1252.h"
#include "base/text_helpers.h"

namespace quarin::records {

RecordText RecordText::FromText(const QString& text) {
    return RecordText(EncodeCp1252(text));
}

QString RecordText::Field(int position, int width) const {
    if (position < 1 || width <= 0 || position > Length())
        return QString();
    const qsizetype start = position - 1;
    // On a 10-byte record, position 9 with width 4 yields bytes 9 and 10.
    const qsizetype count = std::min<qsizetype>(width, bytes_.size() - start);
    return DecodeCp1252(QByteArrayView(bytes_).sliced(start, count));
}

RecordText RecordText::Tail(int position) const {
    // A position below 1 means the whole record here, whereas Field returns an empty string for
    // it.
    if (position < 1)
        position = 1;
    if (position > Length())
        return RecordText();
    return RecordText(bytes_.mid(position - 1));
}

bool RecordText::IsBlank(int position, int width) const {
    return !IsNotBlank(Field(position, width));
}

bool RecordText::HasValue(int position, int width) const {
    const QString field = Field(position, width);
    if (!IsNotBlank(field))
        return false;
    // The last character decides: "---" is no reading, "-12" is a value.
    return !field.endsWith(u'-');
}

std::int64_t IntegerFieldValue(const QString& field) {
    qsizetype i = 0;
    while (i < field.size() && !(field[i].isDigit() && field[i].unicode() < 128) &&
           field[i] != u'-') {
        ++i;
    }
    if (i >= field.size())
        return 0;
    // ParseIntLenient reads the same way once no "$" can switch it to hex.
    QString rest = field.mid(i);
    rest.replace(u'$', u' ');
    return ParseIntLenient(rest);
}

std::int64_t RecordText::Integer(int position, int width) const {
    return IntegerFieldValue(Field(position, width));
}

double RecordText::Decimal(int position, int width) const {
    return ParseFloatLenient(Field(position, width));
}

}  // namespace quarin::records
