/*
 * Links measurements to an installation or an inspector by writing both the key and copies of the
 * master data into the `messung` row. An assignment runs through a question, a customer pick and
 * an installation pick before anything is written, so stopping at any of them leaves the database
 * untouched. The writes for a list of measurements then share one transaction. Updates are built
 * as fresh records holding just the row id and the fields to change.
 */
#include "views/measurement_assignment.h"

#include "db/connection.h"
#include "db/table.h"
#include "db/transaction.h"
#include "records/master_data_copies.h"
#include "views/pick_list.h"

namespace quarin::views {
namespace {

using db::Value;

constexpr QStringView kListWindow = u"FrameMess";
constexpr QStringView kViewWindow = u"FrameMessung1";

std::optional<db::Record> FindMeasurement(db::Connection& database, std::int64_t mid) {
    db::Table messung(database, u"messung");
    return messung.Find(messung.ByIndex(u"MID"), {Value(mid)});
}

// An unknown MID counts as unassigned, and so does an AID of 0 or less; one assigned measurement
// is enough to bring up the question.
bool AnyAssigned(db::Connection& database, const std::vector<std::int64_t>& mids) {
    for (std::int64_t mid : mids) {
        const std::optional<db::Record> row = FindMeasurement(database, mid);
        if (row && row->Int(u"AID") > 0)
            return true;
    }
    return false;
}

std::optional<PickResult> PickCustomer(ViewContext& context, AssignFrom from) {
    // The window name selects the set of texts, and the two sets differ in more than wording: the
    // list's key for the customer number ends in a full stop, the view's does not.
    const QStringView window = from == AssignFrom::List ? kListWindow : kViewWindow;
    const auto text = [&](QStringView key) { return context.services.Text(window, key); };
    PickRequest request;
    request.database = &context.database;
    request.table = QStringLiteral("Kunden");
    request.order = QStringLiteral("Kundennr");
    request.fields = {QStringLiteral("Kundennr"), QStringLiteral("Name1"),
                      QStringLiteral("Strasse"), QStringLiteral("Ort")};
    request.widths = {100, 150, 150, 150};
    request.headings = {text(from == AssignFrom::List ? u"@KUNDENNR." : u"@KUNDENNR"),
                        text(u"@NAME"), text(u"@STRASSE"), text(u"@ORT")};
    request.title = text(u"@KUNDENAUSWAHL");
    return context.picker.Pick(request);
}

std::optional<PickResult> PickInstallation(ViewContext& context, AssignFrom from,
                                           const PickResult& customer) {
    const QStringView window = from == AssignFrom::List ? kListWindow : kViewWindow;
    const auto text = [&](QStringView key) { return context.services.Text(window, key); };
    PickRequest request;
    request.database = &context.database;
    request.table = QStringLiteral("Anlagen");
    request.order = QStringLiteral("KID;AID");
    // Both ends of the range hold the KID alone, the first field of the order, so the pick offers
    // the installations of this one customer, sorted by AID.
    request.rangeStart = {customer.PickedValue(u"KID")};
    request.rangeEnd = {customer.PickedValue(u"KID")};
    request.fields = {QStringLiteral("Anlagennr"), QStringLiteral("Name"),
                      QStringLiteral("Strasse"), QStringLiteral("Ort"),
                      QStringLiteral("Anlagenart")};
    request.widths = from == AssignFrom::List ? std::vector<int>{100, 150, 150, 150, 200}
                                              : std::vector<int>{100, 100, 100, 100, 100};
    request.headings = {text(u"@ANLAGENNR"), text(u"@NAME"), text(u"@STRASSE"), text(u"@ORT"),
                        text(u"@ANLAGENART")};
    request.title = text(u"@ANLAGENAUSWAHLFUER") + customer.PickedText(u"Name1");
    return context.picker.Pick(request);
}

}  // namespace

bool AssignInstallation(ViewContext& context, const std::vector<std::int64_t>& mids,
                        AssignFrom from) {
    if (mids.empty())
        return false;
    const QStringView window = from == AssignFrom::List ? kListWindow : kViewWindow;
    // The prompt comes up only when an existing assignment would be replaced; unassigned
    // measurements go straight to the customer pick.
    if (AnyAssigned(context.database, mids) &&
        !context.services.prompter.AskYesNo(
            context.services.Text(window, u"@MESSUNGNEUZUORDNEN"))) {
        return false;
    }
    const std::optional<PickResult> customer = PickCustomer(context, from);
    if (!customer)
        return false;
    const std::optional<PickResult> installation = PickInstallation(context, from, *customer);
    if (!installation)
        return false;
    const std::int64_t aid = installation->PickedValue(u"AID").ToInt();
    // A pick without a row gives AID 0: nothing is assigned to no installation.
    if (aid <= 0)
        return false;

    // Opened after the last dialog, so no transaction stays open while the user is choosing. An
    // early exit by exception does not reach Commit for any of the measurements.
    db::Transaction unit(context.database);
    db::Table messung(context.database, u"messung");
    for (std::int64_t mid : mids) {
        // A MID that is no longer found is skipped and the rest go on, so a result of true does
        // not mean that each one was assigned.
        std::optional<db::Record> row = FindMeasurement(context.database, mid);
        if (!row)
            continue;
        db::Record update(messung.Def());
        update.SetRowId(row->RowId());
        update.Set(u"AID", Value(aid));
        messung.Update(update);
        // Must follow the Update: it reads the measurement again and takes the AID from the row,
        // so called earlier it would copy from the former installation, or do nothing.
        UpdateAssignmentCopies(context.database, mid);
    }
    unit.Commit();
    return true;
}

bool RemoveAssignment(ViewContext& context, const std::vector<std::int64_t>& mids) {
    if (mids.empty())
        return false;
    // Asked every time, even when none of the measurements is assigned, and with the list's text,
    // as there is no parameter for the window.
    if (!context.services.prompter.AskYesNo(
            context.services.Text(kListWindow, u"@MESSUNGZUORDNUNAUFHEBEN")))
        return false;
    // The copies taken from installation and customer, which would go on showing the former owner
    // if only the AID were cleared. A new copy field of that sort belongs in this list as well.
    static const QStringView kCleared[] = {u"KndNr", u"ANr",      u"AName",      u"APLZ",
                                           u"AOrt",  u"AStrasse", u"KName",      u"KPLZ",
                                           u"KOrt",  u"KStrasse", u"Aufstellort"};
    db::Transaction unit(context.database);
    db::Table messung(context.database, u"messung");
    for (std::int64_t mid : mids) {
        const std::optional<db::Record> row = FindMeasurement(context.database, mid);
        if (!row)
            continue;
        db::Record update(messung.Def());
        update.SetRowId(row->RowId());
        update.Set(u"AID", Value());
        for (QStringView field : kCleared)
            update.Set(field, Value());
        messung.Update(update);
    }
    unit.Commit();
    return true;
}

// Follows the keys from measurement to installation to customer. It ends without writing when the
// measurement is unknown or unassigned or its installation does not exist, so the old copies stay
// in those cases.
void UpdateAssignmentCopies(db::Connection& database, std::int64_t mid) {
    const std::optional<db::Record> row = FindMeasurement(database, mid);
    if (!row || row->Int(u"AID") <= 0)
        return;
    db::Table anlagen(database, u"Anlagen");
    const std::optional<db::Record> installation =
        anlagen.Find(anlagen.ByIndex(u"AID"), {row->Get(u"AID")});
    if (!installation)
        return;
    db::Table kunden(database, u"Kunden");
    // Starts from the copies the measurement holds now, so a field that CopyMasterData leaves
    // alone is written back as it was. The customer may be missing here, the installation may not.
    records::MeasurementCopies copies = records::ReadCopyFields(*row);
    records::CopyMasterData(kunden.Find(kunden.ByIndex(u"ID"), {installation->Get(u"KID")}),
                            *installation, copies);
    db::Table messung(database, u"messung");
    db::Record update(messung.Def());
    update.SetRowId(row->RowId());
    records::SetCopyFields(copies, update);
    // Keeps the copies and the installation's dates together. When AssignInstallation is the
    // caller, this unit is opened within its larger one.
    db::Transaction unit(database);
    messung.Update(update);
    // The day of the measurement's own `Zeit` is passed on, not the day on which the assignment is
    // made.
    records::UpdateInstallationDates(anlagen, *installation, row->Get(u"Zeit").ToDateTime().date());
    unit.Commit();
}

// The pick comes before the search for the measurement, so an unknown MID is noticed only after
// the user has chosen. Both an abandoned pick and a pick without a row end in false.
bool AssignInspector(ViewContext& context, std::int64_t mid) {
    const auto text = [&](QStringView key) { return context.services.Text(kViewWindow, key); };
    PickRequest request;
    request.database = &context.database;
    request.table = QStringLiteral("Pruefer");
    request.order = QStringLiteral("Nr");
    request.fields = {QStringLiteral("Nr"), QStringLiteral("Name")};
    request.widths = {200, 300};
    request.headings = {text(u"@NUMMER"), text(u"@NAME")};
    request.title = text(u"@PRUEFERAUSWAEHLEN");
    const std::optional<PickResult> inspector = context.picker.Pick(request);
    if (!inspector || inspector->IsEmpty())
        return false;
    const std::optional<db::Record> row = FindMeasurement(context.database, mid);
    if (!row)
        return false;
    db::Table messung(context.database, u"messung");
    db::Record update(messung.Def());
    update.SetRowId(row->RowId());
    update.Set(u"PrNr", Value(inspector->PickedText(u"Nr")));
    update.Set(u"PrName", Value(inspector->PickedText(u"Name")));
    // Address and telephone are read from the picked row although the pick displays just number
    // and name. They are stored as copies, so the measurement keeps them if the inspector's entry
    // changes later.
    update.Set(u"PrStrasse", Value(inspector->PickedText(u"Strasse")));
    update.Set(u"PrPlz", Value(inspector->PickedText(u"Plz")));
    update.Set(u"PrOrt", Value(inspector->PickedText(u"Ort")));
    update.Set(u"PrTel", Value(inspector->PickedText(u"Tel")));
    messung.Update(update);
    return true;
}

void ToggleMark(db::Connection& database, std::int64_t mid) {
    const std::optional<db::Record> row = FindMeasurement(database, mid);
    if (!row)
        return;
    db::Table messung(database, u"messung");
    db::Record update(messung.Def());
    update.SetRowId(row->RowId());
    // A TAN of -1 or 0 becomes 1, while 1 or 5 becomes 0, so two calls do not bring back a value
    // other than 0 or 1.
    update.Set(u"TAN", Value(row->Int(u"TAN") <= 0 ? 1 : 0));
    messung.Update(update);
}

}  // namespace quarin::views
