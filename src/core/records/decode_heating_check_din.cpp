#include <algorithm>
#include <array>

#include "records/decoders.h"

// Kind 415: the HW8's heating check after the DIN heating-inspection standard 15378. Only the
// flue-gas part is measured; the instrument's fuel index is its own fixed list, not the fuel list
// read from it. Index 0 means no fuel was chosen, so nothing but the boiler output and the
// ventilation loss was measured.
namespace quarin::records {
namespace {

constexpr std::array<const char16_t*, 16> kFuels{
    u"Heizöl EL",        u"Erdgas L",   u"Flüssiggas Propan",
    u"Heizöl S",         u"Holz",       u"Pellets",
    u"Braunkohle",       u"Steinkohle", u"Steinkohle Briketts",
    u"Steinkohlekoks",   u"Anthrazit",  u"Biogas",
    u"Flüssiggas Butan", u"Stadtgas",   u"Kokereigas",
    u"Erdgas H"};

// "Holz" to "Anthrazit": no ventilation loss is measured on a solid fuel.
bool IsSolidFuel(int fuel) {
    return fuel >= 5 && fuel <= 11;
}

}  // namespace

DecodeResult DecodeHeatingCheckDin(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    ValueWriter& w = context.writer;
    const std::int64_t u = r.Integer(14, 2);
    const bool chosen = u != 0;
    const int fuel = static_cast<int>(std::clamp<std::int64_t>(u, 1, 16));
    const bool solid = chosen && IsSolidFuel(fuel);
    const QString none;  // a blank field: "---"

    w.AddText(1, u"@BRENNSTOFF", true, u"",
              chosen ? QString::fromUtf16(kFuels[static_cast<std::size_t>(fuel - 1)])
                     : QStringLiteral("N.N"));
    w.AddScaledField(2, u"@QA", true, u"%", 1, 10, chosen ? r.Field(23, 4) : none);
    w.AddScaledField(3, u"qA-P", true, u"", 0, 1, chosen ? r.Field(27, 2) : none);
    w.AddScaledField(4, u"Oberflächeverluste", true, u"%", 1, 10, chosen ? r.Field(29, 4) : none);
    w.AddScaledField(5, u"Oberflächeverluste-P", true, u"", 0, 1, chosen ? r.Field(33, 2) : none);
    w.AddScaledField(6, u"Ventilationsverluste", true, u"%", 2, 100, solid ? none : r.Field(35, 4));
    w.AddScaledField(7, u"Ventilationsverluste-P", true, u"", 0, 1, solid ? none : r.Field(39, 2));
    w.AddScaledField(8, u"Kesselleistung", true, u"KW", 0, 1, r.Field(18, 4));
    w.AddText(9, u"Festbrennstoff", true, u"",
              solid ? QStringLiteral("ja") : QStringLiteral("nein"));
    QString manual = QStringLiteral("N.N");
    if (chosen)
        manual = r.Integer(22, 1) == 1 ? QStringLiteral("ja") : QStringLiteral("nein");
    w.AddText(10, u"Manuell", true, u"", manual);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
