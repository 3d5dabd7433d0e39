/*
 * Prints single values of one measurement where a template command asks for them. The command word
 * picks the value, ReadFieldFormat reads the rest of the line, and run.Field or run.doc writes the
 * text. Each handler that takes a format reads it completely before it prints, so a malformed line
 * reports its error and leaves no half-written field. A returned text is an error; std::nullopt
 * means the command is done, even if a missing row meant that nothing was printed. Helpers that
 * break lines themselves also set run.column, because later fields continue from there.
 */
#include <QStringList>
#include <cmath>

#include "base/date_time_text.h"
#include "base/fixed_point.h"
#include "base/text_helpers.h"
#include "reports/report_measurement.h"
#include "reports/template_run.h"
#include "reports/template_values.h"
#include "reports/text_metrics.h"

namespace quarin::reports {
namespace {

CommandError AlignmentError() {
    return QStringLiteral("L,R or C required");
}

CommandError LengthError() {
    return QStringLiteral("Length 1..200 required");
}

CommandError RowNumberError() {
    return QStringLiteral("1 .. 99 required");
}

// Without a factor the text is printed exactly as stored and decimals has no effect. After an
// error the struct may be half filled, so callers return at once and don't use it.
struct FieldFormat {
    std::optional<double> factor;  // "MUL"
    int decimals = 0;
    TextAlign align = TextAlign::Left;
    double length = 0;
};

// [MUL factor decimals] alignment length, as every value field ends.
CommandError ReadFieldFormat(TemplateTokens& tokens, bool allowMultiply, FieldFormat& format) {
    // The word is only peeked at, so that a line without "MUL" still has its alignment word to
    // read. "MUL 0,1 2 R 20" gives factor 0.1, two decimals, right alignment and length 20.
    if (allowMultiply && tokens.PeekWord() == u"MUL") {
        tokens.Word();
        format.factor = tokens.Decimal();
        // Decimals out of range are pulled into 0..10 instead of being refused: 12 becomes 10.
        // Clamping comes before the cast, so a huge number cannot wrap into the valid range.
        format.decimals = static_cast<int>(std::clamp<std::int64_t>(tokens.Integer(), 0, 10));
    }
    const std::optional<TextAlign> align = ReadAlignment(tokens, false);
    if (!align)
        return AlignmentError();
    format.align = *align;
    const std::int64_t length = tokens.Integer();
    // A missing length reads as 0 and is therefore refused here too.
    if (length < 1 || length > 200)
        return LengthError();
    format.length = static_cast<double>(length);
    return std::nullopt;
}

// With a factor the text is read as a number and written anew, so its own number of decimals is
// lost.
QString Multiplied(const QString& text, const FieldFormat& format) {
    if (!format.factor)
        return text;
    return FormatFixed(ParseFloatLenient(text) * *format.factor, format.decimals);
}

// The number after a prefix such as "T2.": at most three digits.
int RowNumberAfter(const QString& word, qsizetype prefixLength) {
    // Three digits are taken although 99 is the highest row, so that "T2.100" reads as 100 and
    // fails the range check instead of passing as row 10.
    return static_cast<int>(ParseIntLenient(word.mid(prefixLength, 3)));
}

QString FieldText(const ReportMeasurement& m, QStringView name) {
    return m.Field(name).value_or(QString());
}

int CarriageReturns(const QString& text) {
    return static_cast<int>(text.count(u'\r'));
}

// A multi-line text: each line a field at the start column, one line below
// the other.
void WriteLines(TemplateRun& run, const QStringList& lines, const FieldFormat& format) {
    // Remembered before the first field is written; each further line returns to it, in the
    // document and in run.column alike.
    const double start = run.column;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            run.doc.NewLine(1);
            run.doc.MoveTo(start, kKeepCoordinate);
            run.column = start;
        }
        run.Field(lines[i], format.align, format.length);
    }
}

// "M1.9" and "M1.10": the text and then enough line breaks that the field
// takes `lines` lines in all, at least one break.
void WriteNote(TemplateRun& run, const QString& text, const FieldFormat& format, int lines) {
    WriteLines(run, SplitTextLines(text), format);
    // Each carriage return in the text counts as a line already used. With lines = 3, a text with
    // one of them is followed by two breaks; a text with five gives -2 and still gets one break,
    // so the next output never lands on the note.
    run.doc.NewLine(std::max(1, lines - CarriageReturns(text)));
    run.column = 0;
}

// Leaves the position one line below the last piece and at the start column, unlike WriteNote,
// which goes back to column 0. An empty text has no pieces and so takes no line at all.
void WriteWrapped(TemplateRun& run, const QString& text, const FieldFormat& format) {
    const double start = run.column;
    for (const QString& piece : WrapPieces(text, kWrapLimitMm)) {
        run.doc.PutText(piece, format.align, format.length);
        run.doc.NewLine(1);
        run.doc.MoveTo(start, kKeepCoordinate);
    }
    run.column = start;
}

CommandError RunRowValue(TemplateRun& run, const QString& word, TemplateTokens& tokens) {
    const int nr = static_cast<int>(ParseIntLenient(word.mid(3)));
    FieldFormat format;
    if (CommandError error = ReadFieldFormat(tokens, true, format))
        return error;
    const std::vector<records::ValueRow>& values = run.measurement.Values();
    const records::ValueRow* row = nullptr;
    // 99 is the last row, 98 the one before it and 93 the seventh from the end. With five rows, 95
    // gives the first row and 94 finds none. Rows that carry such a number themselves cannot be
    // reached by it here.
    if (nr >= 93 && nr <= 99) {
        // Counted from the end: the last rows of a kind hold its totals,
        // whatever Nr its variant gave them.
        const auto fromEnd = static_cast<std::size_t>(100 - nr);
        if (values.size() >= fromEnd)
            row = &values[values.size() - fromEnd];
    } else {
        row = run.measurement.Row(nr);
    }
    // A row the measurement does not have is no error; nothing is printed for it, not even an
    // empty field.
    if (row == nullptr)
        return std::nullopt;
    QString text;
    // The factor is tested first and so overrides the time format: a row of 1.5 h prints as "
    // 1:30", but with "MUL 60 0" as 90.
    if (format.factor) {
        text = Multiplied(row->Wert, format);
    } else if (row->Einheit && (*row->Einheit == u"min" || *row->Einheit == u"h")) {
        text = SexagesimalText(ParseFloatLenient(row->Wert));
    } else {
        text = row->Wert;
    }
    run.Field(text, format.align, format.length);
    return std::nullopt;
}

CommandError RunRowOfMeasurement(TemplateRun& run, const QString& word, TemplateTokens& tokens) {
    const ReportMeasurement& m = run.measurement;
    const QString name = word.mid(3);
    FieldFormat format;
    // A field name takes precedence; only a name the measurement does not know is read as one of
    // the fixed numbers below.
    if (const std::optional<QString> field = m.Field(name)) {
        if (CommandError error = ReadFieldFormat(tokens, true, format))
            return error;
        run.Field(Multiplied(*field, format), format.align, format.length);
        return std::nullopt;
    }
    const auto number = static_cast<int>(ParseIntLenient(name));
    // Checked before the format is read, so a wrong number is what gets reported even if the
    // format is wrong as well.
    if (number < 1 || number > 99)
        return RowNumberError();
    if (CommandError error = ReadFieldFormat(tokens, true, format))
        return error;
    const records::MeasurementRow& row = m.measurement.row;
    // Applies the factor. The notes and wrapped texts (9 to 12) do not go through here, so a "MUL"
    // is accepted for them but changes nothing.
    auto write = [&](const QString& text) {
        run.Field(Multiplied(text, format), format.align, format.length);
    };
    switch (number) {
        case 1:
            write(FieldText(m, u"Bezeichnung"));
            break;
        case 2:
            write(DisplayDateTime(row.Zeit));
            break;
        case 3:
            write(FieldText(m, u"SerNr"));
            break;
        case 4:
            write(FieldText(m, u"PrName"));
            break;
        case 5:
            write(FieldText(m, u"KName"));
            break;
        case 6:
            write(FieldText(m, u"KStrasse"));
            break;
        case 7:
            write(FieldText(m, u"KPLZ") + u' ' + FieldText(m, u"KOrt"));
            break;
        case 8:
            write(FieldText(m, u"KndNr"));
            break;
        case 9:
            WriteNote(run, FieldText(m, u"Aufgabe"), format, 2);
            break;
        case 10:
            WriteNote(run, FieldText(m, u"Kommentar"), format, 3);
            break;
        case 11:
            WriteWrapped(run, FieldText(m, u"Messnr"), format);
            break;
        case 12:
            WriteWrapped(run, FieldText(m, u"Typname"), format);
            break;
        case 21:
            write(FieldText(m, u"AName"));
            break;
        case 22:
            write(FieldText(m, u"AStrasse"));
            break;
        case 23:
            write(FieldText(m, u"APLZ") + u' ' + FieldText(m, u"AOrt"));
            break;
        case 24:
            write(FieldText(m, u"Aufstellort"));
            break;
        case 25:
            write(FieldText(m, u"ANr"));
            break;
        case 26:
            write(FieldText(m, u"AArt"));
            break;
        // The serial number gets the value of row 10 after a slash: "123" and "7" print as
        // "123/7". Without that row the serial number stands alone.
        case 30: {
            const records::ValueRow* tenth = m.Row(10);
            write(tenth ? FieldText(m, u"SerNr") + u'/' + tenth->Wert : FieldText(m, u"SerNr"));
            break;
        }
        // Numbers within 1..99 that have no text, such as 13, are not an error; they show up as a
        // question mark on the page.
        default:
            write(QStringLiteral("?"));
            break;
    }
    return std::nullopt;
}

}  // namespace

// Works on the magnitude and adds the sign last, so that division and remainder stay positive.
// -1.5 gives 90 sixtieths and "- 1:30"; -0.004 rounds to 0 and loses its sign.
QString SexagesimalText(double value) {
    const auto total = static_cast<std::int64_t>(std::llround(std::fabs(value) * 60.0));
    const QString sign = value < 0 && total > 0 ? QStringLiteral("-") : QString();
    return sign + BlankPad(total / 60, 2) + u':' + ZeroPad(total % 60, 2);
}

// Fills each piece greedily, word by word. A character that is neither a letter, a digit nor in
// kWordCharacters ends a word and stays with it: "ab/cd" may be cut after the slash, "ab-cd" may
// not.
QStringList WrapPieces(const QString& text, double limitMm) {
    static const QString kWordCharacters = QStringLiteral("()+,-.äöüÄÖÜß");
    auto isWordCharacter = [](QChar c) {
        return c.isLetterOrNumber() || kWordCharacters.contains(c);
    };
    TextMetrics metrics;
    const tfnt font;  // Arial 10 pt
    QStringList pieces;
    for (const QString& line : SplitTextLines(text)) {
        // Words with the separators that follow them.
        QStringList words;
        qsizetype i = 0;
        // Each pass takes at least one character, as a character is either part of a word or a
        // separator. Separators at the start of a line form a word of their own.
        while (i < line.size()) {
            const qsizetype start = i;
            while (i < line.size() && isWordCharacter(line[i]))
                ++i;
            while (i < line.size() && !isWordCharacter(line[i]))
                ++i;
            words.append(line.mid(start, i - start));
        }
        QString piece;
        for (const QString& word : words) {
            const QString grown = piece + word;
            // The first word is taken whatever its width; otherwise a word that is too wide would
            // push out an empty piece before it. Separators at the end of a word count towards the
            // width.
            if (piece.isEmpty() || metrics.WidthMm(font, grown) < limitMm) {
                piece = grown;
                continue;
            }
            pieces.append(piece);
            piece = TrimBlanks(word).isEmpty() ? QString() : word;
            while (piece.startsWith(u' '))
                piece.remove(0, 1);
        }
        // An empty line has no words and yields no piece, so it leaves no gap in the wrapped text.
        if (!piece.isEmpty())
            pieces.append(piece);
    }
    return pieces;
}

// The size is tested before each character is looked at. Both handlers rely on the three-character
// prefix checked here and read the name or number from index 3 on.
CommandError RunMeasurementField(TemplateRun& run, const QString& word, TemplateTokens& tokens) {
    if (word.size() < 2 || (word[1] != u'1' && word[1] != u'2'))
        return QStringLiteral("M1 or M2 required");
    if (word.size() < 3 || word[2] != u'.')
        return QStringLiteral("\".\" missing");
    if (word[1] == u'1')
        return RunRowOfMeasurement(run, word, tokens);
    return RunRowValue(run, word, tokens);
}

// The first letter picks what is printed: T the value, B the name, any other letter the unit. They
// differ when the row is missing: T prints nothing, B an empty field, the unit a question mark. A
// row that has no unit prints an empty field.
CommandError RunRowField(TemplateRun& run, const QString& word, TemplateTokens& tokens) {
    const int nr = RowNumberAfter(word, 3);
    if (nr < 1 || nr > 99)
        return RowNumberError();
    FieldFormat format;
    if (CommandError error = ReadFieldFormat(tokens, false, format))
        return error;
    const records::ValueRow* row = run.measurement.Row(nr);
    switch (word[0].unicode()) {
        case u'T':
            if (row != nullptr)
                run.Field(row->Wert, format.align, format.length);
            break;
        case u'B':
            run.Field(row ? row->Bezeichnung : QString(), format.align, format.length);
            break;
        default:
            run.Field(row ? row->Einheit.value_or(QString()) : QStringLiteral("?"), format.align,
                      format.length);
            break;
    }
    return std::nullopt;
}

// Prints the first row's value minus the second's. "3 5 1 R 20" with 80 in row 3 and 20.5 in row 5
// prints 59.5.
CommandError RunDifference(TemplateRun& run, TemplateTokens& tokens) {
    const std::int64_t a = tokens.Integer();
    const std::int64_t b = tokens.Integer();
    if (a < 1 || a > 99 || b < 1 || b > 99)
        return RowNumberError();
    const std::int64_t decimals = tokens.Integer();
    if (decimals < 0 || decimals > 10)
        return QStringLiteral("0 .. 10 required");
    FieldFormat format;
    if (CommandError error = ReadFieldFormat(tokens, false, format))
        return error;
    // RowNumber takes a missing row as 0, which would print a believable but wrong difference, so
    // both rows must exist first.
    for (const std::int64_t nr : {a, b}) {
        if (run.measurement.Row(static_cast<int>(nr)) == nullptr)
            return QStringLiteral("ID ") + QString::number(nr) + QStringLiteral(" not found");
    }
    const double difference = RowNumber(run.measurement, static_cast<int>(a)) -
                              RowNumber(run.measurement, static_cast<int>(b));
    run.Field(FormatFixed(difference, static_cast<int>(decimals)), format.align, format.length);
    return std::nullopt;
}

// Writes a whole table line with fixed widths, dashes filling the three columns before the value.
// If the row is missing there is no line break either, so what follows moves up.
CommandError RunNoxLine(TemplateRun& run, const QString& word) {
    const int nr = static_cast<int>(ParseIntLenient(word.mid(5)));
    if (nr < 1 || nr > 99)
        return RowNumberError();
    const records::ValueRow* row = run.measurement.Row(nr);
    if (row == nullptr)
        return std::nullopt;
    run.Field(QStringLiteral("NOx-3"), TextAlign::Left, 40);
    run.Field(QStringLiteral("-"), TextAlign::Right, 20);
    run.Field(QStringLiteral("-"), TextAlign::Right, 30);
    run.Field(QStringLiteral("-"), TextAlign::Right, 30);
    run.Field(row->Wert, TextAlign::Right, 30);
    run.Field(QStringLiteral("ppm"), TextAlign::Left, 10);
    run.doc.NewLine(1);
    run.column = 0;
    return std::nullopt;
}

// A missing row counts as 0; a caller that has to tell it from a real 0 must ask Row first, as
// RunDifference does.
double RowNumber(const ReportMeasurement& measurement, int nr) {
    const records::ValueRow* row = measurement.Row(nr);
    return row ? ParseFloatLenient(row->Wert) : 0.0;
}

}  // namespace quarin::reports
