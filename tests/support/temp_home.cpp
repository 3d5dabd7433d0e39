/*
 * Redirects the process environment and the UserSettings instance to a temporary folder, and puts
 * the environment back on destruction. The old values are read in the initializer list, before the
 * constructor body overwrites them.
 */
#include "support/temp_home.h"

#include <QDir>
#include <QStandardPaths>

#include "shell/user_settings.h"

namespace quarin::test {
namespace {

void Restore(const char* name, const QByteArray& value) {
    // qgetenv returns a null array for an unset variable and an empty one for a variable set to
    // nothing, so both states come back as they were.
    if (value.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, value);
    }
}

}  // namespace

TempHome::TempHome()
    : oldHome_(qgetenv("HOME")),
      oldData_(qgetenv("XDG_DATA_HOME")),
      oldConfig_(qgetenv("XDG_CONFIG_HOME")),
      oldCache_(qgetenv("XDG_CACHE_HOME")),
      oldRuntime_(qgetenv("XDG_RUNTIME_DIR")),
      oldSettings_(qgetenv("QUARIN_SETTINGS_FILE")) {
    const QByteArray root = dir_.path().toUtf8();
    QDir(dir_.path()).mkpath(QStringLiteral(".local/share"));
    QDir(dir_.path()).mkpath(QStringLiteral(".config"));
    QDir(dir_.path()).mkpath(QStringLiteral(".cache"));
    QDir(dir_.path()).mkpath(QStringLiteral("runtime"));
    // The XDG rules require the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(dir_.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("QUARIN_SETTINGS_FILE", root + "/.config/QUARIN/QUARIN.ini");
    // In test mode QStandardPaths would use its own test folders instead of the XDG variables set
    // above.
    QStandardPaths::setTestModeEnabled(false);
    UserSettings::OverrideInstance(std::make_unique<UserSettings>(SettingsFile()));
}

TempHome::~TempHome() {
    // Must come first: dir_, which holds the settings file, is removed after this body.
    UserSettings::OverrideInstance(nullptr);
    Restore("HOME", oldHome_);
    Restore("XDG_DATA_HOME", oldData_);
    Restore("XDG_CONFIG_HOME", oldConfig_);
    Restore("XDG_CACHE_HOME", oldCache_);
    Restore("XDG_RUNTIME_DIR", oldRuntime_);
    Restore("QUARIN_SETTINGS_FILE", oldSettings_);
}

QString TempHome::File(const QString& relative) const {
    return dir_.path() + u'/' + relative;
}

QString TempHome::SettingsFile() const {
    // Must stay the same path as the QUARIN_SETTINGS_FILE value set in the constructor.
    return dir_.path() + QStringLiteral("/.config/QUARIN/QUARIN.ini");
}

}  // namespace quarin::test
