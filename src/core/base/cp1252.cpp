/*
 * Converts between Windows-1252 bytes and UTF-16 text through one table, which decoding indexes
 * directly and encoding searches backwards.
 */
#include "base/cp1252.h"

#include <array>

namespace quarin {
namespace {

// 0x80..0x9F; the five unassigned positions keep their C1 control code, as
// Windows' own conversion does, so every byte round-trips.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives the byte, or -1 when there is none. The euro sign U+20AC stands at index 0 and so becomes
// 0x80, while U+0080 itself is in no slot and gives -1.
int EncodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighTable[static_cast<size_t>(i)] == c)
            return 0x80 + i;
    }
    return -1;
}

}  // namespace

QString DecodeCp1252(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F) {
            out += QChar(kHighTable[u - 0x80]);
        } else {
            out += QChar(static_cast<char16_t>(u));
        }
    }
    return out;
}

QByteArray EncodeCp1252(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    // Works on UTF-16 units, so a character stored as a surrogate pair becomes two question marks.
    for (QChar c : text) {
        const int code = EncodeChar(c.unicode());
        out += code < 0 ? '?' : static_cast<char>(code);
    }
    return out;
}

bool FitsCp1252(QStringView text) {
    for (QChar c : text) {
        if (EncodeChar(c.unicode()) < 0)
            return false;
    }
    return true;
}

}  // namespace quarin
