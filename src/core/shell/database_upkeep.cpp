/*
 * Backs up, restores and empties the main database on the user's request. Each operation first
 * goes through its dialogs, where a refusal or cancel returns false, and reports a DbError as a
 * message. `Restore` and `Empty` hold a `MainDatabaseClosed` guard around the part that touches
 * the file, whereas `Backup` leaves the connection as it is. The guard restores the state it
 * found, so the same code serves a window that keeps the database open and one that keeps it
 * closed.
 */
#include "shell/database_upkeep.h"

#include "db/connection.h"
#include "db/database_copy.h"
#include "db/database_emptying.h"
#include "db/db_error.h"
#include "db/password_hash.h"
#include "shell/data_module.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

constexpr auto kWindow = u"FormImport";
const QString kBackupFilter = QStringLiteral("Datenbank (*.abs)");

// Closes the main database for the length of a step and connects it again
// afterwards when it was connected before (the manager keeps it closed).
class MainDatabaseClosed {
public:
    // `wasOpen_` is set in the initialiser list, before the body disconnects; read afterwards it
    // would always be false.
    explicit MainDatabaseClosed(DataModule& data) : data_(data), wasOpen_(data.Main() != nullptr) {
        data_.Disconnect();
    }
    // Runs on every way out of the enclosing scope, including early returns. The result of
    // `Reconnect` is dropped here; a failure shows in `DatabaseUnavailable`.
    ~MainDatabaseClosed() {
        if (wasOpen_)
            data_.Reconnect();
    }
    MainDatabaseClosed(const MainDatabaseClosed&) = delete;
    MainDatabaseClosed& operator=(const MainDatabaseClosed&) = delete;

private:
    DataModule& data_;
    bool wasOpen_;
};

}  // namespace

bool RefuseWhileViewsOpen(bool anyViewOpen, const Services& services) {
    if (!anyViewOpen)
        return false;
    services.prompter.ShowError(services.Text(kWindow, u"@CLOSEWINDOWS"));
    return true;
}

DatabaseUpkeep::DatabaseUpkeep(GlobalConfig& config, const Services& services, DataModule& data,
                               QString deleteCode)
    : config_(config), services_(services), data_(data), deleteCode_(std::move(deleteCode)) {}

bool DatabaseUpkeep::Backup() {
    // The proposed name is derived from the current database path and the time, and the user may
    // change it.
    const QString target = services_.prompter.ChooseSaveFile(
        services_.Text(kWindow, u"@DATENSICHERUNG"), kBackupFilter,
        db::ProposedBackupPath(config_.MainDatabasePath, services_.clock.Now()));
    if (target.isEmpty())
        return false;
    try {
        db::CopyDatabaseFile(config_.MainDatabasePath, target);
    } catch (const db::DbError& e) {
        services_.prompter.ShowError(e.Message());
        return false;
    }
    return true;
}

bool DatabaseUpkeep::Restore() {
    const QString backup = services_.prompter.ChooseOpenFile(
        services_.Text(kWindow, u"@DATENRUECKSICHERUNG"), kBackupFilter, config_.DataFolder);
    if (backup.isEmpty())
        return false;
    if (!services_.prompter.AskYesNo(
            services_.Text(kWindow, u"@DATENBANKWIRKLICHWIEDERHERSTELLEN")))
        return false;
    // Tested before the guard below, so a file that does not belong to this database is turned
    // down without interrupting the connection.
    if (!db::IsBackupOf(backup, config_.MainDatabasePath)) {
        services_.prompter.ShowError(services_.Text(kWindow, u"@SICHERUNGSDATEINICHTKOMPATIBEL"));
        return false;
    }
    // Lives until the method returns, so an error message in the catch block is still shown with
    // the database closed, and reconnecting follows after it.
    MainDatabaseClosed closed(data_);
    try {
        db::RestoreDatabaseFile(backup, config_.MainDatabasePath);
    } catch (const db::DbError& e) {
        services_.prompter.ShowError(e.Message());
        return false;
    }
    return true;
}

bool DatabaseUpkeep::Empty() {
    const QString warning = QStringList{services_.Text(kWindow, u"@DATENWIRKLICHLOESCHEN"),
                                        services_.Text(kWindow, u"@IN2WEITERENABFRAGEN"),
                                        services_.Text(kWindow, u"@DERMESSUNDDERKUNDEN"),
                                        services_.Text(kWindow, u"@DATENSICHERUNGERSTELLT")}
                                .join(u'\n');
    // This warning and the code come before the guard, so cancelling or failing at either leaves
    // the connection alone.
    if (!services_.prompter.AskYesNo(warning))
        return false;
    // Only a protected code counts: a code in clear text in the settings
    // file would be readable by anyone who can open it.
    if (!db::IsProtectedPassword(deleteCode_)) {
        services_.prompter.ShowInfo(services_.Text(kWindow, u"@KEINLOESCHCODE"));
        return false;
    }
    const QString entered =
        services_.prompter.AskText(services_.Text(kWindow, u"@DATENLOESCHEN"),
                                   services_.Text(kWindow, u"@SICHERGEBENSIEBITTE"), QString());
    // A cancelled entry ends quietly, while a wrong code gets a message.
    if (entered == EscapeAnswer())
        return false;
    if (!db::PasswordMatches(deleteCode_, entered)) {
        services_.prompter.ShowInfo(services_.Text(kWindow, u"@FALSCHESPASSWORT"));
        return false;
    }

    MainDatabaseClosed closed(data_);
    db::EmptyChoice choice;
    // Two independent answers: measurements can go while customers stay, or the other way round.
    // Two refusals end the method, and the guard reconnects.
    choice.measurements =
        services_.prompter.AskYesNo(services_.Text(kWindow, u"@ALLEMESSDATENLOESCHEN"));
    choice.customers =
        services_.prompter.AskYesNo(services_.Text(kWindow, u"@ALLEKUNDENSTAMMDATENLOESCHEN"));
    if (!choice.measurements && !choice.customers)
        return false;
    try {
        // A connection just for this step, as `DataModule` has none at this point. It belongs to
        // the try block and is therefore closed before `closed` reconnects at the end of the
        // method.
        std::unique_ptr<db::Connection> main =
            db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
        db::EmptyDatabase(*main, choice);
    } catch (const db::DbError& e) {
        services_.prompter.ShowError(e.Message());
        return false;
    }
    return true;
}

}  // namespace quarin
