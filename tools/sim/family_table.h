#pragma once

#include <QString>
#include <optional>

namespace quarin::sim {

struct FamilyRow {
    int family;
    const char* model;
    int baud;  // the speed the instrument talks at after power-on
};

// The seven instrument families; a fixture names its family by number or model.
std::optional<FamilyRow> FindFamily(const QString& numberOrModel);

}  // namespace quarin::sim
