#pragma once

#include <span>

#include "records/flue_gas_columns.h"

// What the three flue-gas kinds of the HW35 (602, 603, 604) have in common:
// the record layout of their combustion values and block A = f-1 with the
// values in mg/kWh, the NO sensor mark (A 6/1) and the flow unit (A 42/1).
namespace quarin::records::hw35 {

// Block A says the instrument has an NO sensor.
bool NoSensor(const FlueGasState& state);
// R 119/1 is 1: the record carries its VGI value.
bool VgiPresent(const FlueGasState& state);
// R 94/1 is 1: the record carries its ET value.
bool EtPresent(const FlueGasState& state);

// Rows 11-17, from CO2 to the boiler temperature.
std::span<const Column> CombustionRows();
// Rows 22-25 and 29: oil derivative, VGI, CO, NO and NOx from block A.
std::span<const Column> TailRows();

// "@MITTELWERTMESSUNG" when R 93/1 is above 0.
void WriteAveraging(const FlueGasState& state, DecodeContext& context, QStringView value,
                    QStringView unit);

}  // namespace quarin::records::hw35
