/*
 * Removes customers or installations and settles the rows that hang on them. The two cascades with
 * questions first look up dependent rows to decide what to ask, then do the database work in one
 * transaction and delete pictures after the commit. The helpers open no transaction themselves and
 * rely on the caller's. The two Drop functions use the same helpers without asking and keep the
 * dependent rows, detached from the removed one.
 */
#include "views/customer_deletion.h"

#include <QString>
#include <QStringList>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "db/transaction.h"
#include "views/measurement_deletion.h"
#include "views/measurement_pictures.h"

namespace quarin::views {
namespace {

using db::Value;

constexpr QStringView kWindow = u"formMdat";

// A measurement kept without installation loses the copies that name it.
constexpr QStringView kUnassignedFields[] = {
    u"AID",         u"ANr",   u"AName", u"AStrasse", u"APLZ", u"AOrt", u"AArt",
    u"Aufstellort", u"KndNr", u"KName", u"KStrasse", u"KPLZ", u"KOrt", u"KTel"};

// The ids are copied into a vector before the caller starts changing rows, so its loop does not
// depend on `Anlagen` while it releases or removes entries there.
std::vector<std::int64_t> InstallationsOf(db::Connection& database, std::int64_t kid) {
    db::Table anlagen(database, u"Anlagen");
    std::vector<std::int64_t> aids;
    for (const db::Record& a : anlagen.Range(anlagen.ByIndex(u"ID"), {Value(kid)}))
        aids.push_back(a.Int(u"AID"));
    return aids;
}

std::vector<std::int64_t> MeasurementsOf(db::Connection& database, std::int64_t aid) {
    db::Table messung(database, u"messung");
    std::vector<std::int64_t> mids;
    for (const db::Record& m : messung.Range(messung.ByIndex(u"ID"), {Value(aid)}))
        mids.push_back(m.Int(u"MID"));
    return mids;
}

// Deletes or unassigns the installation's measurements; the Messnr of each
// deleted one is added to `pictures`.
void SettleMeasurements(db::Connection& database, std::int64_t aid, bool deleteThem,
                        QStringList& pictures) {
    db::Table messung(database, u"messung");
    for (std::int64_t mid : MeasurementsOf(database, aid)) {
        // A deleted measurement may yield no Messnr; it then adds nothing to the picture list.
        if (deleteThem) {
            if (const std::optional<QString> messnr = DeleteMeasurementRows(database, mid))
                pictures << *messnr;
            continue;
        }
        const std::optional<db::Record> row = messung.Find(messung.ByIndex(u"MID"), {Value(mid)});
        if (!row)
            continue;
        // The record is built from the definition, not copied from the row, so it carries just the
        // row id and the fields to be cleared. AID is one of them, so MeasurementsOf no longer
        // finds the row under this installation.
        db::Record update(messung.Def());
        update.SetRowId(row->RowId());
        for (QStringView field : kUnassignedFields)
            update.Set(field, Value());
        messung.Update(update);
    }
}

// The installation stays, without owner.
void ReleaseInstallation(db::Connection& database, std::int64_t aid) {
    db::Table anlagen(database, u"Anlagen");
    const std::optional<db::Record> a = anlagen.Find(anlagen.ByIndex(u"AID"), {Value(aid)});
    if (!a)
        return;
    db::Record update(anlagen.Def());
    update.SetRowId(a->RowId());
    // Without KID the installation drops out of InstallationsOf, so its row does not go on naming
    // a customer that is about to be removed.
    update.Set(u"KID", Value());
    update.Set(u"Kundennr", Value());
    update.Set(u"AdrWieKunde", Value());
    anlagen.Update(update);
}

// Touches `Anlagen` alone. SettleMeasurements has to run for the same aid too, or measurements
// would keep naming an installation that is gone.
void RemoveInstallation(db::Connection& database, std::int64_t aid) {
    db::Table anlagen(database, u"Anlagen");
    anlagen.RemoveRange(anlagen.ByIndex(u"AID"), {Value(aid)});
}

// Runs after the commit, because a rollback could not bring deleted pictures back.
void DeletePicturesOf(const ViewContext& context, const QStringList& messnrs) {
    for (const QString& messnr : messnrs)
        DeletePictures(context.picturesFolder, messnr);
}

}  // namespace

CascadeResult DeleteCustomers(ViewContext& context, const std::vector<std::int64_t>& kids) {
    if (kids.empty())
        return CascadeResult::Stopped;
    Prompter& prompter = context.services.prompter;
    bool anyInstallations = false;
    // One customer with installations is enough to ask about them; the lookups stop there.
    for (std::int64_t kid : kids)
        anyInstallations = anyInstallations || !InstallationsOf(context.database, kid).empty();
    bool deleteInstallations = false;
    if (anyInstallations) {
        if (!prompter.AskYesNo(context.services.Text(kWindow, u"@Kundeloeschen2")))
            return CascadeResult::Stopped;
        deleteInstallations = prompter.AskYesNo(context.services.Text(kWindow, u"@Kundeloeschen3"));
    }
    if (!prompter.AskYesNo(context.services.Text(kWindow, u"@Kundeloeschen")))
        return CascadeResult::Stopped;

    QStringList pictures;
    try {
        // The transaction lives inside the try block, so it has ended before the catch block shows
        // its message. `pictures` is declared outside because it is needed after the commit.
        db::Transaction unit(context.database);
        db::Table kunden(context.database, u"Kunden");
        for (std::int64_t kid : kids) {
            for (std::int64_t aid : InstallationsOf(context.database, kid)) {
                if (deleteInstallations) {
                    SettleMeasurements(context.database, aid, true, pictures);
                    RemoveInstallation(context.database, aid);
                    continue;
                }
                // The measurements are left alone here, because their installation stays and their
                // AID still leads to it.
                ReleaseInstallation(context.database, aid);
            }
            kunden.RemoveRange(kunden.ByIndex(u"ID"), {Value(kid)});
        }
        unit.Commit();
    } catch (const db::DbError& error) {
        prompter.ShowInfo(context.services.Text(kWindow, u"@Kundeloeschen4") + error.Message());
        return CascadeResult::Failed;
    }
    DeletePicturesOf(context, pictures);
    return CascadeResult::Done;
}

CascadeResult DeleteInstallations(ViewContext& context, const std::vector<std::int64_t>& aids) {
    if (aids.empty())
        return CascadeResult::Stopped;
    Prompter& prompter = context.services.prompter;
    if (!prompter.AskYesNo(context.services.Text(kWindow, u"@Anlageloeschen")))
        return CascadeResult::Stopped;
    bool anyMeasurements = false;
    for (std::int64_t aid : aids)
        anyMeasurements = anyMeasurements || !MeasurementsOf(context.database, aid).empty();
    bool deleteMeasurements = false;
    if (anyMeasurements) {
        if (!prompter.AskYesNo(context.services.Text(u"FormMdat", u"@Anlageloeschen2")))
            return CascadeResult::Stopped;
        deleteMeasurements = prompter.AskYesNo(context.services.Text(kWindow, u"@Anlageloeschen3"));
    }

    QStringList pictures;
    try {
        db::Transaction unit(context.database);
        for (std::int64_t aid : aids) {
            // One answer holds for the whole selection. With Yes, Yes, No to the three questions,
            // the installations go and their measurements stay with the assignment fields empty.
            SettleMeasurements(context.database, aid, deleteMeasurements, pictures);
            RemoveInstallation(context.database, aid);
        }
        unit.Commit();
    } catch (const db::DbError& error) {
        prompter.ShowError(error.Message());
        return CascadeResult::Failed;
    }
    DeletePicturesOf(context, pictures);
    return CascadeResult::Done;
}

void DropIncompleteCustomer(db::Connection& database, std::int64_t kid) {
    // Nothing is caught in this function, so a database error leaves it before Commit and reaches
    // the caller.
    db::Transaction unit(database);
    for (std::int64_t aid : InstallationsOf(database, kid))
        ReleaseInstallation(database, aid);
    db::Table kunden(database, u"Kunden");
    kunden.RemoveRange(kunden.ByIndex(u"ID"), {Value(kid)});
    unit.Commit();
}

void DropIncompleteInstallation(db::Connection& database, std::int64_t aid) {
    db::Transaction unit(database);
    // Only deleted measurements add to this list; with deleteThem false it stays empty, so there
    // are no pictures to remove.
    QStringList none;
    SettleMeasurements(database, aid, false, none);
    RemoveInstallation(database, aid);
    unit.Commit();
}

}  // namespace quarin::views
