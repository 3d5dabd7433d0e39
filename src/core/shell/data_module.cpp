/*
 * Owns the one main database connection and gives the rest of the program settings, letterhead and
 * log-in checks through it. `OpenDatabases` runs at start-up; afterwards `Disconnect` and
 * `Reconnect` close and reopen the same configured path. The connection pointer is null whenever
 * no database is open, and the reading methods cope with that. Results go into the shared
 * `GlobalConfig`, where `DatabaseUnavailable` records that the last attempt to connect failed.
 */
#include "shell/data_module.h"

#include <QFileInfo>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/password_hash.h"
#include "db/predecessor_takeover.h"
#include "db/schema_upgrade.h"
#include "db/settings.h"
#include "db/table.h"
#include "shell/company_print.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

// The `Anmeldung` table as the log-in sees it.
class AnmeldungDirectory final : public LoginDirectory {
public:
    explicit AnmeldungDirectory(db::Connection& connection)
        : table_(connection, u"Anmeldung"), order_(table_.ByIndex(u"Name")) {}

    std::optional<QString> StoredPassword(const QString& name) override {
        const auto row = table_.Find(order_, {db::Value(name)});
        if (!row)
            return std::nullopt;
        return row->Text(u"Passwort");
    }

    // An unknown name is ignored, so this changes existing rows but adds none. The whole row is
    // found first because `Update` takes the record.
    void ReplacePassword(const QString& name, const QString& stored) override {
        auto row = table_.Find(order_, {db::Value(name)});
        if (!row)
            return;
        row->Set(u"Passwort", db::Value(stored));
        table_.Update(*row);
    }

private:
    // Must stay declared before `order_`: members are built in declaration order, and the
    // initialiser of `order_` calls `table_.ByIndex`.
    db::Table table_;
    db::Order order_;
};

}  // namespace

PasswordRules StoredPasswordRules() {
    // The rule receives the typed password first, `PasswordMatches` the stored one first. Both are
    // QStrings, so the compiler would not notice a mix-up.
    return {[](const QString& password, const QString& stored) {
                return db::PasswordMatches(stored, password);
            },
            [](const QString& password) { return db::ProtectPassword(password); },
            [](const QString& stored) { return db::IsProtectedPassword(stored); }};
}

DataModule::DataModule(GlobalConfig& config, const Services& services)
    : config_(config), services_(services) {}

DataModule::~DataModule() = default;

void DataModule::OpenDatabases() {
    // Dropped before the file checks, so that each early return below leaves no connection to an
    // earlier database.
    main_.reset();
    // Unlike the two checks below, this one does not return: control goes on to `Open`, and its
    // DbError is what marks the database unavailable.
    if (!QFileInfo::exists(config_.MainDatabasePath))
        services_.prompter.ShowError(QStringLiteral("DataBase ") + config_.MainDatabasePath +
                                     QStringLiteral(" not found!"));
    if (!QFileInfo::exists(config_.SystemDatabasePath)) {
        services_.prompter.ShowError(QStringLiteral("System-database ") +
                                     config_.SystemDatabasePath + QStringLiteral(" not found!"));
        services_.end.EndProgram(1);
        return;
    }
    if (!QFileInfo::exists(config_.LanguageDatabasePath)) {
        services_.prompter.ShowError(QStringLiteral("Language-Database ") +
                                     config_.LanguageDatabasePath + QStringLiteral(" not found!"));
        services_.end.EndProgram(1);
        return;
    }

    config_.DatabaseUnavailable = false;
    try {
        main_ = db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
    } catch (const db::DbError&) {
        // A damaged or foreign file, or one another program holds: the
        // database manager opens after start-up and lets the user choose.
        main_.reset();
        config_.DatabaseUnavailable = true;
        return;
    }

    const db::TakeoverFolders folders{config_.DataFolder, config_.ProgramFolder,
                                      config_.DatabaseFileName, config_.MainDatabasePath};
    // The order matters: the upgrade works on what the takeover left in the database, and the
    // settings are read last, from the upgraded schema.
    db::TakeOverPredecessorDatabase(*main_, services_, folders);
    const db::UpgradeResult upgrade = db::UpgradeSchema(*main_, services_);
    // Stopping here skips only the stored settings; the connection stays open.
    if (upgrade.error != 0 || services_.end.EndRequested())
        return;
    ApplyStoredSettings(config_, Reader());
}

void DataModule::LoadCompanyPrintData() {
    // Cleared first, so that without a connection the letterhead of an earlier database does not
    // linger.
    config_.CompanyPrint = CompanyPrintData{};
    if (!main_)
        return;
    try {
        config_.CompanyPrint = ReadCompanyPrintData(*main_);
    } catch (const db::DbError& error) {
        config_.CompanyPrint = CompanyPrintData{};
        services_.prompter.ShowError(error.Message());
    }
}

void DataModule::Disconnect() {
    main_.reset();
}

bool DataModule::Reconnect() {
    main_.reset();
    config_.DatabaseUnavailable = false;
    try {
        main_ = db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
    } catch (const db::DbError&) {
        config_.DatabaseUnavailable = true;
    }
    return main_ != nullptr;
}

SettingReader DataModule::Reader() const {
    // The returned function keeps the pointer as it is now. After `Disconnect`, `Reconnect` or
    // `OpenDatabases` that connection is gone, so callers need a new reader then.
    db::Connection* connection = main_.get();
    return [connection](const QString& name, const QString& defaultValue) {
        return db::Settings(connection).ReadSetting(name, defaultValue);
    };
}

bool DataModule::LoginRequired() const {
    return quarin::LoginRequired(Reader());
}

bool DataModule::CheckLogin(const QString& name, const QString& password,
                            const QString& supervisorHash) {
    if (!main_)
        return false;
    try {
        // Built inside the try block, so that a DbError from opening `Anmeldung` is also reported
        // and counts as a refused log-in.
        AnmeldungDirectory directory(*main_);
        return quarin::CheckLogin(name, password, supervisorHash, directory, StoredPasswordRules());
    } catch (const db::DbError& error) {
        services_.prompter.ShowError(error.Message());
        return false;
    }
}

}  // namespace quarin
