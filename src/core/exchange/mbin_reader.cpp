/*
 * Reads a measurement file whole into memory and gives out its measurements as text lines, key
 * values and picture bytes. OpenFile tells the two layouts apart, unscrambles a container and
 * checks the header; SelectMeasurement then notes where one measurement's objects lie; LoadSection
 * puts one section into lines_, and LookupKey searches just those lines. That order is required,
 * as each step works on what the one before left in the object. The first failure sticks in
 * errorCode_ and makes the later steps return early.
 */
#include "exchange/mbin_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/cp1252.h"
#include "base/text_helpers.h"

// Layouts, all integers little-endian:
//   single file   bytes 0..31: o0..o7, eight 32-bit offsets (header,
//                 customer, values, comment, pictures 1..4; 0 = no picture)
//   container     0 id, 4 version, 8 measurement count, 12 text offset,
//                 16 text length, 20.. directory of 256-byte entries
//   dir entry     0 block offset, 4 block length, 8 16-bit number, 10..255 name
//   block         0 object count, 4.. 12-byte objects
//   object        0 offset in the block, 4 length, 8 16-bit type, 10 unused
namespace quarin::exchange {
namespace {

constexpr std::int64_t kSingleHeader = 32;
constexpr std::int64_t kContainerHeader = 20;
constexpr std::int64_t kDirectoryEntry = 256;
constexpr std::int64_t kObjectEntry = 12;
constexpr int kPictureType = 5;
constexpr int kMaxPictures = 4;
// Limits in characters, applied before trimming, so leading blanks count towards them.
// KeyValue::text is not cut.
constexpr qsizetype kValueLength = 200;
constexpr qsizetype kUnitLength = 20;
constexpr std::uint32_t kContainerId = 48;
constexpr std::uint32_t kContainerVersion = 2;

QString Hex8(std::uint32_t value) {
    return QStringLiteral("%1").arg(value, 8, 16, QChar(u'0')).toUpper();
}

}  // namespace

// The key must equal everything before the first "=", blanks and case included; otherwise `out` is
// left untouched. "DP_PN00=[P1] 12,35;mbar" gives label "P1", value "12,35", unit "mbar" and text
// "[P1] 12,35;mbar".
bool ParseKeyLine(QStringView line, QStringView key, MBin2::KeyValue& out) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || line.left(equals) != key)
        return false;
    QStringView rest = line.mid(equals + 1);
    const qsizetype semicolon = rest.indexOf(u';');
    const qsizetype open = rest.indexOf(u'[');
    const qsizetype close = open >= 0 ? rest.indexOf(u']', open + 1) : -1;
    out = MBin2::KeyValue();
    out.text = rest.toString();
    // A label only in front of the value: a bracket in the unit is text.
    if (open >= 0 && close > open && (semicolon < 0 || open < semicolon)) {
        out.label = TrimBlanks(rest.mid(open + 1, close - open - 1));
        rest = rest.mid(close + 1);
    }
    // Searched anew, because a semicolon inside the label must not end the value: "K=[a;b]5;m"
    // gives label "a;b", value "5" and unit "m".
    const qsizetype end = rest.indexOf(u';');
    const QStringView value = end < 0 ? rest : rest.left(end);
    out.value = TrimBlanks(value.left(kValueLength));
    if (end >= 0)
        out.unit = TrimBlanks(rest.mid(end + 1).left(kUnitLength));
    return true;
}

// Keeps the first error only, so the reported code names the place where reading went wrong and
// not a follow-up.
void MBin2::Fail(int code, int second) {
    if (errorCode_ == 0) {
        errorCode_ = code;
        secondCode_ = second;
    }
}

// The length is compared with what is left after `start`, so no sum can overflow. In a file of 100
// bytes, start 101 gives kSeek, start 90 with length 20 gives kRead, and start 100 with length 0
// passes. A negative length, from an end before its start, is kRead as well.
bool MBin2::CheckExtent(std::int64_t start, std::int64_t length) {
    const std::int64_t size = bytes_.size();
    if (start < 0 || start > size) {
        Fail(mbin_error::kSeek);
        return false;
    }
    if (length < 0 || length > size - start) {
        Fail(mbin_error::kRead);
        return false;
    }
    return true;
}

// Leaves `value` as it was on failure. The bytes are shifted into place one by one, which works at
// unaligned positions and on a host of either byte order: 14 01 00 00 (hex) gives 276.
bool MBin2::ReadU32(std::int64_t at, std::uint32_t& value) {
    if (!CheckExtent(at, 4))
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData() + at);
    value = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return true;
}

bool MBin2::ReadU16(std::int64_t at, std::uint16_t& value) {
    if (!CheckExtent(at, 2))
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData() + at);
    value = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    return true;
}

// Starts from a fresh object, so one reader can open several files in turn; only the path and the
// tables survive, and both must be set before the call. The log ends with the error line whether
// or not opening worked.
void MBin2::OpenFile() {
    const QString fileName = fileName_;
    const ScrambleTables tables = tables_;
    *this = MBin2();
    fileName_ = fileName;
    tables_ = tables;
    log_ << QStringLiteral("Datei ") + fileName_;
    container_ = QFileInfo(fileName_).suffix().compare(u"mbin", Qt::CaseInsensitive) != 0;
    QFile file(fileName_);
    if (container_) {
        log_ << QStringLiteral("Mode: mBin2");
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(mbin_error::kUnscramble, 1);
        } else {
            bytes_ = file.readAll();
            // Must come before the header is read, since the header is scrambled too.
            Scramble(bytes_, tables_);
            open_ = true;
            ReadContainerHeader();
        }
    } else {
        log_ << QStringLiteral("Mode: mBin1");
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(mbin_error::kOpen);
        } else {
            bytes_ = file.readAll();
            open_ = true;
            ReadSingleHeader();
        }
    }
    Finish();
}

// Closes the log of an opening: "ErrorCode 0/0" after success, "ErrorCode 5/1" for a container
// that could not be opened.
void MBin2::Finish() {
    log_ << QString();
    log_ << QStringLiteral("ErrorCode ") + QString::number(errorCode_) + u'/' +
                QString::number(secondCode_);
}

void MBin2::ReadSingleHeader() {
    if (!CheckExtent(0, kSingleHeader))
        return;
    // Cannot fail, as the 32 bytes were checked as a whole.
    for (int i = 0; i < 8; ++i)
        ReadU32(4 * i, offsets_[i]);
    measurementCount_ = 1;
    // The four text sections follow one another; pictures may be absent.
    for (int i = 0; i < 4; ++i) {
        // Length 0 checks the start alone; an offset equal to the file size passes. Whether the
        // sections are in order shows when SectionExtent takes their lengths, and picture offsets
        // are checked in PictureExtent.
        if (!CheckExtent(offsets_[i], 0))
            return;
    }
}

void MBin2::ReadContainerHeader() {
    std::uint32_t count = 0;
    std::uint32_t textOffset = 0;
    std::uint32_t textLength = 0;
    if (!ReadU32(0, fileId_) || !ReadU32(4, fileVersion_) || !ReadU32(8, count) ||
        !ReadU32(12, textOffset) || !ReadU32(16, textLength))
        return;
    // Either mark is enough: files of the first cloud version carry only one.
    if (fileId_ != kContainerId && fileVersion_ != kContainerVersion) {
        Fail(mbin_error::kNotAccepted);
        return;
    }
    // Checks the whole directory at once in 64 bits, which bounds `count` by the file size before
    // it is narrowed to int and used for the loop. Two entries need 20 + 2 * 256 = 532 bytes.
    if (!CheckExtent(kContainerHeader, static_cast<std::int64_t>(count) * kDirectoryEntry))
        return;
    measurementCount_ = static_cast<int>(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int64_t at = kContainerHeader + static_cast<std::int64_t>(i) * kDirectoryEntry;
        DirectoryEntry entry;
        ReadU32(at, entry.offset);
        ReadU32(at + 4, entry.length);
        ReadU16(at + 8, entry.number);
        // The name field has 246 bytes and needs no terminator: without a zero byte all of it is
        // the name.
        const QByteArrayView nameBytes(bytes_.constData() + at + 10, kDirectoryEntry - 10);
        const qsizetype zero = nameBytes.indexOf('\0');
        entry.name = DecodeCp1252(zero < 0 ? nameBytes : nameBytes.first(zero));
        log_ << QStringLiteral("Messung ") + BlankPad(i, 2) + QStringLiteral(" Pos:$") +
                    Hex8(entry.offset) + QStringLiteral(" Len:") + QString::number(entry.length) +
                    u' ' + BlankPad(entry.number, 3) + u' ' + entry.name;
        directory_.push_back(std::move(entry));
    }
    if (!CheckExtent(textOffset, textLength))
        return;
    log_ << QStringLiteral("-");
    // Borrows lines_ to decode the container's text for the log; it is cleared afterwards so that
    // Lines() does not show this text as a section.
    SetLines(QByteArrayView(bytes_.constData() + textOffset, textLength));
    log_ << lines_;
    lines_.clear();
}

// Can be called again for another index of the same open file, as the objects, picture count and
// MID of the previous selection are dropped first. On success the header section is left in
// Lines().
void MBin2::SelectMeasurement(int index) {
    if (errorCode_ != 0)
        return;
    if (!open_) {
        Fail(mbin_error::kNotOpen);
        return;
    }
    if (index < 0 || index >= measurementCount_) {
        Fail(mbin_error::kIndex);
        return;
    }
    selected_ = index;
    objectTypes_.clear();
    objects_.clear();
    pictureCount_ = 0;
    mid_.clear();
    if (container_) {
        const DirectoryEntry& entry = directory_[static_cast<size_t>(index)];
        std::uint32_t count = 0;
        if (!CheckExtent(entry.offset, entry.length) || !ReadU32(entry.offset, count))
            return;
        const std::int64_t table = static_cast<std::int64_t>(count) * kObjectEntry;
        // The object table has to fit behind the 4-byte count: three objects need 36 bytes, so a
        // block of at least 40. A block shorter than 4 bytes fails even with count 0, because the
        // right side is then negative.
        if (table > static_cast<std::int64_t>(entry.length) - 4) {
            Fail(mbin_error::kRead);
            return;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int64_t at = entry.offset + 4 + static_cast<std::int64_t>(i) * kObjectEntry;
            std::uint32_t offset = 0;
            std::uint32_t length = 0;
            std::uint16_t type = 0;
            ReadU32(at, offset);
            ReadU32(at + 4, length);
            ReadU16(at + 8, type);
            // An object must lie inside its own measurement's block.
            if (static_cast<std::int64_t>(offset) + length > entry.length) {
                Fail(mbin_error::kRead);
                return;
            }
            // Offsets in the table count from the block's start; they are stored as positions in
            // the file, so later reads need no directory entry.
            const std::int64_t start = static_cast<std::int64_t>(entry.offset) + offset;
            objectTypes_.push_back(type);
            objects_.push_back({start, start + length});
            if (type == kPictureType)
                ++pictureCount_;
        }
    } else {
        // The count is the highest slot in use, not the number of pictures: with o4 and o6 set and
        // o5 zero it is 3, and Picture(1) is empty.
        for (int n = 1; n <= kMaxPictures; ++n) {
            if (offsets_[3 + n] > 0)
                pictureCount_ = n;
        }
    }
    log_ << QStringLiteral("Messung ") + QString::number(index);
    log_ << QStringLiteral("Bildzahl ") + QString::number(pictureCount_);
    if (LoadSection(MBinSection::Header) && LookupKey(u"MID"))
        mid_ = found_.value;
    log_ << QStringLiteral("MID ") + mid_;
}

// In a container the first object of the wanted type is taken, wherever it stands in the table;
// its bounds were checked on selection. A missing one gives an empty extent and still succeeds.
bool MBin2::SectionExtent(MBinSection section, Extent& extent) {
    const std::int64_t size = bytes_.size();
    if (container_) {
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (objectTypes_[i] == static_cast<std::uint16_t>(section)) {
                extent = objects_[i];
                return true;
            }
        }
        extent = {0, 0};
        return true;
    }
    // Header [o0, o1), customer [o1, o2), values [o2, o3), comment [o3, o4)
    // or to the end of the file without pictures.
    int first = 0;
    // The enum values are container object types and do not follow the order in a single file,
    // where the customer comes before the values; hence the explicit mapping.
    switch (section) {
        case MBinSection::Header:
            first = 0;
            break;
        case MBinSection::Customer:
            first = 1;
            break;
        case MBinSection::Values:
            first = 2;
            break;
        case MBinSection::Comment:
            first = 3;
            break;
    }
    const std::int64_t start = offsets_[first];
    const std::int64_t end = (first == 3 && offsets_[4] == 0) ? size : offsets_[first + 1];
    // An end before its start makes the length negative and fails here with kRead.
    if (!CheckExtent(start, end - start))
        return false;
    extent = {start, end};
    return true;
}

// A UTF-8 byte order mark decides the encoding and is dropped, so that it does not become part of
// the first key; text without one is read as Windows-1252.
void MBin2::SetLines(QByteArrayView bytes) {
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    QString text;
    if (bytes.startsWith(QByteArrayView(kBom, 3)))
        text = QString::fromUtf8(bytes.sliced(3));
    else
        text = DecodeCp1252(bytes);
    lines_ = SplitTextLines(text);
}

// Replaces the lines of the section loaded before. Without a selected measurement the error is
// kNotOpen, the same as for an unopened file.
bool MBin2::LoadSection(MBinSection section) {
    if (errorCode_ != 0)
        return false;
    if (selected_ < 0) {
        Fail(mbin_error::kNotOpen);
        return false;
    }
    Extent extent;
    if (!SectionExtent(section, extent))
        return false;
    SetLines(QByteArrayView(bytes_.constData() + extent.start, extent.end - extent.start));
    return true;
}

// Scans from the top, so the first of several equal keys wins. A missing key empties found_, which
// keeps the previous result from being taken for this one; it is not an error.
bool MBin2::LookupKey(QStringView key) {
    if (errorCode_ != 0)
        return false;
    for (const QString& line : lines_) {
        if (ParseKeyLine(line, key, found_))
            return true;
    }
    found_ = KeyValue();
    return false;
}

bool MBin2::PictureExtent(int n, Extent& extent) {
    if (container_) {
        int seen = 0;
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (objectTypes_[i] != kPictureType)
                continue;
            // Here n counts the picture objects in table order, whereas in a single file it is a
            // fixed slot that may be empty.
            if (seen++ == n) {
                extent = objects_[i];
                return true;
            }
        }
        return false;
    }
    const std::int64_t start = offsets_[4 + n];
    if (start == 0)
        return false;
    // A picture runs to the next one, the last (and one before a missing
    // one) to the end of the file.
    const std::int64_t next = n < kMaxPictures - 1 ? offsets_[5 + n] : 0;
    // The last slot has no successor in offsets_, so `next` is 0 for n = 3 and the file size is
    // the end.
    const std::int64_t end = next != 0 ? next : bytes_.size();
    if (!CheckExtent(start, end - start))
        return false;
    extent = {start, end};
    return true;
}

QByteArray MBin2::Picture(int n) {
    if (errorCode_ != 0 || selected_ < 0 || n < 0 || n >= kMaxPictures)
        return {};
    Extent extent;
    if (!PictureExtent(n, extent))
        return {};
    return bytes_.mid(extent.start, extent.end - extent.start);
}

// A false return sets no error code, so a picture that cannot be written does not block further
// reading. Stem "M12" with n = 0 gives "M12_P1.jpg".
bool MBin2::ExtractPicture(int n, const QString& folder, const QString& stem) {
    if (errorCode_ != 0 || stem.isEmpty() || stem.contains(u'/') || stem.startsWith(u'.'))
        return false;
    const QByteArray picture = Picture(n);
    if (picture.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(stem + QStringLiteral("_P%1.jpg").arg(n + 1));
    // Written beside and renamed into place: a link standing at that name
    // is replaced, never followed out of the folder.
    QSaveFile out(path);
    // Nothing appears under the final name before commit(); on a failed or short write the
    // temporary file is discarded and an existing picture stays.
    if (!out.open(QIODevice::WriteOnly) || out.write(picture) != picture.size() || !out.commit())
        return false;
    log_ << QStringLiteral("Bild ") + path;
    return true;
}

// Frees the file's bytes, so sections and pictures must be fetched before. MID, directory, loaded
// lines, log and error code remain readable.
void MBin2::Close() {
    bytes_.clear();
    open_ = false;
}

}  // namespace quarin::exchange
