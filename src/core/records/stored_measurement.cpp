/*
 * Sorts a copy of the value rows by Nr, so `values` itself stays in the order of writing.
 */
#include "records/stored_measurement.h"

#include <algorithm>

namespace quarin::records {

std::vector<ValueRow> StoredMeasurement::ValuesByNr() const {
    std::vector<ValueRow> sorted = values;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ValueRow& a, const ValueRow& b) { return a.Nr < b.Nr; });
    return sorted;
}

}  // namespace quarin::records
