#pragma once

#include <QString>

namespace quarin::db {

class Connection;

// One unit of work: everything done between construction and Commit() is
// kept, or nothing is. Leaving the scope without Commit() (an exception, an
// early return) rolls back. Units nest: an inner unit is a savepoint of the
// outer one, so a failed inner unit undoes only its own work, and nothing is
// on disk before the outermost unit commits.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    // Undoes the unit now; the destructor then does nothing.
    void Rollback();
    bool Active() const { return active_; }

private:
    Connection& connection_;
    QString savepoint_;  // empty for the outermost unit
    bool active_ = true;
};

}  // namespace quarin::db
