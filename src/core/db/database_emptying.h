#pragma once

namespace quarin::db {

class Connection;

struct EmptyChoice {
    bool measurements = false;  // messung, messwert, Hcheck and the transfer rows on them
    bool customers = false;     // Kunden and Anlagen
};

// "Datenbank leeren": deletes the chosen data in one unit of work, restarts
// the counters of what was emptied and then compacts the file.
// - Measurements: `messung`, `messwert`, `Hcheck`, and `MessIn` and
//   `Kundenin`, whose rows name the deleted measurements; "MID" and "TID"
//   restart at 1.
// - Customers: `Kunden` and `Anlagen`; measurements that stay lose their
//   installation (`AID` 0) before "AID" restarts, so a new installation can
//   never inherit them; "KID" and "AID" restart at 1.
// - Both: the predecessor tools may be taken over again ("RQ110IMPORT" and
//   "TD6IMPORT" emptied).
// Raises DbError with nothing deleted.
void EmptyDatabase(Connection& mainDatabase, const EmptyChoice& choice);

}  // namespace quarin::db
