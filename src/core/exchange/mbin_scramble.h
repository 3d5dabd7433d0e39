#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace quarin::db {
class Settings;
}

namespace quarin::exchange {

// The two 64-byte tables a cloud container is scrambled with. Byte j of
// block b (64 bytes each, counted from 0) is XORed with A[j] and B[b mod 64];
// the same operation scrambles and unscrambles. The cloud service and the
// program must agree on them, so they are settings ("CloudScrambleA",
// "CloudScrambleB": the 64 bytes in Base64 each, as the settings table's
// 120 characters hold them) with defaults of our own.
struct ScrambleTables {
    std::array<std::uint8_t, 64> a{};
    std::array<std::uint8_t, 64> b{};
};

ScrambleTables DefaultScrambleTables();

// The tables of the main database's settings; a setting that is not 64
// bytes in Base64 gives that table's default.
ScrambleTables ReadScrambleTables(const db::Settings& settings);

// Scrambles or unscrambles `bytes` in place.
void Scramble(QByteArray& bytes, const ScrambleTables& tables);

}  // namespace quarin::exchange
