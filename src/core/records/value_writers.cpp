/*
 * Formats measured values as text and adds them as rows to the writer's measurement. The Add
 * methods choose text, decimals and unit and hand them to Append, which translates the label and
 * puts the row at the end of the value list. Rows therefore stand in the order of the calls, and a
 * number used twice gives two rows.
 */
#include "records/value_writers.h"

#include "base/fixed_point.h"
#include "base/text_helpers.h"
#include "records/record_text.h"

namespace quarin::records {

QString ValueWriter::Translate(QStringView keyOrText) const {
    if (keyOrText.startsWith(u'@'))
        return translator_.GetText(kRecordWindow, keyOrText);
    return keyOrText.toString();
}

void ValueWriter::Append(int nr, QStringView label, bool print, QString value,
                         std::optional<int> decimals, std::optional<QString> unit) {
    ValueRow row;
    row.Nr = nr;
    row.Bezeichnung = Translate(label);
    row.Wert = std::move(value);
    row.Dez = decimals;
    row.Einheit = std::move(unit);
    row.Drucken = print;
    measurement_.values.push_back(std::move(row));
}

void ValueWriter::AddScaledField(int nr, QStringView label, bool print, QStringView unit,
                                 int decimals, double divisor, const QString& field) {
    // A zero, negative or tiny divisor counts as 1, which also rules out a division by zero.
    // Exactly 0.001 is still used as given.
    if (divisor < 0.001)
        divisor = 1.0;
    // A blank field or one ending in a minus counts as having no value; its row is still added,
    // with dashes, the unit and no decimals.
    const bool hasValue = IsNotBlank(field) && !field.endsWith(u'-');
    if (!hasValue) {
        Append(nr, label, print, QStringLiteral("---"), std::nullopt, unit.toString());
        return;
    }
    const double value = ParseFloatLenient(field) / divisor;
    Append(nr, label, print, FormatFixed(value, decimals), decimals, unit.toString());
}

void ValueWriter::AddNumber(int nr, QStringView label, bool print, QStringView unit, int decimals,
                            double number) {
    Append(nr, label, print, FormatFixed(number, decimals), decimals, unit.toString());
}

void ValueWriter::AddDuration(int nr, QStringView label, bool print, double seconds) {
    // 5400 seconds are written as 1.5 h, 1800 seconds as 30 min.
    if (seconds >= 3600.0) {
        Append(nr, label, print, FormatFixed(seconds / 3600.0, 2), 2, QStringLiteral("h"));
    } else {
        Append(nr, label, print, FormatFixed(seconds / 60.0, 2), 2, QStringLiteral("min"));
    }
}

void ValueWriter::AddClockDuration(int nr, QStringView label, bool print, std::int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    // 3599 seconds give "59:59" in min and 3600 give "01:00" in h. From an hour on the leftover
    // seconds are dropped, so 5430 gives "01:30".
    if (seconds < 3600) {
        const QString text = ZeroPad(seconds / 60, 2) + u':' + ZeroPad(seconds % 60, 2);
        Append(nr, label, print, text, 2, QStringLiteral("min"));
    } else {
        const QString text = ZeroPad(seconds / 3600, 2) + u':' + ZeroPad((seconds % 3600) / 60, 2);
        Append(nr, label, print, text, 2, QStringLiteral("h"));
    }
}

void ValueWriter::AddText(int nr, QStringView label, bool print, QStringView unit,
                          const QString& text) {
    Append(nr, label, print, text, 0, unit.toString());
}

void ValueWriter::AddYesNo(int nr, QStringView label, bool print, const QString& field) {
    // A blank field adds no row at all, unlike the dashes of AddScaledField.
    if (!IsNotBlank(field))
        return;
    const bool yes = IntegerFieldValue(field) > 0;
    Append(nr, label, print, Translate(yes ? u"@JA" : u"@NEIN"), std::nullopt, std::nullopt);
}

void ValueWriter::AddOkNotOk(int nr, QStringView label, bool print, const QString& field) {
    if (!IsNotBlank(field))
        return;
    const bool ok = IntegerFieldValue(field) > 0;
    Append(nr, label, print, Translate(ok ? u"@OK" : u"@NichtOK"), std::nullopt, std::nullopt);
}

}  // namespace quarin::records
