/*
 * Checks, switches, moves and creates main databases while the program's own connection is closed.
 * A session begins with `Show`, which disconnects, and ends with `Close`, which connects again.
 * `Activate`, `MoveTo` and `CreateNew` test their input, ask where needed and then meet in
 * `ActivateDatabase`, which stores the new path in the user settings and in `GlobalConfig`.
 * Nothing is opened at that point; `Close` connects to whatever path is configured by then and
 * tells the caller whether to repeat the start sequence.
 */
#include "shell/database_manager.h"

#include <QDir>
#include <QFileInfo>

#include "base/text_helpers.h"
#include "db/database_check.h"
#include "db/database_copy.h"
#include "db/database_files.h"
#include "db/db_error.h"
#include "shell/data_module.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin {
namespace {

constexpr auto kWindow = u"FormdbManager";
const QString kFirstLine = QStringLiteral("|N|N|SN12|T");
const QString kNextLine = QStringLiteral("|N|T");
const QString kOkButton = QStringLiteral("|Y100|X400|B1OK");

// The notice's heading: the database and the path it is about.
QString Heading(const Services& services, const QString& path) {
    return QStringLiteral("|Sb14|T") + services.Text(kWindow, u"@DATENBANK") +
           QStringLiteral("|N|SN10|T ") + path;
}

}  // namespace

// Builds the notice from top to bottom: the heading, then one or more lines for the verdict, then
// the button. The first line after the heading uses `kFirstLine`, later ones `kNextLine`, so a new
// verdict should follow the same pattern.
QStringList CheckNoticeLines(const db::DatabaseCheck& check, const QString& path,
                             const Services& services) {
    const auto text = [&services](QStringView key) { return services.Text(kWindow, key); };
    QStringList lines = {Heading(services, path)};
    switch (check.verdict) {
        case db::CheckVerdict::NotFound:
            lines << kFirstLine + text(u"@DATEINICHTGEFUNDEN");
            break;
        case db::CheckVerdict::NotADatabase:
            lines << kFirstLine + text(u"@DATENBANKKANNNICHT");
            break;
        case db::CheckVerdict::MissingTables:
            // What the upgrade would stop with: error 1, a table it cannot open.
            lines << kFirstLine + QStringLiteral("Update Error 1")
                  << kNextLine + text(u"@TABELLENFEHLEN") + u' ' +
                         check.missingTables.join(QStringLiteral(", "));
            break;
        case db::CheckVerdict::Damaged:
            lines << kFirstLine + text(u"@FEHLERBEIMOEFFNEN") << kNextLine + check.detail;
            break;
        case db::CheckVerdict::Healthy: {
            // Gives three lines in this order. The installations line starts with "|N|N|SN12|T",
            // the customers and measurements lines with "|N|T"; in each, "|X150|T" stands between
            // the label and the count.
            const std::pair<const char16_t*, std::int64_t> counts[] = {
                {u"@ANLAGEN", check.installations},
                {u"@KUNDEN", check.customers},
                {u"@MESSUNGEN", check.measurements}};
            bool first = true;
            for (const auto& [key, count] : counts) {
                lines << (first ? kFirstLine : kNextLine) + text(key) + QStringLiteral("|X150|T") +
                             BlankPad(count, 5) + u' ' + text(u"@DATENSAETZE");
                first = false;
            }
            break;
        }
    }
    lines << kOkButton;
    return lines;
}

DatabaseManager::DatabaseManager(GlobalConfig& config, const Services& services, DataModule& data,
                                 QString deleteCode, NoticeSink notice)
    : config_(config),
      services_(services),
      data_(data),
      upkeep_(config, services, data, std::move(deleteCode)),
      notice_(std::move(notice)) {}

QString DatabaseManager::Text(QStringView key) const {
    return services_.Text(kWindow, key);
}

void DatabaseManager::Show() {
    activated_ = false;
    // Remembered now because `Reconnect` in `Close` overwrites the flag, and `Close` needs to know
    // how things stood at the beginning.
    unavailableAtShow_ = config_.DatabaseUnavailable;
    data_.Disconnect();
}

QString DatabaseManager::CurrentPath() const {
    return config_.MainDatabasePath;
}

QString DatabaseManager::CurrentFolder() const {
    return QFileInfo(config_.MainDatabasePath).absolutePath();
}

void DatabaseManager::Check(const QString& path) {
    notice_(CheckNoticeLines(db::CheckDatabase(path), path, services_));
}

void DatabaseManager::Activate(const QString& path) {
    // `isFile` also turns down a folder, which a plain test for existence would let through.
    if (!QFileInfo(path).isFile()) {
        services_.prompter.ShowInfo(Text(u"@FILENOTFOUND!"));
        return;
    }
    // Compares the files rather than the path strings, so another spelling of the current path
    // does not trigger a needless new start.
    if (db::SameFile(path, config_.MainDatabasePath)) {
        services_.prompter.ShowInfo(Text(u"@DATEIBEREITSAKTIVIERT"));
        return;
    }
    ActivateDatabase(path);
}

void DatabaseManager::MoveTo(const QString& folder) {
    if (folder.trimmed().isEmpty())
        return;
    // The same folder under another spelling ("..", a link) is still the same.
    if (db::SameFile(folder, CurrentFolder())) {
        services_.prompter.ShowInfo(Text(u"@AKTUELLEDATENBANKIMORDNER"));
        return;
    }
    if (!services_.prompter.AskYesNo(Text(u"@DATENBANKVERSCHIEBEN")))
        return;
    // The file keeps its name: moving "/a/x.abs" to "/b" gives "/b/x.abs". A second question
    // follows only if that target exists.
    const QString target = JoinPath(folder, QFileInfo(config_.MainDatabasePath).fileName());
    if (QFileInfo::exists(target) && !services_.prompter.AskYesNo(Text(u"@ZIELEXISTIERT")))
        return;
    QString moved;
    try {
        // The pictures and import backup folders are handed over along with the database. On a
        // DbError the method returns before `ActivateDatabase`, so settings and configuration
        // still name the old location.
        moved = db::MoveMainDatabase(config_.MainDatabasePath,
                                     {config_.PicturesFolder, config_.ImportBackupFolder}, folder);
    } catch (const db::DbError& e) {
        services_.prompter.ShowError(e.Message());
        return;
    }
    ActivateDatabase(moved);
}

void DatabaseManager::CreateNew(const QString& folder) {
    if (folder.trimmed().isEmpty())
        return;
    const QString target = JoinPath(folder, QString::fromLatin1(kMainDatabaseDefaultName));
    // An existing file is refused outright, without the option to replace it that `MoveTo` offers.
    if (QFileInfo::exists(target)) {
        services_.prompter.ShowInfo(Text(u"@AKTUELLEDATENBANKIMORDNER"));
        return;
    }
    const QString initial = EmptyMainDatabasePath(config_.ProgramFolder);
    // Tested before the question, so the user is not asked to confirm something that cannot be
    // done.
    if (!QFileInfo(initial).isFile()) {
        services_.prompter.ShowInfo(Text(u"@INITDATENBANKNICHTGEFUNDEN"));
        return;
    }
    if (!services_.prompter.AskYesNo(Text(u"@LEEREDATENBANKERSTELLEN")))
        return;
    try {
        db::CreateMainDatabaseFrom(initial, target);
    } catch (const db::DbError& e) {
        services_.prompter.ShowError(e.Message());
        return;
    }
    ActivateDatabase(target);
}

// Expects the path of a file already in place. "/b/x.abs" becomes DataFolder "/b/",
// DatabaseFileName "x.abs" and MainDatabasePath "/b/x.abs". The pictures and import backup folders
// are not derived again here; `ResolveFolders` does that.
void DatabaseManager::ActivateDatabase(const QString& path) {
    const QFileInfo info(path);
    const QString folder = WithTrailingSeparator(info.absolutePath());
    prefs::SetDataPath(folder);
    prefs::SetDatabaseFileName(info.fileName());
    // Synced before the notice appears, so the choice is handed to the settings store before the
    // user is told of it.
    UserSettings::Instance().Sync();
    config_.DataFolder = folder;
    config_.DatabaseFileName = info.fileName();
    // Plain concatenation is enough because `folder` ends with a separator.
    config_.MainDatabasePath = folder + info.fileName();
    notice_({Heading(services_, config_.MainDatabasePath),
             QStringLiteral("|N|N|SN14|T") + Text(u"@AKTIVIERT") + u'!', kOkButton});
    activated_ = true;
}

bool DatabaseManager::Close() {
    // Kept as a statement of its own: inside the expression below, a true `activated_` would
    // short-circuit and the database would stay closed.
    const bool connected = data_.Reconnect();
    // Opened because the database was unusable at start, and usable now (a
    // restore over it, say): the start has to finish what it could not.
    return activated_ || (unavailableAtShow_ && connected);
}

}  // namespace quarin
