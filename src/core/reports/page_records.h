#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

// The drawing records of a page. A record is an int32 kind code followed by
// its fields, little-endian, without padding or length prefix, so a reader
// must know every kind's layout to reach the next record. Positions are
// absolute millimetres on the paper; colours are Windows values 0x00BBGGRR.
namespace quarin::reports {

// Text records of the first page-file version lack the after-flowing byte;
// a document read from such a file keeps that layout.
enum class RecordLayout { Version1 = 1, Version2 = 2 };

enum class RecordKind : std::int32_t {
    Text = 1,
    VerticalRule = 5,
    HorizontalRule = 6,
    Line = 7,
    Box = 8,
    Barcode = 11,
    Picture = 21,
};

struct TextRecord {
    double x = 0;      // left edge of the text box
    double y = 0;      // top of the box
    double textX = 0;  // where the text starts
    double width = 0;  // 0: automatic, measured on the device that draws it
    double height = 0;
    double penWidth = 0;  // of the frame
    std::int32_t fontId = 1;
    bool frame = false;
    QString text;
    bool afterFlowing = false;  // follows a flowing text on the same line
};

struct VerticalRuleRecord {
    double x = 0, y = 0, length = 0, penWidth = 0;
    std::int32_t colour = 0;
};

struct HorizontalRuleRecord {
    double x = 0, y = 0, length = 0, penWidth = 0;
    std::int32_t colour = 0;
};

struct LineRecord {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, penWidth = 0;
    std::int32_t colour = 0;
};

struct BoxRecord {
    double x = 0, y = 0, width = 0, height = 0, penWidth = 0;
    std::int32_t outlineColour = 0;
    std::int32_t fillColour = 0xFFFFFF;
};

// 1 Code 39 extended, 2/3/4 Code 128 set A/B/C; anything else draws as Code 39.
struct BarcodeRecord {
    std::int32_t symbology = 1;
    double x = 0, y = 0, height = 0, moduleWidth = 0;
    std::int32_t angle = 0;
    QString text;
};

// The picture is a complete JPEG stream; its end-of-image marker ends the record.
struct PictureRecord {
    double x = 0, y = 0, width = 0, height = 0;
    QByteArray jpeg;
};

using PageRecord = std::variant<TextRecord, VerticalRuleRecord, HorizontalRuleRecord, LineRecord,
                                BoxRecord, BarcodeRecord, PictureRecord>;

// Appends one record in the given layout. Texts are written in Windows-1252.
void AppendRecord(QByteArray& stream, const PageRecord& record, RecordLayout layout);

// Length of the JPEG stream at the start of `bytes` (start-of-image through
// end-of-image), found by walking its segments; nullopt when it is not one.
std::optional<qsizetype> JpegStreamLength(QByteArrayView bytes);

// Walks a record stream. Every field is checked against the bytes left: a
// truncated record, a length that overruns the stream or an unknown kind ends
// the walk (an unknown kind's length cannot be known, so nothing after it can
// be read).
class RecordReader {
public:
    RecordReader(QByteArrayView stream, RecordLayout layout) : stream_(stream), layout_(layout) {}

    // The next record, or nullopt at the end or where the stream stops making sense.
    std::optional<PageRecord> Next();
    // True once Next() stopped before the end of the stream.
    bool Damaged() const { return damaged_; }

private:
    QByteArrayView stream_;
    RecordLayout layout_;
    qsizetype pos_ = 0;
    bool damaged_ = false;
};

}  // namespace quarin::reports
