#pragma once

#include <QString>
#include <vector>

namespace quarin::records {

struct ChecklistItem {
    int number = 0;
    QString text1;
    QString text2;
};

struct Checklist {
    QString name;
    std::vector<ChecklistItem> items;
};

// What a read-out learns from the instrument before its records and what the
// decoders look things up in.
struct SessionData {
    // Fuel names in the instrument's order: a record's fuel index 0 is the
    // first fuel read.
    std::vector<QString> fuelNames;
    std::vector<Checklist> checklists;

    // The fuel of a record's index; an index outside the list gives an empty name.
    QString FuelName(std::int64_t index) const {
        if (index < 0 || index >= static_cast<std::int64_t>(fuelNames.size()))
            return QString();
        return fuelNames[static_cast<size_t>(index)];
    }
};

}  // namespace quarin::records
