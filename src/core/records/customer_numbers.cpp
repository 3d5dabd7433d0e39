/*
 * Supplies the numbering rules with what they need from the `Kunden` table: the largest number in
 * use and a check whether a candidate is taken.
 */
#include "records/customer_numbers.h"

#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"

namespace quarin::records {

std::optional<QString> LastCustomerNumber(db::Connection& mainDatabase) {
    // Text order of the stored bytes, as the customer view's "largest" is.
    db::StatementLease query = mainDatabase.Prepare(
        QStringLiteral("SELECT MAX(\"Kundennr\") FROM \"Kunden\" WHERE \"Kundennr\" <> ''"));
    try {
        // MAX over no rows still yields one row, holding NULL, so the null test is what detects a
        // table without numbers.
        if (!query->executeStep() || query->getColumn(0).isNull())
            return std::nullopt;
        return QString::fromUtf8(query->getColumn(0).getText());
    } catch (const SQLite::Exception& e) {
        throw db::DbError(QString::fromUtf8(e.what()));
    }
}

NumberInUse CustomerNumberInUse(db::Connection& mainDatabase) {
    // The check keeps a reference to the connection and looks the number up at each call, so the
    // connection must outlive it.
    return [&mainDatabase](const QString& number) {
        const db::Table customers(mainDatabase, u"Kunden");
        return customers.Find(customers.ByIndex(u"Kundennr"), {db::Value(number)}).has_value();
    };
}

QString NextFreeCustomerNumber(db::Connection& mainDatabase, const NumberingRules& rules) {
    return rules.NextFreeCustomerNumber(LastCustomerNumber(mainDatabase),
                                        CustomerNumberInUse(mainDatabase));
}

}  // namespace quarin::records
