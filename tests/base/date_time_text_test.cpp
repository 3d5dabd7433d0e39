/*
 * Pins down how typed dates are read, how they are shown in a fixed shape and how the stored ISO
 * form survives a round trip. At() builds the expected values, and a default QDateTime stands for
 * text that cannot be read.
 */
#include <gtest/gtest.h>

#include "base/date_time_text.h"

using namespace quarin;

struct DateCase {
    const char* text;
    QDateTime expected;
};

class ParseDateTimeTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDateTimeTextTest, ReadsDateOrderTwoDigitYearsAndTimeSeparators) {
    // Two invalid QDateTime values compare equal, so the rejected texts can share this check with
    // the readable ones.
    EXPECT_EQ(ParseDateTimeText(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

static QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Dashes put the year first, points the day. Two-digit years turn at 50: 49 gives 2049, 50 gives
// 1950, and a lone 0 gives 2000.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseDateTimeTextTest,
    ::testing::Values(DateCase{"2023-05-17 14:30:05", At(2023, 5, 17, 14, 30, 5)},
                      DateCase{"2023-05-17T14:30:05", At(2023, 5, 17, 14, 30, 5)},
                      DateCase{"17.05.2023 14:30", At(2023, 5, 17, 14, 30)},
                      DateCase{"17.05.23 14.30.05", At(2023, 5, 17, 14, 30, 5)},
                      DateCase{"01.02.49", At(2049, 2, 1)}, DateCase{"01.02.50", At(1950, 2, 1)},
                      DateCase{"99-12-31 23 59 59", At(1999, 12, 31, 23, 59, 59)},
                      DateCase{"2023-02-30", QDateTime()}, DateCase{"", QDateTime()},
                      DateCase{"17/05/2023", QDateTime()}, DateCase{"17.05", QDateTime()},
                      DateCase{"77777-2-7", QDateTime()},
                      DateCase{"0-2-7", QDateTime(QDate(2000, 2, 7), QTime(0, 0))}));

TEST(DisplayDateTimeTest, FixedShape) {
    EXPECT_EQ(DisplayDateTime(At(2024, 3, 7, 8, 5)), QStringLiteral("07.03.2024 08:05"));
    // An invalid date still fills 16 characters, the length of "07.03.2024 08:05".
    EXPECT_EQ(DisplayDateTime(QDateTime()), QString(16, u' '));
}

TEST(StoredDateTimeTest, IsoRoundTrip) {
    const QDateTime value = At(2024, 12, 1, 23, 4, 5);
    EXPECT_EQ(StoredDateTime(value), QStringLiteral("2024-12-01 23:04:05"));
    EXPECT_EQ(ParseStoredDateTime(StoredDateTime(value)), value);
    EXPECT_EQ(ParseStoredDateTime(u"2024-12-01"), At(2024, 12, 1));
    EXPECT_EQ(StoredDate(QDate(2024, 1, 2)), QStringLiteral("2024-01-02"));
    EXPECT_EQ(ParseStoredDate(u"2024-01-02 10:00:00"), QDate(2024, 1, 2));
}
