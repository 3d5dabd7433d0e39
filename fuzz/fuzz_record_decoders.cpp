// The flue-gas decoders read instrument records and data blocks by fixed
// columns; no record, block or missing reply may crash them or read past a
// text. The first bytes choose the kind and the header's block numbers; the
// rest is the record body, then one block reply per request until the data
// runs out (a failed exchange).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/translator.h"
#include "records/decoder_registry.h"
#include "records/kind_table.h"

namespace {

class FuzzBlocks final : public quarin::records::BlockSource {
public:
    FuzzBlocks(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<QByteArray> Exchange(const QString&) override {
        if (at_ >= size_)
            return std::nullopt;
        const std::size_t length = std::min<std::size_t>(data_[at_], size_ - at_ - 1);
        QByteArray reply(reinterpret_cast<const char*>(data_ + at_ + 1),
                         static_cast<qsizetype>(length));
        at_ += length + 1;
        return reply;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Every kind the registry decodes, so a new decoder is fuzzed as soon as it
// is registered.
const std::vector<int>& DecodedKinds() {
    static const std::vector<int> kinds = [] {
        std::vector<int> found;
        for (int kind = quarin::records::kFirstKindCode; kind <= quarin::records::kLastKindCode;
             ++kind) {
            if (quarin::records::FindDecoder(kind) != nullptr)
                found.push_back(kind);
        }
        return found;
    }();
    return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::vector<int>& kinds = DecodedKinds();
    const int kind = kinds[data[0] % kinds.size()];
    quarin::records::DecodeInput input;
    input.firstBlock = static_cast<int>(static_cast<std::int8_t>(data[1]));
    input.blockCount = data[2] % 16;
    const std::size_t bodyLength = std::min<std::size_t>(data[3] + 30u, size - 4);
    input.body = quarin::records::RecordText(
        QByteArray(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(bodyLength)));
    FuzzBlocks blocks(data + 4 + bodyLength, size - 4 - bodyLength);
    quarin::records::SessionData session;
    session.fuelNames = {QStringLiteral("Erdgas E"), QStringLiteral("Heizöl EL")};
    quarin::records::StoredMeasurement measurement;
    quarin::KeyTranslator keys;
    quarin::records::ValueWriter writer(measurement, keys);
    quarin::records::DecodeContext context{writer, blocks, session};
    (void)quarin::records::DecodeMeasurement(kind, input, context);
    return 0;
}
