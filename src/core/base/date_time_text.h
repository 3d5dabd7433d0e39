#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

// The one place where dates and times turn into text and back.
namespace quarin {

// Free-text date and time as instruments and files write them: year-month-day
// when the text has a "-", day.month.year when it has a "."; then hour,
// minute, second. Two-digit years below 50 are 20xx, others 19xx. Gives an
// invalid QDateTime when no valid date can be formed.
QDateTime ParseDateTimeText(QStringView text);

// "dd.MM.yyyy HH:mm"; an invalid date gives 16 blanks.
QString DisplayDateTime(const QDateTime& value);
// "dd.MM.yyyy HH:mm:ss", for clocks shown to the second (an instrument's);
// an invalid date gives 19 blanks.
QString DisplayDateTimeSeconds(const QDateTime& value);
// "dd.MM.yyyy"; an invalid date gives 10 blanks.
QString DisplayDate(const QDate& value);

// The database's storage form: ISO "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd".
QString StoredDateTime(const QDateTime& value);
QString StoredDate(const QDate& value);
QDateTime ParseStoredDateTime(QStringView text);
QDate ParseStoredDate(QStringView text);

}  // namespace quarin
