#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace quarin::test {

// Cloud measurement files put together byte by byte from their layout, so a
// test states exactly what lies where.
struct MBinMeasurement {
    QByteArray header;
    QByteArray customer;
    QByteArray values;
    QByteArray comment;
    std::vector<QByteArray> pictures;

    // Text lines joined by CR LF, as the cloud writes them (Windows-1252).
    static QByteArray Lines(const QStringList& lines) {
        return lines.join(QStringLiteral("\r\n")).toLatin1();
    }
};

inline void PutU32(QByteArray& bytes, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void AppendU32(QByteArray& bytes, std::uint32_t v) {
    bytes.append(4, '\0');
    PutU32(bytes, bytes.size() - 4, v);
}

inline void AppendU16(QByteArray& bytes, std::uint16_t v) {
    bytes.append(static_cast<char>(v & 0xFF));
    bytes.append(static_cast<char>(v >> 8));
}

// A ".mbin" file: eight offsets (header, customer, values, comment,
// pictures 1..4 or 0), then the sections in that order.
inline QByteArray SingleMBinFile(const MBinMeasurement& m) {
    QByteArray file(32, '\0');
    std::uint32_t at = 32;
    const QByteArray* sections[] = {&m.header, &m.customer, &m.values, &m.comment};
    for (int i = 0; i < 4; ++i) {
        PutU32(file, 4 * i, at);
        at += static_cast<std::uint32_t>(sections[i]->size());
    }
    for (size_t n = 0; n < m.pictures.size() && n < 4; ++n) {
        PutU32(file, 16 + 4 * static_cast<qsizetype>(n), at);
        at += static_cast<std::uint32_t>(m.pictures[n].size());
    }
    for (const QByteArray* s : sections)
        file += *s;
    for (const QByteArray& p : m.pictures)
        file += p;
    return file;
}

// The scramble tables of these tests; a test that imports containers stores
// them as the settings "CloudScrambleA" and "CloudScrambleB".
struct TestScramble {
    std::array<std::uint8_t, 64> a{};
    std::array<std::uint8_t, 64> b{};
    TestScramble() {
        for (int j = 0; j < 64; ++j) {
            a[static_cast<size_t>(j)] = static_cast<std::uint8_t>(j * 7 + 1);
            b[static_cast<size_t>(j)] = static_cast<std::uint8_t>(200 - j);
        }
    }
    // As the settings hold them: the 64 bytes in Base64.
    QString SettingA() const { return Setting(a); }
    QString SettingB() const { return Setting(b); }
    static QString Setting(const std::array<std::uint8_t, 64>& t) {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(t.data()), 64).toBase64());
    }
    // Byte j of 64-byte block k: XOR A[j] and B[k mod 64].
    QByteArray Apply(QByteArray bytes) const {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(static_cast<std::uint8_t>(bytes[i]) ^
                                         a[static_cast<size_t>(i % 64)] ^
                                         b[static_cast<size_t>((i / 64) % 64)]);
        }
        return bytes;
    }
};

// A container: id, version, count, text block offset and length, 256-byte
// directory entries, the text block, then one block per measurement (object
// count, 12-byte object entries, the objects). Returned unscrambled.
struct MBinContainer {
    std::uint32_t id = 48;
    std::uint32_t version = 2;
    QByteArray text = "Cloud export";
    std::vector<MBinMeasurement> measurements;

    static QByteArray Block(const MBinMeasurement& m) {
        struct Object {
            std::uint16_t type;
            const QByteArray* bytes;
        };
        std::vector<Object> objects;
        // Only the sections given: a missing one reads as empty.
        if (!m.header.isEmpty())
            objects.push_back({1, &m.header});
        if (!m.values.isEmpty())
            objects.push_back({2, &m.values});
        if (!m.customer.isEmpty())
            objects.push_back({3, &m.customer});
        if (!m.comment.isEmpty())
            objects.push_back({4, &m.comment});
        for (const QByteArray& p : m.pictures)
            objects.push_back({5, &p});
        QByteArray block;
        AppendU32(block, static_cast<std::uint32_t>(objects.size()));
        std::uint32_t at = 4 + 12 * static_cast<std::uint32_t>(objects.size());
        for (const Object& o : objects) {
            AppendU32(block, at);
            AppendU32(block, static_cast<std::uint32_t>(o.bytes->size()));
            AppendU16(block, o.type);
            AppendU16(block, 0);
            at += static_cast<std::uint32_t>(o.bytes->size());
        }
        for (const Object& o : objects)
            block += *o.bytes;
        return block;
    }

    QByteArray Plain() const {
        QByteArray file;
        const auto count = static_cast<std::uint32_t>(measurements.size());
        const std::uint32_t textAt = 20 + 256 * count;
        AppendU32(file, id);
        AppendU32(file, version);
        AppendU32(file, count);
        AppendU32(file, textAt);
        AppendU32(file, static_cast<std::uint32_t>(text.size()));
        std::uint32_t at = textAt + static_cast<std::uint32_t>(text.size());
        QByteArray blocks;
        for (std::uint32_t i = 0; i < count; ++i) {
            const QByteArray block = Block(measurements[i]);
            QByteArray entry(256, '\0');
            PutU32(entry, 0, at);
            PutU32(entry, 4, static_cast<std::uint32_t>(block.size()));
            entry[8] = static_cast<char>(i + 1);
            const QByteArray name = "Messung " + QByteArray::number(i + 1);
            entry.replace(10, name.size(), name);
            file += entry;
            blocks += block;
            at += static_cast<std::uint32_t>(block.size());
        }
        return file + text + blocks;
    }
};

}  // namespace quarin::test
