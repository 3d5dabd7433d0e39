#include "db/database_emptying.h"

#include "db/connection.h"
#include "db/counters.h"
#include "db/settings.h"
#include "db/table.h"
#include "db/transaction.h"

namespace quarin::db {

void EmptyDatabase(Connection& mainDatabase, const EmptyChoice& choice) {
    if (!choice.measurements && !choice.customers)
        return;
    {
        Transaction unit(mainDatabase);
        Counters counters(mainDatabase);
        if (choice.measurements) {
            for (const char16_t* table :
                 {u"messung", u"messwert", u"Hcheck", u"MessIn", u"Kundenin"})
                Table(mainDatabase, table).Empty();
            // The kept raw records belong to the measurements; a database from
            // before they were kept has none.
            if (mainDatabase.TableExists(u"RawRecord"))
                Table(mainDatabase, u"RawRecord").Empty();
            counters.SetId(QStringLiteral("MID"), 0);
            counters.SetId(QStringLiteral("TID"), 0);
        }
        if (choice.customers) {
            Table(mainDatabase, u"Kunden").Empty();
            Table(mainDatabase, u"Anlagen").Empty();
            if (!choice.measurements) {
                mainDatabase.Execute(
                    QStringLiteral("UPDATE \"messung\" SET \"AID\" = 0 WHERE \"AID\" IS NOT NULL "
                                   "AND \"AID\" <> 0"));
            }
            counters.SetId(QStringLiteral("KID"), 0);
            counters.SetId(QStringLiteral("AID"), 0);
        }
        if (choice.measurements && choice.customers) {
            Settings settings(&mainDatabase);
            settings.WriteSetting(QStringLiteral("RQ110IMPORT"), QString());
            settings.WriteSetting(QStringLiteral("TD6IMPORT"), QString());
        }
        unit.Commit();
    }
    // Compaction gives the freed pages back to the file system; it cannot run
    // inside the unit.
    mainDatabase.Execute(QStringLiteral("VACUUM"));
}

}  // namespace quarin::db
