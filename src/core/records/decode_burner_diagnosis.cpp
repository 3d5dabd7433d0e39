/*
 * Decodes the burner diagnosis records of three makes, one function for each, from fixed positions
 * in the record body. No further block is fetched, so each decoder ends with Complete. Error codes
 * pass through ErrorText with the table of the make; other fields go to the writer as text or as
 * whole numbers.
 */
#include <array>
#include <span>

#include "records/decoders.h"

// Burner diagnosis read from the burner's control box: the RQ110 copies the
// box's type, readings, error memory and start counters into its record.
// Error fields are two-digit codes of each make's own table.
namespace quarin::records {
namespace {

using ErrorTable = std::array<const char16_t*, 11>;

// The code is the index, so the order of the entries must not change. The type fixes 11 entries
// for every make; the two "-" fill this list up, as missing entries would be null pointers that
// pass the range check in ErrorText.
constexpr ErrorTable kLmoErrors{u"Kein Fehler",
                                u"Sicherheitszeit",
                                u"Druckschalter",
                                u"Streulicht",
                                u"CPI offen",
                                u"Servo defekt",
                                u"Flammenabriss",
                                u"Ölvorwärmer",
                                u"Unbek. Fehler",
                                u"-",
                                u"-"};
constexpr ErrorTable kLmgErrors{u"Kein Fehler",   u"Streulicht",        u"Sicherheitszeit",
                                u"Flammenabriss", u"4x keine Flamme",   u"LP nicht zu",
                                u"LP abgefallen", u"Startverhinderung", u"Keine Diagnose",
                                u"Alte Software", u"Allgemeiner Fehler"};
constexpr ErrorTable kHoneywellErrors{u"Kein Fehler",   u"Sicherheitszeit", u"Fremdlicht",
                                      u"LW bleibt auf", u"LW offen",        u"LW klebt",
                                      u"Flammensignal", u"Flammenabriss",   u"Handabschaltung",
                                      u"Systemfehler",  u"Unbek. Fehler"};

// A blank field reads as code 0; a code the make does not know gives "-".
QString ErrorText(const ErrorTable& table, const RecordText& r, int position) {
    // The same code means different things by make: 7 is "Ölvorwärmer" for LMO,
    // "Startverhinderung" for LMG and "Flammenabriss" for Honeywell. Two digits can reach 99,
    // hence the check before indexing.
    const std::int64_t code = r.Integer(position, 2);
    if (code < 0 || code >= static_cast<std::int64_t>(table.size()))
        return QStringLiteral("-");
    return QString::fromUtf16(table[static_cast<std::size_t>(code)]);
}

}  // namespace

DecodeResult DecodeBurnerLmo(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    // Only a 1 at position 3 marks a layout known here; the other two decoders test the same
    // digit. Anything else gives no rows and still counts as Complete.
    if (r.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    ValueWriter& w = context.writer;
    w.AddText(1, u"Typ", true, u"", r.Field(14, 12));
    w.AddText(2, u"Spannung", true, u"V", r.Field(26, 4));
    w.AddText(3, u"Flamm-Signal", true, u"uA", r.Field(30, 4));
    w.AddText(4, u"Fehler", true, u"", ErrorText(kLmoErrors, r, 34));
    // Error memory: the last five errors, newest first.
    for (int i = 1; i <= 5; ++i) {
        // The current error is at 34, so the memory occupies 36, 38, 40, 42 and 44 and fills rows
        // 5 to 9.
        w.AddText(4 + i, QStringLiteral("Fehler %1").arg(i), true, u"",
                  ErrorText(kLmoErrors, r, 34 + 2 * i));
    }
    // Zero decimals and a divisor of 1 leave the counter a whole number.
    w.AddScaledField(10, u"Starts", true, u"", 0, 1, r.Field(46, 6));
    for (int i = 1; i <= 5; ++i) {
        // The earlier counters follow the current one at 52, 58, 64, 70 and 76, six characters
        // each, and fill rows 11 to 15.
        w.AddScaledField(10 + i, QStringLiteral("Starts %1").arg(i), true, u"", 0, 1,
                         r.Field(46 + 6 * i, 6));
    }
    return DecodeResult::Complete;
}

DecodeResult DecodeBurnerLmg(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    if (r.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    ValueWriter& w = context.writer;
    w.AddText(1, u"Typ", true, u"", r.Field(14, 12));
    // The code directly follows the type text, which ends at position 25.
    w.AddText(2, u"Fehler", true, u"", ErrorText(kLmgErrors, r, 26));
    w.AddScaledField(3, u"Starts", true, u"", 0, 1, r.Field(28, 6));
    return DecodeResult::Complete;
}

DecodeResult DecodeBurnerHoneywell(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    if (r.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    ValueWriter& w = context.writer;
    w.AddText(1, u"Typ", true, u"", r.Field(14, 8));
    // Row order is not record order: rows 2 to 4 come from positions 110 to 117, behind the
    // counters, while row 5 goes back to 26.
    w.AddScaledField(2, u"Nennspannung", true, u"V", 0, 1, r.Field(110, 4));
    w.AddText(3, u"Typ-Nr.", true, u"", r.Field(114, 2));
    w.AddText(4, u"Modell-Nr.", true, u"", r.Field(116, 2));
    w.AddScaledField(5, u"Spannung", true, u"V", 0, 1, r.Field(26, 4));
    w.AddText(6, u"Flamm-Signal", true, u"uA", r.Field(30, 4));
    w.AddText(7, u"TS-Zeit", true, u"s", r.Field(34, 4));
    // Two error fields sit side by side, and the first counter follows them at 44.
    w.AddText(8, u"Fehler 1", true, u"", ErrorText(kHoneywellErrors, r, 40));
    w.AddText(9, u"Fehler 2", true, u"", ErrorText(kHoneywellErrors, r, 42));
    // Nr, label, position, width of the counters.
    struct Counter {
        int nr;
        QStringView label;
        int position;
        int width;
    };
    // This TS-Zeit is a counter without a unit, unlike row 7 of the same label, which is in
    // seconds; only the row number tells them apart.
    constexpr Counter kCounters[] = {
        {10, u"Starts", 44, 6},
        {11, u"Fehlerzahl", 78, 4},
        {12, u"Streulicht", 82, 4},
        {13, u"TS-Zeit", 86, 4},
        {14, u"Flammenabriss", 90, 4},
        {15, u"Luftwächter", 94, 4},
        {16, u"Starts nach Reset", 98, 6},
        {17, u"Starts nach Störung", 104, 6},
    };
    // The first counter ends at 49; the others run without a gap from 78 to 109, so a changed
    // width would shift the reading of its neighbours.
    for (const Counter& c : kCounters)
        w.AddScaledField(c.nr, c.label, true, u"", 0, 1, r.Field(c.position, c.width));
    return DecodeResult::Complete;
}

}  // namespace quarin::records
