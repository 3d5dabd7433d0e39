#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "db/connection.h"

namespace quarin::fuzz {

// One empty main database made once per run; every input gets a fresh copy
// of it at the returned path (beside the empty one).
inline QString FreshDatabaseCopy() {
    static QTemporaryDir folder;
    static const QString empty = [] {
        const QString file = folder.filePath(QStringLiteral("empty.abs"));
        db::Connection::Create(file, db::DatabaseKind::Main);
        return file;
    }();
    const QString path = empty + QStringLiteral(".run");
    QFile::remove(path);
    if (!QFile::copy(empty, path))
        __builtin_trap();
    return path;
}

}  // namespace quarin::fuzz
