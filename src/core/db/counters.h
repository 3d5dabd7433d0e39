#pragma once

#include <QString>

namespace quarin::db {

class Connection;

// The id counters of table `Id` of the main database: "KID" customers, "AID"
// installations, "MID" measurements, "TID" transfers, "LID" checklists.
// Every call raises DbError when the database cannot be read or written.
class Counters {
public:
    explicit Counters(Connection& mainDatabase) : db_(mainDatabase) {}

    // The row's value + 1, stored; a missing row starts at 1.
    int NextId(const QString& name);
    // The row's value; a missing row is created with 1.
    int CurrentId(const QString& name);
    // Sets the value (creating the row); 0 makes the next NextId give 1.
    void SetId(const QString& name, int value);

private:
    Connection& db_;
};

}  // namespace quarin::db
