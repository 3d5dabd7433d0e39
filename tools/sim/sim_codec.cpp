/*
 * Converts text to the instrument's single-byte character set and renders raw bytes as readable
 * ASCII for transcripts. The two directions are independent: the first can fail on a character
 * without a byte, the second accepts any input.
 */
#include "sim_codec.h"

#include <array>

namespace quarin::sim {
namespace {

// Code points of the bytes 0x80..0x9F; the unassigned bytes map to the C1
// control of the same number so that a hex-written fixture byte round-trips.
constexpr std::array<char16_t, 32> kWindowsHighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// ASCII and 0xA0 to 0xFF keep their number; the rest is searched in the table, where the index
// gives the byte. The euro sign at index 0 becomes 0x80, while U+0080 has no entry and fails.
std::optional<char> ByteOf(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < kWindowsHighRow.size(); ++i) {
        if (kWindowsHighRow[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QByteArray> ToInstrumentBytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const std::optional<char> b = ByteOf(c.unicode());
        // One unmappable character rejects the whole text. Characters outside the 16-bit range
        // fail too, as their surrogates have no entry.
        if (!b)
            return std::nullopt;
        out.append(*b);
    }
    return out;
}

QByteArray EscapeBytes(const QByteArray& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Must come before the printable range, which includes the backslash.
        if (u == '\\') {
            out.append("\\\\");
        } else if (u == '\r') {
            out.append("\\r");
        } else if (u == '\n') {
            out.append("\\n");
        } else if (u == '\t') {
            out.append("\\t");
        } else if (u >= 0x20 && u < 0x7F) {
            out.append(c);
        } else {
            out.append("\\x");
            out.append(kHex[u >> 4]);
            out.append(kHex[u & 0x0F]);
        }
    }
    return out;
}

}  // namespace quarin::sim
