#include "records/decoders.h"
#include "records/heating_check_choices.h"
#include "records/heating_check_points.h"

// Kind 15: the RQ110's heating check (simplified procedure). The record holds
// each criterion's result and the points the instrument gave it; the value
// rows keep both, while the `Hcheck` row is scored by the program from the
// results alone.
namespace quarin::records {
namespace {

using enum HeatingCheckChoice;

// Value row Nr, label, record position (width 3) of a choice result; its
// criterion number prefixes the answer ("3, ja"); the points follow at
// position + 3 (width 2) in row Nr + 1.
struct ChoiceRow {
    int nr;
    QStringView label;
    QStringView pointsLabel;
    int position;
    int criterion;
    HeatingCheckChoice choice;
    int HeatingCheckScore::*result;
};

using S = HeatingCheckScore;

constexpr ChoiceRow kChoices[] = {
    {7, u"Brennwert", u"Brennwert Punkte", 29, 3, Brennwert, &S::resbrennwert},
    {9, u"Kesseldim.", u"Kesseldim.Punkte", 34, 4, Kesseldim, &S::reskessldim},
    {11, u"Kesselreg.", u"Kesselreg Punkte", 39, 5, Kesselregelung, &S::reskesselregelung},
    {13, u"Hydr.Abgl.", u"Hydr.Abgl.Punkte", 44, 6, Hydrab, &S::resphdrab},
    {15, u"Pumpe", u"Pumpe Punkte", 49, 7, Pumpe, &S::respumpe},
    {17, u"Rohrdämm.", u"Rohrdämm.Punkte", 54, 8, Rohrdaemm, &S::resrohrdaemm},
    {19, u"Heizk.Reg.", u"Heizk.Reg.Punkte", 59, 9, Heizventil, &S::resheizventil},
    {21, u"Fussb.Reg.", u"Fussb.Reg.Punkte", 64, 10, Fussb, &S::resfussb},
};

// Nr, label, unit, decimals, position, width, divisor of the number rows
// after the choices.
struct NumberRow {
    int nr;
    QStringView label;
    QStringView unit;
    int decimals;
    int position;
    int width;
    double divisor;
};

constexpr NumberRow kTail[] = {
    {23, u"Zusatzp.Kessel", u"", 0, 69, 1, 1},   {24, u"Zusatzp.Ventil", u"", 0, 70, 1, 1},
    {25, u"Ofv.Flächen", u"", 0, 71, 2, 1},      {26, u"P Kessel", u"kW", 0, 73, 2, 1},
    {27, u"Ofv.Delta T", u"°C", 1, 75, 2, 10},   {28, u"Ofv.Verlust", u"qm", 2, 78, 3, 100},
    {29, u"Rohrquerschn.", u"cm2", 0, 83, 3, 1}, {30, u"Abgasstrom", u"m/s", 1, 86, 3, 10},
    {31, u"Abgastemp.", u"°C", 1, 89, 4, 10},    {32, u"Außentemp.", u"°C", 0, 93, 3, 1},
    {33, u"Vent.Verlust", u"%", 1, 96, 2, 10},
};

}  // namespace

DecodeResult DecodeHeatingCheck(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    if (r.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    ValueWriter& w = context.writer;
    HeatingCheckRow row;
    row.datum = input.time.date();
    HeatingCheckScore& score = row.score;

    w.AddScaledField(1, u"qA", true, u"%", 1, 10, r.Field(14, 3));
    w.AddScaledField(2, u"qA Punkte", true, u"", 0, 1, r.Field(17, 2));
    w.AddScaledField(3, u"Oberfl.Verl.", true, u"%", 1, 10, r.Field(19, 3));
    w.AddScaledField(4, u"Oberfl.Verl.Punkte", true, u"", 0, 1, r.Field(22, 2));
    w.AddScaledField(5, u"Vent.Verl.", true, u"%", 1, 10, r.Field(24, 3));
    w.AddScaledField(6, u"Vent.Verl.Punkte", true, u"", 0, 1, r.Field(27, 2));
    score.resqa = r.Decimal(14, 3) / 10.0;
    score.resof = r.Decimal(19, 3) / 10.0;
    score.resvl = r.Decimal(24, 3) / 10.0;

    for (const ChoiceRow& c : kChoices) {
        const int index = static_cast<int>(r.Integer(c.position, 3));
        w.AddText(c.nr, c.label, true, u"",
                  QString::number(c.criterion) + QStringLiteral(", ") +
                      HeatingCheckChoiceText(c.choice, index));
        w.AddScaledField(c.nr + 1, c.pointsLabel, true, u"", 0, 1, r.Field(c.position + 3, 2));
        score.*c.result = index;
    }
    for (const NumberRow& n : kTail)
        w.AddScaledField(n.nr, n.label, true, n.unit, n.decimals, n.divisor,
                         r.Field(n.position, n.width));
    score.zregelung = r.Integer(69, 1) > 0;
    score.zheizventil = r.Integer(70, 1) > 0;

    ComputeHeatingCheckPoints(score);
    w.Measurement().hcheck = row;
    return DecodeResult::Complete;
}

}  // namespace quarin::records
