// Report script lines and layout operations: cursor, line height, pages,
// fonts and the records they write.
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "layout_fixture.h"
#include "reports/report_script.h"

namespace quarin::reports::test {
namespace {

// "Hallo" in Arial 10 pt: advance widths H 1479, a 1139, l 455, l 455,
// o 1139 of 2048 units per em, an em of 10 pt = 3.5278 mm.
constexpr double kHalloWidth = (1479.0 + 1139 + 455 + 455 + 1139) / 2048 * 10 * 25.4 / 72;
// Two tolerances: kMm is for positions that are plain arithmetic and must match apart from
// rounding, kMeasure for those that depend on the measured width of a text, where font metrics may
// round.
constexpr double kMm = 1e-9;
constexpr double kMeasure = 0.01;

// One row is a script and the state it leaves behind. The last two fields are positional with
// defaults, so a row that states a pen width has to state the page count before it.
struct CursorCase {
    const char* name;
    QStringList lines;
    // Cursor coordinates are millimetres from the left and top margins, not from the paper's edge;
    // the records further down add the margins of 15 and 20 mm.
    double x;
    double y;
    int pages = 1;
    double penWidth = 0.1;
};

class ScriptCursor : public LayoutTest, public ::testing::WithParamInterface<CursorCase> {};

// Looks at the state after the last line, so a wrong step in between shows up through its effect
// on the end position. X gets the wider tolerance because some rows end behind a measured text:
// "Hallo" is 4667 / 2048 * 3.5278 = 8.04 mm wide, and with the 0.5 mm added the cursor stands at
// 8.54.
TEST_P(ScriptCursor, MovesTheCursorAsTheCommandsSay) {
    const CursorCase& c = GetParam();
    Run(c.lines);
    EXPECT_NEAR(doc.State().CursorX, c.x, kMeasure);
    EXPECT_NEAR(doc.State().CursorY, c.y, kMm);
    EXPECT_EQ(doc.PageCount(), c.pages);
    EXPECT_NEAR(doc.State().PenWidth, c.penWidth, kMm);
}

// XX, YY and ZE take three digits of whole units, XY two fields of four digits in tenths of a
// millimetre (0150 is 15.0), LW three digits in tenths (005 is 0.5). The first line starts settled
// at the 10 pt height, so ZE008 before the first NL cannot lower it; after an NL the height is
// open again, and an 8 pt text brings the second line down to kLine8.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptCursor,
    ::testing::Values(
        CursorCase{"XxSetsX", {"XX072"}, 72, 0},
        CursorCase{"XxFieldWithTrailingBlank", {"XX72 "}, 72, 0},
        CursorCase{"XPlusNegativeMovesLeft", {"XX072", "X+-05"}, 67, 0},
        CursorCase{"YySetsY", {"YY012"}, 0, 12},
        CursorCase{"YPlusNegative", {"YY020", "Y+-05"}, 0, 15},
        CursorCase{"XyTenthsOfMillimetres", {"XY01500200"}, 15, 20},
        CursorCase{"CommandsIgnoreLetterCase", {"xx072", "nl"}, 0, kLine10},
        CursorCase{"FirstLineHasTheTenPointHeight", {"NL"}, 0, kLine10},
        CursorCase{"EveryLineTakesTheFontHeight", {"NL", "NL"}, 0, 2 * kLine10},
        CursorCase{"BiggerFontRaisesTheLine", {"ZE012", "NL"}, 0, kLine12},
        CursorCase{"SmallerFontNeverLowersASettledLine", {"ZE008", "NL"}, 0, kLine10},
        CursorCase{
            "PendingLineTakesTheNextTextsFont", {"NL", "ZE008", "T+x", "NL"}, 0, kLine10 + kLine8},
        CursorCase{"PendingLineTakesTheLastFontSelected",
                   {"NL", "ZE008", "ZE012", "NL"},
                   0,
                   kLine10 + kLine12},
        CursorCase{"SmallVerticalMoveKeepsTheLine",
                   {"ZE012", "T+x", "XY00000005", "NL"},
                   0,
                   0.5 + kLine12},
        CursorCase{"MoveOfOneMillimetreStartsANewLine",
                   {"ZE012", "T+x", "XY00000015", "NL"},
                   0,
                   1.5 + kLine12},
        CursorCase{"NoCommandsAreIgnored", {"ML020", "MT017", "", "#", "Q", "ZZ123"}, 0, 0},
        CursorCase{"FlowingTextAdvancesByItsWidth", {"T+Hallo"}, kHalloWidth + 0.5, 0},
        CursorCase{"FieldAdvancesByTheFieldWidth", {"TL050Hallo"}, 50, 0},
        CursorCase{"FieldWidthZeroIsAutomatic", {"TR000Hallo"}, kHalloWidth + 0.5, 0},
        CursorCase{"PenWidthFieldIsThreeCharacters", {"Lw001D"}, 0, 0, 1, 0.1},
        CursorCase{"PenWidthOneMillimetre", {"LW010"}, 0, 0, 1, 1.0},
        CursorCase{"PenWidthHalfMillimetre", {"Lw005"}, 0, 0, 1, 0.5},
        CursorCase{"PageBreakFirstMakesNoEmptyPage", {"PG"}, 0, 0, 1},
        CursorCase{"TwoPageBreaksLeaveAnEmptyPage", {"T+x", "PG", "PG"}, 0, 0, 3},
        CursorCase{"LineBreakThenTwoPageBreaks", {"NL", "PG", "PG"}, 0, 0, 3},
        CursorCase{"PageBreakResetsTheCursor", {"XX050", "YY100", "T+x", "PG"}, 0, 0, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LayoutTest, LineBreakPastThePrintableHeightStartsANewPage) {
    // 257 mm printable; 55 lines of 10 pt end at 252.65 mm, the 56th would
    // bring the cursor past 255 mm.
    for (int i = 0; i < 55; ++i)
        doc.RunScriptLine(u"NL");
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_NEAR(doc.State().CursorY, 55 * kLine10, 1e-6);
    // Moves X away from 0 first, so that the check below proves that the new page puts the cursor
    // back at the left margin.
    doc.RunScriptLine(u"XX030");
    doc.RunScriptLine(u"NL");
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.State().CursorX, 0);
    EXPECT_EQ(doc.State().CursorY, 0);
    // Page numbers count from 1 while the list counts from 0.
    EXPECT_EQ(doc.Pages()[1].number, 2);
}

TEST_F(LayoutTest, NoAutomaticBreakWhenSwitchedOff) {
    doc.SetAutomaticPageBreak(false);
    // 60 lines of about 4.59 mm come to some 275 mm, well past the 257 mm printable height, so
    // with the automatic break left on this loop would reach a second page.
    for (int i = 0; i < 60; ++i)
        doc.NewLine();
    EXPECT_EQ(doc.PageCount(), 1);
}

TEST_F(LayoutTest, PageBreakWithRoomOnlyWhenTheRoomIsMissing) {
    // The text gives the document content: a page break in an empty document adds no page, and the
    // second check would then fail for the wrong reason.
    doc.PutText(QStringLiteral("x"), TextAlign::Left, 10);
    doc.MoveTo(0, 200);
    doc.PageBreak(50);  // 257 - 50 = 207 > 200: still room
    EXPECT_EQ(doc.PageCount(), 1);
    // 210 lies past the limit of 257 - 50 = 207, so less than the 50 mm asked for is left and the
    // page ends.
    doc.MoveTo(0, 210);
    doc.PageBreak(50);
    EXPECT_EQ(doc.PageCount(), 2);
}

// fontCount includes the Arial 10 pt font without style that the document starts with as id 1; a
// row expecting 1 therefore says that no font was added.
struct FontCase {
    const char* name;
    QStringList lines;
    int fontCount;
    int currentId;
    const char16_t* style;
};

class ScriptFont : public LayoutTest, public ::testing::WithParamInterface<FontCase> {};

// The count is asserted before the list is indexed. FontIndex is a position in Fonts(), whereas
// the id is a number stored in the font, so the two must not be mixed up.
TEST_P(ScriptFont, SelectsOrAddsTheFont) {
    const FontCase& c = GetParam();
    Run(c.lines);
    ASSERT_EQ(doc.FontCount(), c.fontCount);
    const tfnt& current = doc.Fonts()[static_cast<size_t>(doc.State().FontIndex)];
    EXPECT_EQ(current.id, c.currentId);
    EXPECT_EQ(current.style, QString::fromUtf16(c.style));
    EXPECT_EQ(current.name, u"Arial");
}

// After the three digits of the size come three characters of style and then the name. Blanks are
// kept as a style of their own: "ZE010   Arial" gives "   ", which differs from the empty style,
// so a second font is added although it looks the same. Style letters are upper-cased before the
// lookup, which is why "b" finds the font made by "B".
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptFont,
    ::testing::Values(FontCase{"NoStyleIsFontOne", {"ZE010"}, 1, 1, u""},
                      FontCase{"FontNameGivesBlanksAsStyle", {"ZE010   Arial"}, 2, 2, u"   "},
                      FontCase{"StyleIsUpperCased", {"ZE010b  Arial"}, 2, 2, u"B  "},
                      FontCase{"SameFontIsFoundAgain", {"ZE010B", "ZE010b"}, 2, 2, u"B"},
                      FontCase{"BackToTheFirstFont", {"ZE012", "ZE010"}, 2, 1, u""},
                      FontCase{"UmlautSpelledOut", {"ZE010ü"}, 2, 2, u"UE"},
                      FontCase{"SharpSSpelledOut", {"ZE010ß"}, 2, 2, u"SS"}),
    [](const auto& param) { return std::string(param.param.name); });

// textX is where the letters begin, width the width recorded for the field, which is 0 for a
// flowing text.
struct TextCase {
    const char* name;
    const char* line;
    double textX;  // relative to the 15 mm left margin
    double width;
};

class ScriptText : public LayoutTest, public ::testing::WithParamInterface<TextCase> {};

// Field and letters are checked apart: x stays at the left margin for each alignment, and textX
// alone moves with it. The size assertion guards the access to texts[0].
TEST_P(ScriptText, PlacesTheTextInItsField) {
    const TextCase& c = GetParam();
    doc.RunScriptLine(QString::fromLatin1(c.line));
    const auto texts = RecordsOfKind<TextRecord>(doc, 0);
    ASSERT_EQ(texts.size(), 1u);
    const TextRecord& t = texts[0];
    EXPECT_EQ(t.x, 15);
    EXPECT_EQ(t.y, 20);
    EXPECT_NEAR(t.textX, 15 + c.textX, kMeasure);
    EXPECT_NEAR(t.width, c.width, kMeasure);
    EXPECT_NEAR(t.height, kLine10, kMm);
    EXPECT_EQ(t.fontId, 1);
    EXPECT_EQ(t.text, u"Hallo");
    EXPECT_FALSE(t.afterFlowing);
    EXPECT_FALSE(t.frame);
    EXPECT_EQ(doc.StringCount(), 1);
}

// With 8.04 mm of text in a 50 mm field, right alignment starts at 50 - 8.04 - 0.8 = 41.16 and
// centring at 20.98. The inset is 0.5 mm on the left but 0.8 mm on the right, and centring uses
// neither.
INSTANTIATE_TEST_SUITE_P(
    Alignments, ScriptText,
    ::testing::Values(TextCase{"Left", "TL050Hallo", 0.5, 50},
                      TextCase{"Right", "TR050Hallo", 50 - kHalloWidth - 0.8, 50},
                      TextCase{"Centre", "TC050Hallo", (50 - kHalloWidth) / 2, 50},
                      TextCase{"Flowing", "T+Hallo", 0.5, 0},
                      TextCase{"AutomaticField", "TL000Hallo", 0.5, kHalloWidth + 0.5}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LayoutTest, TextAfterAFlowingTextIsMarked) {
    // The first text has nothing before it, the next two each start where a flowing text ended,
    // XX080 breaks the chain by moving the cursor, and NL breaks it again.
    Run({"T+Hallo", "T+Hallo", "TL020Hallo", "XX080", "T+Hallo", "NL", "T+Hallo"});
    const auto texts = RecordsOfKind<TextRecord>(doc, 0);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_FALSE(texts[0].afterFlowing);
    EXPECT_TRUE(texts[1].afterFlowing);
    EXPECT_NEAR(texts[1].x, 15 + kHalloWidth + 0.5, kMeasure);
    EXPECT_TRUE(texts[2].afterFlowing);   // a field right behind a flowing text
    EXPECT_FALSE(texts[3].afterFlowing);  // the cursor moved
    EXPECT_FALSE(texts[4].afterFlowing);  // a new line
}

// A placeholder is replaced when it is the entire text and in capitals; inside a sentence or in
// small letters it is printed as written. The expected values name one fixed moment, so the
// document must take its time from a set clock and not from the system.
TEST_F(LayoutTest, DatePlaceholdersOnlyAsTheWholeText) {
    Run({"T+\\DA", "T+\\DT", "T+\\TI", "T+am \\DA", "T+\\da"});
    const auto texts = RecordsOfKind<TextRecord>(doc, 0);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].text, u"14.03.2026");
    EXPECT_EQ(texts[1].text, u"14.03.2026 09:30:00");
    EXPECT_EQ(texts[2].text, u"09:30:00");
    EXPECT_EQ(texts[3].text, u"am \\DA");
    EXPECT_EQ(texts[4].text, u"\\da");
}

// The limit is a count of 255 characters, whatever the field's width: the 10 mm field keeps as
// many as the flowing text, though they are far wider than the field.
TEST_F(LayoutTest, LongTextsAreCutToTheField) {
    doc.RunScriptLine(QStringLiteral("T+") + QString(300, u'x'));
    doc.RunScriptLine(QStringLiteral("TL010") + QString(300, u'y'));
    const auto texts = RecordsOfKind<TextRecord>(doc, 0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QString(255, u'x'));
    EXPECT_EQ(texts[1].text, QString(255, u'y'));
}

TEST_F(LayoutTest, ScriptColourFillsAndOutlinesOnlyFilledBoxes) {
    // Both boxes have the same place and size, 20 by 5 mm at 10 + 15 and 30 + 20, so the commands
    // RF and RA differ in the outline alone.
    Run({"XX010", "YY030", "RC255", "RF020005", "RA020005"});
    const auto boxes = RecordsOfKind<BoxRecord>(doc, 0);
    ASSERT_EQ(boxes.size(), 2u);
    for (const BoxRecord& b : boxes) {
        EXPECT_EQ(b.x, 25);
        EXPECT_EQ(b.y, 50);
        EXPECT_EQ(b.width, 20);
        EXPECT_EQ(b.height, 5);
        EXPECT_NEAR(b.penWidth, 0.1, kMm);
        EXPECT_EQ(b.fillColour, 255);
    }
    // RF draws its outline in the script colour, RA in the pen colour, which RC leaves at 0.
    EXPECT_EQ(boxes[0].outlineColour, 255);
    EXPECT_EQ(boxes[1].outlineColour, 0);
    EXPECT_EQ(doc.State().PenColour, 0);
}

// The "$" marks a hexadecimal number; without it, as in RC255, the digits are decimal. RC sets the
// interpreter's own colour and the document's fill together, two states that a title later drives
// apart.
TEST_F(LayoutTest, ColourInHexadecimal) {
    doc.RunScriptLine(u"RC$ff0000");
    EXPECT_EQ(doc.Script().ScriptColour, 0xFF0000);
    EXPECT_EQ(doc.State().FillColour, 0xFF0000);
}

// LL draws from the last point to the given one and makes that the new last point, so lines chain:
// (15,20) to (27,20), then on to (27,40). With the margins added these are 30,40 to 42,40 and
// 42,40 to 42,60. The cursor stays where XY put it.
TEST_F(LayoutTest, LineFromTheLastPointLeavesTheCursor) {
    Run({"XY01500200", "LL02700200", "LL02700400"});
    const auto lines = RecordsOfKind<LineRecord>(doc, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x1, 30);
    EXPECT_EQ(lines[0].y1, 40);
    EXPECT_EQ(lines[0].x2, 42);
    EXPECT_EQ(lines[0].y2, 40);
    EXPECT_EQ(lines[1].x1, 42);
    EXPECT_EQ(lines[1].y2, 60);
    EXPECT_EQ(doc.State().CursorX, 15);
    EXPECT_EQ(doc.State().CursorY, 20);
}

// TI resets the document but not the script's colour and last point. The box after it thus has
// outline 255 from the script and white fill from the fresh document, and the line still starts at
// 10,10, recorded as 25,30.
TEST_F(LayoutTest, TitleKeepsTheInterpreterState) {
    Run({"RC255", "XY01000100", "TIBericht 1", "RF010010", "LL00000000"});
    EXPECT_EQ(doc.Title(), u"Bericht 1");
    const auto boxes = RecordsOfKind<BoxRecord>(doc, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].outlineColour, 255);
    EXPECT_EQ(boxes[0].fillColour, 0xFFFFFF);  // the document's fill was reset
    const auto lines = RecordsOfKind<LineRecord>(doc, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x1, 25);
    EXPECT_EQ(lines[0].y1, 30);
}

TEST_F(LayoutTest, TitleStartsANewDocument) {
    // Before the title there are two pages, a second font and one string, so each check below
    // would fail if its part were not cleared.
    Run({"T+x", "PG", "ZE012", "TIZweiter"});
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.FontCount(), 1);
    EXPECT_EQ(doc.StringCount(), 0);
    EXPECT_TRUE(doc.Pages()[0].records.isEmpty());
}

TEST_F(LayoutTest, RulesAtTheCursor) {
    doc.MoveTo(10, 5);
    doc.PutRule(RuleDirection::Vertical, 0);
    doc.PutRule(RuleDirection::Horizontal, 80);
    // The space asked for by the horizontal rule is added by the line break, not by the rule
    // itself: 5 + 4.59 + 0.5 = 10.09 mm.
    doc.NewLine();
    const auto vertical = RecordsOfKind<VerticalRuleRecord>(doc, 0);
    const auto horizontal = RecordsOfKind<HorizontalRuleRecord>(doc, 0);
    ASSERT_EQ(vertical.size(), 1u);
    ASSERT_EQ(horizontal.size(), 1u);
    // The cursor moved 5 mm, so the line height was pending: a vertical
    // rule of length 0 is as high as a 10 pt line.
    EXPECT_NEAR(vertical[0].length, kLine10, kMm);
    EXPECT_EQ(vertical[0].x, 25);
    EXPECT_EQ(vertical[0].y, 25);
    EXPECT_EQ(horizontal[0].length, 80);
    // A horizontal rule leaves 0.5 mm below the line.
    EXPECT_NEAR(doc.State().CursorY, 5 + kLine10 + 0.5, kMm);
}

// A negative Y stands for the cursor's, be it -1 or -150, so 40 + 20 = 60 is recorded. For X the
// constant kKeepCoordinate does the same, giving 30 + 15 = 45, while coordinates of 0 and above
// are taken as given.
TEST_F(LayoutTest, LinesAndBoxesTakeTheCursorWhereAsked) {
    doc.MoveTo(30, 40);
    doc.PutLine(0, -1, 50, -1);
    doc.PutBox(kKeepCoordinate, 10, 5, 6);
    doc.PutBox(2, -150, 5, 6);
    const auto lines = RecordsOfKind<LineRecord>(doc, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].y1, 60);
    EXPECT_EQ(lines[0].y2, 60);
    const auto boxes = RecordsOfKind<BoxRecord>(doc, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].x, 45);
    EXPECT_EQ(boxes[0].y, 30);
    EXPECT_EQ(boxes[1].x, 17);
    EXPECT_EQ(boxes[1].y, 60);
    EXPECT_TRUE(doc.State().DocumentEmpty);  // boxes and lines do not count as content
}

// A left margin of 250 mm is cut to 200, and the unknown letter X changes no margin. The text at
// the end shows that a new top margin applies to records written after it.
TEST_F(LayoutTest, MarginsStayInsideThePage) {
    doc.SetMargin(u'L', 250);
    doc.SetMargin(u'T', 10);
    doc.SetMargin(u'X', 1);
    EXPECT_EQ(doc.LeftMargin(), 200);
    EXPECT_EQ(doc.TopMargin(), 10);
    EXPECT_EQ(doc.RightMargin(), 15);
    doc.PutText(QStringLiteral("x"), TextAlign::Left, 10);
    EXPECT_EQ(RecordsOfKind<TextRecord>(doc, 0)[0].y, 10);
}

TEST_F(LayoutTest, PictureIsStoredAsJpegAtTheCursor) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    ASSERT_TRUE(image.save(png));
    doc.MoveTo(5, 6);
    doc.PutRule(RuleDirection::Horizontal, 10);  // 0.5 mm extra space
    // The failing call comes first on purpose of order: had it stored a record or used up the
    // extra 0.5 mm, the count or the Y of 20 + 6 + 0.5 below would be off.
    EXPECT_FALSE(doc.PutPicture(dir.filePath(QStringLiteral("missing.png")), 30, 15));
    EXPECT_TRUE(doc.PutPicture(png, 30, 15));
    EXPECT_EQ(doc.PictureCount(), 1);
    const auto pictures = RecordsOfKind<PictureRecord>(doc, 0);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].x, 20);
    EXPECT_EQ(pictures[0].y, 26.5);
    EXPECT_EQ(pictures[0].width, 30);
    // Data that cannot be decoded gives a null image, so the size is asserted before a pixel is
    // read. The size is still 40 by 20 pixels: 30 by 15 mm is the printed size, and the pixels are
    // not rescaled to it.
    const QImage stored = QImage::fromData(pictures[0].jpeg, "JPEG");
    ASSERT_EQ(stored.size(), QSize(40, 20));
    // Transparency becomes paper white, not black.
    EXPECT_GT(qGray(stored.pixel(20, 10)), 240);
}

// The contents decide, not the .jpg ending: a file that exists but does not decode is refused
// without leaving a record or a count.
TEST_F(LayoutTest, NotAPictureWritesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fake.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the buffered bytes, so PutPicture reads the whole file.
    file.close();
    EXPECT_FALSE(doc.PutPicture(path, 30, 15));
    EXPECT_TRUE(doc.Pages()[0].records.isEmpty());
    EXPECT_EQ(doc.PictureCount(), 0);
}

TEST_F(LayoutTest, ResetStartsEveryDocumentAlike) {
    // A document that ends with a line break leaves no trace in the next
    // one: both lay out their first line with the settled 10 pt height.
    Run({"ZE008", "T+x", "NL"});
    // The first run ends with an open line height. If that survived the new document, ZE008 and
    // the text would settle the first line at kLine8, and the final Y would be too small.
    doc.BeginDocument(QStringLiteral("zwei"));
    Run({"ZE008", "T+x", "NL"});
    EXPECT_NEAR(doc.State().CursorY, kLine10, kMm);
}

}  // namespace
}  // namespace quarin::reports::test
