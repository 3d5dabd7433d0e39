/*
 * Copies customers, installations, measurements, values and heating checks from a predecessor
 * tool's file into the main database, once per tool. TakeOverToolDatabase checks the tool's
 * setting, opens the file and performs a TakeoverRun inside one transaction that also writes the
 * setting, so rows and marker are committed together. The run takes the customers with their
 * measurements first, then makes a second pass for measurements whose customer number is not among
 * the file's customers. New rows get their ids from the counters, and these ids are passed down to
 * link measurements, values and checks to their parents.
 */
#include "records/tool_takeover.h"

#include <QSet>
#include <span>

#include "base/text_helpers.h"
#include "base/transfer_log.h"
#include "db/connection.h"
#include "db/counters.h"
#include "db/db_error.h"
#include "db/predecessor_tool_file.h"
#include "db/settings.h"
#include "db/table.h"
#include "db/transaction.h"
#include "records/measurement_number.h"
#include "records/transfer_rows.h"

namespace quarin::records {
namespace {

// The kind codes of the TD6 family start at 100; its tool stored them
// without the offset.
constexpr int kTd6KindOffset = 100;
// Labels are padded to this width so that the counts in the log line up.
constexpr int kLabelWidth = 25;

// The customer fields both tools kept in their one-row-per-customer table.
struct FieldPair {
    // The column written in the main table; the lists below give it before the column it is read
    // from.
    const char16_t* main;
    const char16_t* predecessor;
};
constexpr FieldPair kCustomerFields[] = {
    {u"Name1", u"KName"},  {u"Strasse", u"KStrasse"}, {u"Plz", u"KPLZ"},
    {u"Ort", u"KOrt"},     {u"Tel", u"KTel"},         {u"Fax", u"KFax"},
    {u"Email", u"KEmail"}, {u"Mobil", u"KMobil"},     {u"Bemerkungen", u"Notizen"}};
constexpr FieldPair kAddressFields[] = {
    {u"Name", u"AName"}, {u"Strasse", u"AStrasse"}, {u"Plz", u"APLZ"}, {u"Ort", u"AOrt"}};
// PlzOrt goes into AOrt unsplit, and no APLZ is set for a measurement.
constexpr FieldPair kMeasurementFields[] = {{u"Bezeichnung", u"Bezeichnung"},
                                            {u"Zeit", u"Zeit"},
                                            {u"SerNr", u"SerNr"},
                                            {u"PrName", u"Pruefer"},
                                            {u"AName", u"Name"},
                                            {u"AStrasse", u"Strasse"},
                                            {u"AOrt", u"PlzOrt"},
                                            {u"Aufgabe", u"Aufgabe"},
                                            {u"Kommentar", u"Kommentar"}};
// These columns have the same name on both sides, so one list serves reading and writing.
constexpr const char16_t* kValueFields[] = {u"Nr",      u"Bezeichnung", u"Wert",
                                            u"Einheit", u"Wertstr",     u"Dez"};

// Overwrites each listed target field, so for a customer being updated the file's values replace
// those already there.
void CopyFields(db::Record& target, const db::ForeignRecord& source,
                std::span<const FieldPair> pairs) {
    for (const FieldPair& pair : pairs)
        target.Set(pair.main, source.Get(pair.predecessor));
}

// One run over a predecessor file: the main tables, the counters and what
// was counted.
class TakeoverRun {
public:
    // The connection, source, request and counts are held by reference and must outlive the run.
    // The counts grow as rows are appended, before the caller commits.
    TakeoverRun(db::Connection& main, db::PredecessorToolFile& source,
                const ToolTakeoverRequest& request, ToolTakeoverCounts& counts)
        : main_(main),
          source_(source),
          request_(request),
          rules_(request.numbering),
          counts_(counts),
          counters_(main),
          customers_(main, u"Kunden"),
          installations_(main, u"Anlagen"),
          measurements_(main, u"messung"),
          values_(main, u"messwert"),
          heatingChecks_(main, u"Hcheck") {}

    void Run(Progress& progress) {
        // One transfer number serves the whole run; combined with running_ it forms the TID of
        // each measurement.
        transfer_ = counters_.NextId(QStringLiteral("TID"));
        const std::vector<db::ForeignRecord> rows = source_.Customers();
        progress.ProgressTotal(static_cast<int>(rows.size()));
        // Holds the numbers as the file stores them, not normalised, because the second pass
        // compares them with equally raw numbers from the measurement rows.
        QSet<QString> predecessorCustomers;
        for (const db::ForeignRecord& row : rows)
            predecessorCustomers.insert(row.Text(u"KndNr"));

        for (const db::ForeignRecord& row : rows) {
            progress.ProgressPosition(-1);
            TakeCustomer(row);
        }
        // Measurements of no predecessor customer come over unassigned.
        for (const char16_t* table : {u"messung", u"archiv"}) {
            for (const db::ForeignRecord& row : source_.Measurements(table, std::nullopt)) {
                // Rows skipped below are counted too, so the numbers may have gaps but do not
                // repeat within a run. After 3 measurements taken under customers, 5 rows in this
                // pass get 4 to 8.
                ++running_;
                // Rows of a listed customer are left to TakeCustomer, even if it skipped that
                // customer; such measurements do not come over.
                if (predecessorCustomers.contains(row.Text(u"KndNr")))
                    continue;
                TakeMeasurement(row, std::nullopt);
            }
        }
    }

private:
    QString CustomerNumber(const QString& stored) const {
        return request_.normalise ? rules_.NormaliseCustomerNumber(stored) : stored;
    }
    // Used for each new installation and for the copies in the measurements, so both carry the
    // same number.
    QString FirstInstallationNumber() const {
        return request_.normalise ? rules_.NormaliseInstallationNumber(u"1") : QStringLiteral("1");
    }
    bool Rq() const { return request_.tool == PredecessorTool::RqTools; }

    void TakeCustomer(const db::ForeignRecord& row) {
        const QString predecessorNumber = row.Text(u"KndNr");
        const QString number = CustomerNumber(predecessorNumber);
        std::optional<db::Record> customer =
            customers_.Find(customers_.ByIndex(u"Kundennr"), {db::Value(number)});
        // Without updateExisting a known customer is skipped as a whole: no field changes, no
        // installation is added and no measurement is taken.
        if (customer && !request_.updateExisting)
            return;
        if (!customer) {
            customer = customers_.NewRecord();
            customer->Set(u"KID", db::Value(counters_.NextId(QStringLiteral("KID"))));
            customer->Set(u"Gen",
                          db::Value(Rq() ? QStringLiteral("RQTOOLS") : QStringLiteral("TD6TOOLS")));
            customer->Set(u"Kundennr", db::Value(number));
            ++counts_.customers;
        }
        CopyFields(*customer, row, kCustomerFields);
        // Row id 0 marks the record created above, which is not in the table yet; a found record
        // is updated in place.
        if (customer->RowId() == 0)
            customers_.Append(*customer);
        else
            customers_.Update(*customer);

        // An installation already there is used as it is: its AID is read, but the address, type
        // and dates in the file are not applied to it.
        const std::int64_t kid = customer->Int(u"KID");
        std::optional<db::Record> installation =
            installations_.Find(installations_.ByIndex(u"ID"), {db::Value(kid)});
        if (!installation) {
            installation = installations_.NewRecord();
            installation->Set(u"KID", db::Value(kid));
            installation->Set(u"AID", db::Value(counters_.NextId(QStringLiteral("AID"))));
            installation->Set(u"Kundennr", customer->Get(u"Kundennr"));
            installation->Set(u"Anlagennr", db::Value(FirstInstallationNumber()));
            // Without an address name, neither the address fields nor AdrWieKunde are set here.
            if (IsNotBlank(row.Text(u"AName"))) {
                CopyFields(*installation, row, kAddressFields);
                installation->Set(u"AdrWieKunde", db::Value(false));
            }
            installation->Set(u"AnlagenArt", db::Value(row.Text(u"AnlagenArt")));
            installation->Set(u"LetzteMessung", row.Get(u"LetzteMessung"));
            installation->Set(u"NaechsteMessung", row.Get(u"NaechsteMessung"));
            installation->Set(u"Mark", db::Value(false));
            installations_.Append(*installation);
            ++counts_.installations;
        }
        const std::int64_t aid = installation->Int(u"AID");
        // The file is queried with the number as it stores it; the normalised form belongs to the
        // main database.
        for (const char16_t* table : {u"messung", u"archiv"}) {
            for (const db::ForeignRecord& measurement :
                 source_.Measurements(table, predecessorNumber)) {
                ++running_;
                TakeMeasurement(measurement, aid);
            }
        }
    }

    void TakeMeasurement(const db::ForeignRecord& row, std::optional<std::int64_t> aid) {
        int kind = static_cast<int>(row.Int(u"Typ"));
        // A TD6 kind stored as 19 becomes 119; one already at 100 or above stays, as do the kinds
        // of the other tool.
        if (!Rq() && kind < kTd6KindOffset)
            kind += kTd6KindOffset;
        // The type name follows the resulting kind, not the tool: 15 gives RQ110, 119 gives TD6.
        const bool rqFamily = kind <= kTd6KindOffset;
        const QString typeName = rqFamily ? QStringLiteral("RQ110") : QStringLiteral("TD6");

        db::Record measurement = measurements_.NewRecord();
        const int mid = counters_.NextId(QStringLiteral("MID"));
        if (aid)
            measurement.Set(u"AID", db::Value(*aid));
        measurement.Set(u"MID", db::Value(mid));
        measurement.Set(u"Messart", db::Value(kind));
        // The number is built from the type name and the kind, so the offset must have been
        // applied before this point.
        measurement.Set(u"Messnr",
                        db::Value(BuildMeasurementNumber(typeName, kind, row.Text(u"SerNr"),
                                                         row.Get(u"Zeit").ToDateTime())));
        CopyFields(measurement, row, kMeasurementFields);
        measurement.Set(u"Version", db::Value(1));
        measurement.Set(u"Typname", db::Value(typeName));
        measurement.Set(u"TID", db::Value(TransferId(transfer_, running_)));
        const QString customerNumber = row.Text(u"KndNr");
        // An unassigned measurement that has a customer number keeps it together with an
        // installation number, although its AID stays unset. With an empty number neither is
        // written.
        if (!customerNumber.isEmpty()) {
            measurement.Set(u"KndNr", db::Value(CustomerNumber(customerNumber)));
            measurement.Set(u"ANr", db::Value(FirstInstallationNumber()));
        }
        measurements_.Append(measurement);
        ++counts_.measurements;

        // The file links values and heating checks by its own ID, while the copies are linked by
        // the new mid.
        const std::int64_t id = row.Int(u"ID");
        for (const db::ForeignRecord& value : source_.Values(id)) {
            db::Record copy = values_.NewRecord();
            copy.Set(u"MID", db::Value(mid));
            for (const char16_t* field : kValueFields)
                copy.Set(field, value.Get(field));
            values_.Append(copy);
            ++counts_.values;
        }
        if (Rq())
            TakeHeatingCheck(id, mid);
    }

    void TakeHeatingCheck(std::int64_t id, int mid) {
        const std::optional<db::ForeignRecord> check = source_.HeatingCheck(id);
        if (!check)
            return;
        db::Record copy = heatingChecks_.NewRecord();
        const db::TableDef& def = heatingChecks_.Def();
        // Copies by column name whatever the file offers, provided the column is in both the table
        // definition and the actual database; other columns are left out.
        for (const QString& name : check->Names()) {
            // The row's own key and origin marker are this database's.
            if (name.compare(u"MID", Qt::CaseInsensitive) == 0 ||
                name.compare(u"Gen", Qt::CaseInsensitive) == 0 ||
                name.compare(u"id", Qt::CaseInsensitive) == 0 || def.FieldIndex(name) < 0 ||
                !main_.FieldExists(def.Name(), name))
                continue;
            copy.Set(name, check->Get(name));
        }
        copy.Set(u"MID", db::Value(mid));
        heatingChecks_.Append(copy);
        ++counts_.heatingChecks;
    }

    db::Connection& main_;
    db::PredecessorToolFile& source_;
    const ToolTakeoverRequest& request_;
    NumberingRules rules_;
    ToolTakeoverCounts& counts_;
    db::Counters counters_;
    db::Table customers_, installations_, measurements_, values_, heatingChecks_;
    int transfer_ = 0;
    int running_ = 0;
};

}  // namespace

// Each tool has its own setting, so taking over one does not block the other.
QString ToolSettingName(PredecessorTool tool) {
    return tool == PredecessorTool::RqTools ? QStringLiteral("RQ110IMPORT")
                                            : QStringLiteral("TD6IMPORT");
}

bool ToolTakenOver(db::Connection& mainDatabase, PredecessorTool tool) {
    // A non-empty setting means done; TakeOverToolDatabase stores the request's file there.
    return !db::Settings(&mainDatabase).ReadSetting(ToolSettingName(tool), QString()).isEmpty();
}

ToolTakeoverResult TakeOverToolDatabase(db::Connection& mainDatabase,
                                        const ToolTakeoverRequest& request, Progress& progress) {
    ToolTakeoverResult result;
    if (ToolTakenOver(mainDatabase, request.tool)) {
        result.outcome = ToolTakeoverOutcome::AlreadyTakenOver;
        return result;
    }
    ToolTakeoverCounts counted;
    // Only a DbError becomes a Failed result; other exceptions pass on to the caller.
    try {
        std::unique_ptr<db::PredecessorToolFile> source =
            db::PredecessorToolFile::Open(request.file);
        // Begun after the file has been opened, so a file that fails to open never starts a
        // transaction.
        db::Transaction unit(mainDatabase);
        TakeoverRun run(mainDatabase, *source, request, counted);
        run.Run(progress);
        // Written inside the transaction, so a rollback also takes back the marker and the
        // takeover can be tried again.
        db::Settings(&mainDatabase).WriteSetting(ToolSettingName(request.tool), request.file);
        unit.Commit();
    } catch (const db::DbError& e) {
        // Rolled back: nothing of the run is in the main database.
        result.outcome = ToolTakeoverOutcome::Failed;
        result.failure = e.Message();
        return result;
    }
    result.outcome = ToolTakeoverOutcome::Done;
    // Handed over only after the commit, so a failed run does not report rows that were rolled
    // back.
    result.counts = counted;
    return result;
}

void LogTakeoverCounts(const ToolTakeoverCounts& counts, const Translator& translator,
                       TransferLog& log) {
    const std::pair<const char16_t*, int> lines[] = {
        {u"@KUNDENUEBERNOMMEN", counts.customers},
        {u"@ANLAGENUEBERNOMMEN", counts.installations},
        {u"@MESSUNGENUEBERNOMMEN", counts.measurements},
        {u"@MESSWERTEUEBERNOMMEN", counts.values},
        {u"@HCHECKUEBERNOMMEN", counts.heatingChecks}};
    for (const auto& [key, count] : lines)
        log.LogLine(PadRight(translator.GetText(u"FormImport", key), kLabelWidth) +
                    QString::number(count));
}

}  // namespace quarin::records
