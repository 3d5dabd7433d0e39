/*
 * Turns loosely written dates into QDateTime values and formats them for display or storage. The
 * free-text parser picks the field order from the separator, collects the digit runs and checks
 * the resulting date. The stored-form parsers expect the ISO layout instead. Failure is reported
 * through invalid values, which the display functions turn into blanks of the usual width and the
 * storage functions into an empty string.
 */
#include "base/date_time_text.h"

#include <QList>

namespace quarin {
namespace {

// Everything but ASCII digits separates runs, so "05.03.24 14:30" gives 5, 3, 24, 14, 30. Signs
// and leading zeros are lost.
QList<int> DigitRuns(QStringView text) {
    QList<int> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit() || text[i].unicode() > 127) {
            ++i;
            continue;
        }
        int value = 0;
        int length = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            // More than nine digits cannot be a date part; clamp instead of overflowing.
            if (length < 9)
                value = value * 10 + (text[i].unicode() - u'0');
            ++length;
            ++i;
        }
        runs.append(value);
    }
    return runs;
}

// With two digits, 49 becomes 2049 and 50 becomes 1950.
int FullYear(int year, bool twoDigits) {
    if (!twoDigits)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

}  // namespace

QDateTime ParseDateTimeText(QStringView text) {
    // A "-" anywhere wins over dots, so "2024-03-05 14.30" is still read year first.
    const bool ymd = text.contains(u'-');
    const bool dmy = !ymd && text.contains(u'.');
    if (!ymd && !dmy)
        return {};

    // The year's digit count decides the century rule, so find the run length too.
    QList<int> parts = DigitRuns(text);
    if (parts.size() < 3)
        return {};

    // Counts the digits of the run at `index` as written, because the number alone cannot tell
    // "24" from "0024". Only the first is moved into a century.
    auto runLength = [&](int index) {
        int seen = -1;
        qsizetype i = 0;
        while (i < text.size()) {
            if (text[i] >= u'0' && text[i] <= u'9') {
                ++seen;
                qsizetype start = i;
                while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
                    ++i;
                if (seen == index)
                    return static_cast<int>(i - start);
            } else {
                ++i;
            }
        }
        return 0;
    };

    int year = 0;
    int month = 0;
    int day = 0;
    if (ymd) {
        year = FullYear(parts[0], runLength(0) <= 2);
        month = parts[1];
        day = parts[2];
    } else {
        day = parts[0];
        month = parts[1];
        year = FullYear(parts[2], runLength(2) <= 2);
    }
    // Four-digit years only: the storage form and every file format have no room for more.
    if (year < 1 || year > 9999)
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    const int hour = parts.size() > 3 ? parts[3] : 0;
    const int minute = parts.size() > 4 ? parts[4] : 0;
    const int second = parts.size() > 5 ? parts[5] : 0;
    // Missing parts count as 0. An impossible time such as 25:10 falls back to midnight instead of
    // discarding a valid date.
    QTime time(hour, minute, second);
    if (!time.isValid())
        time = QTime(0, 0, 0);
    return QDateTime(date, time);
}

QString DisplayDateTime(const QDateTime& value) {
    if (!value.isValid())
        return QString(16, u' ');
    return value.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString DisplayDateTimeSeconds(const QDateTime& value) {
    if (!value.isValid())
        return QString(19, u' ');
    return value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString DisplayDate(const QDate& value) {
    if (!value.isValid())
        return QString(10, u' ');
    return value.toString(QStringLiteral("dd.MM.yyyy"));
}

QString StoredDateTime(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString StoredDate(const QDate& value) {
    if (!value.isValid())
        return QString();
    return value.toString(QStringLiteral("yyyy-MM-dd"));
}

QDateTime ParseStoredDateTime(QStringView text) {
    QDateTime value = QDateTime::fromString(text.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A text holding only a date is accepted too and means midnight; anything else stays invalid.
    if (!value.isValid()) {
        const QDate date = QDate::fromString(text.toString(), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            value = QDateTime(date, QTime(0, 0, 0));
    }
    return value;
}

QDate ParseStoredDate(QStringView text) {
    // Ten characters are exactly the date part, so a stored date with a time behind it also
    // parses.
    const QDate date = QDate::fromString(text.left(10).toString(), QStringLiteral("yyyy-MM-dd"));
    return date;
}

}  // namespace quarin
