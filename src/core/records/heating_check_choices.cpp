/*
 * Translates the choice index of a heating check criterion into its German answer text.
 * HeatingCheckChoiceText handles 0 itself, gets the criterion's list from Answers and checks the
 * index against that list's length. The order of the texts is the meaning of the index, and the
 * point tables in heating_check_points.cpp follow the same order, so an answer added or moved here
 * needs the same change there.
 */
#include "records/heating_check_choices.h"

#include <array>
#include <span>

namespace quarin::records {
namespace {

// Index 0 ("-", no answer) is the same for every criterion and not repeated.
constexpr std::array<const char16_t*, 2> kBrennwert{u"nein", u"ja"};
constexpr std::array<const char16_t*, 2> kKesseldim{u"zu hoch", u"gut"};
constexpr std::array<const char16_t*, 5> kKesselregelung{u"ohne", u"Raumgeführt", u"Raumgef./Zeit",
                                                         u"Aussentemp.", u"Aussentemp./Zeit"};
constexpr std::array<const char16_t*, 3> kHydrab{u"nein", u"annähernd", u"ja"};
constexpr std::array<const char16_t*, 4> kPumpe{u"überdimensioniert", u"korrekt dimensioniert",
                                                u"geregelt, zu hoch", u"geregelt, korrekt"};
constexpr std::array<const char16_t*, 3> kRohrdaemm{u"ohne", u"mäßig", u"nach EnEV"};
constexpr std::array<const char16_t*, 5> kHeizventil{u"Handrad", u"ohne CENCER", u"alt", u"neu",
                                                     u"Zeitprogramm"};
constexpr std::array<const char16_t*, 3> kFussb{u"Handventil", u"Einzelraumregelung",
                                                u"Zeitprogramm"};

// The spans point into constants with static lifetime, so they stay valid after the return. A
// value outside the enum gets an empty span, which makes each index from 1 up invalid.
std::span<const char16_t* const> Answers(HeatingCheckChoice criterion) {
    switch (criterion) {
        case HeatingCheckChoice::Brennwert:
            return kBrennwert;
        case HeatingCheckChoice::Kesseldim:
            return kKesseldim;
        case HeatingCheckChoice::Kesselregelung:
            return kKesselregelung;
        case HeatingCheckChoice::Hydrab:
            return kHydrab;
        case HeatingCheckChoice::Pumpe:
            return kPumpe;
        case HeatingCheckChoice::Rohrdaemm:
            return kRohrdaemm;
        case HeatingCheckChoice::Heizventil:
            return kHeizventil;
        case HeatingCheckChoice::Fussb:
            return kFussb;
    }
    return {};
}

}  // namespace

QString HeatingCheckChoiceText(HeatingCheckChoice criterion, int index) {
    if (index == 0)
        return QStringLiteral("-");
    const std::span<const char16_t* const> answers = Answers(criterion);
    if (index < 1 || index > static_cast<int>(answers.size()))
        return QString();
    // The lists leave out index 0, hence the shift by one: Pumpe 2 reads element 1, "korrekt
    // dimensioniert", while Kesseldim 3 exceeds its two answers and has already returned an empty
    // text.
    return QString::fromUtf16(answers[static_cast<std::size_t>(index - 1)]);
}

}  // namespace quarin::records
