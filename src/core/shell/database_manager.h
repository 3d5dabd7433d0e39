#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/services.h"
#include "shell/database_upkeep.h"

namespace quarin {

struct GlobalConfig;
class DataModule;
namespace db {
struct DatabaseCheck;
}

// Shows markup lines in the notice window, modally.
using NoticeSink = std::function<void(const QStringList& markup)>;

// The notice of "Prüfen" for a checked file (texts of "FormdbManager").
QStringList CheckNoticeLines(const db::DatabaseCheck& check, const QString& path,
                             const Services& services);

// What the database manager "FormdbManager" does; its window only draws the
// pages and forwards the buttons. While it is shown the main database stays
// closed, so a file can be checked, copied or replaced without the program
// holding it.
class DatabaseManager {
public:
    DatabaseManager(GlobalConfig& config, const Services& services, DataModule& data,
                    QString deleteCode, NoticeSink notice);

    // Showing the window: the main database is closed, nothing activated yet.
    void Show();
    QString CurrentPath() const;
    QString CurrentFolder() const;

    // "Prüfen": on the current database or a chosen file.
    void Check(const QString& path);
    // "Aktivieren" on the page "Wählen".
    void Activate(const QString& path);
    // "Hierhin verschieben".
    void MoveTo(const QString& folder);
    // "Leere Datenbank erstellen".
    void CreateNew(const QString& folder);
    DatabaseUpkeep& Upkeep() { return upkeep_; }

    // Closing: the main database is connected again (a failure leaves it
    // unavailable). Returns whether the start sequence must run again:
    // another database was activated or created, or the database that was
    // unavailable when the window opened can be used now.
    bool Close();
    bool Activated() const { return activated_; }

private:
    void ActivateDatabase(const QString& path);
    QString Text(QStringView key) const;

    GlobalConfig& config_;
    const Services& services_;
    DataModule& data_;
    DatabaseUpkeep upkeep_;
    NoticeSink notice_;
    bool activated_ = false;
    bool unavailableAtShow_ = false;
};

}  // namespace quarin
