#include "reports/mail_attachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "reports/output_options.h"
#include "shell/user_settings.h"

namespace quarin::reports {
namespace {

const QString& Group() {
    static const QString group = QString::fromLatin1(kOutputSettingsGroup);
    return group;
}

const QString& Key() {
    static const QString key = QStringLiteral("EMAIL/HandedOver");
    return key;
}

}  // namespace

void HandedOverFiles::Record(const QString& path) {
    QStringList list = Pending();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!list.contains(absolute))
        list.append(absolute);
    settings_.SetValue(Group(), Key(), list);
    settings_.Sync();
}

QStringList HandedOverFiles::Pending() const {
    return settings_.Value(Group(), Key()).toStringList();
}

QStringList HandedOverFiles::RemoveEarlierFiles(const QString& folder) {
    QStringList left;
    const QString home = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
    for (const QString& path : Pending()) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        // A link is removed as a link; a folder, or a file anywhere else,
        // is no file of ours.
        const bool ours =
            !home.isEmpty() && info.absolutePath() == home && (info.isSymLink() || info.isFile());
        if (!ours || !QFile::remove(path))
            left.append(path);
    }
    // What stays was not ours to remove; it is not tried again.
    settings_.Remove(Group(), Key());
    settings_.Sync();
    return left;
}

}  // namespace quarin::reports
