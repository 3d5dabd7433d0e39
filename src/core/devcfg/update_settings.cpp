/*
 * Builds the update settings from config.ini on top of the struct's defaults, then derives from
 * them a published file's address and an instrument family's updater name. Both derivations work
 * on the settings passed in and do not read the file again. An empty URL or name tells the caller
 * that there is nothing to fetch.
 */
#include "devcfg/update_settings.h"

#include "link/instrument_family.h"
#include "shell/folders.h"
#include "shell/installation_config.h"

namespace quarin::devcfg {

UpdateSettings ReadUpdateSettings(const QString& programFolder) {
    const QString path = JoinPath(programFolder, QStringLiteral("config.ini"));
    UpdateSettings out;
    const QString section = QStringLiteral("UPDATE");
    // The member's present value goes in as the fallback, so a missing key keeps the default set
    // in the struct.
    const auto read = [&](const char* key, QString& value) {
        value = ReadIniValue(path, section, QString::fromLatin1(key), value).trimmed();
    };
    // Has to come before the "Channel" line below, which takes this value as its fallback.
    out.Channel = ReadInstallationConfig(programFolder).UpdateChannel;
    read("Server", out.Server);
    read("Channel", out.Channel);
    read("ControlFile", out.ControlFile);
    read("SetupFile", out.SetupFile);
    read("UpdaterTD6", out.UpdaterTD6);
    read("UpdaterRQ110", out.UpdaterRQ110);
    read("UpdaterVarex", out.UpdaterVarex);
    read("UpdaterTC", out.UpdaterTC);
    read("PublisherKey", out.PublisherKey);
    read("SignatureSuffix", out.SignatureSuffix);
    return out;
}

QUrl PublishedFileUrl(const UpdateSettings& settings, const QString& fileName) {
    if (settings.Server.isEmpty() || fileName.isEmpty())
        return {};
    QString address = settings.Server;
    // Each part added below brings its own slash, so a server ending in "//" loses both.
    while (address.endsWith(u'/'))
        address.chop(1);
    if (!settings.Channel.isEmpty())
        address += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(settings.Channel));
    // Encoding keeps the name one path segment: a blank becomes %20, a slash %2F.
    address += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    return QUrl(address, QUrl::StrictMode);
}

QString FirmwareUpdaterFile(const UpdateSettings& settings, int family) {
    switch (static_cast<InstrumentFamily>(family)) {
        case InstrumentFamily::TD6:
            return settings.UpdaterTD6;
        case InstrumentFamily::RQ110:
            return settings.UpdaterRQ110;
        case InstrumentFamily::TB2000:
        case InstrumentFamily::HW3000:
        case InstrumentFamily::HW8000:
            return settings.UpdaterVarex;
        case InstrumentFamily::TC5200:
        case InstrumentFamily::HW3500:
            return settings.UpdaterTC;
        case InstrumentFamily::None:
            break;
    }
    return {};
}

}  // namespace quarin::devcfg
