/*
 * Supplies the answer lists of the heating check page and moves its results between the `Hcheck`
 * table and a HeatingCheckScore. Loading and saving both find the row by the measurement's MID,
 * and the field mapping is left to the records functions. Saving works out the points first, so
 * the stored fields and the caller's score agree.
 */
#include "views/heating_check_form.h"

#include "db/connection.h"
#include "db/record.h"
#include "db/table.h"
#include "records/heating_check_table.h"

namespace quarin::views {
namespace {

using db::Value;
using records::HeatingCheckScore;

QStringList Answers(std::initializer_list<const char16_t*> texts) {
    QStringList list;
    for (const char16_t* text : texts)
        list << QString::fromUtf16(text);
    return list;
}

}  // namespace

// Each entry ties a field name to the score member that holds the chosen value, so a form can
// handle all choices in one loop. The position of an answer sets its value: "Raumgeführt" is
// second in its list and stands for 2. Inserting or reordering answers would change the meaning of
// values already stored. The list is built on the first call and the reference stays valid
// afterwards.
const std::vector<HeatingCheckChoice>& HeatingCheckChoices() {
    static const std::vector<HeatingCheckChoice> choices = {
        {u"resbrennwert", &HeatingCheckScore::resbrennwert, Answers({u"Nein", u"Ja"})},
        {u"reskessldim", &HeatingCheckScore::reskessldim, Answers({u"zu hoch", u"gut"})},
        {u"reskesselregelung", &HeatingCheckScore::reskesselregelung,
         Answers({u"ohne", u"Raumgeführt", u"Raumgef./Zeit", u"Aussentemp.", u"Aussentemp./Zeit"})},
        {u"resphdrab", &HeatingCheckScore::resphdrab,
         Answers({u"nicht durchgeführt", u"annähernd druchgeführt", u"durchgeführt"})},
        {u"respumpe", &HeatingCheckScore::respumpe,
         Answers({u"überdimensioniert", u"korrekt dimensioniert", u"geregelt, zu hoch eingestellt",
                  u"geregelt, korrekt eingestellt"})},
        {u"resrohrdaemm", &HeatingCheckScore::resrohrdaemm,
         Answers({u"ohne", u"mäßig", u"nach EnEV"})},
        {u"resheizventil", &HeatingCheckScore::resheizventil,
         Answers({u"Handrad-Regelung", u"Thermostatventil ohne CENCER", u"Thermostatventil alt",
                  u"Thermostatventil neu", u"Elektr. Ventil mit Zeitprogramm"})},
        {u"resfussb", &HeatingCheckScore::resfussb,
         Answers({u"Handventil", u"Einzelraumregelung", u"Einzeraumregelung mit Zeitprogramm"})},
    };
    return choices;
}

std::optional<HeatingCheckScore> LoadHeatingCheck(db::Connection& database, std::int64_t mid) {
    db::Table hcheck(database, u"Hcheck");
    const std::optional<db::Record> row = hcheck.Find(hcheck.ByIndex(u"MID"), {Value(mid)});
    if (!row)
        return std::nullopt;
    return records::ScoreFromHcheck(*row);
}

// `score` is both input and output. When the measurement has no row it is left as it was, and no
// row is created.
bool SaveHeatingCheck(db::Connection& database, std::int64_t mid, HeatingCheckScore& score) {
    db::Table hcheck(database, u"Hcheck");
    const std::optional<db::Record> row = hcheck.Find(hcheck.ByIndex(u"MID"), {Value(mid)});
    if (!row)
        return false;
    // This must run before SetScoreFields, which would otherwise put the points from before the
    // edit into the record.
    records::ComputeHeatingCheckPoints(score);
    db::Record update(hcheck.Def());
    // The new record is tied to the existing row by its row id; the score fields are the other
    // values set here.
    update.SetRowId(row->RowId());
    records::SetScoreFields(update, score);
    hcheck.Update(update);
    return true;
}

}  // namespace quarin::views
