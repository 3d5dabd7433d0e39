#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "db/connection.h"
#include "db/table.h"

namespace quarin::test {

// A new, empty main database at `path`, open for the test.
inline std::unique_ptr<db::Connection> NewMainDatabase(const QString& path) {
    db::Connection::Create(path, db::DatabaseKind::Main);
    return db::Connection::Open(path, db::DatabaseKind::Main);
}

// One customer with one installation, the rows a measurement of that
// customer number and installation number links to.
struct SeededInstallation {
    std::int64_t kid = 1;
    QString kundennr = QStringLiteral("4711");
    std::int64_t aid = 5;
    QString anlagennr = QStringLiteral("01");
    QString name1;  // left NULL when empty
};

inline void SeedInstallation(db::Connection& connection, const SeededInstallation& seed) {
    db::Table kunden(connection, u"Kunden");
    db::Record k = kunden.NewRecord();
    k.Set(u"KID", db::Value(seed.kid));
    k.Set(u"Kundennr", db::Value(seed.kundennr));
    if (!seed.name1.isEmpty())
        k.Set(u"Name1", db::Value(seed.name1));
    kunden.Append(k);
    db::Table anlagen(connection, u"Anlagen");
    db::Record a = anlagen.NewRecord();
    a.Set(u"KID", db::Value(seed.kid));
    a.Set(u"AID", db::Value(seed.aid));
    a.Set(u"Kundennr", db::Value(seed.kundennr));
    a.Set(u"Anlagennr", db::Value(seed.anlagennr));
    anlagen.Append(a);
}

}  // namespace quarin::test
