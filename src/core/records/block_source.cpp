/*
 * Builds a block request, sends it through the BlockSource and reports the outcome in a
 * FetchedBlock, whose text is filled only when a reply came.
 */
#include "records/block_source.h"

#include "base/text_helpers.h"

namespace quarin::records {

QString BlockCommand(int number, BlockNumberPadding padding) {
    return QStringLiteral("R305") +
           (padding == BlockNumberPadding::Zeros ? ZeroPad(number, 5) : BlankPad(number, 5));
}

FetchedBlock FetchBlock(BlockSource& source, int number, BlockNumberPadding padding) {
    FetchedBlock block;
    // The default status NotRequested goes back without any use of the link.
    if (number < 0)
        return block;
    std::optional<QByteArray> reply = source.Exchange(BlockCommand(number, padding));
    if (!reply) {
        block.status = BlockStatus::LinkFailed;
        return block;
    }
    block.status = BlockStatus::Received;
    block.text = RecordText(std::move(*reply));
    return block;
}

}  // namespace quarin::records
