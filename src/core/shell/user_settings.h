#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace quarin {

// Per-user preferences (what the registry under "Software\QUARIN" held):
// groups "db", "Main", "PAGEBOX_Output", one per window for placements.
// The backing file is injectable so tests never touch the user's own.
class UserSettings {
public:
    // The user's settings file (organisation "QUARIN").
    UserSettings();
    // An explicit INI file, for tests and the CLI's --settings.
    explicit UserSettings(const QString& iniPath);

    QVariant Value(const QString& group, const QString& key, const QVariant& fallback = {}) const;
    void SetValue(const QString& group, const QString& key, const QVariant& value);
    bool Contains(const QString& group, const QString& key) const;
    void Remove(const QString& group, const QString& key);
    void Sync();
    QString FileName() const;

    // The process's settings; the environment variable QUARIN_SETTINGS_FILE
    // points it at another file.
    static UserSettings& Instance();
    // Replaces the process's settings (tests).
    static void OverrideInstance(std::unique_ptr<UserSettings> settings);

private:
    std::unique_ptr<QSettings> settings_;
};

// Typed accessors of the keys the shell reads; one place for each key.
namespace prefs {
QString DataPath();
void SetDataPath(const QString& path);
QString DatabaseFileName();
void SetDatabaseFileName(const QString& name);
QString Language();
void SetLanguage(const QString& code);
int TD6Edition();
}  // namespace prefs

}  // namespace quarin
