#include <gtest/gtest.h>

#include "shell/notice_markup.h"

namespace quarin {
namespace {

// Every character is half the point size wide, one pixel more when bold; a
// line is twice the point size high.
class FixedMetrics final : public TextMetrics {
public:
    // The product is formed before it is halved, so odd sizes round down: one character at 5
    // points is 2 wide. The cast is needed because a braced return value does not accept a
    // narrowing conversion.
    QSize TextSize(const QString& text, int pointSize, bool bold) const override {
        const int n = static_cast<int>(text.size());
        return {n * pointSize / 2 + (bold ? n : 0), pointSize * 2};
    }
};

// Later arg() calls also search the text already filled in, so a label in a test case must not
// contain a percent sign followed by a digit.
QString Describe(const NoticeLabel& l) {
    return QStringLiteral("%1,%2,%3:%4:%5%6%7")
        .arg(l.x)
        .arg(l.y)
        .arg(l.width)
        .arg(l.text)
        .arg(l.pointSize)
        .arg(l.bold ? QStringLiteral("b") : QString())
        .arg(l.rightAligned ? QStringLiteral("r") : QString());
}

struct MarkupCase {
    const char* name;
    QStringList lines;
    QStringList labels;   // "x,y,width:text:size[b][r]"
    QStringList rules;    // "x,y,length"
    QStringList buttons;  // "n@x,y:caption"
    int width;
    int height;
};

class NoticeMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(NoticeMarkupTest, LaysOutLabelsRulesAndButtons) {
    const MarkupCase& c = GetParam();
    // The 768 is the screen height. It limits the page: sixty line breaks end at a height of 668,
    // which is 100 less.
    const NoticeLayout layout = LayoutNotice(c.lines, FixedMetrics(), 768);
    QStringList labels, rules, buttons;
    for (const NoticeLabel& l : layout.labels)
        labels << Describe(l);
    for (const NoticeRule& r : layout.rules)
        rules << QStringLiteral("%1,%2,%3").arg(r.x).arg(r.y).arg(r.length);
    for (const NoticeButton& b : layout.buttons)
        buttons << QStringLiteral("%1@%2,%3:%4").arg(b.number).arg(b.x).arg(b.y).arg(b.caption);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(rules, c.rules);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
}

// Text starts at 20,10. |N moves down by nine tenths of the line's text height, rounded: 18 for 10
// points, 22 for 12, 25 for 14. In "report" the path is therefore at 10+25=35, and two breaks put
// OK! at 35+18+18=71. |Y100 adds to that and gives 171, whereas |X400 counts from the left margin
// and gives 420, although OK! ended at 41. A page is 40 wider than its rightmost text or rule and
// 120 higher than its last line. From a button's left edge it takes 200, so 420 gives 620.
INSTANTIATE_TEST_SUITE_P(
    Markup, NoticeMarkupTest,
    ::testing::Values(
        // The database manager's report: heading, path, result, OK button.
        MarkupCase{
            "report",
            {"|Sb14|TErgebnis", "|N|SN10|T /data/Q.ABS", "|N|N|SN14|TOK!", "|Y100|X400|B1OK"},
            {"20,10,64:Ergebnis:14b", "20,35,60: /data/Q.ABS:10", "20,71,21:OK!:14"},
            {},
            {"1@420,171:OK"},
            620,
            291},
        MarkupCase{"texts_on_one_line",
                   {"|TAb|TCdef"},
                   {"20,10,10:Ab:10", "30,10,20:Cdef:10"},
                   {},
                   {},
                   90,
                   130},
        MarkupCase{"bold_size_zero_is_ten", {"|SB0|TFett"}, {"20,10,24:Fett:10b"}, {}, {}, 84, 130},
        MarkupCase{"rule", {"|L300"}, {}, {"20,26,300"}, {}, 360, 151},
        MarkupCase{"rule_below_text",
                   {"|TAb|L40|TCd"},
                   {"20,10,10:Ab:10", "20,35,10:Cd:10"},
                   {"20,30,40"},
                   {},
                   100,
                   155},
        MarkupCase{
            "button_digit_out_of_range", {"|B5Nein|B2Ja|B0X"}, {}, {}, {"2@20,10:Ja"}, 220, 130},
        MarkupCase{"no_closing_bar", {"|TEnde"}, {"20,10,20:Ende:10"}, {}, {}, 80, 130},
        MarkupCase{"text_before_first_bar_is_a_command",
                   {"TStart|TEnde"},
                   {"20,10,25:Start:10", "45,10,20:Ende:10"},
                   {},
                   {},
                   105,
                   130},
        MarkupCase{"unknown_command_ignored", {"Hallo|Q12|TA"}, {"20,10,5:A:10"}, {}, {}, 65, 130},
        MarkupCase{"larger_font_keeps_the_line_height",
                   {"|SN20|TA|SN10|TB|N|TC"},
                   {"20,10,10:A:20", "30,10,5:B:10", "20,46,5:C:10"},
                   {},
                   {},
                   75,
                   166},
        MarkupCase{"settings_survive_new_line",
                   {"|Sb12|TA|N|TB"},
                   {"20,10,7:A:12b", "20,32,7:B:12b"},
                   {},
                   {},
                   67,
                   152},
        MarkupCase{"fixed_right_aligned_field",
                   {"|FR80|TAb|TC"},
                   {"20,10,80:Ab:10r", "100,10,80:C:10r"},
                   {},
                   {},
                   220,
                   130},
        MarkupCase{
            "position_and_colour", {"|C255|X5|Y7|TRot"}, {"25,17,15:Rot:10"}, {}, {}, 80, 137},
        MarkupCase{"control_characters_dropped", {"|Ta\tb"}, {"20,10,10:ab:10"}, {}, {}, 70, 130},
        MarkupCase{"bar_splits_lines_too",
                   {"|TA", "|N", "|TB"},
                   {"20,10,5:A:10", "20,28,5:B:10"},
                   {},
                   {},
                   65,
                   148},
        MarkupCase{"page_taller_than_screen_is_cut",
                   {QStringLiteral("|N").repeated(60)},
                   {},
                   {},
                   {},
                   40,
                   668}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The dollar sign marks a hexadecimal number. Windows keeps red in the lowest byte, so 0x0000FF is
// red, not blue. Each label keeps the colour in force when its text was read; the later |C0 leaves
// the first one alone.
TEST(NoticeMarkup, ColourIsTheWindowsValue) {
    const NoticeLayout layout = LayoutNotice({"|C$0000FF|TRot|C0|TSchwarz"}, FixedMetrics(), 768);
    // ASSERT, because the lines below index into the list and would read past its end if a label
    // were missing.
    ASSERT_EQ(layout.labels.size(), 2u);
    EXPECT_EQ(layout.labels[0].colour, 0x0000FFu);
    EXPECT_EQ(layout.labels[1].colour, 0u);
}

// The limit is on the text after the |T command: of 250 characters 200 remain, and the rest does
// not appear as a second label.
TEST(NoticeMarkup, TextIsCutAtTwoHundredCharacters) {
    const NoticeLayout layout =
        LayoutNotice({QStringLiteral("|T") + QString(250, u'x')}, FixedMetrics(), 768);
    ASSERT_EQ(layout.labels.size(), 1u);
    EXPECT_EQ(layout.labels[0].text.size(), 200);
}

}  // namespace
}  // namespace quarin
