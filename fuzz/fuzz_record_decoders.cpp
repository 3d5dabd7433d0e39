// The decoders read instrument records and data blocks by fixed columns; no
// record, block or missing reply may crash them or read past a text. The
// first bytes choose the kind (every kind of the decoder table) and the
// header's block numbers, over the whole range a header's four and two
// columns can carry (-999..9999, -9..99); the rest is the record body, then
// one block reply per request until the data runs out (a failed exchange).
#include <cstddef>
#include <cstdint>

#include "base/translator.h"
#include "records/decoder_registry.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHead = 5;
    if (size < kHead)
        return 0;
    static const std::vector<int> kinds = quarin::records::DecodedKinds();
    const int kind = kinds[data[0] % kinds.size()];
    quarin::records::DecodeInput input;
    input.firstBlock = (data[1] << 8 | data[2]) % 10999 - 999;
    input.blockCount = data[3] % 109 - 9;
    input.time = QDateTime(QDate(2026, 3, 5), QTime(10, 1));
    const std::size_t bodyLength = std::min<std::size_t>(data[4] + 30u, size - kHead);
    input.body = quarin::records::RecordText(QByteArray(reinterpret_cast<const char*>(data + kHead),
                                                        static_cast<qsizetype>(bodyLength)));
    FuzzBlocks blocks(data + kHead + bodyLength, size - kHead - bodyLength);
    quarin::records::SessionData session;
    session.fuelNames = {QStringLiteral("Erdgas E"), QStringLiteral("Heizöl EL")};
    // Free entries in the first list, a yes/no item (answer type 0) in the second.
    session.checklists = {
        {QStringLiteral("Sichtprüfung"),
         {{1, QStringLiteral("Abgasweg frei"), QString()},
          {2, QStringLiteral("Fließdruck"), QStringLiteral("mbar")}}},
        {QStringLiteral("Heizraum"), {{0, QStringLiteral("Tür"), QStringLiteral("schliesst")}}}};
    quarin::records::StoredMeasurement measurement;
    quarin::KeyTranslator keys;
    quarin::records::ValueWriter writer(measurement, keys);
    quarin::records::DecodeContext context{writer, blocks, session};
    (void)quarin::records::DecodeMeasurement(kind, input, context);
    return 0;
}
