#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "records/record_text.h"

namespace quarin::records {

// Where a decoder gets the further data blocks of a measurement: the
// instrument link during a read-out, a fixture in tests. Decoders never see
// a port.
class BlockSource {
public:
    virtual ~BlockSource() = default;
    // Sends one command line and returns its reply; nullopt when the link
    // failed (a timed-out reply is never data).
    virtual std::optional<QByteArray> Exchange(const QString& command) = 0;
};

// The kinds disagree on how the block number is padded to five characters.
enum class BlockNumberPadding { Zeros, Blanks };

enum class BlockStatus {
    Received,
    NotRequested,  // a block number below 0 is never asked for
    LinkFailed,
};

struct FetchedBlock {
    BlockStatus status = BlockStatus::NotRequested;
    RecordText text;

    bool Received() const { return status == BlockStatus::Received; }
    bool Failed() const { return status == BlockStatus::LinkFailed; }
};

// "R305" + the block number in five characters.
QString BlockCommand(int number, BlockNumberPadding padding);
FetchedBlock FetchBlock(BlockSource& source, int number, BlockNumberPadding padding);

}  // namespace quarin::records
