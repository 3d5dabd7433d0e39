/*
 * Cuts instrument replies into fields and turns their digit columns into dates. Columns count from
 * 1, and year and month are limited before the day because they decide the last day allowed.
 */
#include "link/reply_parsing.h"

#include <QDate>
#include <algorithm>

#include "base/text_helpers.h"

namespace quarin {
namespace {

int Part(QStringView text, int from, int count) {
    return static_cast<int>(ParseIntLenient(Columns(text, from, count)));
}

}  // namespace

QString NextField(QStringView text, int& position) {
    if (position < 1)
        position = 1;
    const qsizetype start = position - 1;
    if (start >= text.size()) {
        // The same place a last field without ";" leads to, so further calls keep returning empty
        // text.
        position = static_cast<int>(text.size()) + 2;
        return {};
    }
    qsizetype end = text.indexOf(u';', start);
    if (end < 0)
        end = text.size();
    // For "12;7" the first call returns "12" and moves to 4, the second returns "7" and moves to
    // 6.
    position = static_cast<int>(end) + 2;
    return text.mid(start, end - start).toString();
}

QDateTime DecodeReplyDateTime(QStringView text) {
    const int year = std::clamp(Part(text, 4, 2) + 2000, 2000, 2100);
    const int month = std::clamp(Part(text, 6, 2), 1, 12);
    // Day 31 in February 2023 becomes 28.
    const int day = std::clamp(Part(text, 8, 2), 1, QDate(year, month, 1).daysInMonth());
    const int hour = std::clamp(Part(text, 10, 2), 0, 23);
    const int minute = std::clamp(Part(text, 12, 2), 0, 59);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, 0));
}

QDateTime ParseClockText(QStringView text) {
    int year = Part(text, 1, 4);
    // A year below 200 counts from 1900: 99 gives 1999, 124 gives 2024.
    if (year < 200)
        year += 1900;
    year = std::min(year, 2100);
    const int month = std::clamp(Part(text, 5, 2), 1, 12);
    // An instrument whose clock was never set may report day 31 in a short
    // month; pull it into the month instead of showing no date at all.
    const int day = std::clamp(Part(text, 7, 2), 1, QDate(year, month, 1).daysInMonth());
    const int hour = std::clamp(Part(text, 9, 2), 0, 23);
    const int minute = std::clamp(Part(text, 11, 2), 0, 59);
    const int second = std::clamp(Part(text, 13, 2), 0, 59);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

}  // namespace quarin
