/*
 * Answers whether a kind code is assigned and what it is called. FindKind searches the table first
 * and then applies the rule for pressure tests named by their decoder; KindName builds on it and
 * resolves "@" keys through the translator. KindCodeOffset belongs to an earlier step and gives
 * the amount that turns an instrument's two-digit number into such a code. IsAcceptedKindCode
 * stands apart: it checks the range only and does not consult the table.
 */
#include "records/kind_table.h"

#include <array>

#include "records/value_writers.h"

namespace quarin::records {
namespace {

using enum KindNaming;

// FindKind returns the first match, so a second row with the same code would never be reached;
// apart from that the order has no effect.
constexpr KindInfo kKinds[] = {
    {1, Fixed, u"Abgasmessung BImSch"},
    {2, Fixed, u"@ABGASMESSUNG"},
    {3, Fixed, u"Misura automatica"},
    {4, Fixed, u"@FESTBRENNSTOFFMESSUNG"},
    {5, Fixed, u"@CO-MESSUNG"},
    {6, Fixed, u"@RINGSSPALTMESSUNG"},
    {7, Fixed, u"@DRUCKMESSUNG150MBAR"},
    {8, Fixed, u"@DRUCKMESSUNG150MBAR"},
    {9, Fixed, u"Misura Tiraggio"},
    {10, Fixed, u"@CORAUMLUFT"},
    {11, Fixed, u"Brennerdiagnose LMO"},
    {12, Fixed, u"Brennerdiagnose LMG"},
    {13, Fixed, u"Brennerdiagnose Honeywell Autom."},
    {14, Fixed, u"@UNTERDRUCKPRUEFUNG"},
    {15, Fixed, u"Heizungscheck"},
    {16, Fixed, u"@DICHTHEITSPRUEFUNG"},
    {17, Fixed, u"@LECKMESSUNG"},
    {19, Fixed, u"@FLOWMESSUNG"},
    {20, Fixed, u"@SICHTPRUEFUNG"},
    {21, ByDecoder, u""},
    {101, Fixed, u"@DRUCKMESSUNG"},
    {102, Fixed, u"@DRUCKMESSUNG"},
    {103, Fixed, u"@DRUCKMESSUNG"},
    {104, Fixed, u"Misura Tiraggio"},
    {105, Fixed, u"@REGLERPRUEFUNG"},
    {106, Fixed, u"@DRUCKMESSUNG"},
    {108, Fixed, u"@BELASTUNGSPRUEFUNG"},
    {109, Fixed, u"@DICHTHEITSPRUEFUNG"},
    {110, Fixed, u"@GEBRAUCHSPRUEFUNG"},
    {112, Fixed, u"@DICHTHEITSPR.WASSER"},
    {113, Fixed, u"@BELASTUNGSPR.WASSER"},
    {114, Fixed, u"@DICHTHEITSPR.FLUESSIGG"},
    {115, Fixed, u"@DRUCKPRFLUESSIGG"},
    {116, Fixed, u"@DICHTHEITSPRABWASSER"},
    {117, Fixed, u"@DRUCKPRWASSER"},
    {118, ByDecoder, u""},
    {119, Fixed, u"@DRUCKPRUEFUNG"},
    {120, Fixed, u"@SICHTPRUEFUNG"},
    {121, Fixed, u"@DRUCKMESSUNG"},
    {122, Fixed, u"@DRUCKMONITOR"},
    {123, Fixed, u"@CARAVANPRUEFUNG"},
    {125, Fixed, u"@BELASTUNGSPRUEFUNG25"},
    {126, Fixed, u"@BELASTUNGSPRUEFUNG26"},
    {127, Fixed, u"@BELASTUNGSPRUEFUNG27"},
    {128, Fixed, u"@GEBRAUCHSPRUEFUNG_CH"},
    {129, Fixed, u"@DICHTHEITSPRUEFUNG_CH"},
    {201, Fixed, u"@DRUCKMESSUNG"},
    {214, ByDecoder, u""},
    {217, Fixed, u"@LECKMESSUNG"},
    {218, Fixed, u"Misura Tiraggio"},
    {301, Fixed, u"@DRUCKMESSUNG"},
    {302, Fixed, u"@ABGASMESSUNG"},
    {303, Fixed, u"Misura automatica"},
    {310, Fixed, u"@CORAUMLUFT"},
    {314, ByDecoder, u""},
    {317, Fixed, u"@LECKMESSUNG"},
    {318, Fixed, u"Misura Tiraggio"},
    {401, Fixed, u"@DRUCKMESSUNG"},
    {402, Fixed, u"@ABGASMESSUNG"},
    {403, Fixed, u"Misura automatica"},
    {404, Fixed, u"@ABGASMESSUNG"},
    {409, Fixed, u"@UNTERDRUCKPRUEFUNG"},
    {410, Fixed, u"@CORAUMLUFT"},
    {412, ByDecoder, u""},
    {414, ByDecoder, u""},
    {415, Fixed, u"Heizungscheck nach DIN 15378"},
    {417, Fixed, u"@LECKMESSUNG"},
    {418, Fixed, u"Misura Tiraggio"},
    {420, Fixed, u"@DIAGRAMM"},
    {421, Fixed, u"@ABGASMESSUNG_2STUFIG"},
    {422, Fixed, u"@ABGASMESSUNG"},
    {423, Fixed, u"@ABGASBIMSCH44"},
    {501, Fixed, u"@DRUCKMESSUNG"},
    {514, ByDecoder, u""},
    {517, Fixed, u"@LECKMESSUNG"},
    {518, Fixed, u"Misura Tiraggio"},
    {601, Fixed, u"@DRUCKMESSUNG"},
    {602, Fixed, u"@ABGASMESSUNG"},
    {603, Fixed, u"@ABGASMESSUNG"},
    {604, Fixed, u"@ABGASMESSUNG"},
    {610, Fixed, u"@CORAUMLUFT"},
    {614, ByDecoder, u""},
    {617, Fixed, u"@LECKMESSUNG"},
    {618, Fixed, u"Misura Tiraggio"},
};

// The pressure tests of the TB2, HW8 and TC families take their name from
// the two-digit kind number (their decoder's table).
bool IsNamedPressureTest(int code) {
    // 207 splits into family 2 and number 7 and is taken, as is 515. 514 is not: number 14 is the
    // checklist, which has its own row in the table.
    const int family = code / 100;
    const int number = code % 100;
    if (family == 2 || family == 5)
        return (number >= 2 && number <= 13) || number == 15;
    return code == 412;
}

// Offsets by instrument family 0..7.
constexpr std::array<int, 8> kFamilyOffsets = {0, 100, 0, 200, 300, 400, 500, 600};

}  // namespace

// A code can pass and still have no entry: 18 lies within 1 to 699, yet FindKind returns nothing
// for it.
bool IsAcceptedKindCode(int code) {
    return code >= kFirstKindCode && code <= kLastKindCode;
}

std::optional<KindInfo> FindKind(int code) {
    for (const KindInfo& kind : kKinds) {
        if (kind.code == code)
            return kind;
    }
    // Codes such as 203 have no row; the entry made here has the same form as a ByDecoder row.
    if (IsNamedPressureTest(code))
        return KindInfo{code, ByDecoder, u""};
    return std::nullopt;
}

QString KindName(int code, const Translator& translator) {
    const std::optional<KindInfo> kind = FindKind(code);
    // An unassigned code and a decoder-named kind both give an empty string; a caller that must
    // tell them apart has to ask FindKind.
    if (!kind || kind->naming != Fixed)
        return QString();
    // The key is passed on with its "@"; plain text such as "Misura Tiraggio" bypasses the
    // translator.
    if (kind->name.startsWith(u'@'))
        return translator.GetText(kRecordWindow, kind->name);
    return kind->name.toString();
}

int KindCodeOffset(int instrumentFamily) {
    // Checked before the cast, since a negative family would turn into a huge index. An unknown
    // family gets offset 0.
    if (instrumentFamily < 0 || instrumentFamily >= static_cast<int>(kFamilyOffsets.size()))
        return 0;
    // Family 4 gives 300, so its kind number 2 becomes code 302.
    return kFamilyOffsets[static_cast<size_t>(instrumentFamily)];
}

}  // namespace quarin::records
