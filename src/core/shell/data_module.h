#pragma once

#include <QString>
#include <memory>

#include "base/services.h"
#include "shell/login.h"
#include "shell/stored_settings.h"

namespace quarin {

struct GlobalConfig;
namespace db {
class Connection;
}

// What the global data module held: the main database connection and the
// start-up routines that open it and read from it.
class DataModule {
public:
    DataModule(GlobalConfig& config, const Services& services);
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    // Checks the three database files, connects the main database, takes
    // over a predecessor database, upgrades the schema and reads the
    // settings. A missing main database is reported and leaves the database
    // unavailable; a missing system or language database is reported and ends
    // the program. No file is ever created here.
    void OpenDatabases();

    // The company letterhead of the first `firma` row when it is to be printed.
    void LoadCompanyPrintData();

    // Closes the main database (the database manager, before it switches).
    void Disconnect();
    // Connects MainDatabasePath again after Disconnect; a failure leaves the
    // database unavailable. Returns whether it is connected.
    bool Reconnect();

    // Null while the main database is unavailable.
    db::Connection* Main() const { return main_.get(); }

    SettingReader Reader() const;
    bool LoginRequired() const;
    // Checks a log-in against `Anmeldung`, or the installation's supervisor
    // password for "SUPERVISOR".
    bool CheckLogin(const QString& name, const QString& password, const QString& supervisorHash);

private:
    GlobalConfig& config_;
    const Services& services_;
    std::unique_ptr<db::Connection> main_;
};

// The password rules of the database layer.
PasswordRules StoredPasswordRules();

}  // namespace quarin
