#pragma once

#include <QString>

// The instrument's fuel list: "R402" tells how many, "R401" + the number in
// two digits gives each one.
namespace quarin {

// The number of fuels, 0..17 whatever the reply says.
int ParseFuelCount(const QString& reply);
// The fuel's name: the third ";" field.
QString ParseFuelName(const QString& reply);

}  // namespace quarin
