#pragma once

#include <QString>
#include <optional>

#include "records/record_text.h"

// The instrument's inspector memory: the record sent with "W306" and read
// back with "R306", from one table of columns.
namespace quarin {

struct InspectorRecord {
    QString number, name, street, postcode, town, phone;
    std::optional<int> pin;  // unset: none stored

    bool operator==(const InspectorRecord&) const = default;
};

// The 117 characters after "W306": the prefix "   0\", the fields padded with
// blanks or cut, and the PIN right-aligned in four places ("   0" without one).
QString BuildInspectorRecord(const InspectorRecord& inspector);

// A "R306" reply, fields trimmed; a blank PIN field leaves the PIN unset.
InspectorRecord ReadInspectorRecord(const records::RecordText& reply);

}  // namespace quarin
