/*
 * Fills a letterhead from the first `firma` row as a whole or not at all, with that row's
 * `Drucken` value as the switch.
 */
#include "shell/company_print.h"

#include "db/connection.h"
#include "db/table.h"

namespace quarin {

CompanyPrintData ReadCompanyPrintData(db::Connection& mainDatabase) {
    CompanyPrintData print;
    db::Table firma(mainDatabase, u"firma");
    const auto rows = firma.Range(db::Order::Natural(), {});
    // The empty test has to come first: `front()` on an empty result is undefined.
    if (rows.empty() || !rows.front().Get(u"Drucken").ToBool())
        return print;
    const db::Record& row = rows.front();
    print.Name1 = row.Text(u"Name1");
    print.Name2 = row.Text(u"Name2");
    print.Strasse = row.Text(u"Strasse");
    print.Plz = row.Text(u"Plz");
    print.Ort = row.Text(u"Ort");
    print.Tel = row.Text(u"Tel");
    print.Fax = row.Text(u"Fax");
    print.Email = row.Text(u"Email");
    print.LogoFile = row.Text(u"LogoFile");
    return print;
}

}  // namespace quarin
