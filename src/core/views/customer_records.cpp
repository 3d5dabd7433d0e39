/*
 * Reads, saves and creates customers and installations and finds their position in the view. Edits
 * arrive as texts by field name, are converted to typed values by field type and are written as
 * partial records; number rules are applied after the typed values so that they win. An
 * installation repeats its owner's Kundennr, and the functions here that change or assign the
 * number write that copy too. Several steps that belong together share one transaction, which
 * takes effect only with Commit. Ids of 0 or below stand for no record.
 */
#include "views/customer_records.h"

#include <functional>

#include "base/date_time_text.h"
#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/table.h"
#include "db/transaction.h"
#include "records/customer_numbers.h"
#include "views/master_ids.h"
#include "views/row_id_model.h"

namespace quarin::views {
namespace {

using db::Value;

constexpr QStringView kWindow = u"formMdat";

// The value an edit field's text stands for in a field of this type; the
// record cuts texts to the field width when it is written.
Value EditedValue(const db::FieldDef& field, const QString& text) {
    // Blank number fields become null rather than 0, so "not entered" stays different from an
    // entered zero.
    switch (field.type) {
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
            return IsNotBlank(text) ? Value(ParseIntLenient(text)) : Value();
        case db::FieldType::Float:
            return IsNotBlank(text) ? Value(ParseFloatLenient(text)) : Value();
        // A Boolean never becomes null: " Ja " is trimmed and lower-cased to "ja" and gives true,
        // while blank or unknown text gives false.
        case db::FieldType::Boolean: {
            const QString t = TrimBlanks(text).toLower();
            return Value(t == u"1" || t == u"true" || t == u"ja" || t == u"yes");
        }
        // Text that cannot be read as a date gives null, so saving it clears the stored date.
        // Where a time was typed as well, only the date part is kept.
        case db::FieldType::Date: {
            const QDateTime parsed = ParseDateTimeText(text);
            return parsed.isValid() ? Value::FromDate(parsed.date()) : Value();
        }
        case db::FieldType::DateTime: {
            const QDateTime parsed = ParseDateTimeText(text);
            return parsed.isValid() ? Value::FromDateTime(parsed) : Value();
        }
        // Texts are kept as typed, blanks included; an empty text is stored as an empty text, not
        // as null.
        case db::FieldType::String:
        case db::FieldType::Memo:
            return Value(text);
    }
    return Value(text);
}

// Writes the edited fields the table has; key fields stay as they are.
void SetEdited(const db::TableDef& table, const FieldTexts& texts, db::Record& update) {
    for (const auto& [name, text] : texts) {
        // Names the table does not have are skipped, so a caller may pass more texts than there
        // are fields. KID and AID are skipped in either table, because other rows refer to them.
        const db::FieldDef* field = table.FindField(name);
        if (!field || name.compare(u"KID", Qt::CaseInsensitive) == 0 ||
            name.compare(u"AID", Qt::CaseInsensitive) == 0)
            continue;
        update.Set(field->name, EditedValue(*field, text));
    }
}

// Writes the edited texts with the table's own rules on top; the row as
// stored, cut texts and all.
std::optional<db::Record> SaveEdited(db::Table& table, const db::Record& row,
                                     const FieldTexts& texts,
                                     const std::function<void(db::Record&)>& rules) {
    db::Record update(table.Def());
    update.SetRowId(row.RowId());
    SetEdited(table.Def(), texts, update);
    // The rules run after the typed texts are set, so a normalised number or the owner's number
    // replaces what was typed in the same field.
    rules(update);
    table.Update(update);
    return table.Get(row.RowId());
}

// The customer's installations carry its number: the start customer and
// the read-out find an installation by both numbers.
void CarryCustomerNumber(db::Connection& database, std::int64_t kid, const QString& number) {
    db::Table anlagen(database, u"Anlagen");
    for (const db::Record& a : anlagen.Range(anlagen.ByIndex(u"ID"), {Value(kid)})) {
        // Rows that already carry the number are not written again. The function opens no
        // transaction; its callers run it in the one that changes the customer, so both numbers
        // change together.
        if (a.Text(u"Kundennr") == number)
            continue;
        db::Record owned(anlagen.Def());
        owned.SetRowId(a.RowId());
        owned.Set(u"Kundennr", Value(number));
        anlagen.Update(owned);
    }
}

// An id of 0 or below is answered without a lookup, so callers can pass on an installation's KID
// without checking it first.
std::optional<db::Record> Customer(db::Table& kunden, std::int64_t kid) {
    if (kid <= 0)
        return std::nullopt;
    return kunden.Find(kunden.ByIndex(u"ID"), {Value(kid)});
}

std::optional<db::Record> Installation(db::Table& anlagen, std::int64_t aid) {
    if (aid <= 0)
        return std::nullopt;
    return anlagen.Find(anlagen.ByIndex(u"AID"), {Value(aid)});
}

}  // namespace

// Covers the whole row, KID and AID included; SetEdited ignores those two when the texts come back
// for saving.
FieldTexts EditTexts(const db::Record& row) {
    FieldTexts texts;
    for (const db::FieldDef& field : row.Table().Fields())
        texts[field.name] = CellText(field, row.Get(field.name));
    return texts;
}

std::optional<db::Record> SaveCustomer(db::Connection& database,
                                       const records::NumberingRules& rules, std::int64_t kid,
                                       const FieldTexts& texts) {
    db::Transaction unit(database);
    db::Table kunden(database, u"Kunden");
    const std::optional<db::Record> row = Customer(kunden, kid);
    if (!row)
        return std::nullopt;
    // The number is normalised only when the texts contain one; otherwise the stored Kundennr
    // stays as it is.
    std::optional<db::Record> stored = SaveEdited(kunden, *row, texts, [&](db::Record& update) {
        if (const auto it = texts.find(QStringLiteral("Kundennr")); it != texts.end())
            update.Set(u"Kundennr", Value(rules.NormaliseCustomerNumber(it->second)));
    });
    // The number is taken from the row as stored, not from the typed text. If it was cut to the
    // field width, the installations get the same cut number and can still be matched.
    CarryCustomerNumber(database, kid, stored->Text(u"Kundennr"));
    unit.Commit();
    return stored;
}

std::optional<db::Record> SaveInstallation(db::Connection& database,
                                           const records::NumberingRules& rules, std::int64_t aid,
                                           const FieldTexts& texts) {
    db::Transaction unit(database);
    db::Table anlagen(database, u"Anlagen");
    const std::optional<db::Record> row = Installation(anlagen, aid);
    if (!row)
        return std::nullopt;
    db::Table kunden(database, u"Kunden");
    const std::optional<db::Record> owner = Customer(kunden, row->Int(u"KID"));
    std::optional<db::Record> stored = SaveEdited(anlagen, *row, texts, [&](db::Record& update) {
        // A Mark with neither a typed nor a stored value becomes false, so it is not left null by
        // saving. If the row already has a value, this rule does not touch it.
        const auto mark = texts.find(QStringLiteral("Mark"));
        if ((mark == texts.end() || !IsNotBlank(mark->second)) && row->Get(u"Mark").IsNull())
            update.Set(u"Mark", Value(false));
        // The owner's number overrides a typed Kundennr, which keeps the copy equal to the
        // customer's. Without an owner the typed number stands.
        if (owner)
            update.Set(u"Kundennr", owner->Get(u"Kundennr"));
        // The number is normalised even when it was not edited: the stored one is then put through
        // the rules, so each save leaves it in the usual form.
        const auto number = texts.find(QStringLiteral("Anlagennr"));
        const QString anlagennr = number != texts.end() ? number->second : row->Text(u"Anlagennr");
        update.Set(u"Anlagennr", Value(rules.NormaliseInstallationNumber(anlagennr)));
    });
    unit.Commit();
    return stored;
}

std::int64_t AppendCustomer(db::Connection& database, const records::NumberingRules& rules) {
    db::Transaction unit(database);
    db::Table kunden(database, u"Kunden");
    db::Record row = kunden.NewRecord();
    // Id and number are determined in the same transaction that appends the row. The id is
    // returned so that the caller can go to the new customer.
    const std::int64_t kid = NextCustomerId(database);
    row.Set(u"KID", Value(kid));
    row.Set(u"Kundennr", Value(records::NextFreeCustomerNumber(database, rules)));
    kunden.Append(row);
    unit.Commit();
    return kid;
}

std::optional<QString> AutoCustomerNumber(ViewContext& context,
                                          const records::NumberingRules& rules, std::int64_t kid) {
    db::Table kunden(context.database, u"Kunden");
    const std::optional<db::Record> row = Customer(kunden, kid);
    if (!row)
        return std::nullopt;
    // The question comes up only when a number would be replaced. It is asked before the
    // transaction begins, so none is held open by this function while the user decides. No result
    // means either an unknown customer or a No.
    if (IsNotBlank(row->Text(u"Kundennr")) &&
        !context.services.prompter.AskYesNo(context.services.Text(kWindow, u"@Nummereintragen")))
        return std::nullopt;
    const QString number = records::NextFreeCustomerNumber(context.database, rules);
    db::Transaction unit(context.database);
    db::Record update(kunden.Def());
    update.SetRowId(row->RowId());
    update.Set(u"Kundennr", Value(number));
    kunden.Update(update);
    // The installations follow in the same transaction, so they cannot be left with the old number
    // if an update fails.
    CarryCustomerNumber(context.database, kid, number);
    unit.Commit();
    return number;
}

std::int64_t AppendInstallation(db::Connection& database, const records::NumberingRules& rules,
                                std::int64_t kid) {
    db::Transaction unit(database);
    db::Table kunden(database, u"Kunden");
    const std::optional<db::Record> customer = Customer(kunden, kid);
    // An unknown customer gives 0 and appends nothing; 0 is not a valid AID, so the caller can
    // tell the cases apart.
    if (!customer)
        return 0;
    db::Table anlagen(database, u"Anlagen");
    const std::vector<db::Record> existing = anlagen.Range(anlagen.ByIndex(u"ID"), {Value(kid)});
    // The numbers in use are normalised before comparing, so an older entry in another notation
    // still counts as taken.
    QStringList used;
    for (const db::Record& a : existing)
        used << rules.NormaliseInstallationNumber(a.Text(u"Anlagennr"));
    // Count + 1 is the proposal; after a deletion it can be taken, so the
    // next one that is free is given instead.
    int count = static_cast<int>(existing.size());
    // With three installations left, numbered 1, 2 and 4, the count of 3 proposes the fourth
    // number. That is taken, so the loop raises the count to 4 and gets the fifth. The gap at 3 is
    // not filled.
    QString number = rules.NextInstallationNumber(count);
    while (used.contains(number))
        number = rules.NextInstallationNumber(++count);
    db::Record row = anlagen.NewRecord();
    const std::int64_t aid = NextInstallationId(database);
    row.Set(u"KID", Value(kid));
    row.Set(u"AID", Value(aid));
    // The copy of the customer's number is set at once, so the new row can be found by both
    // numbers without a later save.
    row.Set(u"Kundennr", customer->Get(u"Kundennr"));
    row.Set(u"Anlagennr", Value(number));
    row.Set(u"Mark", Value(false));
    anlagen.Append(row);
    unit.Commit();
    return aid;
}

std::int64_t AppendUnownedInstallation(db::Connection& database) {
    db::Transaction unit(database);
    db::Table anlagen(database, u"Anlagen");
    // KID and Kundennr are not set here, as there is no customer to take them from. The
    // installation number is fixed and does not go through the numbering rules.
    db::Record row = anlagen.NewRecord();
    const std::int64_t aid = NextInstallationId(database);
    row.Set(u"AID", Value(aid));
    row.Set(u"Anlagennr", Value(QStringLiteral("0001")));
    row.Set(u"Mark", Value(false));
    anlagen.Append(row);
    unit.Commit();
    return aid;
}

// Blank parts are left out together with their separator: "Frau", "" and "Muster" give "Frau
// Muster". If nothing is filled in, the result is empty, which ApplyComposedName takes as a reason
// to leave Name1 alone.
QString ComposeName(const QString& salutation, const QString& firstName, const QString& lastName) {
    QString text;
    if (IsNotBlank(salutation))
        text += salutation + u' ';
    if (IsNotBlank(firstName))
        text += firstName + u' ';
    if (IsNotBlank(lastName))
        text += lastName;
    return text;
}

QString ApplyComposedName(ViewContext& context, std::int64_t kid, const QString& salutation,
                          const QString& firstName, const QString& lastName) {
    db::Table kunden(context.database, u"Kunden");
    const std::optional<db::Record> row = Customer(kunden, kid);
    if (!row)
        return {};
    db::Record update(kunden.Def());
    update.SetRowId(row->RowId());
    update.Set(u"Anrede", Value(salutation));
    update.Set(u"Vorname", Value(firstName));
    update.Set(u"Nachname", Value(lastName));
    const QString composed = ComposeName(salutation, firstName, lastName);
    const QString current = row->Text(u"Name1");
    // The order of the tests decides when the user is asked: only if there is a composed name and
    // Name1 already holds a different one. A blank or equal Name1 is written without a question.
    if (IsNotBlank(composed) && (!IsNotBlank(current) || current == composed ||
                                 context.services.prompter.AskYesNo(
                                     context.services.Text(u"FormMDat", u"@NAMEUEBERSCHREIBEN"))))
        update.Set(u"Name1", Value(composed));
    // Salutation, first name and last name are saved even after a No; that answer protects Name1
    // alone.
    kunden.Update(update);
    // Read back from the table, so the caller shows Name1 as it is stored, whether replaced or
    // kept.
    return kunden.Get(row->RowId())->Text(u"Name1");
}

bool CopyCustomerAddress(db::Connection& database, std::int64_t aid) {
    db::Table anlagen(database, u"Anlagen");
    const std::optional<db::Record> installation = Installation(anlagen, aid);
    if (!installation)
        return false;
    db::Table kunden(database, u"Kunden");
    const std::optional<db::Record> owner = Customer(kunden, installation->Int(u"KID"));
    // Without an installation or an owner the function ends before writing, and false tells the
    // caller that nothing was copied.
    if (!owner)
        return false;
    // Target field first, source field second; only the first pair differs in name. Empty customer
    // fields are copied too and so clear what the installation had.
    static const std::pair<QStringView, QStringView> kCopied[] = {
        {u"Name", u"Name1"}, {u"Name2", u"Name2"}, {u"Strasse", u"Strasse"},
        {u"Plz", u"Plz"},    {u"Ort", u"Ort"},     {u"Kundennr", u"Kundennr"}};
    db::Record update(anlagen.Def());
    update.SetRowId(installation->RowId());
    for (const auto& [to, from] : kCopied)
        update.Set(to, owner->Get(from));
    anlagen.Update(update);
    return true;
}

void CreateDemoData(db::Connection& database, const records::NumberingRules& rules, int count) {
    db::Transaction unit(database);
    db::Table kunden(database, u"Kunden");
    db::Table anlagen(database, u"Anlagen");
    // Computed once, because each demo customer gets exactly one installation and so the same
    // first number.
    const QString firstInstallation = rules.NormaliseInstallationNumber(u"1");
    for (int i = 1; i <= count; ++i) {
        // For i = 1, n is "1001"; with six customer digits the number becomes "001001". The
        // unpadded form goes into names and addresses, the padded one into Kundennr of both rows.
        const QString n = QString::number(i + 1000);
        const QString number = ZeroPad(i + 1000, rules.Settings().customerDigits);
        db::Record customer = kunden.NewRecord();
        // The ids are drawn anew in each pass, after the rows of the pass before have been
        // appended. The one transaction around the loop makes the demo data appear as a whole.
        const std::int64_t kid = NextCustomerId(database);
        customer.Set(u"KID", Value(kid));
        customer.Set(u"Kundennr", Value(number));
        customer.Set(u"Name1", Value(QStringLiteral("Name1 ") + n));
        customer.Set(u"Name2", Value(QStringLiteral("Name2 ") + n));
        customer.Set(u"Strasse", Value(QStringLiteral("Strasse ") + n));
        customer.Set(u"Plz", Value(n));
        customer.Set(u"Ort", Value(QStringLiteral("Ort ") + n));
        kunden.Append(customer);
        db::Record installation = anlagen.NewRecord();
        installation.Set(u"KID", Value(kid));
        installation.Set(u"Kundennr", Value(number));
        installation.Set(u"AID", Value(NextInstallationId(database)));
        installation.Set(u"Anlagennr", Value(firstInstallation));
        installation.Set(u"Mark", Value(false));
        installation.Set(u"Name", Value(QStringLiteral("Name ") + n));
        installation.Set(u"Name2", Value(QStringLiteral("Name2 ") + n));
        installation.Set(u"Strasse", Value(QStringLiteral("Strasse ") + n));
        installation.Set(u"Plz", Value(n));
        installation.Set(u"Ort", Value(QStringLiteral("Ort ") + n));
        anlagen.Append(installation);
    }
    unit.Commit();
}

std::optional<CustomerPosition> FindCustomerPosition(db::Connection& database,
                                                     const records::NumberingRules& rules,
                                                     const QString& customerNr,
                                                     const QString& installationNr) {
    if (!IsNotBlank(customerNr))
        return std::nullopt;
    db::Table kunden(database, u"Kunden");
    // The number is tried as typed first and normalised only if that fails, so a stored number
    // that does not follow the current rules can still be found.
    std::optional<db::Record> customer =
        kunden.Find(kunden.ByIndex(u"Kundennr"), {Value(customerNr)});
    if (!customer)
        customer = kunden.Find(kunden.ByIndex(u"Kundennr"),
                               {Value(rules.NormaliseCustomerNumber(customerNr))});
    if (!customer)
        return std::nullopt;
    // An aid of 0 means that the customer was found but no installation was; the caller still gets
    // a position then.
    CustomerPosition position{customer->Int(u"KID"), 0};
    if (!IsNotBlank(installationNr))
        return position;
    db::Table anlagen(database, u"Anlagen");
    // The installation is looked up under the number stored with the customer, not the one
    // searched for, since the two can differ when only the normalised form matched.
    const Value number = customer->Get(u"Kundennr");
    std::optional<db::Record> installation =
        anlagen.Find(anlagen.ByIndex(u"Kundennr"), {number, Value(installationNr)});
    if (!installation)
        installation =
            anlagen.Find(anlagen.ByIndex(u"Kundennr"),
                         {number, Value(rules.NormaliseInstallationNumber(installationNr))});
    if (installation)
        position.aid = installation->Int(u"AID");
    return position;
}

// KID comes from the stored row, so the position names the current owner. An unknown aid, or one
// of 0 or below, gives no position.
std::optional<CustomerPosition> PositionOfInstallation(db::Connection& database, std::int64_t aid) {
    db::Table anlagen(database, u"Anlagen");
    const std::optional<db::Record> installation = Installation(anlagen, aid);
    if (!installation)
        return std::nullopt;
    return CustomerPosition{installation->Int(u"KID"), aid};
}

}  // namespace quarin::views
