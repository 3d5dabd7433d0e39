#include "shell/private_temp_folder.h"

#include <sys/stat.h>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quarin {
namespace {

constexpr mode_t kOwnerOnly = S_IRWXU;
constexpr mode_t kOpenToOthers = S_IRWXG | S_IRWXO;

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The reason a folder in the way is not ours to use, empty when it is.
QString Unusable(const QString& path, uid_t user) {
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1 cannot be examined: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a link").arg(path);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != user)
        return QStringLiteral("%1 belongs to user %2").arg(path).arg(info.st_uid);
    if ((info.st_mode & kOpenToOthers) != 0)
        return QStringLiteral("%1 is open to others (mode %2)")
            .arg(path)
            .arg(info.st_mode & 07777, 4, 8, QChar(u'0'));
    return QString();
}

// `path` made now, or found and usable; the reason otherwise.
QString TakeFolder(const QString& path, uid_t user) {
    if (mkdir(QFile::encodeName(path).constData(), kOwnerOnly) != 0 && errno != EEXIST)
        return QStringLiteral("%1 cannot be made: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    // Checked after mkdir either way: a umask may have narrowed nothing, but
    // what stands there now is what counts.
    return Unusable(path, user);
}

}  // namespace

bool IsPrivateFolder(const QString& path, uid_t user) {
    return Unusable(path, user).isEmpty();
}

PrivateTempFolder MakePrivateTempFolder(const QString& runtimeFolder, const QString& systemTemp,
                                        uid_t user) {
    PrivateTempFolder result;
    QStringList reasons;
    if (!runtimeFolder.isEmpty()) {
        const QString why = Unusable(runtimeFolder, user);
        if (why.isEmpty()) {
            const QString path = Join(runtimeFolder, QStringLiteral("quarin"));
            const QString taken = TakeFolder(path, user);
            if (taken.isEmpty()) {
                result.path = path;
                return result;
            }
            reasons << taken;
        } else {
            reasons << why;
        }
    }
    const QString base = Join(systemTemp, QStringLiteral("quarin-%1").arg(user));
    const QString taken = TakeFolder(base, user);
    if (taken.isEmpty()) {
        result.path = base;
        result.reason = reasons.join(QStringLiteral("; "));
        return result;
    }
    reasons << taken;
    // A fresh folder of a name no one could have guessed, made 0700 at once.
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("-XXXXXX"));
    if (mkdtemp(pattern.data()) != nullptr) {
        result.path = QFile::decodeName(pattern);
        reasons << QStringLiteral("using %1 instead").arg(result.path);
    } else {
        reasons << QStringLiteral("no private temporary folder can be made");
    }
    result.reason = reasons.join(QStringLiteral("; "));
    return result;
}

}  // namespace quarin
