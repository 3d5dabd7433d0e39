/*
 * Encodes drawing records into a page's byte stream and decodes them one at a time. AppendRecord()
 * visits the variant with an Appender that writes the kind code and then the fields;
 * RecordReader::Next() switches on that code and reads the fields in the same order. No record
 * carries its total length, so one field read or written differently shifts everything behind it.
 * Pictures are delimited by walking the JPEG data itself.
 */
#include "reports/page_records.h"

#include "reports/binary_io.h"

namespace quarin::reports {
namespace {

void Kind(BinaryWriter& w, RecordKind kind) {
    w.Int32(static_cast<std::int32_t>(kind));
}

// Holds one call operator per alternative of PageRecord; std::visit does not compile if a new
// record type lacks one. The order of the writes must match the reads in RecordReader::Next().
struct Appender {
    BinaryWriter& w;
    RecordLayout layout;

    void operator()(const TextRecord& r) const {
        Kind(w, RecordKind::Text);
        w.Double(r.x);
        w.Double(r.y);
        w.Double(r.textX);
        w.Double(r.width);
        w.Double(r.height);
        w.Double(r.penWidth);
        w.Int32(r.fontId);
        w.Byte(r.frame ? 1 : 0);
        w.Text(r.text);
        // A Version1 text record ends with its text. An extra byte there would be taken as the
        // start of the next kind code and break the rest of the stream.
        if (layout == RecordLayout::Version2)
            w.Byte(r.afterFlowing ? 1 : 0);
    }
    void operator()(const VerticalRuleRecord& r) const {
        Kind(w, RecordKind::VerticalRule);
        Rule(r.x, r.y, r.length, r.penWidth, r.colour);
    }
    void operator()(const HorizontalRuleRecord& r) const {
        Kind(w, RecordKind::HorizontalRule);
        Rule(r.x, r.y, r.length, r.penWidth, r.colour);
    }
    void Rule(double x, double y, double length, double pen, std::int32_t colour) const {
        w.Double(x);
        w.Double(y);
        w.Double(length);
        w.Double(pen);
        w.Int32(colour);
    }
    void operator()(const LineRecord& r) const {
        Kind(w, RecordKind::Line);
        w.Double(r.x1);
        w.Double(r.y1);
        w.Double(r.x2);
        w.Double(r.y2);
        w.Double(r.penWidth);
        w.Int32(r.colour);
    }
    void operator()(const BoxRecord& r) const {
        Kind(w, RecordKind::Box);
        w.Double(r.x);
        w.Double(r.y);
        w.Double(r.width);
        w.Double(r.height);
        w.Double(r.penWidth);
        w.Int32(r.outlineColour);
        w.Int32(r.fillColour);
    }
    void operator()(const BarcodeRecord& r) const {
        Kind(w, RecordKind::Barcode);
        w.Int32(r.symbology);
        w.Double(r.x);
        w.Double(r.y);
        w.Double(r.height);
        w.Double(r.moduleWidth);
        w.Int32(r.angle);
        w.Text(r.text);
    }
    void operator()(const PictureRecord& r) const {
        Kind(w, RecordKind::Picture);
        w.Double(r.x);
        w.Double(r.y);
        w.Double(r.width);
        w.Double(r.height);
        // Goes out without a length. The reader finds its end by the end-of-image marker, so the
        // bytes must be one complete JPEG stream.
        w.Bytes(r.jpeg);
    }
};

// Every field is present once the fixed part fits: the reads below cannot fail.
constexpr qsizetype kRuleSize = 4 * 8 + 4;

// Markers that stand alone, without a length field.
bool StandaloneMarker(unsigned char m) {
    // Taking a length after one of these would misread what follows: in FF D0 FF D9 the size would
    // come out as 0xFFD9, or 65497.
    return m == 0x01 || (m >= 0xD0 && m <= 0xD7);
}

template <typename Record>
std::optional<PageRecord> ReadRule(BinaryReader& r) {
    Record rec;
    // Declarators are evaluated from left to right, so the reads follow the stream order. As
    // function arguments they would have no fixed order.
    const auto x = r.Double(), y = r.Double(), length = r.Double(), pen = r.Double();
    const auto colour = r.Int32();
    // Testing the last field is enough, since the caller has compared the bytes left with
    // kRuleSize, 36 bytes.
    if (!colour)
        return std::nullopt;
    rec.x = *x;
    rec.y = *y;
    rec.length = *length;
    rec.penWidth = *pen;
    rec.colour = *colour;
    return rec;
}

}  // namespace

// A stream must keep one layout throughout, because RecordReader applies a single layout to all
// its records.
void AppendRecord(QByteArray& stream, const PageRecord& record, RecordLayout layout) {
    BinaryWriter w(stream);
    std::visit(Appender{w, layout}, record);
}

std::optional<qsizetype> JpegStreamLength(QByteArrayView bytes) {
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const qsizetype n = bytes.size();
    // Four bytes are the least possible, the start and end markers alone: FF D8 FF D9 returns 4.
    if (n < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    qsizetype i = 2;
    while (i < n) {
        if (at(i) != 0xFF)
            return std::nullopt;
        while (i < n && at(i) == 0xFF)
            ++i;  // fill bytes
        if (i >= n)
            return std::nullopt;
        const unsigned char marker = at(i++);
        // i has already moved past the marker, so it equals the length including the end-of-image
        // marker.
        if (marker == 0xD9)
            return i;
        if (StandaloneMarker(marker))
            continue;
        if (n - i < 2)
            return std::nullopt;
        // The length is big-endian and counts its own two bytes: 00 10 means these two and 14
        // more. Jumping over the whole segment keeps an FF D9 inside it, as in an embedded
        // thumbnail, from ending the picture.
        const qsizetype length = (qsizetype(at(i)) << 8) | at(i + 1);
        if (length < 2 || length > n - i)
            return std::nullopt;
        i += length;
        // Only a start-of-scan header is followed by data without a length; after other segments
        // the next marker comes at once.
        if (marker != 0xDA)
            continue;
        // Entropy-coded data runs until a marker other than a stuffed zero
        // or a restart marker.
        while (i < n) {
            if (at(i) != 0xFF) {
                ++i;
                continue;
            }
            if (i + 1 >= n)
                return std::nullopt;
            const unsigned char next = at(i + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                i += 2;
                continue;
            }
            // Moves one byte only, as the second FF may begin the marker. In FF FF D9 the next
            // pass sees FF D9 and leaves the loop.
            if (next == 0xFF) {
                ++i;
                continue;
            }
            // i still points at the FF, so the outer loop reads this marker. It may open another
            // scan, as in progressive pictures.
            break;
        }
    }
    return std::nullopt;
}

// Each call decodes from pos_, which moves only after a complete record. A failure sets damaged_,
// and from then on every call returns nullopt; at a regular end damaged_ stays false.
std::optional<PageRecord> RecordReader::Next() {
    if (damaged_ || pos_ >= stream_.size())
        return std::nullopt;
    BinaryReader r(stream_, pos_);
    const auto fail = [this]() -> std::optional<PageRecord> {
        damaged_ = true;
        return std::nullopt;
    };
    const auto kind = r.Int32();
    if (!kind)
        return fail();
    std::optional<PageRecord> out;
    // The enum has a fixed underlying type, so the cast is defined for codes without an
    // enumerator; they reach the default branch.
    switch (static_cast<RecordKind>(*kind)) {
        case RecordKind::Text: {
            // 53 bytes: six doubles, the font id and the frame byte. The text behind them varies
            // in length and is checked separately.
            if (r.Left() < 6 * 8 + 4 + 1)
                return fail();
            TextRecord t;
            const auto x = r.Double(), y = r.Double(), tx = r.Double(), w = r.Double(),
                       h = r.Double(), pen = r.Double();
            const auto font = r.Int32();
            const auto frame = r.Byte();
            if (!frame)
                return fail();
            const auto text = r.Text();
            if (!text)
                return fail();
            // In a Version1 stream the next byte already belongs to the next record, so
            // afterFlowing keeps its default of false.
            if (layout_ == RecordLayout::Version2) {
                const auto flow = r.Byte();
                if (!flow)
                    return fail();
                t.afterFlowing = *flow == 1;
            }
            t.x = *x;
            t.y = *y;
            t.textX = *tx;
            t.width = *w;
            t.height = *h;
            t.penWidth = *pen;
            t.fontId = *font;
            t.frame = *frame == 1;
            t.text = *text;
            out = std::move(t);
            break;
        }
        case RecordKind::VerticalRule:
            if (r.Left() < kRuleSize)
                return fail();
            out = ReadRule<VerticalRuleRecord>(r);
            break;
        case RecordKind::HorizontalRule:
            if (r.Left() < kRuleSize)
                return fail();
            out = ReadRule<HorizontalRuleRecord>(r);
            break;
        case RecordKind::Line: {
            if (r.Left() < 5 * 8 + 4)
                return fail();
            const auto x1 = r.Double(), y1 = r.Double(), x2 = r.Double(), y2 = r.Double(),
                       pen = r.Double();
            const auto colour = r.Int32();
            if (!colour)
                return fail();
            // Aggregate initialisation goes by member order, so reordering the struct's members
            // would silently mix up values here.
            out = LineRecord{*x1, *y1, *x2, *y2, *pen, *colour};
            break;
        }
        case RecordKind::Box: {
            if (r.Left() < 5 * 8 + 2 * 4)
                return fail();
            const auto x = r.Double(), y = r.Double(), w = r.Double(), h = r.Double(),
                       pen = r.Double();
            const auto outline = r.Int32();
            const auto fill = r.Int32();
            if (!fill)
                return fail();
            out = BoxRecord{*x, *y, *w, *h, *pen, *outline, *fill};
            break;
        }
        case RecordKind::Barcode: {
            if (r.Left() < 4 + 4 * 8 + 4)
                return fail();
            BarcodeRecord b;
            const auto sym = r.Int32();
            const auto x = r.Double(), y = r.Double(), h = r.Double(), mw = r.Double();
            const auto angle = r.Int32();
            if (!angle)
                return fail();
            const auto text = r.Text();
            if (!text)
                return fail();
            b.symbology = *sym;
            b.x = *x;
            b.y = *y;
            b.height = *h;
            b.moduleWidth = *mw;
            b.angle = *angle;
            b.text = *text;
            out = std::move(b);
            break;
        }
        case RecordKind::Picture: {
            if (r.Left() < 4 * 8)
                return fail();
            const auto x = r.Double(), y = r.Double(), w = r.Double(), h = r.Double();
            if (!h)
                return fail();
            // The JPEG data begins right after the four doubles and has no length field, so its
            // extent must be found before it can be copied.
            const auto length = JpegStreamLength(stream_.sliced(r.Position()));
            if (!length)
                return fail();
            PictureRecord p{*x, *y, *w, *h, stream_.sliced(r.Position(), *length).toByteArray()};
            // Brings the position to the end of the picture; pos_ is taken from it below and must
            // point at the next kind code.
            r.Skip(*length);
            out = std::move(p);
            break;
        }
        default:
            return fail();
    }
    // Catches an empty result from ReadRule().
    if (!out)
        return fail();
    pos_ = r.Position();
    return out;
}

}  // namespace quarin::reports
