/*
 * Interprets report scripts: a text is split into lines, and each line's two-letter command
 * becomes calls on the document. Arguments are cut from fixed columns, so a field of the wrong
 * width shifts everything after it. The last point and the script colour are kept in the
 * document's script state, which lets one line depend on earlier ones.
 */
#include "reports/report_script.h"

#include <QString>

#include "base/text_helpers.h"
#include "reports/page_document.h"

namespace quarin::reports {
namespace {

// Script texts are fixed fields of 255 characters; longer texts are cut.
constexpr int kTextField = 255;

double IntField(QStringView line, int from, int count) {
    return static_cast<double>(ParseIntLenient(Columns(line, from, count)));
}

double DecimalField(QStringView line, int from, int count) {
    return ParseFloatLenient(Columns(line, from, count));
}

// The width sits in columns 3 to 5 and the text starts at column 6: "TL040Name" puts "Name" in a
// field 40 wide.
void PutFieldText(PageDocument& doc, QStringView line, TextAlign align) {
    doc.PutText(Columns(line, 6, kTextField), align, IntField(line, 3, 3));
}

}  // namespace

void RunScriptLine(PageDocument& doc, QStringView line) {
    if (line.size() < 2)
        return;
    // Only the command is upper-cased; the arguments are read from the original line and keep
    // their case.
    const QString command = line.left(2).toString().toUpper();
    ScriptState& script = doc.Script();
    if (command == u"TI") {
        doc.BeginDocument(Columns(line, 3, kTextField));
    } else if (command == u"TL") {
        PutFieldText(doc, line, TextAlign::Left);
    } else if (command == u"TR") {
        PutFieldText(doc, line, TextAlign::Right);
    } else if (command == u"TC") {
        PutFieldText(doc, line, TextAlign::Centre);
    } else if (command == u"T+") {
        doc.PutText(Columns(line, 3, kTextField), TextAlign::Flowing, 0);
    } else if (command == u"ZE") {
        // Whatever font name follows the style field, scripts always print in Arial.
        doc.SelectFont(QStringLiteral("Arial"), static_cast<int>(IntField(line, 3, 3)), 0,
                       Columns(line, 6, 3));
    } else if (command == u"XY") {
        // Coordinates are tenths of a millimetre: "XY01000250" gives 10.0 and 25.0. The point is
        // stored as well as moved to, because "LL" starts from it.
        script.LastPointX = DecimalField(line, 3, 4) / 10;
        script.LastPointY = DecimalField(line, 7, 4) / 10;
        doc.MoveTo(script.LastPointX, script.LastPointY);
    } else if (command == u"XX") {
        // The single-axis and relative moves take whole millimetres and leave the stored point
        // alone, so a later "LL" still starts at the last "XY" or "LL" point.
        doc.MoveTo(IntField(line, 3, 4), kKeepCoordinate);
    } else if (command == u"YY") {
        doc.MoveTo(kKeepCoordinate, IntField(line, 3, 4));
    } else if (command == u"X+") {
        doc.MoveBy(IntField(line, 3, 4), 0);
    } else if (command == u"Y+") {
        doc.MoveBy(0, IntField(line, 3, 4));
    } else if (command == u"RA") {
        doc.PutBox(kKeepCoordinate, kKeepCoordinate, IntField(line, 3, 3), IntField(line, 6, 3));
    } else if (command == u"RF") {
        // A filled box is outlined in its own colour; the pen goes back to black.
        doc.SetPenColour(script.ScriptColour);
        doc.PutBox(kKeepCoordinate, kKeepCoordinate, IntField(line, 3, 3), IntField(line, 6, 3));
        doc.SetPenColour(0);
    } else if (command == u"LL") {
        // Storing the end point lets lines chain: "XY00000000", "LL01000000", "LL01000050" draws
        // from (0, 0) to (10, 0) and on to (10, 5).
        const double x = DecimalField(line, 3, 4) / 10;
        const double y = DecimalField(line, 7, 4) / 10;
        doc.PutLine(script.LastPointX, script.LastPointY, x, y);
        script.LastPointX = x;
        script.LastPointY = y;
    } else if (command == u"NL") {
        doc.NewLine(1);
    } else if (command == u"PG") {
        doc.PageBreak(0);
    } else if (command == u"RC") {
        // Nine characters hold at most 999999999, which fits 32 bits. The colour is remembered
        // besides being set as fill, since "RF" also needs it for the outline.
        script.ScriptColour = static_cast<std::int32_t>(ParseIntLenient(Columns(line, 3, 9)));
        doc.SetFillColour(script.ScriptColour);
    } else if (command == u"LW") {
        // Tenths again: "LW002" sets a width of 0.2.
        doc.SetPenWidth(DecimalField(line, 3, 3) / 10);
    }
}

void RunScript(PageDocument& doc, QStringView script) {
    qsizetype start = 0;
    while (start <= script.size()) {
        qsizetype end = start;
        while (end < script.size() && script[end] != u'\n' && script[end] != u'\r')
            ++end;
        // Empty lines are skipped here, including the one that follows a final line ending.
        if (end > start)
            RunScriptLine(doc, script.mid(start, end - start));
        if (end >= script.size())
            break;
        // CR LF counts as one ending and is stepped over whole; a lone CR or LF takes one
        // character.
        start =
            end +
            ((script[end] == u'\r' && end + 1 < script.size() && script[end + 1] == u'\n') ? 2 : 1);
    }
}

}  // namespace quarin::reports
