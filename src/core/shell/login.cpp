/*
 * Decides one log-in attempt against the supervisor's protected password or the one stored for the
 * name.
 */
#include "shell/login.h"

#include "base/text_helpers.h"

namespace quarin {

bool CheckLogin(const QString& name, const QString& password, const QString& supervisorHash,
                LoginDirectory& directory, const PasswordRules& rules) {
    const QString user = name.toUpper();
    const QString secret = password.toUpper();
    if (!IsNotBlank(user))
        return false;
    // With a supervisor password set, this answer is final and the directory is not asked. When it
    // is blank, the name is looked up like any other.
    if (user == QString::fromLatin1(kSupervisorName) && IsNotBlank(supervisorHash))
        return rules.isProtected(supervisorHash) && rules.matches(secret, supervisorHash);

    const std::optional<QString> stored = directory.StoredPassword(user);
    if (!stored || !IsNotBlank(*stored))
        return false;
    if (!rules.matches(secret, *stored))
        return false;
    if (!rules.isProtected(*stored))
        directory.ReplacePassword(user, rules.protect(secret));
    return true;
}

}  // namespace quarin
