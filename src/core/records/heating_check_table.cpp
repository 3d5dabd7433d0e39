/*
 * Moves the heating-check score between memory and its `Hcheck` row. Three constant lists pair
 * each column name with a member of HeatingCheckScore, and reading and writing both loop over
 * these same lists. The functions that write, rewrite and load a whole row build on
 * ScoreFromHcheck and SetScoreFields and handle the date and recommendation themselves. Points are
 * neither derived nor checked here, so ComputeHeatingCheckPoints has to run before a score is
 * written.
 */
#include "records/heating_check_table.h"

#include "db/connection.h"
#include "db/table.h"

namespace quarin::records {
namespace {

using db::Value;

// The scored fields in one list, so writing and reading cannot drift apart.
struct IntField {
    QStringView field;
    int HeatingCheckScore::*member;
};
struct RealField {
    QStringView field;
    double HeatingCheckScore::*member;
};
struct FlagField {
    QStringView field;
    bool HeatingCheckScore::*member;
};

using S = HeatingCheckScore;

constexpr RealField kRealFields[] = {
    {u"resqa", &S::resqa},
    {u"resof", &S::resof},
    {u"resvl", &S::resvl},
};

// The strings are column names, and a result is not always spelled like its points: reskessldim
// beside pkesseldim, resphdrab beside phydrab. Evening them out here would address other columns.
constexpr IntField kIntFields[] = {
    {u"resbrennwert", &S::resbrennwert},
    {u"reskessldim", &S::reskessldim},
    {u"reskesselregelung", &S::reskesselregelung},
    {u"resphdrab", &S::resphdrab},
    {u"respumpe", &S::respumpe},
    {u"resrohrdaemm", &S::resrohrdaemm},
    {u"resheizventil", &S::resheizventil},
    {u"resfussb", &S::resfussb},
    {u"pqa", &S::pqa},
    {u"pof", &S::pof},
    {u"pvl", &S::pvl},
    {u"pbrennwert", &S::pbrennwert},
    {u"pkesseldim", &S::pkesseldim},
    {u"pkesselregelung", &S::pkesselregelung},
    {u"phydrab", &S::phydrab},
    {u"ppumpe", &S::ppumpe},
    {u"prohrdaemm", &S::prohrdaemm},
    {u"pheizventil", &S::pheizventil},
    {u"pfussb", &S::pfussb},
    {u"psumme1", &S::psumme1},
    {u"psumme2", &S::psumme2},
    {u"psumme3", &S::psumme3},
    {u"psumme", &S::psumme},
};

constexpr FlagField kFlagFields[] = {
    {u"zregelung", &S::zregelung},
    {u"zheizventil", &S::zheizventil},
};

}  // namespace

// Takes points and sums as they are stored instead of deriving them again, so a loaded row shows
// what was written.
HeatingCheckScore ScoreFromHcheck(const db::Record& hcheck) {
    HeatingCheckScore score;
    for (const RealField& f : kRealFields)
        score.*f.member = hcheck.Float(f.field);
    for (const IntField& f : kIntFields)
        score.*f.member = static_cast<int>(hcheck.Int(f.field));
    for (const FlagField& f : kFlagFields)
        score.*f.member = hcheck.Get(f.field).ToBool();
    return score;
}

// Fills the record in memory only; the caller still has to append or update it.
void SetScoreFields(db::Record& hcheck, const HeatingCheckScore& score) {
    for (const RealField& f : kRealFields)
        hcheck.Set(f.field, Value(score.*f.member));
    for (const IntField& f : kIntFields)
        hcheck.Set(f.field, Value(score.*f.member));
    for (const FlagField& f : kFlagFields)
        hcheck.Set(f.field, Value(score.*f.member));
}

void WriteHeatingCheckRow(db::Connection& mainDatabase, std::int64_t mid,
                          const HeatingCheckRow& row) {
    db::Table hcheck(mainDatabase, u"Hcheck");
    db::Record record = hcheck.NewRecord();
    record.Set(u"MID", Value(mid));
    record.Set(u"datum", row.datum.isValid() ? Value::FromDate(row.datum) : Value());
    SetScoreFields(record, row.score);
    // An empty recommendation is not set at all, so the column keeps what NewRecord gave it.
    if (!row.empfehlung.isEmpty())
        record.Set(u"empfehlung", Value(row.empfehlung));
    hcheck.Append(record);
}

void RewriteHeatingCheckScore(db::Connection& mainDatabase, std::int64_t mid,
                              const HeatingCheckRow& row) {
    db::Table hcheck(mainDatabase, u"Hcheck");
    const std::optional<db::Record> stored = hcheck.Find(hcheck.ByIndex(u"MID"), {Value(mid)});
    // Only on this path does row.empfehlung reach the table; for an existing row it is ignored.
    if (!stored) {
        WriteHeatingCheckRow(mainDatabase, mid, row);
        return;
    }
    // Built from the table definition, not copied from the stored record, so it carries the row
    // id, date and score but no recommendation.
    db::Record update(hcheck.Def());
    update.SetRowId(stored->RowId());
    // An invalid date replaces the stored one with an empty value.
    update.Set(u"datum", row.datum.isValid() ? Value::FromDate(row.datum) : Value());
    SetScoreFields(update, row.score);
    hcheck.Update(update);
}

std::optional<HeatingCheckRow> LoadHeatingCheckRow(db::Connection& mainDatabase, std::int64_t mid) {
    db::Table hcheck(mainDatabase, u"Hcheck");
    const std::optional<db::Record> record = hcheck.Find(hcheck.ByIndex(u"MID"), {Value(mid)});
    if (!record)
        return std::nullopt;
    HeatingCheckRow row;
    row.datum = record->Get(u"datum").ToDate();
    row.score = ScoreFromHcheck(*record);
    row.empfehlung = record->Text(u"empfehlung");
    return row;
}

}  // namespace quarin::records
