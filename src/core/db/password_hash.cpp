/*
 * Turns clear passwords into self-describing text and verifies entries against it. Derive is the
 * step both directions share: it upper-cases the password and runs PBKDF2 with SHA-256, so a
 * change there makes stored hashes unverifiable. Salt and iteration count travel in the text, and
 * PasswordMatches takes them from there rather than from the constants.
 */
#include "db/password_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace quarin::db {
namespace {

constexpr QStringView kPrefix = u"$pbkdf2-sha256$";
// Applies to new hashes only. Raising it keeps older ones valid, but it must stay within
// kMaxIterations, which verification enforces.
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Verification follows the count stored with the hash; a forged huge count
// must not stall the log-in.
constexpr int kMaxIterations = 10000000;

QByteArray Derive(QStringView clear, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                              clear.toString().toUpper().toUtf8(), salt, iterations,
                                              kHashBytes);
}

bool EqualInConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    // Differences are gathered over the full length instead of stopping at the first, so the time
    // taken does not tell how many leading bytes agree.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

QString ProtectPassword(QStringView clear) {
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& byte : salt)
        byte = static_cast<char>(random->bounded(256));
    return ProtectPasswordWithSalt(clear, salt);
}

QString ProtectPasswordWithSalt(QStringView clear, const QByteArray& salt) {
    const QByteArray hash = Derive(clear, salt, kIterations);
    return kPrefix.toString() + QString::number(kIterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' + QString::fromLatin1(hash.toBase64());
}

bool IsProtectedPassword(QStringView stored) {
    return stored.startsWith(kPrefix);
}

bool PasswordMatches(QStringView stored, QStringView entered) {
    if (stored.trimmed().isEmpty())
        return false;
    if (!IsProtectedPassword(stored)) {
        // Clear text taken over from a predecessor database.
        return stored.compare(entered, Qt::CaseInsensitive) == 0;
    }
    // The prefix is cut off before splitting because it contains '$' itself; count, salt and hash
    // then remain as exactly three parts.
    const QStringList parts = stored.mid(kPrefix.size()).toString().split(u'$');
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    if (!ok || iterations <= 0 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[1].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    // Derive returns kHashBytes bytes, so a stored hash of another length could not match.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
        return false;
    return EqualInConstantTime(Derive(entered, salt.decoded, iterations), hash.decoded);
}

}  // namespace quarin::db
