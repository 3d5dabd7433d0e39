#pragma once

#include <cstdint>
#include <vector>

namespace quarin {
class Translator;
}
namespace quarin::db {
class Connection;
}

namespace quarin::records {

enum class RedecodeResult {
    Decoded,
    UnknownMeasurement,
    NoRawRecord,   // stored before raw records were kept, or typed in
    NoDecoder,     // this version has none for its kind either
    BlockMissing,  // the decoder asks for a block that was never received
};

// Decodes a stored measurement again from its raw record, as a read-out
// with this version's decoders would have: its name, value rows, comment
// and curve are replaced in one unit of work; nothing changes unless it
// succeeds.
RedecodeResult Redecode(db::Connection& mainDatabase, std::int64_t mid,
                        const Translator& translator);

// The measurements whose raw record was stored without a decoder, by MID.
std::vector<std::int64_t> UndecodedMeasurements(db::Connection& mainDatabase);

}  // namespace quarin::records
