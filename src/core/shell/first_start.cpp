#include "shell/first_start.h"

#include <QFile>
#include <QFileInfo>

#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin {

bool PlaceEmptyMainDatabase(const GlobalConfig& config, const UserSettings& settings) {
    if (!settings.Value(QStringLiteral("db"), QStringLiteral("datapath")).toString().isEmpty())
        return false;
    if (QFileInfo::exists(config.MainDatabasePath))
        return false;
    const QString shipped = EmptyMainDatabasePath(config.ProgramFolder);
    if (!QFileInfo(shipped).isFile())
        return false;
    // Through a temporary name: an interrupted copy must not leave a file
    // that looks like a main database.
    const QString partial = config.MainDatabasePath + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(shipped, partial))
        return false;
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::rename(partial, config.MainDatabasePath)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

}  // namespace quarin
