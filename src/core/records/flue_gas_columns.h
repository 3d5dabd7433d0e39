#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <span>

#include "records/decoder_registry.h"
#include "records/record_text.h"

namespace quarin::records {

// The texts a flue-gas column can come from: the record and its data
// blocks. Blocks that were not fetched read as empty text.
enum class Buffer { R, A, E, F, M, S2, A2, B, C };
inline constexpr size_t kBufferCount = 9;

enum class UnitFrom {
    Fixed,      // the text in the column's unit
    Mass,       // the record's mass-concentration unit (R 107/1)
    Pressure,   // the record's pressure unit (R 121/1)
    Flow,       // "m3/h" when F 48/1 is 1, else "kg/h"
    MassRq110,  // the RQ110 mass-concentration unit (R 87/1)
    FlowA,      // "m3/h" when A 42/1 is 1, else "kg/h" (HW35)
};

enum class Put {
    Scaled,   // AddScaledField
    YesNo,    // AddYesNo
    Heading,  // AddText with an empty value
};

struct FlueGasState;
using Condition = bool (*)(const FlueGasState&);

// One value slot of a flue-gas kind, in the terms of the instrument's
// record layout.
struct Column {
    int nr;
    QStringView label;
    QStringView unit;
    UnitFrom unitFrom;
    int decimals;
    Buffer buffer;
    int position;
    int width;
    double divisor;
    Put put;
    Condition when;  // nullptr: always written
};

// One value of a single measurement of the Italian multi-point kinds, whose
// labels end in the measurement's number: Nr offset from the measurement's
// first number, label stem, unit, decimals, position offset from its start,
// width, divisor.
struct SingleField {
    int nrOffset;
    QStringView stem;
    QStringView unit;
    int decimals;
    int positionOffset;
    int width;
    double divisor;
};

// The record, the fetched blocks and the derived switches every flue-gas
// condition looks at.
struct FlueGasState {
    const DecodeInput& input;
    int version = 0;
    int variant = 0;        // R 119/1, 0 when blank or unreadable
    bool noPresent = true;  // NO sensor: R 113 is not a blank
    bool secondStage = false;
    std::array<RecordText, kBufferCount> buffers;
    std::array<bool, kBufferCount> fetched{};

    explicit FlueGasState(const DecodeInput& in);

    int f() const { return input.firstBlock; }
    int n() const { return input.blockCount; }
    // In the second stage of kind 421 the record and block A are its stage
    // texts S2 and A2.
    const RecordText& Text(Buffer buffer) const;
    bool Fetched(Buffer buffer) const { return fetched[static_cast<size_t>(buffer)]; }
    void Store(Buffer buffer, RecordText text);
};

// The condition of the nitrogen-oxide rows: the instrument has an NO sensor.
bool NoPresent(const FlueGasState& state);

// Fetches a block of the kind into `buffer` (blank-padded block number).
// Returns false at a link failure; a number below 0 is not asked for.
bool FetchInto(FlueGasState& state, DecodeContext& context, Buffer buffer, int number);

// Writes the rows of `columns` whose condition holds, `nrOffset` added.
void WriteColumns(std::span<const Column> columns, const FlueGasState& state,
                  DecodeContext& context, int nrOffset = 0);
// Writes the one row `column` when its condition holds.
void WriteColumn(const Column& column, const FlueGasState& state, DecodeContext& context);

// One single measurement from `start` of `text`, numbered from `firstNr`,
// every label the stem followed by `suffix`.
void WriteSingleFields(std::span<const SingleField> fields, const RecordText& text, int start,
                       int firstNr, const QString& suffix, ValueWriter& writer);

// The shared text rows of the flue-gas kinds.
void WriteFuel(int nr, QStringView label, const FlueGasState& state, DecodeContext& context);
// The fuel of the solid-fuel instruments (HW8 kind 404, HW35): indexes 50
// and 51 are wood and charcoal, built in outside the instrument's fuel list.
QString FuelNameWithWood(std::int64_t index, const SessionData& session);
void WriteFuelWithWood(int nr, QStringView label, const FlueGasState& state,
                       DecodeContext& context);
// The record's fuel (R 14/2) is one of those two.
bool BurnsWood(const FlueGasState& state);
// The record's comment A 4/40 into `Kommentar` when it is not empty.
void WriteComment(const FlueGasState& state, DecodeContext& context);

}  // namespace quarin::records
