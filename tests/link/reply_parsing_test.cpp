#include <gtest/gtest.h>

#include "link/instrument_state.h"
#include "link/reply_parsing.h"
#include "link/type_code.h"

namespace quarin {
namespace {

QDateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

struct DateCase {
    const char* text;
    QDateTime expected;
};

TEST(DecodeReplyDateTime, ReadsColumnsFourToThirteenAndPullsPartsIntoRange) {
    const DateCase cases[] = {
        {"01 2403311545", At(2024, 3, 31, 15, 45)},
        {"01 2402300830", At(2024, 2, 29, 8, 30)},  // leap year February
        {"01 2302291200", At(2023, 2, 28, 12, 0)},
        {"01 0002291200", At(2000, 2, 29, 12, 0)},   // 2000 is a leap year
        {"01 2404312460", At(2024, 4, 30, 23, 59)},  // 30-day month, hour and minute capped
        {"01 2313011200", At(2023, 12, 1, 12, 0)},
        {"01 2400001200", At(2024, 1, 1, 12, 0)},  // month and day 0 become 1
        {"01 24  01  05", At(2024, 1, 1, 0, 5)},   // blank fields read as 0
        {"01 ", At(2000, 1, 1, 0, 0)},             // a short reply never fails
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeReplyDateTime(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(ParseClockText, ReadsFourteenDigitsAndPullsPartsIntoRange) {
    const DateCase cases[] = {
        {"20240229235959", At(2024, 2, 29, 23, 59, 59)},
        {"20240100000000", At(2024, 1, 1, 0, 0, 0)},  // day 00 is day 1
        {"20241399999999", At(2024, 12, 31, 23, 59, 59)},
        {"00990101000000", At(1999, 1, 1, 0, 0, 0)},  // years below 200 are 19xx
        {"25000101000000", At(2100, 1, 1, 0, 0, 0)},
        {"20230431120000", At(2023, 4, 30, 12, 0, 0)},  // a 31st in a 30-day month
        {"20", At(1920, 1, 1, 0, 0, 0)},                // empty clock reply after the "20"
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseClockText(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(NextField, WalksSemicolonSeparatedFieldsUntrimmed) {
    const QString text = QStringLiteral("20; Erdgas E ;;x");
    int position = 1;
    EXPECT_EQ(NextField(text, position), QStringLiteral("20"));
    EXPECT_EQ(position, 4);
    EXPECT_EQ(NextField(text, position), QStringLiteral(" Erdgas E "));
    EXPECT_EQ(NextField(text, position), QString());
    EXPECT_EQ(NextField(text, position), QStringLiteral("x"));
    EXPECT_EQ(NextField(text, position), QString());
    EXPECT_EQ(NextField(text, position), QString());
}

struct TypeCodeCase {
    int family;
    const char* reply;
    const char* typeCode;
    int familyAfter;
};

TEST(ApplyTypeCode, LaterTestsOverrideEarlierOnesAndOnlyFamilyThreeIsRefined) {
    const TypeCodeCase cases[] = {
        {2, "RQ110 V3", "RQ110", 2},
        {1, "TD6", "TD6", 1},
        {1, "TD4-GX", "TD6", 1},
        {6, "TC5200", "TC", 6},
        {7, "HW3500", "HW35", 7},  // not family 3: the HW3 test does
                                   // not apply
        {6, "TC HW35", "HW35", 6},
        {3, "TB2000", "TB2", 3},
        {3, "HW3000", "HW3", 4},
        {3, "HW8000", "HW8", 5},
        {3, "RQ110 TC", "TB2", 3},  // the family test comes after the
                                    // name tests
        {3, "HW3 HW8", "HW3", 4},   // refined to 4 first, so no longer family 3
        {5, "HW8000", "old", 5},    // already refined: nothing matches
        {2, "unknown", "old", 2},
    };
    for (const TypeCodeCase& c : cases) {
        SCOPED_TRACE(c.reply);
        InstrumentState state;
        state.Family = c.family;
        state.TypeCode = QStringLiteral("old");
        ApplyTypeCode(QString::fromLatin1(c.reply), state);
        EXPECT_EQ(state.TypeCode, QString::fromLatin1(c.typeCode));
        EXPECT_EQ(state.Family, c.familyAfter);
    }
}

}  // namespace
}  // namespace quarin
