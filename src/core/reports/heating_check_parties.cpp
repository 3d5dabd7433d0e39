/*
 * Gathers owner and site data for the inspection form from two database rows. Loading starts at
 * the installation, follows its KID to the customer, and passes both rows to the field-by-field
 * copy, which needs no database itself. The result holds its own values, not references to the
 * rows.
 */
#include "reports/heating_check_parties.h"

#include "db/connection.h"
#include "db/record.h"
#include "db/table.h"

namespace quarin::reports {

HeatingCheckParties HeatingCheckPartiesOf(const db::Record& kunde, const db::Record& anlage) {
    HeatingCheckParties p;
    // The order must match the members of HeatingCheckOwner, as this is positional initialisation.
    p.owner = {kunde.Text(u"Name1"), kunde.Text(u"Name2"), kunde.Text(u"Strasse"),
               kunde.Text(u"Plz"), kunde.Text(u"Ort")};
    HeatingCheckSite& a = p.site;
    a.Name = anlage.Text(u"Name");
    a.Name2 = anlage.Text(u"Name2");
    a.Strasse = anlage.Text(u"Strasse");
    a.Plz = anlage.Text(u"Plz");
    a.Ort = anlage.Text(u"Ort");
    a.GebBaujahr = anlage.Int(u"GebBaujahr");
    a.GebWSchutz = anlage.Text(u"GebWSchutz");
    a.GebGeschosshoehe = anlage.Float(u"GebGeschosshoehe");
    a.GebGeschosszahl = anlage.Int(u"GebGeschosszahl");
    a.GebArt = anlage.Text(u"GebArt");
    a.GebHeizflaeche = anlage.Float(u"GebHeizflaeche");
    a.GebWohneinheiten = anlage.Int(u"GebWohneinheiten");
    a.KsHersteller = anlage.Text(u"KsHersteller");
    a.KsTypJahr = anlage.Text(u"KsTypJahr");
    a.Brennstoff = anlage.Text(u"Brennstoff");
    a.KsLeistung = anlage.Text(u"KsLeistung");
    a.KsFsArt = anlage.Text(u"KsFsArt");
    a.KSBetriebsweise = anlage.Text(u"KSBetriebsweise");
    a.AnlagenArt = anlage.Text(u"AnlagenArt");
    return p;
}

HeatingCheckParties LoadHeatingCheckParties(db::Connection& mainDatabase, std::int64_t aid) {
    db::Table anlagen(mainDatabase, u"Anlagen");
    db::Table kunden(mainDatabase, u"Kunden");
    // A missing row is replaced by a new record of the same table, so the copy can read its fields
    // without a special case.
    const db::Record anlage =
        anlagen.Find(anlagen.ByIndex(u"AID"), {db::Value(aid)}).value_or(anlagen.NewRecord());
    const std::int64_t kid = anlage.Int(u"KID");
    // A KID of 0 or below names no customer and skips the lookup.
    const db::Record kunde =
        kid > 0 ? kunden.Find(kunden.ByIndex(u"ID"), {db::Value(kid)}).value_or(kunden.NewRecord())
                : kunden.NewRecord();
    return HeatingCheckPartiesOf(kunde, anlage);
}

}  // namespace quarin::reports
