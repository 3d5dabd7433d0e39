/*
 * Finds an older database, attaches it to the main connection and copies the tables both sides
 * know, field by field. The "DATABASESTATE" setting decides whether anything happens at all.
 * Copying, raising the counters and switching the state share one transaction, in that order;
 * closing the progress display and detaching follow on success and failure alike. Messages go to
 * the transfer log, whose lines also end up in the ".upd" file beside the old database.
 */
#include "db/predecessor_takeover.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "base/date_time_text.h"
#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/counters.h"
#include "db/db_error.h"
#include "db/highest_value.h"
#include "db/password_hash.h"
#include "db/settings.h"
#include "db/sql_values.h"
#include "db/table.h"
#include "db/transaction.h"

namespace quarin::db {
namespace {

constexpr auto kSchemaName = "predecessor";

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The file of that name in the folder, letter case ignored; empty when none.
QString FileIgnoringCase(const QStringList& entries, const QString& folder, const QString& name) {
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return WithSlash(folder) + entry;
    }
    return QString();
}

// Lists the folder once and tries the candidates in their order. A blocked candidate does not end
// the search: with QUARIN17.abs and QUARIN17.blk present, QUARIN16.abs is still considered. Hidden
// and system files are listed too, so that a ".blk" with such an attribute counts.
PredecessorFile FindIn(const QString& folder) {
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : PredecessorCandidates()) {
        const QString database = FileIgnoringCase(entries, folder, name + QStringLiteral(".abs"));
        // A ".blk" beside it marks a database its own program still holds or
        // has given up; it is never taken over.
        if (database.isEmpty() ||
            !FileIgnoringCase(entries, folder, name + QStringLiteral(".blk")).isEmpty())
            continue;
        return {name, WithSlash(folder), database};
    }
    return {};
}

// Collects the first column of every row. Bound parameters must be set before the statement is
// handed over.
QStringList Names(SQLite::Statement&& query) {
    QStringList names;
    while (query.executeStep())
        names << QString::fromUtf8(query.getColumn(0).getText());
    return names;
}

// Copies one predecessor table into the main table of the same name; returns
// the number of rows copied.
int CopyTable(Connection& db, const TableDef& def, const QString& sourceName,
              const Services& services) {
    SQLite::Database& raw = db.Raw();
    const QString source =
        QuoteIdentifier(QString::fromLatin1(kSchemaName)) + u'.' + QuoteIdentifier(sourceName);
    // The second argument limits the lookup to the attached file. Without it, SQLite could
    // describe the main table of the same name instead.
    SQLite::Statement fieldQuery(raw, "SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid");
    fieldQuery.bind(1, sourceName.toStdString());
    fieldQuery.bind(2, kSchemaName);
    const QStringList sourceFields = Names(std::move(fieldQuery));
    const QStringList mainFields = db.PhysicalFields(def.Name());

    // Fields both sides have; a field the predecessor lacks stays empty.
    std::vector<int> positions;
    // Result column c of the SELECT belongs to schema field positions[c]. With schema fields A, B,
    // C and a source lacking B, the SELECT reads A and C, positions is {0, 2}, and result column 1
    // lands in field 2.
    QString columns;
    for (std::size_t i = 0; i < def.Fields().size(); ++i) {
        const QString& name = def.Fields()[i].name;
        if (!mainFields.contains(name, Qt::CaseInsensitive) ||
            !sourceFields.contains(name, Qt::CaseInsensitive))
            continue;
        if (!columns.isEmpty())
            columns += u',';
        columns += QuoteIdentifier(name);
        positions.push_back(static_cast<int>(i));
    }

    Table target(db, def.Name());
    // The copy replaces the rows of the main table and does not merge with them. The caller's
    // transaction is what brings them back if a later step fails.
    target.Empty();
    services.progress.ProgressText(QStringLiteral("Table ") + def.Name());
    SQLite::Statement count(raw,
                            QStringLiteral("SELECT COUNT(*) FROM %1").arg(source).toStdString());
    count.executeStep();
    services.progress.ProgressTotal(count.getColumn(0).getInt());

    // Both table and field have to match below, so a "Passwort" field in another table is copied
    // unchanged.
    const bool logins = def.Name() == QStringLiteral("Anmeldung");
    const int password = def.FieldIndex(u"Passwort");
    int copied = 0;
    if (!positions.empty()) {
        SQLite::Statement rows(
            raw, QStringLiteral("SELECT %1 FROM %2").arg(columns, source).toStdString());
        while (rows.executeStep()) {
            services.progress.ProgressPosition(-1);
            Record record = target.NewRecord();
            for (std::size_t c = 0; c < positions.size(); ++c) {
                Value value = detail::ColumnValue(rows.getColumn(static_cast<int>(c)));
                // Predecessors kept log-in passwords in clear text.
                if (logins && positions[c] == password && IsNotBlank(value.ToText()) &&
                    !IsProtectedPassword(value.ToText())) {
                    // Values already protected are left out by the test above: hashing a hash
                    // would lock the user out. Blank passwords stay blank, which PasswordMatches
                    // never accepts.
                    value = Value(ProtectPassword(value.ToText()));
                }
                record.SetAt(positions[c], std::move(value));
            }
            target.Append(record);
            ++copied;
        }
    } else {
        // No common field: the rows come over empty, as many as there were.
        SQLite::Statement rows(raw, QStringLiteral("SELECT 1 FROM %1").arg(source).toStdString());
        while (rows.executeStep()) {
            services.progress.ProgressPosition(-1);
            Record record = target.NewRecord();
            target.Append(record);
            ++copied;
        }
    }
    return copied;
}

// Ids handed out after the takeover must not collide with copied rows, even
// when the predecessor's counters lagged behind its data.
void RaiseCounters(Connection& db) {
    struct CounterSource {
        const char16_t* counter;
        const char16_t* table;
        const char16_t* field;
    };
    // Each counter is paired with the table and field whose ids it hands out. The names need not
    // agree: "LID" counts the field "ID" of chklst_main.
    static const CounterSource sources[] = {{u"KID", u"Kunden", u"KID"},
                                            {u"AID", u"Anlagen", u"AID"},
                                            {u"MID", u"messung", u"MID"},
                                            {u"LID", u"chklst_main", u"ID"}};
    Counters counters(db);
    Table ids(db, u"Id");
    for (const CounterSource& source : sources) {
        const std::optional<std::int64_t> inUse = HighestValue(db, source.table, source.field);
        // An empty table gives no highest id, and its counter keeps the value it has.
        if (!inUse)
            continue;
        const std::int64_t highest = *inUse;
        const QString name = QString::fromUtf16(source.counter);
        const std::optional<Record> row = ids.Find(ids.ByIndex(u"Name"), {Value(name)});
        // Counters are only ever raised. With 57 as the highest id in use, a counter at 40 or a
        // missing row is set to 57, while one at 60 stays, so that ids of deleted rows are not
        // handed out again.
        if (!row || row->Int(u"Wert") < highest)
            counters.SetId(name, static_cast<int>(highest));
    }
}

void WriteUpdateFile(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw DbError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    const QByteArray content = (lines.join(u'\n') + u'\n').toUtf8();
    // write() may only fill the buffer; flush() brings out errors such as a full disk that would
    // otherwise pass unnoticed when the file closes.
    if (file.write(content) != content.size() || !file.flush())
        throw DbError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace

const QStringList& PredecessorCandidates() {
    // The order is the priority: FindIn takes the first usable name, so a newer base name belongs
    // in front.
    static const QStringList names = {QStringLiteral("QUARIN17"), QStringLiteral("QUARIN16"),
                                      QStringLiteral("QUARIN15"), QStringLiteral("QUARIN14"),
                                      QStringLiteral("QUARIN13"), QStringLiteral("QUARIN12"),
                                      QStringLiteral("zelview11")};
    return names;
}

// The data folder wins even when the program folder holds a newer candidate. An unset folder is
// skipped, and a result with an empty path means that nothing was found.
PredecessorFile FindPredecessorDatabase(const TakeoverFolders& folders) {
    if (!folders.dataFolder.isEmpty()) {
        PredecessorFile found = FindIn(folders.dataFolder);
        if (found.Found())
            return found;
    }
    if (folders.programFolder.isEmpty())
        return {};
    return FindIn(WithSlash(folders.programFolder) + QStringLiteral("Daten"));
}

TakeoverOutcome TakeOverPredecessorDatabase(Connection& mainDatabase, const Services& services,
                                            const TakeoverFolders& folders) {
    Settings settings(&mainDatabase);
    if (settings.ReadSetting(QStringLiteral("DATABASESTATE"), QStringLiteral("NEW")) !=
        QStringLiteral("NEW"))
        return TakeoverOutcome::AlreadyActive;

    const PredecessorFile predecessor = FindPredecessorDatabase(folders);
    if (!predecessor.Found()) {
        try {
            // Ends the search for good: once the state is "ACTIVE", a predecessor file that turns
            // up later is no longer looked for.
            settings.WriteSetting(QStringLiteral("DATABASESTATE"), QStringLiteral("ACTIVE"));
        } catch (const DbError& e) {
            services.prompter.ShowError(e.Message());
            return TakeoverOutcome::Failed;
        }
        return TakeoverOutcome::NoPredecessor;
    }
    // Asked before anything is logged, attached or written, so a No leaves no trace.
    if (!services.prompter.AskYesNo(services.Text(u"FormMain", u"@DATENAUSVORGAENGER")))
        return TakeoverOutcome::Declined;

    TransferLog& log = services.log;
    log.LogLine(QString());
    log.LogLine(QStringLiteral("New database : ") + folders.databaseFileName);
    log.LogLine(QStringLiteral("    folder   : ") + folders.dataFolder);
    log.LogLine(QStringLiteral("Old database : ") + predecessor.baseName + QStringLiteral(".ABS"));
    log.LogLine(QStringLiteral("    folder   : ") + predecessor.folder);

    SQLite::Database& raw = mainDatabase.Raw();
    // An exception can come at any step of the try block; these two flags tell the clean-up after
    // it which steps were reached.
    bool attached = false;
    bool progressShown = false;
    QString failure;
    try {
        // Read-only and never created: the predecessor is only read.
        SQLite::Statement attach(raw, "ATTACH DATABASE ?1 AS predecessor");
        // "mode=ro" is understood only in a file URI, not in a plain path. Full encoding keeps
        // characters such as '#' or '?' in a folder name from being read as part of the URI
        // syntax.
        attach.bind(1, (QUrl::fromLocalFile(predecessor.path).toString(QUrl::FullyEncoded) +
                        QStringLiteral("?mode=ro"))
                           .toStdString());
        attach.exec();
        attached = true;
        const QStringList mainTables = mainDatabase.ListTables();
        const QStringList sourceTables = Names(SQLite::Statement(
            raw, "SELECT name FROM predecessor.sqlite_master WHERE type = 'table'"));
        services.progress.StartProgress(QStringLiteral("Database update"), false);
        progressShown = true;

        // One unit for the whole copy: a failure leaves every main table as it was.
        Transaction unit(mainDatabase);
        for (const QString& name : mainTables) {
            const TableDef* def = FindTable(DatabaseKind::Main, name);
            if (!def)
                continue;
            QString sourceName;
            for (const QString& candidate : sourceTables) {
                if (candidate.compare(name, Qt::CaseInsensitive) == 0)
                    sourceName = candidate;
            }
            // This test must come before CopyTable, which empties its target: a table the
            // predecessor lacks keeps the rows it has.
            if (sourceName.isEmpty())
                continue;
            const int copied = CopyTable(mainDatabase, *def, sourceName, services);
            log.LogLine(QStringLiteral("Table ") + PadRight(name, 20) + u' ' + BlankPad(copied, 6) +
                        QStringLiteral(" records"));
        }
        // Has to follow the loop, since the predecessor's own "Id" table may have been copied over
        // the counters.
        RaiseCounters(mainDatabase);
        // Written in the same unit as the rows, so the state cannot say "ACTIVE" without the
        // copied data, and a failed takeover is offered again.
        settings.WriteSetting(QStringLiteral("DATABASESTATE"), QStringLiteral("ACTIVE"));
        unit.Commit();
    } catch (const SQLite::Exception& e) {
        // The text is only kept here; it is shown after the progress display is closed and the
        // file detached.
        failure = QString::fromUtf8(e.what());
    } catch (const DbError& e) {
        failure = e.Message();
    }
    if (progressShown)
        services.progress.CloseProgress();
    // The transaction and the reading statements ended with the try block; SQLite refuses to
    // detach a database that is still in use. tryExec returns an error code instead of throwing,
    // so a problem here does not replace the outcome of the copy.
    if (attached)
        raw.tryExec("DETACH DATABASE predecessor");

    if (!failure.isEmpty()) {
        if (log.LogCount() > 0)
            log.ShowLog();
        services.prompter.ShowError(failure);
        return TakeoverOutcome::Failed;
    }

    const QString mainPath =
        folders.mainDatabasePath.isEmpty() ? mainDatabase.Path() : folders.mainDatabasePath;
    // The note starts with the new database's path, the time and a blank line, followed by the log
    // gathered so far.
    QStringList lines = {mainPath, DisplayDateTime(services.clock.Now()), QString()};
    lines << log.Lines();
    try {
        // The folder already ends in a slash, so "/data/" and "QUARIN17" give
        // "/data/QUARIN17.upd". An error here is shown but the outcome remains Done, because the
        // copy is already committed.
        WriteUpdateFile(predecessor.folder + predecessor.baseName + QStringLiteral(".upd"), lines);
    } catch (const DbError& e) {
        // The data is over; only the note for the old program is missing.
        services.prompter.ShowError(e.Message());
    }
    if (log.LogCount() > 0)
        log.ShowLog();
    return TakeoverOutcome::Done;
}

}  // namespace quarin::db
