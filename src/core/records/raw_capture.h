#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/block_source.h"
#include "records/session_data.h"

namespace quarin::records {

// One data block as the instrument sent it.
struct CapturedBlock {
    int number = 0;
    QByteArray reply;

    bool operator==(const CapturedBlock&) const = default;
};

// What a measurement was made from, kept as received, so that a program
// version with a decoder for its kind can decode it again: the record with
// its header, the body and block numbers the decoder was given, every block
// fetched, and the fuels and checklists the decoders look things up in.
struct RawCapture {
    QByteArray record;
    QByteArray body;
    int firstBlock = -1;
    int blockCount = 0;
    std::vector<CapturedBlock> blocks;
    SessionData session;
    // Whether the kind had a decoder when the measurement was stored.
    bool decoded = false;

    const CapturedBlock* FindBlock(int number) const;
};

// The text forms the `RawRecord` table keeps: bytes percent-encoded (every
// byte survives, the ASCII of a record stays readable), one block or list
// entry a line.
QString RawBytesText(const QByteArray& bytes);
QByteArray RawBytesFromText(const QString& text);
QString BlocksText(const std::vector<CapturedBlock>& blocks);
std::vector<CapturedBlock> BlocksFromText(const QString& text);
QString FuelsText(const std::vector<QString>& fuels);
std::vector<QString> FuelsFromText(const QString& text);
QString ChecklistsText(const std::vector<Checklist>& checklists);
std::vector<Checklist> ChecklistsFromText(const QString& text);

// The block number of an "R305" command, whatever its padding.
std::optional<int> BlockNumberOf(const QString& command);

// Passes every exchange on and keeps each block that arrived.
class CapturingBlockSource final : public BlockSource {
public:
    CapturingBlockSource(BlockSource& inner, RawCapture& capture)
        : inner_(inner), capture_(capture) {}
    std::optional<QByteArray> Exchange(const QString& command) override;

private:
    BlockSource& inner_;
    RawCapture& capture_;
};

// Answers block requests from a capture; a block never captured is a failed
// exchange, so a decoder cannot mistake it for an empty one.
class CapturedBlockSource final : public BlockSource {
public:
    explicit CapturedBlockSource(const RawCapture& capture) : capture_(capture) {}
    std::optional<QByteArray> Exchange(const QString& command) override;
    bool MissedBlock() const { return missed_; }

private:
    const RawCapture& capture_;
    bool missed_ = false;
};

}  // namespace quarin::records
