/*
 * Checks the calculations behind the dialogs without opening a window: message box geometry,
 * question text, tab names, progress counting and the page split of a printed log. The functions
 * get plain values and return plain values, so sizes can be worked out by hand. ProgressState is
 * the exception, as it keeps state between calls and its expected values build on the steps
 * before.
 */
#include <gtest/gtest.h>

#include "shell/log_print.h"
#include "shell/message_layout.h"
#include "shell/progress_state.h"
#include "shell/tab_names.h"

namespace quarin {
namespace {

TEST(MessageLayout, OneWordInfoHasTheMinimumWidthAndACentredButton) {
    const MessageLayout layout = LayoutMessage(MessageKind::Info, QSize(30, 16), 1280);
    // 54 + 30 + 20 = 104 < 200.
    EXPECT_EQ(layout.panelWidth, 200);
    EXPECT_EQ(layout.okLeft, 62);        // (200 - 75) / 2
    EXPECT_EQ(layout.okTop, 56);         // 20 + 16 + 20
    EXPECT_EQ(layout.panelHeight, 106);  // 56 + 30 + 20
    EXPECT_EQ(layout.windowLeft, 540);   // (1280 - 200) / 2
}

// Above the minimum the width follows the text. The odd width 475 also pins the rounding: (1024 -
// 475) / 2 is 274.5 and is cut to 274.
TEST(MessageLayout, LongTextWidensThePanel) {
    const MessageLayout layout = LayoutMessage(MessageKind::Error, QSize(401, 48), 1024);
    EXPECT_EQ(layout.panelWidth, 475);  // 54 + 401 + 20
    EXPECT_EQ(layout.okLeft, 200);      // (475 - 75) / 2
    // Height grows with the text in the same way: 20 + 48 + 20 = 88, and 88 + 30 + 20 = 138 for
    // the panel.
    EXPECT_EQ(layout.okTop, 88);
    EXPECT_EQ(layout.panelHeight, 138);
    EXPECT_EQ(layout.windowLeft, 274);  // (1024 - 475) / 2
}

// The text width 246 is chosen to give an even panel: 54 + 246 + 20 = 320, with the middle at 160.
TEST(MessageLayout, QuestionButtonsSitAroundTheMiddle) {
    const MessageLayout layout = LayoutMessage(MessageKind::Question, QSize(246, 16), 1280);
    EXPECT_EQ(layout.panelWidth, 320);
    // g = (75 + 75 + 20) / 2 = 85; Yes at 160 - 85 = 75, No at 75 + 75 + 20.
    EXPECT_EQ(layout.yesLeft, 75);
    EXPECT_EQ(layout.noLeft, 170);
    EXPECT_EQ(layout.yesTop, 56);
    EXPECT_EQ(layout.noTop, 56);
    EXPECT_EQ(layout.panelHeight, 106);
}

struct QuestionCase {
    const char* name;
    const char* text;
    const char* shown;
    // Set only when a written break was replaced; a real line break in the text does not count.
    bool centred;
};

class QuestionTextTest : public ::testing::TestWithParam<QuestionCase> {};

// The written break is the six characters #13#10 and not a control sequence. A second one stays
// visible in the label.
TEST_P(QuestionTextTest, OnlyTheFirstWrittenBreakBecomesALineBreak) {
    const QuestionText out = QuestionLabelText(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(out.text, QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(out.centred, GetParam().centred);
}

INSTANTIATE_TEST_SUITE_P(Texts, QuestionTextTest,
                         ::testing::Values(QuestionCase{"plain", "Delete?", "Delete?", false},
                                           QuestionCase{"one_break", "Kunde 42#13#10loeschen?",
                                                        "Kunde 42\nloeschen?", true},
                                           QuestionCase{"two_breaks", "a#13#10b#13#10c",
                                                        "a\nb#13#10c", true},
                                           QuestionCase{"real_break_kept", "a\nb", "a\nb", false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The next name comes from the largest number in use, so a gap is not filled: T01 and T03 give
// T04. Names without such a number, like Sheet, are passed over, and numbers are padded to two
// digits.
TEST(TabNames, LargestNumberPlusOne) {
    EXPECT_EQ(NextTabName({}), QStringLiteral("T01"));
    EXPECT_EQ(NextTabName({"T01", "T02", "T03"}), QStringLiteral("T04"));
    EXPECT_EQ(NextTabName({"T01", "T03"}), QStringLiteral("T04"));
    EXPECT_EQ(NextTabName({"T09"}), QStringLiteral("T10"));
    // Every digit counts: past 99 the numbering neither wraps nor repeats.
    EXPECT_EQ(NextTabName({"T99"}), QStringLiteral("T100"));
    EXPECT_EQ(NextTabName({"T100", "T05"}), QStringLiteral("T101"));
    EXPECT_EQ(NextTabName({"Sheet", "T02"}), QStringLiteral("T03"));
}

// Until a total is set, each SetText moves the position on by one: 1 + 100 calls = 101, which
// shows as 1 on a scale of 100.
TEST(ProgressState, BusyIndicatorUntilATotalIsSet) {
    ProgressState state;
    state.Start(QStringLiteral("Database update"), true);
    EXPECT_EQ(state.Position(), 1);
    EXPECT_EQ(state.Scale(), 100);
    for (int i = 0; i < 100; ++i)
        state.SetText(QStringLiteral("Table"));
    EXPECT_EQ(state.Position(), 101);
    EXPECT_EQ(state.BarValue(), 1);  // wraps at the scale

    state.SetTotal(40);
    EXPECT_EQ(state.Scale(), 40);
    state.SetText(QStringLiteral("Table kunden"));
    EXPECT_EQ(state.Position(), 101);  // a set total stops the busy step
    // -1 means one step further, and the position may pass the total: 101 becomes 102 with a total
    // of 40.
    state.SetPosition(-1);
    EXPECT_EQ(state.Position(), 102);
    state.SetPosition(30);
    EXPECT_EQ(state.BarValue(), 30);
    // A total of zero falls back to 100, which keeps the scale usable as a divisor.
    state.SetTotal(0);
    EXPECT_EQ(state.Total(), 100);
}

// The state is reused for several runs, so a cancel left over from the first would stop the second
// at once. The flag passed to Start decides whether the run can be cancelled.
TEST(ProgressState, StartClearsAnEarlierCancel) {
    ProgressState state;
    state.Start(QStringLiteral("a"), true);
    state.Cancel();
    EXPECT_TRUE(state.Cancelled());
    state.Start(QStringLiteral("b"), false);
    EXPECT_FALSE(state.Cancelled());
    EXPECT_FALSE(state.Cancellable());
}

// A line holding just the character 0x10 ends the page and is not printed itself. Three blank
// lines head the first page only, and text is indented by five blanks.
TEST(LogPrint, IndentsLinesAndBreaksPagesAtTheMark) {
    const QStringList lines{"Table kunden", QString(QChar(0x10)), "Table anlagen"};
    const std::vector<QStringList> pages = LogPrintPages(lines, 0);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (QStringList{"", "", "", "     Table kunden"}));
    EXPECT_EQ(pages[1], QStringList{"     Table anlagen"});
}

// The blank lines count towards the page length: of 4 lines the first page has room for one text
// line, and b and c move on to the second.
TEST(LogPrint, FullPageContinuesOnTheNext) {
    const std::vector<QStringList> pages = LogPrintPages({"a", "b", "c"}, 4);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (QStringList{"", "", "", "     a"}));
    EXPECT_EQ(pages[1], (QStringList{"     b", "     c"}));
}

}  // namespace
}  // namespace quarin
