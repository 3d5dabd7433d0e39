#pragma once

#include <QString>
#include <optional>

namespace quarin {

namespace db {
class Connection;
}

// The company data of the first `firma` row, as "Firmendaten" edits it.
struct CompanyData {
    QString Name1, Name2, Strasse, Plz, Ort, Tel, Email, Fax, LogoFile;
    // "Firmendaten auf Messprotokoll drucken"; NULL stays NULL until set.
    std::optional<bool> Drucken;
};

// The first `firma` row; an empty table gets exactly one row first. Raises
// DbError.
CompanyData OpenCompanyData(db::Connection& main);
// Writes the values into the first `firma` row. Raises DbError.
void SaveCompanyData(db::Connection& main, const CompanyData& data);

}  // namespace quarin
