#include "views/heating_check_form.h"

#include "db/connection.h"
#include "db/record.h"
#include "db/table.h"

namespace quarin::views {
namespace {

using db::Value;
using records::HeatingCheckScore;

struct IntField {
    QStringView field;
    int HeatingCheckScore::*member;
};
// Every integer field of the score, results and points, in table order.
const IntField kIntFields[] = {
    {u"psumme1", &HeatingCheckScore::psumme1},
    {u"psumme2", &HeatingCheckScore::psumme2},
    {u"psumme3", &HeatingCheckScore::psumme3},
    {u"psumme", &HeatingCheckScore::psumme},
    {u"pqa", &HeatingCheckScore::pqa},
    {u"pof", &HeatingCheckScore::pof},
    {u"pvl", &HeatingCheckScore::pvl},
    {u"pbrennwert", &HeatingCheckScore::pbrennwert},
    {u"pkesseldim", &HeatingCheckScore::pkesseldim},
    {u"pkesselregelung", &HeatingCheckScore::pkesselregelung},
    {u"phydrab", &HeatingCheckScore::phydrab},
    {u"ppumpe", &HeatingCheckScore::ppumpe},
    {u"prohrdaemm", &HeatingCheckScore::prohrdaemm},
    {u"pheizventil", &HeatingCheckScore::pheizventil},
    {u"pfussb", &HeatingCheckScore::pfussb},
    {u"resbrennwert", &HeatingCheckScore::resbrennwert},
    {u"reskessldim", &HeatingCheckScore::reskessldim},
    {u"reskesselregelung", &HeatingCheckScore::reskesselregelung},
    {u"resphdrab", &HeatingCheckScore::resphdrab},
    {u"respumpe", &HeatingCheckScore::respumpe},
    {u"resrohrdaemm", &HeatingCheckScore::resrohrdaemm},
    {u"resheizventil", &HeatingCheckScore::resheizventil},
    {u"resfussb", &HeatingCheckScore::resfussb},
};

QStringList Answers(std::initializer_list<const char16_t*> texts) {
    QStringList list;
    for (const char16_t* text : texts)
        list << QString::fromUtf16(text);
    return list;
}

}  // namespace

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

HeatingCheckScore ScoreFromRecord(const db::Record& hcheck) {
    HeatingCheckScore score;
    score.resqa = hcheck.Float(u"resqa");
    score.resof = hcheck.Float(u"resof");
    score.resvl = hcheck.Float(u"resvl");
    score.zregelung = hcheck.Get(u"zregelung").ToBool();
    score.zheizventil = hcheck.Get(u"zheizventil").ToBool();
    for (const IntField& f : kIntFields)
        score.*f.member = static_cast<int>(hcheck.Int(f.field));
    return score;
}

std::optional<HeatingCheckScore> LoadHeatingCheck(db::Connection& database, std::int64_t mid) {
    db::Table hcheck(database, u"Hcheck");
    const std::optional<db::Record> row = hcheck.Find(hcheck.ByIndex(u"MID"), {Value(mid)});
    if (!row)
        return std::nullopt;
    return ScoreFromRecord(*row);
}

bool SaveHeatingCheck(db::Connection& database, std::int64_t mid, HeatingCheckScore& score) {
    db::Table hcheck(database, u"Hcheck");
    const std::optional<db::Record> row = hcheck.Find(hcheck.ByIndex(u"MID"), {Value(mid)});
    if (!row)
        return false;
    records::ComputeHeatingCheckPoints(score);
    db::Record update(hcheck.Def());
    update.SetRowId(row->RowId());
    update.Set(u"resqa", Value(score.resqa));
    update.Set(u"resof", Value(score.resof));
    update.Set(u"resvl", Value(score.resvl));
    update.Set(u"zregelung", Value(score.zregelung));
    update.Set(u"zheizventil", Value(score.zheizventil));
    for (const IntField& f : kIntFields)
        update.Set(f.field, Value(score.*f.member));
    hcheck.Update(update);
    return true;
}

}  // namespace quarin::views
