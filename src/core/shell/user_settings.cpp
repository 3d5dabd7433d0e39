/*
 * Keeps per-user preferences in an INI file through QSettings and hands out one shared object for
 * the process. The functions in prefs go through Instance(), which creates that object on first
 * use and keeps it in a static slot. OverrideInstance() fills the same slot, so a replacement
 * reaches the prefs functions too.
 */
#include "shell/user_settings.h"

#include <QProcessEnvironment>

namespace quarin {
namespace {

// A function-local static is built on the first call, so the slot exists whenever Instance() or
// OverrideInstance() asks for it, even during static initialisation.
std::unique_ptr<UserSettings>& Slot() {
    static std::unique_ptr<UserSettings> slot;
    return slot;
}

// Group "db" and key "datapath" give "db/datapath"; without a group the key stands alone, with no
// leading slash.
QString Path(const QString& group, const QString& key) {
    return group.isEmpty() ? key : group + u'/' + key;
}

}  // namespace

UserSettings::UserSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("QUARIN"), QStringLiteral("QUARIN"))) {}

UserSettings::UserSettings(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

QVariant UserSettings::Value(const QString& group, const QString& key,
                             const QVariant& fallback) const {
    return settings_->value(Path(group, key), fallback);
}

void UserSettings::SetValue(const QString& group, const QString& key, const QVariant& value) {
    settings_->setValue(Path(group, key), value);
}

bool UserSettings::Contains(const QString& group, const QString& key) const {
    return settings_->contains(Path(group, key));
}

void UserSettings::Remove(const QString& group, const QString& key) {
    settings_->remove(Path(group, key));
}

void UserSettings::Sync() {
    settings_->sync();
}

QString UserSettings::FileName() const {
    return settings_->fileName();
}

UserSettings& UserSettings::Instance() {
    auto& slot = Slot();
    // The environment variable is read only while the slot is empty, so changing it later has no
    // effect on an existing object.
    if (!slot) {
        const QString file =
            QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUARIN_SETTINGS_FILE"));
        slot = file.isEmpty() ? std::make_unique<UserSettings>()
                              : std::make_unique<UserSettings>(file);
    }
    return *slot;
}

// The previous object is destroyed here, so references taken from Instance() before must not be
// used afterwards. After a null pointer the next Instance() builds a new object.
void UserSettings::OverrideInstance(std::unique_ptr<UserSettings> settings) {
    Slot() = std::move(settings);
}

namespace prefs {
QString DataPath() {
    return UserSettings::Instance()
        .Value(QStringLiteral("db"), QStringLiteral("datapath"))
        .toString();
}
void SetDataPath(const QString& path) {
    UserSettings::Instance().SetValue(QStringLiteral("db"), QStringLiteral("datapath"), path);
}
QString DatabaseFileName() {
    return UserSettings::Instance()
        .Value(QStringLiteral("db"), QStringLiteral("filename"))
        .toString();
}
void SetDatabaseFileName(const QString& name) {
    UserSettings::Instance().SetValue(QStringLiteral("db"), QStringLiteral("filename"), name);
}
QString Language() {
    return UserSettings::Instance()
        .Value(QStringLiteral("Main"), QStringLiteral("Language"), QStringLiteral("DE"))
        .toString();
}
void SetLanguage(const QString& code) {
    UserSettings::Instance().SetValue(QStringLiteral("Main"), QStringLiteral("Language"), code);
}
int TD6Edition() {
    return UserSettings::Instance()
        .Value(QStringLiteral("Main"), QStringLiteral("TD6Edition"), 0)
        .toInt();
}
}  // namespace prefs

}  // namespace quarin
