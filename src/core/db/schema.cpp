/*
 * Looks up tables, fields and indexes of the schema and turns their definitions into the SQL that
 * creates them. The table lists are built once and live until the program ends, so pointers and
 * references into them may be kept. Names are matched without regard to letter case and written to
 * SQL in quotes.
 */
#include "db/schema.h"

#include "db/db_error.h"
#include "db/schema_tables.h"

namespace quarin::db {

TableDef::TableDef(QString name, std::vector<FieldDef> fields, std::vector<IndexDef> indexes)
    : name_(std::move(name)), fields_(std::move(fields)), indexes_(std::move(indexes)) {}

int TableDef::FieldIndex(QStringView name) const {
    // Most callers spell the field as the schema does; the exact comparison
    // is the cheaper one, so it goes first.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name)
            return static_cast<int>(i);
    }
    // Runs only when no field matched exactly, so an exact spelling wins over one that differs in
    // case.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (name.compare(fields_[i].name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const FieldDef* TableDef::FindField(QStringView name) const {
    const int index = FieldIndex(name);
    // Points into this table's own field list and is valid as long as the TableDef is.
    return index < 0 ? nullptr : &fields_[static_cast<std::size_t>(index)];
}

const IndexDef* TableDef::FindIndex(QStringView logicalName) const {
    for (const IndexDef& index : indexes_) {
        if (logicalName.compare(index.name, Qt::CaseInsensitive) == 0)
            return &index;
    }
    return nullptr;
}

// The index `Kundennr` of `Anlagen` becomes ix_Anlagen_Kundennr.
QString TableDef::PhysicalIndexName(const IndexDef& index) const {
    return QStringLiteral("ix_") + name_ + u'_' + index.name;
}

const std::vector<TableDef>& SchemaTables(DatabaseKind kind) {
    // The first call builds all three lists, whichever kind it asks for; later calls return
    // references to the same objects.
    static const std::vector<TableDef> main = schema_data::MainTables();
    static const std::vector<TableDef> system = schema_data::SystemTables();
    static const std::vector<TableDef> language = schema_data::LanguageTables();
    switch (kind) {
        case DatabaseKind::Main:
            return main;
        case DatabaseKind::System:
            return system;
        case DatabaseKind::Language:
            return language;
    }
    return main;
}

const std::vector<QString>& LaterTables(DatabaseKind kind) {
    static const std::vector<QString> main = {QStringLiteral("RawRecord")};
    static const std::vector<QString> none;
    // Both operands are static objects of one type, so the expression yields a reference to one of
    // them and not to a temporary.
    return kind == DatabaseKind::Main ? main : none;
}

bool IsLaterTable(DatabaseKind kind, QStringView name) {
    for (const QString& table : LaterTables(kind)) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const TableDef* FindTable(DatabaseKind kind, QStringView name) {
    for (const TableDef& table : SchemaTables(kind)) {
        if (name.compare(table.Name(), Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

const TableDef& RequireTable(DatabaseKind kind, QStringView name) {
    const TableDef* table = FindTable(kind, name);
    if (!table)
        throw DbError(QStringLiteral("Table %1 is not part of the database").arg(name));
    return *table;
}

QString QuoteIdentifier(QStringView name) {
    QString out;
    out.reserve(name.size() + 2);
    out += u'"';
    for (QChar c : name) {
        // A quote inside the name is doubled, as SQL requires: a"b is written "a""b".
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

QString ColumnTypeText(const FieldDef& field) {
    switch (field.type) {
        case FieldType::String:
            // SQLite does not enforce the number in VARCHAR; CutToWidth is what applies it.
            return QStringLiteral("VARCHAR(%1)").arg(field.width);
        case FieldType::SmallInt:
            return QStringLiteral("SMALLINT");
        case FieldType::Integer:
            return QStringLiteral("INTEGER");
        case FieldType::Float:
            return QStringLiteral("DOUBLE");
        case FieldType::Boolean:
            return QStringLiteral("BOOLEAN");
        // Dates are ISO texts; a TEXT affinity keeps them texts whatever they hold.
        case FieldType::Date:
            // SQLite derives the affinity from the type's name. Plain DATE would get NUMERIC,
            // which turns a text like 2024 into a number.
            return QStringLiteral("DATE_TEXT");
        case FieldType::DateTime:
            return QStringLiteral("DATETIME_TEXT");
        case FieldType::Memo:
            return QStringLiteral("MEMO_TEXT");
    }
    return QStringLiteral("TEXT");
}

QString CreateTableSql(const TableDef& table) {
    QStringList columns;
    for (const FieldDef& field : table.Fields())
        columns << QuoteIdentifier(field.name) + u' ' + ColumnTypeText(field);
    // Gives, for example, CREATE TABLE "Id" ("Name" VARCHAR(20), "Wert" INTEGER). No column is
    // declared primary key, so rowid stays separate from the fields, and Query relies on it.
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QuoteIdentifier(table.Name()), columns.join(QStringLiteral(", ")));
}

QString CreateIndexSql(const TableDef& table, const IndexDef& index) {
    QStringList columns;
    for (const IndexField& field : index.fields) {
        QString column = QuoteIdentifier(field.name);
        // NOCASE folds the ASCII letters only; Ä and ä still count as different.
        if (field.ignoreCase)
            column += QStringLiteral(" COLLATE NOCASE");
        columns << column;
    }
    // `primary` becomes a UNIQUE index and not a PRIMARY KEY, so SQLite would still accept several
    // rows with NULL in it.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.primary ? QStringLiteral("UNIQUE ") : QString(),
             QuoteIdentifier(table.PhysicalIndexName(index)), QuoteIdentifier(table.Name()),
             columns.join(QStringLiteral(", ")));
}

QString CutToWidth(const FieldDef& field, const QString& text) {
    if (field.type != FieldType::String || field.width <= 0 || text.size() <= field.width)
        return text;
    // The width counts UTF-16 units. At width 3, two letters and an emoji (four units) are first
    // cut inside the emoji, then shortened to the two letters.
    QString cut = text.left(field.width);
    // Never leave half of a surrogate pair behind.
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

}  // namespace quarin::db
