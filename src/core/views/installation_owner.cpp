/*
 * Gives installations to a customer or takes them away from one. AssignOwner and RemoveOwner
 * handle the questions to the user and then pass their values to SetOwner, which does the writing.
 * Nothing is written before the user has answered, so cancelling at any step leaves the rows
 * unchanged.
 */
#include "views/installation_owner.h"

#include "db/connection.h"
#include "db/table.h"
#include "db/transaction.h"
#include "views/pick_list.h"

namespace quarin::views {
namespace {

using db::Value;

// KID and `Kundennr` are written together so that the number kept in the installation matches its
// owner; null values for both mean no owner. AIDs without a row are skipped, and the rest are
// updated in one transaction.
void SetOwner(db::Connection& database, const std::vector<std::int64_t>& aids, const Value& kid,
              const Value& number) {
    db::Transaction unit(database);
    db::Table anlagen(database, u"Anlagen");
    for (std::int64_t aid : aids) {
        const std::optional<db::Record> a = anlagen.Find(anlagen.ByIndex(u"AID"), {Value(aid)});
        if (!a)
            continue;
        db::Record update(anlagen.Def());
        update.SetRowId(a->RowId());
        update.Set(u"KID", kid);
        update.Set(u"Kundennr", number);
        anlagen.Update(update);
    }
    unit.Commit();
}

}  // namespace

bool AssignOwner(ViewContext& context, const std::vector<std::int64_t>& aids) {
    if (aids.empty())
        return false;
    db::Table anlagen(context.database, u"Anlagen");
    bool anyOwned = false;
    for (std::int64_t aid : aids) {
        const std::optional<db::Record> a = anlagen.Find(anlagen.ByIndex(u"AID"), {Value(aid)});
        // One installation with an owner is enough to require the question; a missing row counts
        // as not owned.
        anyOwned = anyOwned || (a && a->Int(u"KID") > 0);
    }
    if (anyOwned && !context.services.prompter.AskYesNo(
                        context.services.Text(u"formMdat", u"@ANLAGENEUZUORDNEN")))
        return false;
    PickRequest request;
    request.database = &context.database;
    request.table = QStringLiteral("Kunden");
    request.order = QStringLiteral("Kundennr");
    request.fields = {QStringLiteral("Kundennr"), QStringLiteral("Name1"),
                      QStringLiteral("Strasse"), QStringLiteral("Ort")};
    // Widths and headings go with `fields` by position, so a column added to one list has to be
    // added to all three.
    request.widths = {100, 150, 150, 150};
    request.headings = {context.services.Text(u"FrameMess", u"@KUNDENNR."),
                        context.services.Text(u"FrameMess", u"@NAME"),
                        context.services.Text(u"FrameMess", u"@STRASSE"),
                        context.services.Text(u"FrameMess", u"@ORT")};
    request.title = QStringLiteral("Kundenauswahl");
    const std::optional<PickResult> picked = context.picker.Pick(request);
    if (!picked || picked->IsEmpty())
        return false;
    // KID is taken from the picked row although it is not among the fields listed for display.
    SetOwner(context.database, aids, picked->PickedValue(u"KID"),
             Value(picked->PickedText(u"Kundennr")));
    return true;
}

// The empty check comes first, so no question appears when nothing is chosen. True means that the
// user agreed and the update ran, not that a row was found for each AID.
bool RemoveOwner(ViewContext& context, const std::vector<std::int64_t>& aids) {
    if (aids.empty() || !context.services.prompter.AskYesNo(
                            context.services.Text(u"FormMDat", u"@ANLAGENZUORDNUNFENTF")))
        return false;
    SetOwner(context.database, aids, Value(), Value());
    return true;
}

}  // namespace quarin::views
