#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quarin {

namespace db {
class Connection;
}

// One row of `Anmeldung` as the log-in table window shows it.
struct LoginRow {
    std::int64_t rowId = 0;
    QString name;  // "Anmeldename", upper case
    QString firstName;
    QString lastName;
    bool hasPassword = false;
};

// The rules of the log-in table ("Anmeldung"). Raise DbError.
class LoginTable {
public:
    explicit LoginTable(db::Connection& main) : main_(main) {}

    std::vector<LoginRow> Rows() const;
    // "Neu": a row with an empty name, unless one exists; its row id.
    std::int64_t AddRow();
    void RemoveRow(std::int64_t rowId);
    // The name is stored upper-cased.
    void SetNames(std::int64_t rowId, const QString& name, const QString& firstName,
                  const QString& lastName);
    // "Passwort neu": both entries compared upper-cased; when equal the
    // upper-cased password is stored in protected form. False (nothing
    // stored) when they differ.
    bool SetPassword(std::int64_t rowId, const QString& password, const QString& repeat);

    // Whether some row has both a non-blank name and a non-blank password.
    bool AnyUsableRow() const;
    // Closing: "ANMELDUNG" := "1" only when wanted and a usable row exists,
    // else "0". Returns what was written.
    bool StoreLoginSwitch(bool wanted);

private:
    db::Connection& main_;
};

}  // namespace quarin
