/*
 * Turns the numbered measurement values into a list of script lines that draw the form. One
 * ScriptLines object passes through the page functions in turn, and each appends its commands at
 * fixed millimetre positions; cursor and font carry over from call to call, so the order of calls
 * is part of the layout. Pages 2 and 3 share their drawing code and differ only in a CataloguePage
 * record and their rows. Values are looked up by number where they are printed, and a missing one
 * leaves its place blank instead of stopping the report.
 */
#include <array>

#include "reports/heating_check_catalogue.h"
#include "reports/heating_check_report.h"
#include "reports/script_lines.h"

// The kind-415 inspection report after the DIN heating-inspection standard 15378: page 1 the form's
// header and an unmarked colour scale, pages 2 and 3 the evaluation
// catalogue with the instrument's flue-gas points, page 4 the
// recommendations to be written by hand.
namespace quarin::reports {
namespace {

using records::ValueRow;

constexpr int kRight = 202;  // the form is 202 mm wide from the 5 mm margin
constexpr std::int32_t kWhite = 0xFFFFFF;

// Value row `nr`, or null: a missing row prints as an empty text.
const ValueRow* Row(const std::vector<ValueRow>& values, int nr) {
    // The first row with the number wins if it occurs twice. The pointer returned leads into
    // `values`, so it must not outlive that vector or a change to it.
    for (const ValueRow& row : values) {
        if (row.Nr == nr)
            return &row;
    }
    return nullptr;
}

QString Value(const std::vector<ValueRow>& values, int nr) {
    const ValueRow* row = Row(values, nr);
    return row ? row->Wert : QString();
}

QString UnitOf(const std::vector<ValueRow>& values, int nr) {
    const ValueRow* row = Row(values, nr);
    // The unit is empty in two cases: the row is missing, or it is there without an Einheit.
    return row ? row->Einheit.value_or(QString()) : QString();
}

void VerticalRule(ScriptLines& s, int x, int y1, int y2) {
    s.Line(x, y1, x, y2);
}

// The fixed coordinate comes first in both rule helpers, so the order here is y, x1, x2, unlike
// the point pairs of Line.
void HorizontalRule(ScriptLines& s, int y, int x1, int x2) {
    s.Line(x1, y, x2, y);
}

// The boxes are stacked without gaps: each starts where the one above ends, for example 94 + 10 =
// 104 and 104 + 30 = 134. A changed height therefore moves every box, rule and text below it. Only
// the date and values 1 and 8 are filled in; the other cells carry just their labels.
void FirstPage(ScriptLines& s, const QDateTime& zeit, const std::vector<ValueRow>& values) {
    s.Font(10);
    s.Box(0, 0, 90, 30);
    s.TextAt(1, 1, QStringLiteral("Aussteller:"));
    s.Box(0, 30, 90, 20);
    s.TextAt(1, 31, QStringLiteral("Anschrift des Eigentümers/Verwalters"));
    s.Box(90, 0, 112, 10);
    s.TextAt(91, 1, QStringLiteral("Tag der Inspektion:"));
    s.Font(12, true);
    // A measurement without a time prints blanks where the date goes.
    s.TextAt(
        116, 5,
        zeit.isValid() ? zeit.date().toString(QStringLiteral("dd.MM.yyyy")) : QString(10, u' '));
    s.Font(10);
    s.Box(90, 10, 112, 10);
    s.TextAt(94, 11, QStringLiteral("Inspektion von Heizungsanlagen nach DIN SPEC 15378"));
    s.Box(90, 20, 112, 10);
    s.TextAt(91, 21, QStringLiteral("Ausfertigung für den Auftraggeber"));
    s.Box(90, 30, 112, 20);
    s.TextAt(91, 31, QStringLiteral("Betreiber/Aufstellungsort der Anlage:"));

    s.Font(10, true);
    s.Box(0, 50, kRight, 8);
    s.TextAt(1, 51, QStringLiteral("Inspektionsbericht"));
    s.Box(0, 58, kRight, 8);
    s.TextAt(1, 59, QStringLiteral("Angaben zum Wohngebäude"));
    s.Font(10);
    // Cells side by side must add up to kRight: 64 + 74 + 64 = 202 here, 101 + 101 in the row
    // below.
    s.Box(0, 66, 64, 18);
    s.Box(64, 66, 74, 18);
    s.Box(138, 66, 64, 18);
    s.TextAt(1, 67, QStringLiteral("Baujahr"));
    s.TextAt(65, 67, QStringLiteral("Wärmeschutzstandard"));
    s.TextAt(139, 67, QStringLiteral("Gebäudeart"));
    s.Box(0, 84, 101, 10);
    s.Box(101, 84, 101, 10);
    s.TextAt(1, 85, QStringLiteral("Beheizte Gebäudenutzfläche"));
    s.TextAt(102, 85, QStringLiteral("Anzahl der Wohneinheiten"));

    s.Font(11, true);
    s.Box(0, 94, kRight, 10);
    s.TextAt(1, 95, QStringLiteral("Wärmeerzeuger und Trinkwassererwärmung"));
    s.Font(10);
    s.Box(0, 104, kRight, 30);
    HorizontalRule(s, 119, 0, kRight);
    for (const int x : {51, 98, 150})
        VerticalRule(s, x, 104, 134);
    s.TextAt(1, 105, QStringLiteral("Hersteller, Typ"));
    s.TextAt(1, 120, QStringLiteral("Wärmeerzeugerart"));
    s.TextAt(52, 105, QStringLiteral("Errichtung"));
    s.TextAt(52, 120, QStringLiteral("Betriebsweise"));
    s.TextAt(99, 105, QStringLiteral("Brennstoff"));
    s.TextAt(99, 120, QStringLiteral("Art der Trinkwassererwärmung"));
    s.TextAt(151, 105, QStringLiteral("Nennwärmeleistung"));
    s.TextAt(151, 120, QStringLiteral("Zirkulation"));
    s.Font(11, true);
    // These two go into the lower part of the "Brennstoff" and "Nennwärmeleistung" cells, under
    // labels printed at y 105.
    s.TextAt(105, 110, Value(values, 1));
    s.TextAt(159, 110, Value(values, 8) + u' ' + UnitOf(values, 8));

    s.Font(10, true);
    s.Box(0, 134, kRight, 10);
    s.TextAt(1, 135, QStringLiteral("Bewertung der Heizungsanlage (Punkte)"));
    s.Font(10);
    s.Box(0, 144, kRight, 30);
    for (const int x : {30, 65, 99, 133, 167})
        VerticalRule(s, x, 144, 174);
    HorizontalRule(s, 154, 0, kRight);
    HorizontalRule(s, 164, 0, kRight);
    s.Font(8, true);
    // Centre is given a width but no position, so the cursor must first be put on the left edge of
    // the cell.
    s.MoveTo(0, 145);
    s.Centre(30, QStringLiteral("Punkte"));
    constexpr std::array<std::tuple<int, const char16_t*, const char16_t*>, 3> kTwoLine{{
        {30, u"1. Wärme-", u"erzeugung"},
        {65, u"2. Trinkwasser-", u"erwärmung"},
        {99, u"3. Wärme- und Warm-", u"wasserverteilung"},
    }};
    // The second line takes its y from NewLine and its x from MoveX, which brings the cursor back
    // to the column's left edge before centring.
    for (const auto& [x, first, second] : kTwoLine) {
        s.MoveTo(x, 145);
        s.Centre(34, QString::fromUtf16(first));
        s.NewLine();
        s.MoveX(x);
        s.Centre(34, QString::fromUtf16(second));
    }
    s.MoveTo(133, 145);
    s.Centre(34, QStringLiteral("4. Wärmeübergabe"));
    s.TextAt(168, 145, QStringLiteral("5. Erneuerbare Energie"));
    s.Font(10);
    s.TextAt(1, 155, QStringLiteral("max. möglich"));
    s.TextAt(1, 165, QStringLiteral("ermittelt"));

    s.Box(0, 174, kRight, 32);
    VerticalRule(s, 110, 174, 206);
    VerticalRule(s, 155, 174, 206);
    HorizontalRule(s, 190, 0, kRight);
    // This rule starts at 110, so only the two right-hand columns get a separate label strip (174
    // to 182) above their cell; "Gesamtpunkte" keeps the full 16 mm.
    HorizontalRule(s, 182, 110, kRight);
    s.TextAt(40, 184, QStringLiteral("Gesamtpunkte"));
    s.TextAt(111, 175, QStringLiteral("max. mögliche Punktzahl"));
    s.TextAt(156, 175, QStringLiteral("ermittelte Punktzahl"));
    s.TextAt(35, 192, QStringLiteral("Verbesserungspotenzial ="));
    s.TextAt(20, 200, QStringLiteral("ermittelte Punktzahl/max. mögliche Gesamtpunktzahl"));

    s.Font(11, true);
    s.TextAt(78, 218, QStringLiteral("Anlagenbewertung"));
    // Efficiency grades A to H: green through yellow to red, no marker (the
    // form does not compute a total).
    s.Font(7);
    s.ColourRamp({10, 224, 5, 36, 80, 200, 250}, QStringLiteral("RF005018"));
    s.Colour(kWhite);
    // The white band has to come before the letters: it covers y 230 to 236, and they are printed
    // at 231 inside it. The letters run from A at x 27 to H at 27 + 20 * 7 = 167.
    s.FilledBox(6, 230, 185, 6);
    s.Font(10, true);
    for (int g = 0; g < 8; ++g)
        s.TextAt(27 + 20 * g, 231, QString(QChar(u'A' + g)));
    s.Font(10);
    s.TextAt(10, 245, QStringLiteral("optimale Anlage"));
    s.TextAt(48, 245, QStringLiteral("<"));
    // Coordinates in tenths of a millimetre let the line run at 247.2, beside text placed at 245.
    // From x 50 to 65 it is the shaft of the arrow whose head is the "<" at 48; the second line
    // ends at 137, where the ">" stands.
    s.LineTenths(500, 2472, 650, 2472);
    s.TextAt(78, 245, QStringLiteral("Sie sollten aktiv werden"));
    s.TextAt(137, 245, QStringLiteral(">"));
    s.LineTenths(1200, 2472, 1370, 2472);
    s.TextAt(149, 245, QStringLiteral("äußerst ineffiziente Anlage"));

    s.Font(10, true);
    s.Box(0, 258, kRight, 18);
    s.TextAt(3, 268, QStringLiteral("Datum, Unterschrift"));
    // The first page closes itself, so the caller adds no break after it; the catalogue pages
    // leave theirs to the caller.
    s.PageBreak();
}

// Where a catalogue page puts its rows and its possible-points column.
struct CataloguePage {
    int headingX;
    int rowPitch;  // row i spans pitch * i + top .. pitch * i + top + pitch
    // Rows count from 1, so the first one starts at pitch + top: 5 + 10 and 6 + 9 both give 15,
    // the lower edge of the heading box.
    int rowTop;
    int pointsX;
    int pointsWidth;
    // Fixed, not worked out from the number of rows. It meets the last row when page 2 has 53 rows
    // (5 * 53 + 15 = 280) and page 3 has 43 (6 * 43 + 15 = 273); a different number of rows needs
    // a new value here.
    int bottomRule;
};

constexpr CataloguePage kPage2{30, 5, 10, 112, 45, 280};
constexpr CataloguePage kPage3{35, 6, 9, 113, 40, 273};

bool Present(const char16_t* text) {
    return text != nullptr;
}

bool Is(const char16_t* text, QStringView value) {
    // A null text equals nothing; without the test it would become an empty view and match an
    // empty `value`.
    return text != nullptr && QStringView(text) == value;
}

// The rules at 112 and 157 continue the column borders that CatalogueRows draws further down, so
// the two functions must use the same positions.
void CatalogueHeading(ScriptLines& s, const CataloguePage& page) {
    s.Font(10, true);
    s.Box(0, 0, kRight, 15);
    VerticalRule(s, 112, 0, 15);
    VerticalRule(s, 157, 0, 15);
    s.TextAt(page.headingX, 6, QStringLiteral("Anlagenbewertung"));
    s.TextAt(113, 1, QStringLiteral("Mögliche Punkte für"));
    s.NewLine();
    s.MoveX(113);
    s.Text(QStringLiteral("Verbesserungspotenzial"));
    s.TextAt(158, 1, QStringLiteral("Ermittelte Punkte für"));
    s.NewLine();
    s.MoveX(158);
    s.Text(QStringLiteral("Verbesserungspotenzial"));
    s.NewLine();
    s.MoveX(158);
    s.Text(QStringLiteral("(0 Punkte = optimal)"));
}

// Each row draws its own piece of the vertical borders. A row without text or points leaves out
// the border at 112 or 157, so that its cells run together. The mark "b" makes a row bold, "v"
// makes it the second line of the item above, and the number "/" makes it a sub-item.
void CatalogueRows(ScriptLines& s, const CataloguePage& page, std::span<const CatalogueRow> rows) {
    int i = 0;
    for (const CatalogueRow& row : rows) {
        ++i;
        const int top = page.rowPitch * i + page.rowTop;
        const int bottom = top + page.rowPitch;
        const int textLine = top + 1;
        // On page 2, row 2 has its top at 20 and its text at 21, while row 1 has its text at 16;
        // the raised line at 18 falls between them.
        const int raisedLine = top - 2;
        const bool continuation = Is(row.mark, u"v");
        const bool subItem = Is(row.number, u"/");
        s.Font(10, Is(row.mark, u"b"));
        VerticalRule(s, 0, top, bottom);
        if (Present(row.number) && !subItem)
            s.TextAt(1, textLine, QString::fromUtf16(row.number));
        // A sub-item leaves the number column open; a continuation line
        // has no rule above it at all.
        if (!continuation)
            HorizontalRule(s, top, subItem ? 8 : 0, kRight);
        VerticalRule(s, 8, top, bottom);
        if (Present(row.text)) {
            s.TextAt(9, textLine, QString::fromUtf16(row.text));
            VerticalRule(s, 112, top, bottom);
        }
        if (Present(row.points)) {
            // The points of a two-line item stand between its lines.
            s.MoveTo(page.pointsX, continuation ? raisedLine : textLine);
            s.Centre(page.pointsWidth, QString::fromUtf16(row.points));
            VerticalRule(s, 157, top, bottom);
        }
        VerticalRule(s, kRight, top, bottom);
    }
    s.Font(10);
    // Rows draw only the rule above themselves, so the last one is closed here.
    HorizontalRule(s, page.bottomRule, 0, kRight);
}

// The instrument's flue-gas points go to item 1.1 (oil and gas boilers) or,
// on a solid fuel, to item 1.4; the found-points cells of the other item are
// struck out.
void FoundPoints(ScriptLines& s, const std::vector<ValueRow>& values) {
    // Only the exact text "ja" selects solid fuel; a missing value 9 counts as oil or gas.
    const bool solid = Value(values, 9) == u"ja";
    QString flueGasPoints = Value(values, 3);
    // The star refers to the footnote RecommendationPage prints when value 10 is "ja"; the
    // placeholder "---" gets none.
    if (Value(values, 10) == u"ja" && flueGasPoints != u"---")
        flueGasPoints += u'*';
    s.Font(10, true);
    auto cell = [&s](int y, const QString& text) {
        s.MoveTo(157, y);
        s.Centre(45, text);
    };
    if (!solid) {
        // The y values are the text lines of catalogue rows on page 2, 5 * i + 11: 26, 31 and 36
        // are rows 3 to 5, and 141 and 146 below are rows 26 and 27. A row inserted above them in
        // the catalogue shifts these numbers and the crosses by 5.
        cell(26, flueGasPoints);
        cell(31, Value(values, 5));
        cell(36, Value(values, 7));
        s.Line(157, 160, 202, 130);
        s.Line(202, 160, 157, 130);
    } else {
        cell(141, flueGasPoints);
        cell(146, Value(values, 5));
        s.Line(157, 90, 202, 20);
        s.Line(157, 20, 202, 90);
    }
}

void RecommendationPage(ScriptLines& s, const std::vector<ValueRow>& values) {
    s.Font(10, true);
    s.Box(0, 0, kRight, 10);
    s.TextAt(1, 1, QStringLiteral("Modernisierungsempfehlungen"));
    // The 40 rows run from y 10 to 250, the length of the vertical rule. Group headings stand 36
    // mm apart, which is six rows: one for the heading and five for writing.
    for (int i = 1; i <= 40; ++i)
        s.Box(0, 6 * i + 4, kRight, 6);
    VerticalRule(s, 20, 10, 250);
    constexpr std::array<std::tuple<int, const char16_t*, const char16_t*>, 5> kGroups{{
        {11, u"1.", u"Wärmeerzeuger"},
        {47, u"2.", u"Trinkwassererwärmung"},
        {83, u"3.", u"Wärme- und Warmwasserverteilung"},
        {119, u"4.", u"Wärmeübergabe"},
        {155, u"5.", u"Nutzung erneuerbare Energie"},
    }};
    for (const auto& [y, number, name] : kGroups) {
        s.TextAt(1, y, QString::fromUtf16(number));
        s.TextAt(21, y, QString::fromUtf16(name));
    }
    s.TextAt(21, 191, QStringLiteral("Weitere Bemerkungen zur Bewertung der Anlage"));
    if (Value(values, 10) == u"ja")
        s.TextAt(1, 275, QStringLiteral("* Abgasverlust wurde manuell eingegeben."));
}

}  // namespace

QStringList HeatingCheckScript415(const QDateTime& zeit, const std::vector<ValueRow>& values) {
    ScriptLines s;
    s.Title(QStringLiteral("Heizungscheck"));
    s.Add(QStringLiteral("ML005"));
    s.Add(QStringLiteral("MT005"));
    FirstPage(s, zeit, values);
    CatalogueHeading(s, kPage2);
    CatalogueRows(s, kPage2, EvaluationCataloguePage2());
    // Must run before the page break, because it writes at absolute positions on the catalogue
    // page just drawn.
    FoundPoints(s, values);
    s.PageBreak();
    CatalogueHeading(s, kPage3);
    CatalogueRows(s, kPage3, EvaluationCataloguePage3());
    s.PageBreak();
    RecommendationPage(s, values);
    return s.Lines();
}

}  // namespace quarin::reports
