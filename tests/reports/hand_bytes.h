#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace quarin::reports::test {

// Builds page-file and record bytes field by field, independently of the
// program's writer, so tests compare against the format itself.
class HandBytes {
public:
    HandBytes& I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes_.append(static_cast<char>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    HandBytes& F64(double v) {
        std::uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            bytes_.append(static_cast<char>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    HandBytes& U8(std::uint8_t v) {
        bytes_.append(static_cast<char>(v));
        return *this;
    }
    // int32 length and the bytes as given (already Windows-1252).
    HandBytes& Text(const QByteArray& text) {
        I32(static_cast<std::int32_t>(text.size()));
        bytes_.append(text);
        return *this;
    }
    HandBytes& Raw(const QByteArray& raw) {
        bytes_.append(raw);
        return *this;
    }
    // Remembers where the next field starts.
    HandBytes& Mark(qsizetype& at) {
        at = bytes_.size();
        return *this;
    }
    const QByteArray& Bytes() const { return bytes_; }
    qsizetype Size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

}  // namespace quarin::reports::test
