/*
 * Edits the log-in table and writes the ANMELDUNG setting. Every method works on the shared
 * connection and reads the table afresh, so nothing is cached between calls and rows are addressed
 * by their id. StoreLoginSwitch depends on AnyUsableRow, so it belongs after the edits to names
 * and passwords.
 */
#include "shell/login_table.h"

#include "db/password_hash.h"
#include "db/record.h"
#include "db/settings.h"
#include "db/table.h"

namespace quarin {

std::vector<LoginRow> LoginTable::Rows() const {
    db::Table table(main_, u"Anmeldung");
    std::vector<LoginRow> out;
    for (const db::Record& row : table.All()) {
        // Only the fact that a password is stored goes into the row, not the stored text.
        out.push_back({row.RowId(), row.Text(u"Name"), row.Text(u"Vorname"), row.Text(u"Nachname"),
                       !row.Text(u"Passwort").trimmed().isEmpty()});
    }
    return out;
}

std::int64_t LoginTable::AddRow() {
    // Asking for a new row twice gives back the same unnamed row instead of a second one.
    for (const LoginRow& row : Rows()) {
        if (row.name.isEmpty())
            return row.rowId;
    }
    db::Table table(main_, u"Anmeldung");
    db::Record row = table.NewRecord();
    row.Set(u"Name", QString());
    return table.Append(row);
}

void LoginTable::RemoveRow(std::int64_t rowId) {
    db::Table(main_, u"Anmeldung").Remove(rowId);
}

void LoginTable::SetNames(std::int64_t rowId, const QString& name, const QString& firstName,
                          const QString& lastName) {
    db::Table table(main_, u"Anmeldung");
    db::Record row = table.NewRecord();
    row.SetRowId(rowId);
    // Upper case is needed because CheckLogin looks up the upper-cased name.
    row.Set(u"Name", name.trimmed().toUpper());
    row.Set(u"Vorname", firstName);
    row.Set(u"Nachname", lastName);
    table.Update(row);
}

bool LoginTable::SetPassword(std::int64_t rowId, const QString& password, const QString& repeat) {
    const QString upper = password.toUpper();
    if (upper != repeat.toUpper())
        return false;
    db::Table table(main_, u"Anmeldung");
    db::Record row = table.NewRecord();
    row.SetRowId(rowId);
    // Two empty entries count as equal and store an empty password. AnyUsableRow then passes over
    // the row.
    row.Set(u"Passwort", upper.isEmpty() ? QString() : db::ProtectPassword(upper));
    table.Update(row);
    return true;
}

bool LoginTable::AnyUsableRow() const {
    db::Table table(main_, u"Anmeldung");
    for (const db::Record& row : table.All()) {
        // Both must be in the same row: a name in one and a password in another do not count.
        if (!row.Text(u"Name").trimmed().isEmpty() && !row.Text(u"Passwort").trimmed().isEmpty())
            return true;
    }
    return false;
}

bool LoginTable::StoreLoginSwitch(bool wanted) {
    // A wish to switch on without a usable row is turned down, which the caller sees from the
    // result.
    const bool on = wanted && AnyUsableRow();
    db::Settings(&main_).WriteSetting(QStringLiteral("ANMELDUNG"),
                                      on ? QStringLiteral("1") : QStringLiteral("0"));
    return on;
}

}  // namespace quarin
