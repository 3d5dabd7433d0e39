#pragma once

#include <QString>

#include "records/flue_gas_columns.h"

// The text rows of the flue-gas kinds whose value comes from a small table.
namespace quarin::records {

// Row "@MITTELWERTMESSUNG" of kinds 402, 422, 421 (by R 108/1 clamped 0..5).
void WriteAveragingHw8(int nr, const FlueGasState& state, DecodeContext& context);
// The same for kind 423 (R 108/1 clamped 0..9, always minutes).
void WriteAveraging44(int nr, const FlueGasState& state, DecodeContext& context);
// Visual inspection of block A: "@OK" for "1", "@NICHTOK" for "2".
void WriteVisualInspection(int nr, const FlueGasState& state, DecodeContext& context);

}  // namespace quarin::records
