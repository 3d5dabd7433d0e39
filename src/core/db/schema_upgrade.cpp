/*
 * Compares a main database with the schema and adds what is absent, in three passes: columns, then
 * indexes, then whole tables. Columns go first because an index can only be created once its
 * fields exist. Each step function returns 0 when it succeeded or had nothing to do, else an error
 * code, and raises the shared change counter only after its work is done. The first nonzero code
 * stops all later steps. Steps finished before it are found in place on the next run and passed
 * over.
 */
#include "db/schema_upgrade.h"

#include <vector>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/schema.h"
#include "db/transaction.h"

namespace quarin::db {
namespace {

// Columns later versions added: when the probe field is missing, the listed
// fields are added as one step.
struct ColumnStep {
    const char16_t* table;
    // This field alone decides whether the step runs; the listed fields are looked at one by one
    // only after that.
    const char16_t* probe;
    std::vector<const char16_t*> fields;
};

const std::vector<ColumnStep>& ColumnSteps() {
    static const std::vector<ColumnStep> steps = {
        {u"Kunden", u"Nachname", {u"Vorname", u"Nachname", u"Suchname"}},
        {u"Anlagen", u"Nachname", {u"Anrede", u"Nachname", u"Suchname"}},
        {u"Pruefer", u"Pin", {u"Pin"}},
        {u"MessIn", u"Update", {u"Update"}},
    };
    return steps;
}

// Indexes later versions added, in the order they are created; their fields
// come from the schema.
struct IndexStep {
    const char16_t* table;
    const char16_t* index;
};

// RunIndexStep gives error 3 for a table that does not exist, so an entry must not name a table
// that only the later table pass creates.
const std::vector<IndexStep>& IndexSteps() {
    static const std::vector<IndexStep> steps = {
        {u"Kunden", u"NAME"},
        {u"Kunden", u"ADRESSE"},
        {u"Kunden", u"Name1"},
        {u"Kunden", u"Name2"},
        {u"Kunden", u"Strasse"},
        {u"Kunden", u"Plz"},
        {u"Kunden", u"Ort"},
        {u"Kunden", u"Tel"},
        {u"Kunden", u"Fax"},
        {u"Kunden", u"Mobil"},
        {u"Kunden", u"Email"},
        {u"Anlagen", u"Name"},
        {u"Anlagen", u"Adresse"},
        {u"Anlagen", u"AnlagenArt"},
        {u"Anlagen", u"Name2"},
        {u"Anlagen", u"Strasse"},
        {u"Anlagen", u"Plz"},
        {u"Anlagen", u"Ort"},
        {u"Anlagen", u"Tel"},
        {u"Anlagen", u"Mobil"},
        {u"Anlagen", u"LetzteMessung"},
        {u"Anlagen", u"NaechsteMessung"},
        {u"Anlagen", u"Messart1bez"},
        {u"Pruefer", u"Name"},
        {u"Pruefer", u"Strasse"},
        {u"Pruefer", u"PLZ"},
        {u"Pruefer", u"Ort"},
        {u"Pruefer", u"Tel"},
        {u"Pruefer", u"Email"},
        {u"Pruefer", u"Mobil"},
        {u"Pruefer", u"Fax"},
        {u"Pruefer", u"All"},
    };
    return steps;
}

// A table a later version added, created whole from the schema.
int RunTableStep(Connection& db, const QString& name, int& changes) {
    try {
        const TableDef& table = RequireTable(DatabaseKind::Main, name);
        if (db.TableExists(table.Name()))
            return 0;
        Transaction unit(db);
        db.Execute(CreateTableSql(table));
        for (const IndexDef& index : table.Indexes())
            db.Execute(CreateIndexSql(table, index));
        unit.Commit();
    } catch (const DbError&) {
        return 3;
    }
    ++changes;
    return 0;
}

// error 1: the table cannot be inspected; 2: not opened exclusively;
// 3: a statement failed.
int RunColumnStep(Connection& db, const ColumnStep& step, int& changes) {
    const TableDef& table = RequireTable(DatabaseKind::Main, step.table);
    QStringList present;
    try {
        present = db.PhysicalFields(table.Name());
    } catch (const DbError&) {
        return 1;
    }
    if (present.isEmpty())
        return 1;  // no such table
    if (present.contains(QString::fromUtf16(step.probe), Qt::CaseInsensitive))
        return 0;
    // Asked only when columns have to be added, so a database that is already current passes
    // without exclusive access.
    if (!db.CanLockExclusively())
        return 2;
    try {
        Transaction unit(db);
        for (const char16_t* name : step.fields) {
            // A field already there (a step that once half-ran elsewhere) is
            // kept, so the step can run again.
            if (present.contains(QString::fromUtf16(name), Qt::CaseInsensitive))
                continue;
            // The column type comes from the schema, so every name listed in a step must be a
            // field defined there.
            const FieldDef* field = table.FindField(name);
            db.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                           .arg(QuoteIdentifier(table.Name()), QuoteIdentifier(field->name),
                                ColumnTypeText(*field)));
        }
        unit.Commit();
    } catch (const DbError&) {
        return 3;
    }
    // Counts the step, not its columns: Vorname, Nachname and Suchname added to Kunden together
    // raise the counter by 1.
    ++changes;
    return 0;
}

int RunIndexStep(Connection& db, const IndexStep& step, int& changes) {
    try {
        const TableDef& table = RequireTable(DatabaseKind::Main, step.table);
        if (!db.TableExists(table.Name()))
            return 3;
        if (db.IndexExists(table.Name(), step.index))
            return 0;
        const IndexDef* index = table.FindIndex(step.index);
        // CREATE INDEX is a single statement and takes effect whole or not at all, so this step
        // needs no Transaction of its own.
        db.Execute(CreateIndexSql(table, *index));
    } catch (const DbError&) {
        return 3;
    }
    ++changes;
    return 0;
}

}  // namespace

UpgradeResult UpgradeSchema(Connection& mainDatabase, const Services& services) {
    UpgradeResult result;
    for (const ColumnStep& step : ColumnSteps()) {
        // If the Anlagen step returns 2, for example, the Pruefer and MessIn steps, every index
        // and every table are left out.
        if (result.error > 0)
            break;
        result.error = RunColumnStep(mainDatabase, step, result.changes);
    }
    for (const IndexStep& step : IndexSteps()) {
        if (result.error > 0)
            break;
        result.error = RunIndexStep(mainDatabase, step, result.changes);
    }
    for (const QString& table : LaterTables(DatabaseKind::Main)) {
        if (result.error > 0)
            break;
        result.error = RunTableStep(mainDatabase, table, result.changes);
    }
    if (result.error == 0) {
        if (result.changes > 0) {
            services.prompter.ShowInfo(
                QStringLiteral("Database Update (%1 Objects) OK!").arg(result.changes));
        }
    } else {
        services.prompter.ShowInfo(QStringLiteral("Update Error %1").arg(result.error));
        services.end.EndProgram(1);
    }
    return result;
}

}  // namespace quarin::db
