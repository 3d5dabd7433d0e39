/*
 * Carries out what a user can do with the rows of Kundenin, the customers read from an instrument:
 * give them numbers, take them into the master tables, or delete them. The numbering and taking
 * actions go through RowOffering, which evaluates the row afresh, and return NotOffered when its
 * state calls for a different action. Numbering writes only to the Kundenin row; taking writes to
 * Kunden, Anlagen or messung in one transaction and leaves that row as it is. The delete actions
 * ask first and share DeleteRows.
 */
#include "views/sync_actions.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/table.h"
#include "db/transaction.h"
#include "records/customer_numbers.h"
#include "views/master_ids.h"
#include "views/sync_comparison.h"

namespace quarin::views {
namespace {

using db::Value;

QString Text(const SyncContext& context, QStringView key) {
    return context.services.Text(kSyncWindow, key);
}

// The prompter reports a cancel as a particular answer text, so this test has to come before the
// answer is normalised or checked.
bool Cancelled(const QString& answer) {
    return answer == EscapeAnswer();
}

// The row and its evaluation, when the row's status offers `action`.
struct Offered {
    db::Record row;
    SyncEvaluation evaluation;
};
// The decision rests on the row as just read, not on what a list showed earlier. A row deleted in
// the meantime gives nullopt, the same as one whose state calls for another action.
std::optional<Offered> RowOffering(SyncContext& context, std::int64_t rowId, SyncAction action) {
    const db::Table kundenin(context.database, u"Kundenin");
    std::optional<db::Record> row = kundenin.Get(rowId);
    if (!row)
        return std::nullopt;
    SyncEvaluation evaluation = EvaluateInstrumentCustomer(context.database, *row);
    if (evaluation.action != action)
        return std::nullopt;
    return Offered{std::move(*row), std::move(evaluation)};
}

void StoreNumbers(SyncContext& context, std::int64_t rowId,
                  std::initializer_list<std::pair<QStringView, QString>> fields) {
    db::Table kundenin(context.database, u"Kundenin");
    // Only the fields set here are written. GiveNewCustomerNumber relies on this when it stores
    // KndNr alone and the row's ANr has to stay.
    db::Record update(kundenin.Def());
    update.SetRowId(rowId);
    for (const auto& [field, value] : fields)
        update.Set(field, Value(value));
    kundenin.Update(update);
}

QString FirstInstallationNumber(const SyncContext& context) {
    // The read-out normalises the instrument's number the same way, so the
    // next read-out of this customer links to the installation.
    return context.rules.NormaliseInstallationNumber(u"1");
}

bool CustomerExists(db::Connection& database, const QString& number) {
    return records::CustomerNumberInUse(database)(number);
}

// The index is searched with both numbers, so the same installation number under another customer
// is no clash.
bool InstallationExists(db::Connection& database, const QString& customerNr,
                        const QString& installationNr) {
    const db::Table anlagen(database, u"Anlagen");
    return anlagen.Find(anlagen.ByIndex(u"Kundennr"), {Value(customerNr), Value(installationNr)})
        .has_value();
}

// Copies the pairs [first, last) from the instrument row into the master
// record; `keepMaster`: a blank instrument value leaves the master value.
void CopyPairs(const db::Record& kundenin, int first, int last, bool keepMaster,
               db::Record& master) {
    // The pair at last is not copied, so a caller can pass the first pair of the next group to
    // stop short of it.
    for (int i = first; i < last; ++i) {
        const SyncPair& pair = kSyncPairs[static_cast<std::size_t>(i)];
        const QString value = kundenin.Text(pair.instrumentField);
        // A new record takes blanks as they are; only an update of existing data sets keepMaster.
        if (keepMaster && !IsNotBlank(value))
            continue;
        master.Set(pair.masterField, Value(value));
    }
}

// Writes the instrument's non-blank values of the pairs [first, last) into
// the master record `rowId` of `table`; every other field stays as stored.
void UpdateFromPairs(db::Connection& database, QStringView table, std::int64_t rowId,
                     const db::Record& kundenin, int first, int last) {
    db::Table master(database, table);
    db::Record update(master.Def());
    update.SetRowId(rowId);
    // With keepMaster true a blank value leaves its field unset in update, and that is how the
    // stored value survives.
    CopyPairs(kundenin, first, last, true, update);
    master.Update(update);
}

int DeleteRows(SyncContext& context, const std::vector<std::int64_t>& rowIds) {
    // One transaction covers the removals, so they are committed together.
    db::Transaction unit(context.database);
    db::Table kundenin(context.database, u"Kundenin");
    int deleted = 0;
    for (const std::int64_t id : rowIds) {
        // An id may be gone since the caller read its list; it is skipped and not counted.
        if (kundenin.Get(id)) {
            kundenin.Remove(id);
            ++deleted;
        }
    }
    unit.Commit();
    return deleted;
}

bool HasRows(SyncContext& context) {
    return db::Table(context.database, u"Kundenin").Count() > 0;
}

}  // namespace

QString ProposeCustomerNumber(db::Connection& database, const records::NumberingRules& rules) {
    return records::NextFreeCustomerNumber(database, rules);
}

std::optional<QString> ProposeInstallationNumber(db::Connection& database,
                                                 const records::NumberingRules& rules,
                                                 const QString& customerNr) {
    const db::Table anlagen(database, u"Anlagen");
    // A key of just the customer number matches the leading field of the index and gives all
    // installations of that customer.
    const std::vector<db::Record> own =
        anlagen.Range(anlagen.ByIndex(u"Kundennr"), {Value(customerNr)});
    // Nullopt tells GiveNewInstallationNumber to store the first number instead of asking.
    if (own.empty())
        return std::nullopt;
    // The highest number, not the last in text order: "10" sorts before "9"
    // where numbers of different widths were stored.
    std::int64_t highest = 0;
    for (const db::Record& installation : own)
        highest = std::max(highest, ParseIntLenient(installation.Text(u"Anlagennr")));
    // Stored numbers "9" and "10" give 10 as the highest, and the rules derive the next number
    // from that.
    return rules.InstallationNumberAfter(QString::number(highest));
}

SyncOutcome GiveNewCustomerNumber(SyncContext& context, std::int64_t rowId) {
    const std::optional<Offered> offered =
        RowOffering(context, rowId, SyncAction::NewCustomerNumber);
    if (!offered)
        return SyncOutcome::NotOffered;
    QString proposal = ProposeCustomerNumber(context.database, context.rules);
    QString number;
    // Repeats until the number is free or the user cancels. Nothing is written inside the loop, so
    // a cancel leaves the row unchanged.
    for (;;) {
        const QString answer = context.services.prompter.AskText(
            Text(context, u"@KUNDENNUMMER"), Text(context, u"@NEUENUMMER"), proposal);
        if (Cancelled(answer))
            return SyncOutcome::Cancelled;
        // Stored as the customer view stores a number, so both find it.
        number = context.rules.NormaliseCustomerNumber(TrimBlanks(answer));
        // A blank answer brings a freshly computed proposal, while a number already in use comes
        // back as typed for the user to correct.
        if (!IsNotBlank(number)) {
            proposal = ProposeCustomerNumber(context.database, context.rules);
            continue;
        }
        // Checks the normalised number, which is the form that gets stored, and not the text as
        // typed.
        if (!CustomerExists(context.database, number))
            break;
        context.services.prompter.ShowInfo(Text(context, u"@KUNDENNUMMERBEREITSVORHANDEN"));
        proposal = answer;
    }
    // An installation number the row already has is kept; without one, both numbers go in with a
    // single update.
    if (IsNotBlank(offered->row.Text(u"ANr")))
        StoreNumbers(context, rowId, {{u"KndNr", number}});
    else
        StoreNumbers(context, rowId,
                     {{u"KndNr", number}, {u"ANr", FirstInstallationNumber(context)}});
    return SyncOutcome::Done;
}

SyncOutcome GiveNewInstallationNumber(SyncContext& context, std::int64_t rowId) {
    const std::optional<Offered> offered =
        RowOffering(context, rowId, SyncAction::NewInstallationNumber);
    if (!offered)
        return SyncOutcome::NotOffered;
    const QString customerNr = offered->row.Text(u"KndNr");
    // Without a known customer, or with one that has no installations, there is no number to count
    // on from, so the first number is stored without a question.
    const std::optional<QString> proposed =
        offered->evaluation.customer
            ? ProposeInstallationNumber(context.database, context.rules, customerNr)
            : std::nullopt;
    if (!proposed) {
        StoreNumbers(context, rowId, {{u"ANr", FirstInstallationNumber(context)}});
        return SyncOutcome::Done;
    }
    QString proposal = *proposed;
    QString number;
    for (;;) {
        const QString answer = context.services.prompter.AskText(
            Text(context, u"@ANLAGENNUMMER"), Text(context, u"@NEUENUMMER"), proposal);
        if (Cancelled(answer))
            return SyncOutcome::Cancelled;
        number = context.rules.NormaliseInstallationNumber(answer);
        if (!InstallationExists(context.database, customerNr, number))
            break;
        context.services.prompter.ShowInfo(Text(context, u"@ANLAGENNUMMERBEREITSVORHANDEN"));
        proposal = answer;
    }
    StoreNumbers(context, rowId, {{u"ANr", number}});
    return SyncOutcome::Done;
}

SyncOutcome TakeCustomer(SyncContext& context, std::int64_t rowId) {
    // Opened before the check so that the evaluation, the new KID and the append belong to one
    // unit.
    db::Transaction unit(context.database);
    const std::optional<Offered> offered = RowOffering(context, rowId, SyncAction::TakeCustomer);
    if (!offered)
        return SyncOutcome::NotOffered;
    db::Table kunden(context.database, u"Kunden");
    db::Record customer = kunden.NewRecord();
    customer.Set(u"KID", Value(NextCustomerId(context.database)));
    // Stops before the installation number; the pairs from there on belong to Anlagen and are
    // copied by TakeInstallation.
    CopyPairs(offered->row, kCustomerNumberPair, kInstallationNumberPair, false, customer);
    kunden.Append(customer);
    unit.Commit();
    return SyncOutcome::Done;
}

SyncOutcome TakeInstallation(SyncContext& context, std::int64_t rowId) {
    db::Transaction unit(context.database);
    const std::optional<Offered> offered =
        RowOffering(context, rowId, SyncAction::TakeInstallation);
    // The customer's KID goes into the new installation, so an evaluation without a customer is
    // turned down before anything is written.
    if (!offered || !offered->evaluation.customer)
        return SyncOutcome::NotOffered;
    // Fetched once, because the measurements and the new Anlagen record must carry the same AID.
    const std::int64_t aid = NextInstallationId(context.database);

    db::Table messIn(context.database, u"MessIn");
    db::Table messung(context.database, u"messung");
    const db::Order byMid = messung.ByIndex(u"MID");
    // MessIn links the instrument row's ID to the MIDs of its measurements, and those found get
    // the new AID. With links to 12 and 15, where 15 is no longer stored, only 12 is updated and
    // the action still succeeds.
    for (const db::Record& link : messIn.Range(messIn.ByIndex(u"ID"), {offered->row.Get(u"ID")})) {
        const std::optional<db::Record> measurement = messung.Find(byMid, {link.Get(u"MID")});
        if (!measurement)
            continue;
        db::Record update(messung.Def());
        update.SetRowId(measurement->RowId());
        update.Set(u"AID", Value(aid));
        messung.Update(update);
    }

    db::Table anlagen(context.database, u"Anlagen");
    db::Record installation = anlagen.NewRecord();
    installation.Set(u"KID", offered->evaluation.customer->Get(u"KID"));
    installation.Set(u"Kundennr", Value(offered->row.Text(u"KndNr")));
    installation.Set(u"AID", Value(aid));
    installation.Set(u"Mark", Value(false));
    // Runs from the installation number to the end of kSyncPairs and copies blanks too, as the
    // record is new.
    CopyPairs(offered->row, kInstallationNumberPair, kSyncPairCount, false, installation);
    anlagen.Append(installation);
    unit.Commit();
    return SyncOutcome::Done;
}

SyncOutcome TakeData(SyncContext& context, std::int64_t rowId) {
    db::Transaction unit(context.database);
    const std::optional<Offered> offered = RowOffering(context, rowId, SyncAction::TakeData);
    if (!offered || !offered->evaluation.customer)
        return SyncOutcome::NotOffered;
    // The numbers stay: they are what the two records were found by.
    UpdateFromPairs(context.database, u"Kunden", offered->evaluation.customer->RowId(),
                    offered->row, kCustomerNumberPair + 1, kInstallationNumberPair);
    // The evaluation can hold a customer without an installation; then only Kunden is updated. The
    // + 1 in both calls steps over the number pair.
    if (offered->evaluation.installation)
        UpdateFromPairs(context.database, u"Anlagen", offered->evaluation.installation->RowId(),
                        offered->row, kInstallationNumberPair + 1, kSyncPairCount);
    unit.Commit();
    return SyncOutcome::Done;
}

int DeleteEqualRows(SyncContext& context) {
    // An empty table returns before the question, so the user is not asked about nothing. A result
    // of 0 can also mean that the question was declined.
    if (!HasRows(context) || !context.services.prompter.AskYesNo(Text(context, u"@ALLEOKLOESCHEN")))
        return 0;
    // Selects by the stored Status, not by a fresh evaluation as RowOffering does, so the statuses
    // have to be up to date before this runs.
    db::Query equal(context.database, u"Kundenin");
    equal.Where(
        db::Condition::Equal(QStringLiteral("Status"), Value(static_cast<int>(SyncStatus::Equal))));
    return DeleteRows(context, equal.RowIds());
}

int DeleteMarkedRows(SyncContext& context, const std::vector<std::int64_t>& rowIds) {
    if (rowIds.empty() || !HasRows(context) ||
        !context.services.prompter.AskYesNo(Text(context, u"@DATENSATZWIRKLICHLOESCHEN")))
        return 0;
    // Some of these ids may have been deleted since they were marked, so the returned count can be
    // lower than the number passed in.
    return DeleteRows(context, rowIds);
}

int DeleteAllRows(SyncContext& context) {
    if (!HasRows(context) || !context.services.prompter.AskYesNo(Text(context, u"@ALLELOESCHEN")))
        return 0;
    // The ids are collected in full before the first removal, so the list does not shift while
    // rows disappear.
    return DeleteRows(context, db::Query(context.database, u"Kundenin").RowIds());
}

}  // namespace quarin::views
