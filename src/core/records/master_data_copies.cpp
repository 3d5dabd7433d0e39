/*
 * Copies customer and installation fields into a measurement, maps those copies to and from a
 * `messung` record, and moves an installation's two measurement dates. CopyMasterData assigns
 * field by field, as the master tables name their columns differently, while SetCopyFields and
 * ReadCopyFields run over kCopyFields. A new master-data field therefore needs an assignment in
 * the one and a row in the other.
 */
#include "records/master_data_copies.h"

#include "db/record.h"
#include "db/table.h"
#include "records/measurement_store.h"

namespace quarin::records {

using db::Value;

void CopyMasterData(const std::optional<db::Record>& customer, const db::Record& installation,
                    MeasurementCopies& c) {
    // Without a customer these fields are not cleared but stay as passed in, so `c` should come in
    // fresh.
    if (customer) {
        c.KndNr = customer->Text(u"Kundennr");
        c.KName = customer->Text(u"Name1");
        c.KStrasse = customer->Text(u"Strasse");
        c.KPLZ = customer->Text(u"Plz");
        c.KOrt = customer->Text(u"Ort");
        c.KTel = customer->Text(u"Tel");
    }
    c.ANr = installation.Text(u"Anlagennr");
    c.AName = installation.Text(u"Name");
    c.AStrasse = installation.Text(u"Strasse");
    c.APLZ = installation.Text(u"Plz");
    c.AOrt = installation.Text(u"Ort");
    c.Aufstellort = installation.Text(u"Aufstellort");
    c.AArt = installation.Text(u"AnlagenArt");
    c.KsHersteller = installation.Text(u"KsHersteller");
    c.KsTypJahr = installation.Text(u"KsTypJahr");
    c.KsLeistung = installation.Text(u"KsLeistung");
    c.BrHersteller = installation.Text(u"BrHersteller");
    c.BrTypJahr = installation.Text(u"BrTypJahr");
    c.BrBauart = installation.Text(u"BrBauart");
    c.Brennstoff = installation.Text(u"Brennstoff");
}

// Empty copies are written as well, so values already in the record are replaced.
void SetCopyFields(const MeasurementCopies& copies, db::Record& messung) {
    for (const CopyField& copy : kCopyFields)
        messung.Set(copy.field, Value(copies.*copy.member));
}

MeasurementCopies ReadCopyFields(const db::Record& messung) {
    MeasurementCopies copies;
    for (const CopyField& copy : kCopyFields)
        copies.*copy.member = messung.Text(copy.field);
    return copies;
}

void UpdateInstallationDates(db::Table& anlagen, const db::Record& installation, const QDate& day) {
    // Holds just the row id and the dates that move.
    db::Record update(anlagen.Def());
    update.SetRowId(installation.RowId());
    bool changed = false;
    const QDate last = installation.Get(u"LetzteMessung").ToDate();
    if (day.isValid() && (!last.isValid() || day > last)) {
        update.Set(u"LetzteMessung", Value::FromDateTime(QDateTime(day, QTime(0, 0))));
        changed = true;
    }
    const std::int64_t interval = installation.Int(u"Messart1Intervall");
    // Bounds the value before it is narrowed to int; with 0 or less no due date is worked out.
    if (interval > 0 && interval < 12 * 1000) {
        const QDate next = AddMonthsExact(day, static_cast<int>(interval));
        const QDate due = installation.Get(u"NaechsteMessung").ToDate();
        // With day 10 March 2024 and interval 12, next is 10 March 2025; a stored due date of 1
        // May 2025 stays.
        if (next.isValid() && (!due.isValid() || due < next)) {
            update.Set(u"NaechsteMessung", Value::FromDate(next));
            changed = true;
        }
    }
    if (changed)
        anlagen.Update(update);
}

}  // namespace quarin::records
