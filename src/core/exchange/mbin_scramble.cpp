#include "exchange/mbin_scramble.h"

#include "db/settings.h"

namespace quarin::exchange {
namespace {

constexpr int kBlock = 64;

// Our own defaults: table A counts up by a step coprime to 256 from an odd
// start, table B runs down from the top; any two tables work as long as the
// writer of the files uses the same.
ScrambleTables MakeDefaults() {
    ScrambleTables t;
    for (int j = 0; j < kBlock; ++j) {
        t.a[static_cast<size_t>(j)] = static_cast<std::uint8_t>((0x5B + 37 * j) & 0xFF);
        t.b[static_cast<size_t>(j)] = static_cast<std::uint8_t>((0xC3 - 11 * j) & 0xFF);
    }
    return t;
}

bool ReadTable(const QString& text, std::array<std::uint8_t, 64>& table) {
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kBlock)
        return false;
    for (int j = 0; j < kBlock; ++j)
        table[static_cast<size_t>(j)] = static_cast<std::uint8_t>(decoded.decoded[j]);
    return true;
}

}  // namespace

ScrambleTables DefaultScrambleTables() {
    return MakeDefaults();
}

ScrambleTables ReadScrambleTables(const db::Settings& settings) {
    ScrambleTables tables = MakeDefaults();
    ScrambleTables read;
    if (ReadTable(settings.ReadSetting(QStringLiteral("CloudScrambleA"), QString()), read.a))
        tables.a = read.a;
    if (ReadTable(settings.ReadSetting(QStringLiteral("CloudScrambleB"), QString()), read.b))
        tables.b = read.b;
    return tables;
}

void Scramble(QByteArray& bytes, const ScrambleTables& tables) {
    char* data = bytes.data();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto j = static_cast<size_t>(i % kBlock);
        const auto b = static_cast<size_t>((i / kBlock) % kBlock);
        data[i] = static_cast<char>(static_cast<std::uint8_t>(data[i]) ^ tables.a[j] ^ tables.b[b]);
    }
}

}  // namespace quarin::exchange
