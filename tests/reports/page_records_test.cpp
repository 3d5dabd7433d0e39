// The record codec: every kind written and read back, pictures found by
// their JPEG end, damaged and unknown streams.
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "hand_bytes.h"
#include "layout_fixture.h"

namespace quarin::reports::test {
namespace {

// The colours vary with x and y so that the compressed data is not one flat block. Passing another
// format gives bytes that are not a JPEG, and progressive gives a file with several scans.
QByteArray Jpeg(int w, int h, const char* format = "JPEG", bool progressive = false) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The order matters to the tests. The text comes first because its flow flag is lost in version 1,
// and a box follows the picture so that it reads back only if the picture's end was found exactly.
std::vector<PageRecord> AllKinds() {
    return {TextRecord{1, 2, 3, 4, 5, 0.1, 7, true, QStringLiteral("Grüße °C"), true},
            VerticalRuleRecord{1, 2, 3, 0.2, 0x123456},
            HorizontalRuleRecord{4, 5, 6, 0.3, 0x654321},
            LineRecord{1, 2, 3, 4, 0.5, 255},
            BoxRecord{10, 20, 30, 40, 0.1, 0, 0xFFFFFF},
            BarcodeRecord{2, 1, 2, 10, 0.25, 90, QStringLiteral("ABC123")},
            PictureRecord{5, 6, 7, 8, Jpeg(33, 17)},
            BoxRecord{1, 1, 1, 1, 0, 1, 2}};
}

QByteArray Stream(const std::vector<PageRecord>& records, RecordLayout layout) {
    QByteArray stream;
    for (const PageRecord& r : records)
        AppendRecord(stream, r, layout);
    return stream;
}

// Damaged is asked only after Next has returned nothing, when the reader has either reached the
// end or given up.
std::vector<PageRecord> ReadAll(const QByteArray& stream, RecordLayout layout, bool* damaged) {
    RecordReader reader(stream, layout);
    std::vector<PageRecord> out;
    while (auto r = reader.Next())
        out.push_back(*r);
    *damaged = reader.Damaged();
    return out;
}

// Compares the encoded bytes, using version 2 because it also stores the flow flag. Records of
// different kinds differ in their leading kind code.
bool Same(const PageRecord& a, const PageRecord& b) {
    QByteArray x, y;
    AppendRecord(x, a, RecordLayout::Version2);
    AppendRecord(y, b, RecordLayout::Version2);
    return x == y;
}

TEST(PageRecords, EveryKindReadsBackInBothLayouts) {
    for (RecordLayout layout : {RecordLayout::Version1, RecordLayout::Version2}) {
        const auto records = AllKinds();
        // Starts with the value the test does not expect, so the check below also shows that
        // ReadAll set it.
        bool damaged = true;
        const auto back = ReadAll(Stream(records, layout), layout, &damaged);
        EXPECT_FALSE(damaged);
        ASSERT_EQ(back.size(), records.size());
        // Starts at 1 because record 0 is the text, whose flow flag does not survive version 1; it
        // is checked on its own below.
        for (size_t i = 1; i < records.size(); ++i)
            EXPECT_TRUE(Same(back[i], records[i])) << i;
        const auto& text = std::get<TextRecord>(back[0]);
        EXPECT_EQ(text.text, u"Grüße °C");
        EXPECT_EQ(text.afterFlowing, layout == RecordLayout::Version2);
    }
}

TEST(PageRecords, KindCodesAndFieldOrder) {
    QByteArray stream;
    AppendRecord(stream, LineRecord{1, 2, 3, 4, 0.5, 255}, RecordLayout::Version2);
    AppendRecord(stream, BarcodeRecord{4, 1, 2, 3, 0.25, 90, QStringLiteral("A")},
                 RecordLayout::Version2);
    AppendRecord(stream, VerticalRuleRecord{1, 2, 3, 0.1, 7}, RecordLayout::Version2);
    AppendRecord(stream, HorizontalRuleRecord{1, 2, 3, 0.1, 7}, RecordLayout::Version2);
    // The codes are 7 for a line, 11 for a barcode, 5 for a vertical and 6 for a horizontal rule.
    // Saved files hold these numbers, so they must not change.
    HandBytes expected;
    expected.I32(7).F64(1).F64(2).F64(3).F64(4).F64(0.5).I32(255);
    expected.I32(11).I32(4).F64(1).F64(2).F64(3).F64(0.25).I32(90).Text("A");
    expected.I32(5).F64(1).F64(2).F64(3).F64(0.1).I32(7);
    expected.I32(6).F64(1).F64(2).F64(3).F64(0.1).I32(7);
    EXPECT_EQ(stream, expected.Bytes());
}

TEST(PageRecords, PictureEndsAtTheJpegEndMarker) {
    // A progressive JPEG has several scans and markers between them.
    for (const QByteArray& jpeg :
         {Jpeg(64, 48), Jpeg(1, 1), Jpeg(300, 7), Jpeg(64, 48, "JPEG", true)}) {
        // A second end marker follows the picture. Searching for the last one would give a length
        // 2 bytes too long, so the first real end must be found.
        const auto length = JpegStreamLength(jpeg + QByteArray("\xFF\xD9trailing", 10));
        ASSERT_TRUE(length.has_value());
        EXPECT_EQ(*length, jpeg.size());
    }
    EXPECT_TRUE(Jpeg(64, 48, "JPEG", true).contains(QByteArray("\xFF\xC2", 2)));  // progressive
    // The segment announces 16 bytes, but the data stops after its length field, so there is no
    // end to report.
    EXPECT_FALSE(JpegStreamLength(QByteArray("\xFF\xD8\xFF\xE0\x00\x10", 6)).has_value());
    EXPECT_FALSE(JpegStreamLength(Jpeg(10, 10, "PNG")).has_value());
}

TEST(PageRecords, StreamCutAnywhereStopsCleanly) {
    const auto records = AllKinds();
    const QByteArray stream = Stream(records, RecordLayout::Version2);
    // Holds the offset after each record, starting with 0. Here the text takes 70 bytes and the
    // vertical rule 40, so the list begins 0, 70, 110.
    std::vector<qsizetype> boundaries{0};
    for (const PageRecord& r : records) {
        QByteArray one;
        AppendRecord(one, r, RecordLayout::Version2);
        boundaries.push_back(boundaries.back() + one.size());
    }
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        bool damaged = false;
        const auto back = ReadAll(stream.left(cut), RecordLayout::Version2, &damaged);
        // The last boundary not beyond the cut; its index is the number of whole records. A cut at
        // 80 finds 70 at index 1: one record comes back and the stream is damaged. A cut at
        // exactly 70 gives the same record without damage.
        const auto whole = std::upper_bound(boundaries.begin(), boundaries.end(), cut) - 1;
        EXPECT_EQ(back.size(), static_cast<size_t>(whole - boundaries.begin())) << cut;
        EXPECT_EQ(damaged, *whole != cut) << cut;
    }
}

TEST(PageRecords, UnknownKindEndsTheStream) {
    QByteArray stream;
    AppendRecord(stream, BoxRecord{}, RecordLayout::Version2);
    // Records carry no overall length, so a reader that does not know kind 3 cannot tell where the
    // next one starts. The valid box behind it must stay unread.
    stream += HandBytes().I32(3).F64(1).Bytes();
    AppendRecord(stream, BoxRecord{}, RecordLayout::Version2);
    bool damaged = false;
    EXPECT_EQ(ReadAll(stream, RecordLayout::Version2, &damaged).size(), 1u);
    EXPECT_TRUE(damaged);
}

TEST(PageRecords, TextLengthBeyondTheStreamIsDamage) {
    // Only 3 bytes follow the length, so each value is either negative or too large. The cast is
    // needed because 0x80000000 does not fit a signed 32-bit integer.
    for (std::int32_t length : {-1, 1000, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000)}) {
        HandBytes b;
        b.I32(1).F64(0).F64(0).F64(0).F64(0).F64(0).F64(0).I32(1).U8(0).I32(length).Raw("abc");
        bool damaged = false;
        EXPECT_TRUE(ReadAll(b.Bytes(), RecordLayout::Version2, &damaged).empty());
        EXPECT_TRUE(damaged);
    }
}

}  // namespace
}  // namespace quarin::reports::test
