/*
 * Maps a column number to table and field, customer fields first: 11 becomes installation field 0,
 * headed "A.Anlagennr".
 */
#include "exchange/customer_columns.h"

namespace quarin::exchange {

CsvColumn CsvColumnAt(int index) {
    const int customers = static_cast<int>(kCustomerCsvFields.size());
    // `index` must lie between 0 and kCsvColumnCount - 1.
    if (index < customers)
        return {false, QString::fromUtf16(kCustomerCsvFields[static_cast<std::size_t>(index)])};
    return {true, QString::fromUtf16(
                      kInstallationCsvFields[static_cast<std::size_t>(index - customers)])};
}

QString CsvHeaderText(const CsvColumn& column) {
    return (column.installation ? QStringLiteral("A.") : QStringLiteral("K.")) + column.field;
}

}  // namespace quarin::exchange
