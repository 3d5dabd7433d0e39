/*
 * Deletes a measurement from the dependent tables first and from `messung` last, all keyed by its
 * MID, and removes the picture files afterwards. The row is read before anything is deleted,
 * because its `Messnr` is needed to find the pictures.
 */
#include "views/measurement_deletion.h"

#include "db/connection.h"
#include "db/table.h"
#include "db/transaction.h"
#include "views/measurement_pictures.h"

namespace quarin::views {

using db::Value;

std::optional<QString> DeleteMeasurementRows(db::Connection& database, std::int64_t mid) {
    db::Table messung(database, u"messung");
    const std::optional<db::Record> row = messung.Find(messung.ByIndex(u"MID"), {Value(mid)});
    if (!row)
        return std::nullopt;
    db::Transaction unit(database);
    db::Table messwert(database, u"messwert");
    messwert.RemoveRange(messwert.ByIndex(u"MasterId"), {Value(mid)});
    db::Table hcheck(database, u"Hcheck");
    hcheck.RemoveRange(hcheck.ByIndex(u"MID"), {Value(mid)});
    db::Table messIn(database, u"MessIn");
    messIn.RemoveRange(messIn.ByFields(u"MID"), {Value(mid)});
    // A database the upgrade has not reached yet has no raw records.
    if (database.TableExists(u"RawRecord")) {
        db::Table raw(database, u"RawRecord");
        raw.RemoveRange(raw.ByIndex(u"MID"), {Value(mid)});
    }
    messung.RemoveRange(messung.ByIndex(u"MID"), {Value(mid)});
    unit.Commit();
    // Still readable after the removal, as the record was fetched beforehand.
    return row->Text(u"Messnr");
}

bool DeleteMeasurement(db::Connection& database, std::int64_t mid, const QString& picturesFolder) {
    const std::optional<QString> messnr = DeleteMeasurementRows(database, mid);
    if (!messnr)
        return false;
    // After the rows: a picture left behind by a failed unit is harmless, a
    // measurement without its pictures would not be.
    DeletePictures(picturesFolder, *messnr);
    return true;
}

bool DeleteMeasurements(ViewContext& context, const std::vector<std::int64_t>& mids) {
    if (mids.empty())
        return false;
    if (!context.services.prompter.AskYesNo(
            context.services.Text(u"FrameMess", u"@MESSUNGWIRKLICHLOESCHEN")))
        return false;
    // Each measurement has a unit of its own, so those already deleted stay deleted if a later one
    // fails. An unknown MID is passed over, and the result is still true.
    for (std::int64_t mid : mids)
        DeleteMeasurement(context.database, mid, context.picturesFolder);
    return true;
}

}  // namespace quarin::views
