/*
 * Creates the main, system and language databases from data already read into memory. The three
 * public functions differ only in the database kind and in the callback that appends rows;
 * WriteDatabase supplies the temporary file, the transaction and the final move. Text widths are
 * not checked here, so the lists should come from the readers that do.
 */
#include "mkdata/shipped_databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "db/transaction.h"
#include "lang/languages.h"

namespace quarin::mkdata {
namespace {

// Builds the database under a temporary name and moves it into place, so an
// interrupted build never leaves a half-filled database behind.
void WriteDatabase(const QString& path, db::DatabaseKind kind,
                   const std::function<void(db::Connection&)>& fill) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString partial = path + QStringLiteral(".new");
    // A leftover from an interrupted run would otherwise be in the way of Create.
    QFile::remove(partial);
    try {
        db::Connection::Create(partial, kind);
        {
            // The inner block closes the connection before the file is moved below, since Windows
            // does not rename a file that is open. The transaction is declared second and so ends
            // before its connection.
            std::unique_ptr<db::Connection> connection = db::Connection::Open(partial, kind);
            db::Transaction unit(*connection);
            fill(*connection);
            unit.Commit();
        }
    } catch (...) {
        // Unwinding has already closed the connection here, so the partial file can be deleted;
        // the older database at path is still untouched.
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not overwrite, so the old copy has to go first, and it goes only after
    // the new one is committed and closed.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw db::DbError(QStringLiteral("Cannot move the new database to %1").arg(path));
    }
}

}  // namespace

void WriteEmptyMainDatabase(const QString& path) {
    // Nothing is filled in, so the result is what Connection::Create makes for this kind.
    WriteDatabase(path, db::DatabaseKind::Main, [](db::Connection&) {});
}

void WriteSystemDatabase(const QString& path, const std::vector<TemplateEntry>& templates) {
    // Capturing by reference is enough, because WriteDatabase runs the callback before it returns.
    WriteDatabase(path, db::DatabaseKind::System, [&](db::Connection& connection) {
        db::Table table(connection, u"printmain");
        for (const TemplateEntry& entry : templates) {
            db::Record row = table.NewRecord();
            row.Set(u"ID", db::Value(entry.id));
            row.Set(u"Titel", db::Value(entry.title));
            row.Set(u"text", db::Value(entry.text));
            row.Set(u"Messart", db::Value(entry.kind));
            row.Set(u"Version", db::Value(entry.version));
            row.Set(u"Geraet", db::Value(entry.instrument));
            table.Append(row);
        }
    });
}

void WriteLanguageDatabase(const QString& path, const std::vector<LanguageTextFile>& files) {
    WriteDatabase(path, db::DatabaseKind::Language, [&](db::Connection& connection) {
        db::Table windows(connection, u"window");
        db::Table components(connection, u"Component");
        for (const LanguageTextFile& file : files) {
            db::Record window = windows.NewRecord();
            window.Set(u"Group", db::Value(file.group));
            window.Set(u"WindowId", db::Value(file.windowId));
            window.Set(u"caption", db::Value(file.caption));
            windows.Append(window);
            for (const LanguageTextFile::Entry& entry : file.entries) {
                db::Record component = components.NewRecord();
                // Repeating the window id ties the component to the window row appended above.
                component.Set(u"windowID", db::Value(file.windowId));
                component.Set(u"ID", db::Value(entry.key));
                // The language code doubles as the column name, so a language added to kLanguages
                // also needs a column of that name in Component.
                for (std::size_t c = 0; c < kLanguages.size(); ++c) {
                    component.Set(QString::fromLatin1(kLanguages[c].code),
                                  db::Value(entry.row.texts[c]));
                }
                components.Append(component);
            }
        }
    });
}

}  // namespace quarin::mkdata
