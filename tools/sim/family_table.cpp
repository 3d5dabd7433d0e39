/*
 * Finds an instrument family in a fixed table by number or by model name, ignoring blanks around
 * the key.
 */
#include "family_table.h"

#include <array>

namespace quarin::sim {
namespace {

constexpr std::array<FamilyRow, 7> kFamilies = {{
    {1, "TD6", 115200},
    {2, "RQ110", 9600},
    {3, "TB2000", 115200},
    {4, "HW3000", 115200},
    {5, "HW8000", 115200},
    {6, "TC5200", 115200},
    {7, "HW3500", 115200},
}};

}  // namespace

std::optional<FamilyRow> FindFamily(const QString& numberOrModel) {
    const QString key = numberOrModel.trimmed();
    for (const FamilyRow& row : kFamilies) {
        // The number is compared as text: "2" finds RQ110, "02" finds nothing. The model matches
        // in either letter case.
        if (key == QString::number(row.family) ||
            key.compare(QString::fromLatin1(row.model), Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace quarin::sim
