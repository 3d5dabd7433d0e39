/*
 * Maps a StoredMeasurement to rows in several tables and back, with the MID as the link between
 * them. Store and StoreDecodedAgain each wrap their writes in one transaction that ends with
 * Commit, so leaving early by an exception keeps none of them. Load reads the same columns back
 * and has to stay in step with both writers. DuplicateGate stands in front of Store: callers ask
 * it whether a Messnr that is already present may be stored once more.
 */
#include "records/measurement_store.h"

#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/counters.h"
#include "db/db_error.h"
#include "db/table.h"
#include "db/transaction.h"
#include "records/heating_check_table.h"
#include "records/master_data_copies.h"
#include "records/measurement_copy_fields.h"
#include "records/value_writers.h"

namespace quarin::records {
namespace {

using db::Value;

// For columns where an empty text counts as absent: Kommentar, TID and tStrings become NULL. SerNr
// or Typname go through Value directly and keep an empty text as it is.
Value TextOrNull(const QString& text) {
    return text.isEmpty() ? Value() : Value(text);
}

// Both halves are needed for the two-column look-up in LinkInstallation; a customer number with a
// blank installation number counts as no key, and the measurement is stored without a link.
bool IsNotBlankKey(const InstallationKey& key) {
    return IsNotBlank(key.customerNumber) && IsNotBlank(key.installationNumber);
}

// Adds rows without looking for existing ones, so a caller that replaces values has to remove the
// old rows first, as StoreDecodedAgain does. Dez and Einheit are optional and become NULL when
// unset, which Load turns back into an unset value.
void AppendValues(db::Connection& database, std::int64_t mid, const std::vector<ValueRow>& values) {
    db::Table messwert(database, u"messwert");
    for (const ValueRow& value : values) {
        db::Record v = messwert.NewRecord();
        v.Set(u"MID", Value(mid));
        v.Set(u"Nr", Value(value.Nr));
        v.Set(u"Bezeichnung", Value(value.Bezeichnung));
        v.Set(u"Wert", Value(value.Wert));
        v.Set(u"Dez", value.Dez ? Value(*value.Dez) : Value());
        v.Set(u"Einheit", value.Einheit ? Value(*value.Einheit) : Value());
        v.Set(u"Drucken", Value(value.Drucken));
        messwert.Append(v);
    }
}

// A database the upgrade has not reached yet has no raw record table: its
// measurements are stored as before, without one.
bool HasRawRecords(db::Connection& database) {
    return database.TableExists(u"RawRecord");
}

// Each list is flattened to one text column by a ...Text function, and LoadRawRecord reads it with
// the matching ...FromText function; change the two together. It runs inside the caller's
// transaction and does not commit by itself.
void AppendRawRecord(db::Connection& database, std::int64_t mid, const RawCapture& raw) {
    if (!HasRawRecords(database))
        return;
    db::Table table(database, u"RawRecord");
    db::Record r = table.NewRecord();
    r.Set(u"MID", Value(mid));
    r.Set(u"Record", Value(RawBytesText(raw.record)));
    r.Set(u"Body", Value(RawBytesText(raw.body)));
    r.Set(u"FirstBlock", Value(raw.firstBlock));
    r.Set(u"BlockCount", Value(raw.blockCount));
    r.Set(u"Blocks", Value(BlocksText(raw.blocks)));
    r.Set(u"Fuels", Value(FuelsText(raw.session.fuelNames)));
    r.Set(u"Checklists", Value(ChecklistsText(raw.session.checklists)));
    r.Set(u"Decoded", Value(raw.decoded));
    table.Append(r);
}

// Gives nullopt both for a database without the table and for a measurement without a raw record;
// callers cannot tell the two apart.
std::optional<RawCapture> LoadRawRecord(db::Connection& database, std::int64_t mid) {
    if (!HasRawRecords(database))
        return std::nullopt;
    db::Table table(database, u"RawRecord");
    const std::optional<db::Record> r = table.Find(table.ByIndex(u"MID"), {Value(mid)});
    if (!r)
        return std::nullopt;
    RawCapture raw;
    raw.record = RawBytesFromText(r->Text(u"Record"));
    raw.body = RawBytesFromText(r->Text(u"Body"));
    raw.firstBlock = static_cast<int>(r->Int(u"FirstBlock"));
    raw.blockCount = static_cast<int>(r->Int(u"BlockCount"));
    raw.blocks = BlocksFromText(r->Text(u"Blocks"));
    raw.session.fuelNames = FuelsFromText(r->Text(u"Fuels"));
    raw.session.checklists = ChecklistsFromText(r->Text(u"Checklists"));
    raw.decoded = r->Get(u"Decoded").ToBool();
    return raw;
}

}  // namespace

QDate AddMonthsExact(const QDate& date, int months) {
    if (!date.isValid())
        return QDate();
    // Counts months from year 0 with January as 0, so the division carries the year. 15 November
    // 2023 plus 3 is 2023 * 12 + 10 + 3 = 24289, which gives year 2024, remainder 1 and so 15
    // February 2024.
    const int total = date.year() * 12 + (date.month() - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    // The day is not moved to the end of the month: 31 January plus 1 month would be 31 February
    // and gives an invalid date.
    if (!QDate::isValid(year, month, date.day()))
        return QDate();
    return QDate(year, month, date.day());
}

bool MeasurementStore::Exists(const QString& messnr) const {
    db::Table messung(db_, u"messung");
    return messung.Find(messung.ByIndex(u"Messnr"), {Value(messnr)}).has_value();
}

// Runs inside Store's transaction and before the `messung` record is built, because it changes the
// row's AID and address copies that the record is filled from. An unknown installation is no
// error: the measurement is stored with the AID and copies the caller gave it.
void MeasurementStore::LinkInstallation(StoredMeasurement& measurement, const InstallationKey& key,
                                        bool takeMasterAddress) {
    db::Table anlagen(db_, u"Anlagen");
    std::optional<db::Record> installation = anlagen.Find(
        anlagen.ByIndex(u"Kundennr"), {Value(key.customerNumber), Value(key.installationNumber)});
    if (!installation)
        return;

    if (takeMasterAddress) {
        measurement.row.AID = installation->Int(u"AID");
        db::Table kunden(db_, u"Kunden");
        CopyMasterData(kunden.Find(kunden.ByIndex(u"ID"), {installation->Get(u"KID")}),
                       *installation, measurement.row.copies);
    }
    // Outside the condition on purpose of the data: the installation's dates follow the
    // measurement even when its address texts are not taken over.
    UpdateInstallationDates(anlagen, *installation, measurement.row.Zeit.date());
}

// Changes the caller's measurement as well: the new MID, and possibly the AID and address copies,
// are set in it before anything is committed. After an exception these values remain in the object
// although no row carries them.
std::int64_t MeasurementStore::Store(StoredMeasurement& measurement, const StoreRequest& request) {
    db::Transaction unit(db_);
    MeasurementRow& row = measurement.row;
    // Drawn first, since every row written below refers to it; an MID already in the row is
    // overwritten.
    row.MID = db::Counters(db_).NextId(QStringLiteral("MID"));
    if (request.installation && IsNotBlankKey(*request.installation)) {
        LinkInstallation(measurement, *request.installation, request.takeMasterAddress);
    }

    db::Table messung(db_, u"messung");
    db::Record record = messung.NewRecord();
    record.Set(u"MID", Value(row.MID));
    record.Set(u"AID", row.AID ? Value(*row.AID) : Value());
    record.Set(u"Messart", Value(row.Messart));
    record.Set(u"Version", Value(row.Version));
    record.Set(u"Bezeichnung", Value(row.Bezeichnung));
    record.Set(u"Zeit", Value::FromDateTime(row.Zeit));
    record.Set(u"SerNr", Value(row.SerNr));
    record.Set(u"Kommentar", TextOrNull(row.Kommentar));
    record.Set(u"Messnr", Value(row.Messnr));
    record.Set(u"TID", TextOrNull(row.TID));
    record.Set(u"Typname", Value(row.Typname));
    record.Set(u"tStrings", TextOrNull(row.tStrings));
    SetCopyFields(row.copies, record);
    record.Set(u"Importzeit", Value::FromDateTime(row.Importzeit));
    record.Set(u"Importquelle", row.Importquelle ? Value(*row.Importquelle) : Value());
    messung.Append(record);

    AppendValues(db_, row.MID, measurement.values);

    if (measurement.hcheck)
        WriteHeatingCheckRow(db_, row.MID, *measurement.hcheck);

    // Only a measurement with an instrument customer index gets a transfer row, which ties that
    // index to the new MID.
    if (request.messInId) {
        db::Table messIn(db_, u"MessIn");
        db::Record in = messIn.NewRecord();
        in.Set(u"ID", Value(*request.messInId));
        in.Set(u"MID", Value(row.MID));
        messIn.Append(in);
    }
    if (measurement.raw)
        AppendRawRecord(db_, row.MID, *measurement.raw);
    // The last step after all tables are written; returning before it would drop the whole
    // measurement.
    unit.Commit();
    return row.MID;
}

// Expects row.MID to name a stored measurement and throws before the first write if it does not.
// Address copies, AID, times and Messnr are not set here, so changes to them in the passed object
// are not written.
void MeasurementStore::StoreDecodedAgain(const StoredMeasurement& measurement) {
    const MeasurementRow& row = measurement.row;
    db::Transaction unit(db_);
    db::Table messung(db_, u"messung");
    std::optional<db::Record> stored = messung.Find(messung.ByIndex(u"MID"), {Value(row.MID)});
    if (!stored)
        throw db::DbError(QStringLiteral("No measurement with MID %1").arg(row.MID));
    // Starts from an empty record with just the row id of the stored one, so only the four fields
    // below are handed to Update.
    db::Record update(messung.Def());
    update.SetRowId(stored->RowId());
    update.Set(u"Bezeichnung", Value(row.Bezeichnung));
    update.Set(u"Version", Value(row.Version));
    update.Set(u"Kommentar", TextOrNull(row.Kommentar));
    update.Set(u"tStrings", TextOrNull(row.tStrings));
    messung.Update(update);
    // The old value rows go before the new ones are appended; otherwise both decodings would stand
    // side by side under one MID.
    db::Table(db_, u"messwert")
        .RemoveRange(db::Table(db_, u"messwert").ByIndex(u"MasterId"), {Value(row.MID)});
    AppendValues(db_, row.MID, measurement.values);
    if (measurement.hcheck)
        RewriteHeatingCheckScore(db_, row.MID, *measurement.hcheck);
    // The old raw record is removed even when the measurement brings none, so pass one with `raw`
    // filled to keep it.
    if (HasRawRecords(db_)) {
        db::Table raw(db_, u"RawRecord");
        raw.RemoveRange(raw.ByIndex(u"MID"), {Value(row.MID)});
    }
    if (measurement.raw)
        AppendRawRecord(db_, row.MID, *measurement.raw);
    unit.Commit();
}

// Value rows, heating check and raw record are fetched separately by MID; a measurement without
// them still loads, with those parts left empty or unset.
std::optional<StoredMeasurement> MeasurementStore::Load(std::int64_t mid) const {
    db::Table messung(db_, u"messung");
    const std::optional<db::Record> record = messung.Find(messung.ByIndex(u"MID"), {Value(mid)});
    if (!record)
        return std::nullopt;
    StoredMeasurement m;
    MeasurementRow& row = m.row;
    row.MID = mid;
    row.AID = record->Get(u"AID").Int();
    row.Messart = static_cast<int>(record->Int(u"Messart"));
    row.Version = static_cast<int>(record->Int(u"Version"));
    row.Bezeichnung = record->Text(u"Bezeichnung");
    row.Zeit = record->Get(u"Zeit").ToDateTime();
    row.SerNr = record->Text(u"SerNr");
    row.Kommentar = record->Text(u"Kommentar");
    row.Messnr = record->Text(u"Messnr");
    row.TID = record->Text(u"TID");
    row.Typname = record->Text(u"Typname");
    row.tStrings = record->Text(u"tStrings");
    row.copies = ReadCopyFields(*record);
    row.Importzeit = record->Get(u"Importzeit").ToDateTime();
    const std::optional<std::int64_t> source = record->Get(u"Importquelle").Int();
    if (source)
        row.Importquelle = static_cast<int>(*source);

    db::Table messwert(db_, u"messwert");
    for (const db::Record& v : messwert.Range(messwert.ByIndex(u"MasterId"), {Value(mid)})) {
        ValueRow value;
        value.Nr = static_cast<int>(v.Int(u"Nr"));
        value.Bezeichnung = v.Text(u"Bezeichnung");
        value.Wert = v.Text(u"Wert");
        const std::optional<std::int64_t> dez = v.Get(u"Dez").Int();
        if (dez)
            value.Dez = static_cast<int>(*dez);
        value.Einheit = v.Get(u"Einheit").Text();
        // A NULL print flag is not "do not print".
        value.Drucken = v.Get(u"Drucken").Bool().value_or(true);
        m.values.push_back(std::move(value));
    }
    m.hcheck = LoadHeatingCheckRow(db_, mid);
    m.raw = LoadRawRecord(db_, mid);
    return m;
}

bool DuplicateGate::Admit(const QString& messnr, const MeasurementStore& store,
                          const Services& services) {
    // Looks only at what this store's connection can see; measurements waiting in a sink's queue
    // need the overload that takes `known`.
    return Admit(messnr, store.Exists(messnr), services);
}

// A new Messnr passes without a question and leaves the state untouched. The first known one asks,
// and later ones reuse the answer: after a "no", each further known number is logged and refused
// without another prompt.
bool DuplicateGate::Admit(const QString& messnr, bool known, const Services& services) {
    if (!known)
        return true;
    if (!asked_) {
        reimport_ = services.prompter.AskYesNo(services.Text(kRecordWindow, u"@BESTANDDIALOG1") +
                                               QChar(13) +
                                               services.Text(kRecordWindow, u"@BESTANDDIALOG2"));
        // Set after the prompt returns, so a prompt that throws leaves the question open for the
        // next call.
        asked_ = true;
    }
    if (!reimport_) {
        services.log.LogLine(QStringLiteral("Messung ") + messnr +
                             QStringLiteral(" nicht übernommen"));
    }
    return reimport_;
}

}  // namespace quarin::records
