#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace quarin {

// The log-in table `Anmeldung` as the log-in sees it.
class LoginDirectory {
public:
    virtual ~LoginDirectory() = default;
    // The stored `Passwort` of the row with this name; nothing when there is
    // no row.
    virtual std::optional<QString> StoredPassword(const QString& name) = 0;
    // Replaces the stored password of the row with this name.
    virtual void ReplacePassword(const QString& name, const QString& stored) = 0;
};

// How passwords are protected; the program uses the database layer's salted
// hash, tests may use the same.
struct PasswordRules {
    std::function<bool(const QString& password, const QString& stored)> matches;
    std::function<QString(const QString& password)> protect;
    std::function<bool(const QString& stored)> isProtected;
};

// The log-in name "SUPERVISOR" is checked against the installation's own
// supervisor password (a protected form in config.ini) when one is set.
inline constexpr auto kSupervisorName = "SUPERVISOR";

// Checks one log-in attempt. The panel's fields upper-case what is typed, so
// both are compared upper-cased. An empty name never logs in and a blank
// stored password never matches (a row without a password would otherwise
// open the program to anybody who knows the name). A password still stored
// in clear text (taken over from a predecessor database) is re-stored in
// protected form once it has matched.
bool CheckLogin(const QString& name, const QString& password, const QString& supervisorHash,
                LoginDirectory& directory, const PasswordRules& rules);

}  // namespace quarin
