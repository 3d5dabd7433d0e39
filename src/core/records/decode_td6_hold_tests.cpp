/*
 * Decodes a family of hold tests with one routine driven by a table. The kind code selects an
 * entry of kKinds, the entry and the record version settle layout and pressure unit, and the unit
 * in turn settles divisor and decimals for the pressure rows. Common rows are written first, then
 * WriteExtra adds what is special to the kind. A kind without an entry, or a version below the
 * entry's first one, ends as Complete with no rows.
 */
#include "base/text_helpers.h"
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// The TD6/TD4 hold tests: start and end pressure, measuring and
// stabilisation time and 18 intermediate pressures, in one of two layouts.
// The kinds differ in their unit digit, divisor, decimals and a few extra
// rows.
namespace quarin::records {
namespace {

// ByVersion switches to layout B from version 2 on. B widens both time fields from 4 to 6
// characters, which moves the first P value from R 31 to R 35.
enum class Layout { ByVersion, AlwaysB };

// How the divisor D follows from the unit's factors.
enum class Divisor { RealTimes1000, RealTimes100, IntegerTimes10, Integer };

enum class Decimals {
    One,
    Zero,
    Two,
    OneForBarElseTwo,
    TwoForMpaElseOne,
    ThreeWhenDigitReadElseTwo,
};

// The row numbers used by an extra have to fit around the P rows: PipeType117 fills rows 5 and 6,
// so its k is 7, while Difference uses row 23, just behind P18 in row 22 when k is 5.
enum class Extra { None, Difference, PipeType116, PipeType117, Rating123 };

// kind, layout, first decoded version, default digit, unit digit at R
// position from version (0: always), divisor, decimals, first P row k,
// print flag of the P rows, extra rows.
struct HoldTestKind {
    int kind;
    Layout layout;
    int firstVersion;
    int defaultDigit;
    int unitPosition;
    int unitFromVersion;
    Divisor divisor;
    Decimals decimals;
    // The 18 P rows take the numbers k to k + 17.
    int k;
    bool printValues;
    Extra extra;
};

using enum Layout;
using enum Divisor;
using enum Decimals;
using enum Extra;

// 125-129 have no default unit: their unit digit is always read; a digit
// outside the table falls back to the unit of the test (bar for the load
// tests 125-127, mbar for 129).
constexpr HoldTestKind kKinds[] = {
    {108, ByVersion, 0, kBarDigit, 107, 3, RealTimes1000, OneForBarElseTwo, 5, false, Difference},
    {109, ByVersion, 0, kMbarDigit, 112, 3, IntegerTimes10, One, 5, false, None},
    {112, ByVersion, 0, kMbarDigit, 112, 4, IntegerTimes10, Zero, 5, false, None},
    {113, ByVersion, 0, kBarDigit, 107, 3, Integer, TwoForMpaElseOne, 5, false, None},
    {114, ByVersion, 0, kMbarDigit, 112, 4, IntegerTimes10, One, 5, false, None},
    {115, ByVersion, 0, kBarDigit, 107, 3, Integer, ThreeWhenDigitReadElseTwo, 5, false, None},
    {116, AlwaysB, 1, kMbarDigit, 111, 2, IntegerTimes10, One, 6, false, PipeType116},
    {117, AlwaysB, 1, kBarDigit, 113, 2, RealTimes100, TwoForMpaElseOne, 7, true, PipeType117},
    {123, AlwaysB, 3, kMbarDigit, 112, 4, IntegerTimes10, One, 6, true, Rating123},
    {125, AlwaysB, 0, kBarDigit, 107, 0, RealTimes1000, Two, 5, false, None},
    {126, AlwaysB, 0, kBarDigit, 107, 0, RealTimes1000, Two, 5, false, None},
    {127, AlwaysB, 0, kBarDigit, 107, 0, RealTimes1000, Two, 5, false, None},
    {129, AlwaysB, 0, kMbarDigit, 112, 0, IntegerTimes10, One, 5, false, None},
};

// Returns a pointer into the constant table, or nullptr for a kind that has no entry; the caller
// has to test it before use.
const HoldTestKind* FindHoldTest(int kind) {
    for (const HoldTestKind& entry : kKinds) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

// The result is what a raw four-character pressure is divided by. For IntegerTimes10 and an
// integer factor of 1 it is 10, so 1234 becomes 123.4.
double DivisorOf(Divisor divisor, const PressureUnitEntry& unit) {
    switch (divisor) {
        case RealTimes1000:
            return unit.realFactor * 1000.0;
        case RealTimes100:
            return unit.realFactor * 100.0;
        case IntegerTimes10:
            return unit.integerFactor * 10.0;
        case Integer:
            return unit.integerFactor;
    }
    return 1.0;
}

// Only ThreeWhenDigitReadElseTwo looks at digitRead: kind 115 shows three decimals from version 3
// on and two before that.
int DecimalsOf(Decimals decimals, const PressureUnitEntry& unit, bool digitRead) {
    switch (decimals) {
        case One:
            return 1;
        case Zero:
            return 0;
        case Two:
            return 2;
        case OneForBarElseTwo:
            return unit.unit == u"bar" ? 1 : 2;
        case TwoForMpaElseOne:
            return unit.unit == u"MPa" ? 2 : 1;
        case ThreeWhenDigitReadElseTwo:
            return digitRead ? 3 : 2;
    }
    return 1;
}

// The choice texts of kind 116's test type by R 34/1.
constexpr QStringView kTypes116[] = {u"@BETONTROCKENLC", u"@BETONTROCKENLD",
                                     u"@BETONFEUCHTANDERELC", u"@BETONFEUCHTANDERELD"};

// Expects start and end already divided into the unit, as the difference is shown without further
// scaling.
void WriteExtra(const HoldTestKind& kind, const RecordText& body, double start, double end,
                const QString& unit, int decimals, DecodeContext& context) {
    ValueWriter& w = context.writer;
    switch (kind.extra) {
        case None:
            return;
        case Difference:
            // Positive when the pressure has dropped: 3.00 to 2.95 gives 0.05.
            w.AddNumber(23, u"P. diff", true, unit, decimals, start - end);
            return;
        case PipeType116: {
            const QString digit = body.Char(34);
            // Anything but a single digit becomes -1, and the range check below then leaves the
            // row out, as it does for digits 4 to 9. That check also keeps the index inside
            // kTypes116.
            const int index = digit.size() == 1 && digit[0].isDigit() ? digit.toInt() : -1;
            if (index >= 0 && index < 4)
                w.AddText(5, u"@TYP", true, u"", w.Translate(kTypes116[index]));
            return;
        }
        case PipeType117: {
            const QString type = body.Char(34);
            if (type == u"0")
                w.AddText(5, u"@LEITUNGSTYP", true, u"", w.Translate(u"@METALLMEHRSCHICHT"));
            else if (type == u"1")
                w.AddText(5, u"@LEITUNGSTYP", true, u"", w.Translate(u"@KUNSTSTOFF"));
            const QString stage = body.Char(111);
            // The stage counts for type 1 alone; otherwise row 6 stays absent and the P rows still
            // start at 7.
            if (type == u"1" && IsNotBlank(stage)) {
                if (stage == u"0")
                    w.AddText(6, u"@MESSART", true, u"", w.Translate(u"@VORPRUEFUNG"));
                else if (stage == u"1")
                    w.AddText(6, u"@MESSART", true, u"", w.Translate(u"@HAUPTPRUEFUNG"));
            }
            return;
        }
        case Rating123:
            w.AddOkNotOk(5, u"@BEWERTUNG", true, TrimBlanks(body.Field(112, 1)));
            return;
    }
}

}  // namespace

DecodeResult DecodeTd6HoldTest(int kindCode, const DecodeInput& input, DecodeContext& context) {
    const HoldTestKind* kind = FindHoldTest(kindCode);
    const int version = RecordVersion(input);
    // The null test must come first, because the version test reads through the pointer.
    if (kind == nullptr || version < kind->firstVersion)
        return DecodeResult::Complete;
    const RecordText& body = input.body;
    const bool layoutB = kind->layout == AlwaysB || version >= 2;
    // Uses the same version threshold that UnitFromVersion gets below; the two have to stay equal.
    // It tells that the version has a unit digit, not that the digit was a known one.
    const bool digitRead = version >= kind->unitFromVersion;
    const PressureUnitEntry unit =
        UnitFromVersion(input, kind->unitPosition, kind->unitFromVersion, kind->defaultDigit);
    const double divisor = DivisorOf(kind->divisor, unit);
    const int p = DecimalsOf(kind->decimals, unit, digitRead);

    ValueWriter& w = context.writer;
    const double start = body.Decimal(14, 4) / divisor;
    const double end = body.Decimal(18, 4) / divisor;
    w.AddNumber(1, u"@STARTDRUCK", true, unit.unit, p, start);
    w.AddNumber(2, u"@ENDDRUCK", true, unit.unit, p, end);
    if (layoutB) {
        // The record holds seconds and the row shows minutes: 90 becomes 1.5.
        w.AddNumber(3, u"@MESSZEIT", true, u"min", 1, body.Decimal(22, 6) / 60.0);
        w.AddNumber(4, u"@STABZEIT", true, u"min", 1, body.Decimal(28, 6) / 60.0);
    } else {
        w.AddNumber(3, u"@MESSZEIT", true, u"min", 1, body.Decimal(22, 4) / 60.0);
        w.AddNumber(4, u"@STABZEIT", true, u"min", 1, body.Decimal(26, 4) / 60.0);
    }
    const int firstPosition = layoutB ? 35 : 31;
    // In layout B the values run from R 35 to R 106 and end before the unit digit, whose lowest
    // position in the table is R 107.
    for (int i = 0; i < 18; ++i) {
        const QString label = u'P' + QString::number(i + 1);
        w.AddNumber(kind->k + i, label, kind->printValues, unit.unit, p,
                    body.Decimal(firstPosition + 4 * i, 4) / divisor);
    }
    // Passes the scaled start and end pressures on, so the difference row uses the same unit and
    // decimals as rows 1 and 2.
    WriteExtra(*kind, body, start, end, unit.unit, p, context);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
