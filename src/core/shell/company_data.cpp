/*
 * Loads and stores the company data, which live in the first row of the table firma. Both
 * directions go through FirstRow, which appends a row if the table is empty; loading can therefore
 * write to the database, and saving always has a row to update.
 */
#include "shell/company_data.h"

#include "db/record.h"
#include "db/table.h"

namespace quarin {
namespace {

db::Record FirstRow(db::Table& firma) {
    std::vector<db::Record> rows = firma.Range(db::Order::Natural(), {});
    if (!rows.empty())
        return std::move(rows.front());
    db::Record row = firma.NewRecord();
    row.Set(u"Name1", QString());
    firma.Append(row);
    return row;
}

}  // namespace

CompanyData OpenCompanyData(db::Connection& main) {
    db::Table firma(main, u"firma");
    const db::Record row = FirstRow(firma);
    CompanyData out;
    out.Name1 = row.Text(u"Name1");
    out.Name2 = row.Text(u"Name2");
    out.Strasse = row.Text(u"Strasse");
    out.Plz = row.Text(u"Plz");
    out.Ort = row.Text(u"Ort");
    out.Tel = row.Text(u"Tel");
    out.Email = row.Text(u"Email");
    out.Fax = row.Text(u"Fax");
    out.LogoFile = row.Text(u"LogoFile");
    // Null leaves the setting unset, which is kept apart from a stored false; SaveCompanyData
    // writes an unset value back as null.
    if (!row.Get(u"Drucken").IsNull())
        out.Drucken = row.Get(u"Drucken").ToBool();
    return out;
}

void SaveCompanyData(db::Connection& main, const CompanyData& data) {
    db::Table firma(main, u"firma");
    db::Record row = FirstRow(firma);
    row.ClearAssigned();
    row.Set(u"Name1", data.Name1);
    row.Set(u"Name2", data.Name2);
    row.Set(u"Strasse", data.Strasse);
    row.Set(u"Plz", data.Plz);
    row.Set(u"Ort", data.Ort);
    row.Set(u"Tel", data.Tel);
    row.Set(u"Email", data.Email);
    row.Set(u"Fax", data.Fax);
    row.Set(u"LogoFile", data.LogoFile);
    row.Set(u"Drucken", data.Drucken ? db::Value(*data.Drucken) : db::Value::Null());
    firma.Update(row);
}

}  // namespace quarin
