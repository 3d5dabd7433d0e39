/*
 * Fills and clears the transfer tables and builds the identifier that ties a measurement to its
 * batch. A customer row is put together in memory field by field and reaches `Kundenin` only with
 * the final append. No state is kept between calls, so the caller has to supply ids and batch
 * numbers that fit together.
 */
#include "records/transfer_rows.h"

#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/table.h"

namespace quarin::records {

void WriteCustomerTransferRow(db::Connection& database, int id, const MeasurementCopies& c,
                              bool shortLayout) {
    using db::Value;
    db::Table kundenin(database, u"Kundenin");
    db::Record row = kundenin.NewRecord();
    row.Set(u"ID", Value(id));
    const std::pair<QStringView, const QString*> fields[] = {
        {u"KndNr", &c.KndNr},
        {u"KName", &c.KName},
        {u"KStrasse", &c.KStrasse},
        {u"KPLZ", &c.KPLZ},
        {u"KOrt", &c.KOrt},
        {u"KTel", &c.KTel},
        {u"ANr", &c.ANr},
        {u"AName", &c.AName},
        {u"AStrasse", &c.AStrasse},
        {u"APLZ", &c.APLZ},
        {u"AOrt", &c.AOrt},
        {u"Aufstellort", &c.Aufstellort},
        {u"KsHersteller", &c.KsHersteller},
        {u"KsTypJahr", &c.KsTypJahr},
        {u"KsLeistung", &c.KsLeistung},
        {u"BrHersteller", &c.BrHersteller},
        {u"BrTypJahr", &c.BrTypJahr},
        {u"BrBauart", &c.BrBauart},
        {u"Brennstoff", &c.Brennstoff},
        {u"AArt", &c.AArt},
    };
    for (const auto& [field, text] : fields)
        row.Set(field, Value(*text));
    // Only the short layout sets this field; for other customers it stays as NewRecord left it.
    if (shortLayout)
        row.Set(u"Flags", Value(QStringLiteral("1")));
    kundenin.Append(row);
}

void EmptyTransferTables(db::Connection& database) {
    db::Table(database, u"Kundenin").Empty();
    db::Table(database, u"MessIn").Empty();
}

QString TransferId(int batch, int running) {
    return ZeroPad(batch, 5) + u'/' + ZeroPad(running, 4);
}

}  // namespace quarin::records
