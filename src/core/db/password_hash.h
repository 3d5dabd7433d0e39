#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Log-in passwords are kept as salted, slow one-way hashes, never in clear:
// "$pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". Passwords are
// upper-cased first, as the log-in fields turn every letter into upper case.
namespace quarin::db {

QString ProtectPassword(QStringView clear);
// The same with a given salt (ProtectPassword draws a random one).
QString ProtectPasswordWithSalt(QStringView clear, const QByteArray& salt);
// Whether the text has the protected form (as opposed to a clear text taken
// over from a predecessor database).
bool IsProtectedPassword(QStringView stored);
// Protected: the entered password verifies against it. Clear text: equal
// (letter case ignored, as both sides were typed in upper case). A blank
// stored value never matches.
bool PasswordMatches(QStringView stored, QStringView entered);

}  // namespace quarin::db
