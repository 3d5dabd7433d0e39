#pragma once

#include <QDateTime>
#include <vector>

#include "records/block_source.h"
#include "records/record_text.h"
#include "records/session_data.h"
#include "records/value_writers.h"

namespace quarin::records {

// One instrument record as the reading session hands it over: the body
// (header removed), the two block numbers of the header and the time.
struct DecodeInput {
    RecordText body;
    int firstBlock = -1;
    int blockCount = 0;
    QDateTime time;
};

struct DecodeContext {
    ValueWriter& writer;
    BlockSource& blocks;
    const SessionData& session;
};

enum class DecodeResult {
    Complete,
    // A block exchange failed part-way: the measurement is incomplete and
    // must not be kept.
    LinkFailed,
};

using DecoderFunction = DecodeResult (*)(const DecodeInput& input, DecodeContext& context);

// The decoder of a kind code, or nullptr for a kind that keeps its
// measurement row only.
DecoderFunction FindDecoder(int kind);
// Every kind code that has a decoder, in table order.
std::vector<int> DecodedKinds();

// Where a read-out finds the decoder of a kind: the table above, or in tests
// a table as an older version had it.
using DecoderLookup = DecoderFunction (*)(int kind);

// Names the measurement from the kind table and runs the kind's decoder, if
// there is one.
DecodeResult DecodeMeasurement(int kind, const DecodeInput& input, DecodeContext& context,
                               DecoderLookup findDecoder = &FindDecoder);

}  // namespace quarin::records
