/*
 * Turns numbers, byte runs and Windows-1252 text into a flat byte stream and back. The stream
 * holds no tags or types, so the reader must make its calls in the same order as the writer did; a
 * read of the wrong kind yields a wrong value, not an error. The writer appends to an array owned
 * by the caller, while the reader walks a view with a single position, which a failed read leaves
 * where it was.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/cp1252.h"

// Little-endian fields of page records and page files. The reader checks
// every field against the bytes left and never trusts a length it reads.
namespace quarin::reports {

class BinaryWriter {
public:
    explicit BinaryWriter(QByteArray& out) : out_(out) {}

    void Int32(std::int32_t value) {
        // Shifting the unsigned form keeps the byte order independent of the host and also works
        // for negative values: -2 is written as FE FF FF FF.
        const auto v = static_cast<std::uint32_t>(value);
        const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                               static_cast<char>((v >> 16) & 0xFF),
                               static_cast<char>((v >> 24) & 0xFF)};
        out_.append(bytes, 4);
    }
    void Double(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        out_.append(bytes, 8);
    }
    void Byte(std::uint8_t value) { out_.append(static_cast<char>(value)); }
    void Bytes(QByteArrayView bytes) { out_.append(bytes.data(), bytes.size()); }
    // int32 byte count, then the bytes in Windows-1252.
    void Text(const QString& text) { LengthAndBytes(EncodeCp1252(text)); }
    void LengthAndBytes(QByteArrayView bytes) {
        Int32(static_cast<std::int32_t>(bytes.size()));
        Bytes(bytes);
    }

private:
    // Not owned; the array must outlive the writer.
    QByteArray& out_;
};

class BinaryReader {
public:
    explicit BinaryReader(QByteArrayView in, qsizetype pos = 0) : in_(in), pos_(pos) {}

    qsizetype Position() const { return pos_; }
    qsizetype Left() const { return in_.size() - pos_; }
    bool AtEnd() const { return pos_ >= in_.size(); }

    std::optional<std::int32_t> Int32() {
        if (Left() < 4)
            return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }
    std::optional<double> Double() {
        if (Left() < 8)
            return std::nullopt;
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[pos_ + i]))
                    << (8 * i);
        pos_ += 8;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::optional<std::uint8_t> Byte() {
        if (Left() < 1)
            return std::nullopt;
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    // The result is a view into the input, not a copy, so it is valid only as long as the
    // underlying bytes are. A count of 0 succeeds with an empty view.
    std::optional<QByteArrayView> Bytes(qsizetype count) {
        if (count < 0 || count > Left())
            return std::nullopt;
        const QByteArrayView out = in_.sliced(pos_, count);
        pos_ += count;
        return out;
    }
    // A length-prefixed byte run; a negative length or one past the end fails.
    std::optional<QByteArrayView> LengthAndBytes() {
        const qsizetype start = pos_;
        const auto length = Int32();
        if (!length)
            return std::nullopt;
        auto bytes = Bytes(*length);
        // Int32 has already consumed the prefix, so step back over it: with a length of 10 and
        // only 6 bytes left, the position returns to the start of the prefix.
        if (!bytes)
            pos_ = start;
        return bytes;
    }
    std::optional<QString> Text() {
        const auto bytes = LengthAndBytes();
        if (!bytes)
            return std::nullopt;
        return DecodeCp1252(*bytes);
    }
    void Skip(qsizetype count) { pos_ += count; }

private:
    QByteArrayView in_;
    qsizetype pos_;
};

}  // namespace quarin::reports
