#pragma once

#include <QString>
#include <QUrl>

namespace quarin::devcfg {

// Where updates come from and who must have signed them: settings of the
// installation in config.ini, section [UPDATE] (keys ignoring letter case).
// Nothing here is a secret: the key is the publisher's public key.
struct UpdateSettings {
    // Base address of the update server ("https://…"); empty means no
    // update server is set up and nothing is fetched.
    QString Server;
    // [UPDATE] Channel, else [MASTER] INST, else "ZEL".
    QString Channel = QStringLiteral("ZEL");
    QString ControlFile = QStringLiteral("quarin_version.ctl");
    QString SetupFile = QStringLiteral("setup_quarin_current.exe");
    // The updater programs by instrument family.
    QString UpdaterTD6 = QStringLiteral("TD6GXUpdater.exe");
    QString UpdaterRQ110 = QStringLiteral("RQ110PlusUpdater.exe");
    QString UpdaterVarex = QStringLiteral("VarexUpdater.exe");
    QString UpdaterTC = QStringLiteral("TC5200Updater.exe");
    // The publisher's Ed25519 public key, base64 of its 32 bytes. Empty
    // means nothing downloaded is ever started.
    QString PublisherKey;
    // Appended to a file's name for its detached signature.
    QString SignatureSuffix = QStringLiteral(".sig");
};

UpdateSettings ReadUpdateSettings(const QString& programFolder);

// The address of one published file: server / channel / name.
QUrl PublishedFileUrl(const UpdateSettings& settings, const QString& fileName);

// The updater program of an instrument family; empty for none or an
// unknown family.
QString FirmwareUpdaterFile(const UpdateSettings& settings, int family);

}  // namespace quarin::devcfg
