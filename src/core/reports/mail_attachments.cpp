#include "reports/mail_attachments.h"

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

QStringList HandedOverFiles::RemoveEarlierFiles() {
    QStringList failed;
    for (const QString& path : Pending()) {
        const QFileInfo info(path);
        // A link is removed as a link; a folder (a damaged list) is left alone.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (info.isDir() && !info.isSymLink())
            continue;
        if (!QFile::remove(path))
            failed.append(path);
    }
    settings_.SetValue(Group(), Key(), failed);
    settings_.Sync();
    return failed;
}

}  // namespace quarin::reports
