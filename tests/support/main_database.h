#pragma once

#include <QString>
#include <memory>

#include "db/connection.h"

namespace quarin::test {

// A new, empty main database at `path`, open for the test.
inline std::unique_ptr<db::Connection> NewMainDatabase(const QString& path) {
    db::Connection::Create(path, db::DatabaseKind::Main);
    return db::Connection::Open(path, db::DatabaseKind::Main);
}

}  // namespace quarin::test
