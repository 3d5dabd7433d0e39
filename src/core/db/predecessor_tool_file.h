#pragma once

#include <SQLiteCpp/Database.h>

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

#include "db/value.h"

namespace quarin::db {

// One row of a predecessor tool's table: its columns as the file has them.
class ForeignRecord {
public:
    ForeignRecord(QStringList names, std::vector<Value> values)
        : names_(std::move(names)), values_(std::move(values)) {}

    const QStringList& Names() const { return names_; }
    // NULL for a column the file does not have; names ignore letter case.
    const Value& Get(QStringView name) const;
    QString Text(QStringView name) const { return Get(name).ToText(); }
    std::int64_t Int(QStringView name) const { return Get(name).ToInt(); }

private:
    QStringList names_;
    std::vector<Value> values_;
};

// The database of a predecessor tool (RqTools, TD6Tools), opened read-only:
// customers with one installation each in `Anlagen`, measurements in
// `messung` and `archiv`, their values in `messwert`, heating checks in
// `Hcheck` (RqTools only). Nothing is ever written to it.
class PredecessorToolFile {
public:
    // Raises CannotConnect for a missing file, one that is not a database,
    // or one without `Anlagen`, `messung` and `messwert`.
    static std::unique_ptr<PredecessorToolFile> Open(const QString& path);

    bool HasTable(QStringView name) const;

    // `Anlagen` in `KndNr` order.
    std::vector<ForeignRecord> Customers();
    // The rows of `messung` or `archiv` (any other name gives none), in
    // `KndNr` order; with `customerNumber`, only that customer's.
    std::vector<ForeignRecord> Measurements(QStringView table,
                                            const std::optional<QString>& customerNumber);
    // The `messwert` rows of a measurement `ID`, in `Nr` order.
    std::vector<ForeignRecord> Values(std::int64_t measurementId);
    // The `Hcheck` row of a measurement `ID`, when the file has one.
    std::optional<ForeignRecord> HeatingCheck(std::int64_t measurementId);

private:
    explicit PredecessorToolFile(std::unique_ptr<SQLite::Database> database, QStringList tables)
        : database_(std::move(database)), tables_(std::move(tables)) {}
    std::vector<ForeignRecord> Query(const QString& sql, const std::vector<Value>& arguments);

    std::unique_ptr<SQLite::Database> database_;
    QStringList tables_;
};

}  // namespace quarin::db
