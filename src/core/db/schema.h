#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The one description of every table of the three database files. It builds
// the empty databases, drives the schema upgrade, orders and searches tables,
// and gives the width every text is cut to before it is written or looked up.
namespace quarin::db {

enum class DatabaseKind { Main, System, Language };

enum class FieldType { String, SmallInt, Integer, Float, Boolean, Date, DateTime, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int width = 0;  // characters, for String; 0 otherwise
};

struct IndexField {
    QString name;
    bool ignoreCase = false;
};

struct IndexDef {
    QString name;  // logical name, as the program asks for it
    std::vector<IndexField> fields;
    bool primary = false;  // unique
};

class TableDef {
public:
    TableDef(QString name, std::vector<FieldDef> fields, std::vector<IndexDef> indexes);

    const QString& Name() const { return name_; }
    const std::vector<FieldDef>& Fields() const { return fields_; }
    const std::vector<IndexDef>& Indexes() const { return indexes_; }

    // Position of a field, letter case ignored; -1 when unknown.
    int FieldIndex(QStringView name) const;
    const FieldDef* FindField(QStringView name) const;
    // An index by its logical name, letter case ignored.
    const IndexDef* FindIndex(QStringView logicalName) const;
    // The physical name "ix_<table>_<name>": SQLite keeps one name space per
    // database, so the logical names ("ID", "NAME") would clash across tables.
    QString PhysicalIndexName(const IndexDef& index) const;

private:
    QString name_;
    std::vector<FieldDef> fields_;
    std::vector<IndexDef> indexes_;
};

// Every table of a database, in the order the empty database lists them.
const std::vector<TableDef>& SchemaTables(DatabaseKind kind);
// Tables a later version added: a database of an older one lacks them until
// the schema upgrade creates them, and is still one of ours.
const std::vector<QString>& LaterTables(DatabaseKind kind);
bool IsLaterTable(DatabaseKind kind, QStringView name);
// A table by name, letter case ignored; nullptr when the schema has none.
const TableDef* FindTable(DatabaseKind kind, QStringView name);
// As FindTable, but raises DbError for an unknown table.
const TableDef& RequireTable(DatabaseKind kind, QStringView name);

// Identifiers are always quoted: the schema has `window`, `Group`, `Update`, `text`.
QString QuoteIdentifier(QStringView name);
// The column type text used in CREATE TABLE and ALTER TABLE.
QString ColumnTypeText(const FieldDef& field);
QString CreateTableSql(const TableDef& table);
QString CreateIndexSql(const TableDef& table, const IndexDef& index);

// A text cut to the field's width in characters (texts of other fields and
// memos are returned as they are).
QString CutToWidth(const FieldDef& field, const QString& text);

}  // namespace quarin::db
