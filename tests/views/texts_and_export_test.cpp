/*
 * Checks the texts and names that are built from measurements and inspectors: the clipboard text,
 * the semicolon-separated export, the next inspector number and the picture paths. The tests need
 * no database; they pass in plain values and compare the exact result, down to tabs, line ends and
 * padding. The clipboard text has no state besides itself, so each result is handed back in for
 * the next measurement, while the export object collects its rows.
 */
#include <gtest/gtest.h>

#include "views/inspector_numbering.h"
#include "views/measurement_clipboard.h"
#include "views/measurement_export.h"
#include "views/measurement_pictures.h"

namespace quarin::views {
namespace {

// The labels are the same for each kind, so a refusal can only come from the kind; `minute` tells
// the lines apart.
ClipboardMeasurement Kind(int kind, int minute, QStringList values) {
    ClipboardMeasurement m;
    m.Messart = kind;
    m.Bezeichnung = QStringLiteral("Abgasmessung");
    m.Zeit = QDateTime(QDate(2024, 3, 15), QTime(10, minute));
    m.labels = {QStringLiteral("O2"), QStringLiteral("CO")};
    m.values = std::move(values);
    return m;
}

TEST(ClipboardTextTest, OneHeaderPerKindAndOneLinePerMeasurement) {
    const std::optional<QString> first =
        AppendToClipboardText(QString(), Kind(5, 1, {QStringLiteral("3,2"), QStringLiteral("12")}));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, QStringLiteral("QUARIN   5 Abgasmessung\n"
                                     "Zeit\tO2\tCO\t\n"
                                     "15.03.2024 10:01\t3,2\t12\t\n"));
    const std::optional<QString> second =
        AppendToClipboardText(*first, Kind(5, 2, {QStringLiteral("3,4"), QStringLiteral("9")}));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, *first + QStringLiteral("15.03.2024 10:02\t3,4\t9\t\n"));
    // Another kind is refused; the caller shows the notice.
    EXPECT_FALSE(AppendToClipboardText(*second, Kind(2, 3, {})));

    // Text that does not come from this function is replaced by a new header instead of being
    // added to.
    const std::optional<QString> wide = AppendToClipboardText(QStringLiteral("some other text"),
                                                              Kind(402, 4, {QStringLiteral("1")}));
    ASSERT_TRUE(wide);
    EXPECT_TRUE(wide->startsWith(QStringLiteral("QUARIN  402 Abgasmessung\n")));
    const std::optional<QString> wideAgain = AppendToClipboardText(*wide, Kind(402, 5, {}));
    ASSERT_TRUE(wideAgain);
    // Two header lines and one line for each of the two measurements, the second of which has no
    // values.
    EXPECT_EQ(wideAgain->count(u'\n'), 4);
    // 40 is the beginning of 402, so comparing only the start of the header would wrongly accept
    // it.
    EXPECT_FALSE(AppendToClipboardText(*wide, Kind(40, 5, {})));
}

// A header is written when the labels differ from those of the row before, not once per set of
// labels: O2 and CO get theirs again after the row with NO. A value with a semicolon is put in
// quotes, quotes inside a value are doubled, and an empty value leaves just its separator.
TEST(MeasurementExportTest, NewHeaderWhenTheLabelsChange) {
    MeasurementExport out(QStringLiteral("Zeit"));
    const QDateTime t(QDate(2024, 1, 2), QTime(3, 4));
    out.Add(t, {QStringLiteral("O2"), QStringLiteral("CO")},
            {QStringLiteral("3,1"), QStringLiteral("5")});
    out.Add(t, {QStringLiteral("O2"), QStringLiteral("CO")},
            {QStringLiteral("3,2"), QStringLiteral("6")});
    out.Add(t, {QStringLiteral("O2"), QStringLiteral("CO"), QStringLiteral("NO")},
            {QStringLiteral("3,3"), QStringLiteral("7"), QStringLiteral("a;b")});
    out.Add(t, {QStringLiteral("O2"), QStringLiteral("CO")}, {QStringLiteral("\"x\""), QString()});
    EXPECT_EQ(out.Text(), QStringLiteral("Zeit;O2;CO\r\n"
                                         "02.01.2024 03:04;3,1;5\r\n"
                                         "02.01.2024 03:04;3,2;6\r\n"
                                         "Zeit;O2;CO;NO\r\n"
                                         "02.01.2024 03:04;3,3;7;\"a;b\"\r\n"
                                         "Zeit;O2;CO\r\n"
                                         "02.01.2024 03:04;\"\"\"x\"\"\";\r\n"));
}

// Only the digits of a number count, so A12 stands for 12 and gives 013, and abc counts for
// nothing. Three digits are the least, not the limit: 999 gives 1000.
TEST(InspectorNumberingTest, NextNumberAfterTheHighestInUse) {
    const struct {
        QStringList inUse;
        const char* next;
    } cases[] = {
        {{}, "001"},
        {{QStringLiteral("A12")}, "013"},
        {{QStringLiteral("999")}, "1000"},
        {{QStringLiteral("abc")}, "001"},
        {{QStringLiteral("009")}, "010"},
        // Not the last row of some order: the highest number.
        {{QStringLiteral("050"), QStringLiteral("007")}, "051"},
        // One past the field's width would be cut into a number in use.
        {{QStringLiteral("9999999999"), QStringLiteral("001"), QStringLiteral("002")}, "003"},
    };
    // 10 is the width of the field. One past 9999999999 would need 11 digits, so that number is
    // left out and 002 is the highest.
    for (const auto& c : cases)
        EXPECT_EQ(NextInspectorNumber(c.inUse, 10), QString::fromLatin1(c.next))
            << c.inUse.join(u',').toStdString();
}

// Dots, slashes, blanks, letters outside ASCII and an empty number give an empty stem, and with it
// no paths at all.
TEST(PictureNameTest, OnlySafeMeasurementNumbersNamePictures) {
    const struct {
        const char* messnr;
        bool safe;
    } cases[] = {
        {"40012345_0017", true}, {"HW8-0001", true}, {"", false},      {"../etc", false},
        {"a/b", false},          {"a b", false},     {"x.jpg", false}, {"M\xc3\xbc", false},
    };
    for (const auto& c : cases) {
        const QString messnr = QString::fromUtf8(c.messnr);
        EXPECT_EQ(!SafePictureStem(messnr).isEmpty(), c.safe) << c.messnr;
        EXPECT_EQ(PicturePaths(QStringLiteral("/p"), messnr).size(), c.safe ? 4 : 0) << c.messnr;
    }
    // The folder's own slash at the end is not doubled.
    EXPECT_EQ(PicturePaths(QStringLiteral("/p/"), QStringLiteral("M1")).back(),
              QStringLiteral("/p/M1_P4.jpg"));
}

}  // namespace
}  // namespace quarin::views
