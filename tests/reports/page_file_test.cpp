// Page files: the byte layout, version 1, the reader's error numbers and
// damaged files.
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "hand_bytes.h"
#include "layout_fixture.h"
#include "reports/page_file.h"
#include "reports/page_output.h"

namespace quarin::reports::test {
namespace {

namespace err = page_file_error;

QByteArray SmallJpeg() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return jpeg;
}

// A document with every record kind, three fonts and two pages.
void FillRichDocument(PageDocument& doc) {
    doc.BeginDocument(QStringLiteral("Prüfbericht 45 °C"));
    doc.RunScriptLine(u"ZE012b");
    doc.RunScriptLine(u"T+Überschrift");
    doc.RunScriptLine(u"ZE008i");
    doc.RunScriptLine(u"NL");
    doc.RunScriptLine(u"TR040Wert");
    doc.RunScriptLine(u"RC$0000FF");
    doc.RunScriptLine(u"RF020005");
    doc.RunScriptLine(u"XY01000100");
    doc.RunScriptLine(u"LL05000100");
    doc.PutRule(RuleDirection::Vertical, 10);
    doc.PutRule(RuleDirection::Horizontal, 10);
    doc.AppendToCurrentPage(PictureRecord{20, 30, 40, 30, SmallJpeg()});
    doc.AppendToCurrentPage(BarcodeRecord{3, 20, 80, 10, 0.3, 0, QStringLiteral("QUARIN-42")});
    doc.RunScriptLine(u"PG");
    doc.RunScriptLine(u"T+Seite \\PN von \\PC");
}

// The same layout the format gives, built by hand: version text, header,
// counters, fonts, templates, pages, end. `cuts` gets the offset of every tag
// and the number the user reads as "Lesefehler <n>" when the file is cut there.
struct HandFile {
    QByteArray bytes;
    std::vector<std::pair<qsizetype, int>> cuts;  // offset, error when cut there
    qsizetype countersAt = 0;
};

// Mark stores the offset of the field written next, so each entry in cuts points at the first byte
// of a tag. The expected error is mostly the tag itself, but a missing 101 gives 2, and a missing
// 220, 410 or 420 gives the tag plus one.
HandFile BuildVersion1File() {
    HandFile f;
    HandBytes b;
    qsizetype at = 0;
    b.Text("PAGEBOX_V001");
    // Text writes a 4-byte length and then one byte per character, so \xE4 is the single byte that
    // reads back as "ä".
    b.Mark(at).I32(101).Text("Alt\xE4").F64(15).F64(20).F64(15).F64(20).F64(210).F64(297);
    f.cuts.push_back({at, 2});
    // The counters have no tag of their own, so their offset is kept apart from cuts. They
    // announce two pages and two fonts, and the sections below must hold exactly that many.
    b.Mark(f.countersAt).I32(2).I32(2).I32(2).I32(0);  // pages, fonts, strings, reserved
    b.Mark(at).I32(102);
    f.cuts.push_back({at, 102});
    b.Mark(at).I32(220).I32(1).I32(10).Text("Arial").Text("").I32(0);
    f.cuts.push_back({at, 221});
    b.Mark(at).I32(220).I32(2).I32(12).Text("Arial").Text("B").I32(255);
    f.cuts.push_back({at, 221});
    // 310, 311 and 312 hold the templates for the first page, the following pages and every page.
    // Each is a length and a record stream; length 0 means no template.
    b.Mark(at).I32(310).I32(0);
    f.cuts.push_back({at, 310});
    b.Mark(at).I32(311).I32(0);
    f.cuts.push_back({at, 311});
    b.Mark(at).I32(312).I32(0);
    f.cuts.push_back({at, 312});
    b.Mark(at).I32(313);
    f.cuts.push_back({at, 313});

    // Page 1: a version-1 text record (no after-flowing byte), then a box.
    HandBytes page1;
    // The literal is split because a hex escape takes every hex digit that follows, so "\xDFe"
    // would be read as one escape. This record takes 66 bytes: kind 4, six doubles 48, font 4,
    // flag 1, text 4 + 5.
    page1.I32(1).F64(15).F64(20).F64(15.5).F64(50).F64(4.5).F64(0.1).I32(2).U8(0).Text(
        "Gr\xFC\xDF"
        "e");
    page1.I32(8).F64(15).F64(30).F64(20).F64(5).F64(0.1).I32(0).I32(0xFFFFFF);
    HandBytes page2;
    page2.I32(1).F64(15).F64(20).F64(15.5).F64(0).F64(4.5).F64(0.1).I32(1).U8(0).Text("\\PN");

    b.Mark(at).I32(410).I32(1);
    f.cuts.push_back({at, 411});
    // The length counts the page's whole record stream, here 66 bytes of text record plus 52 of
    // box, so 118.
    b.Mark(at).I32(420).I32(static_cast<std::int32_t>(page1.Size())).Raw(page1.Bytes());
    f.cuts.push_back({at, 421});
    b.Mark(at).I32(430);
    f.cuts.push_back({at, 430});
    b.Mark(at).I32(410).I32(2);
    f.cuts.push_back({at, 411});
    b.Mark(at).I32(420).I32(static_cast<std::int32_t>(page2.Size())).Raw(page2.Bytes());
    f.cuts.push_back({at, 421});
    b.Mark(at).I32(430);
    f.cuts.push_back({at, 430});
    b.Mark(at).I32(999);
    f.cuts.push_back({at, 999});
    f.bytes = b.Bytes();
    return f;
}

// Comparing the bytes of a second save covers every stored field at once; the checks after it name
// the parts, so a failure is easier to place.
TEST(PageFile, SaveLoadSaveIsByteIdentical) {
    PageDocument doc;
    FillRichDocument(doc);
    const QByteArray first = PageFileBytes(doc);
    PageDocument loaded;
    ASSERT_EQ(ReadPageFile(first, loaded), 0);
    EXPECT_EQ(PageFileBytes(loaded), first);
    EXPECT_EQ(loaded.Title(), doc.Title());
    EXPECT_EQ(loaded.PageCount(), 2);
    EXPECT_EQ(loaded.FontCount(), 3);
    // One string for each text line of the script: two T+ and one TR.
    EXPECT_EQ(loaded.StringCount(), 3);
    EXPECT_EQ(loaded.PictureCount(), 0);  // not stored in the file
    EXPECT_EQ(loaded.Layout(), RecordLayout::Version2);
    EXPECT_EQ(RecordsOf(loaded, 0).size(), RecordsOf(doc, 0).size());
    EXPECT_EQ(loaded.Fonts()[1].style, u"B");
    EXPECT_EQ(loaded.Fonts()[2].size, 8);
}

// Expected bytes are built without the writer, so a change that reader and writer share, which a
// round trip would not notice, still fails here.
TEST(PageFile, WritesTheLayoutFieldByField) {
    PageDocument doc;
    doc.BeginDocument(QStringLiteral("Tür"));
    doc.AppendToCurrentPage(BoxRecord{1, 2, 3, 4, 0.5, 255, 0xFFFFFF});
    HandBytes page;
    page.I32(8).F64(1).F64(2).F64(3).F64(4).F64(0.5).I32(255).I32(0xFFFFFF);
    HandBytes expected;
    expected.Text("PAGEBOX_V002").I32(101).Text("T\xFCr");
    expected.F64(15).F64(20).F64(15).F64(20).F64(210).F64(297);
    // One page, one font, no strings and the reserved zero: a box appended directly adds no
    // string, and a new document already has Arial 10 as font 1.
    expected.I32(1).I32(1).I32(0).I32(0);
    expected.I32(102).I32(220).I32(1).I32(10).Text("Arial").Text("").I32(0);
    expected.I32(310).I32(0).I32(311).I32(0).I32(312).I32(0).I32(313);
    expected.I32(410).I32(1).I32(420).I32(static_cast<std::int32_t>(page.Size()));
    expected.Raw(page.Bytes()).I32(430).I32(999);
    EXPECT_EQ(PageFileBytes(doc), expected.Bytes());
}

TEST(PageFile, TextRecordOfVersionTwoEndsWithTheFlowByte) {
    PageDocument doc;
    doc.AppendToCurrentPage(
        TextRecord{15, 20, 15.5, 0, 4.5, 0.1, 1, false, QStringLiteral("°"), true});
    HandBytes expected;
    // The same fields in the same order as version 1; the one byte added below, after the text, is
    // all that differs.
    expected.I32(1).F64(15).F64(20).F64(15.5).F64(0).F64(4.5).F64(0.1).I32(1).U8(0).Text("\xB0");
    expected.U8(1);
    EXPECT_EQ(doc.Pages()[0].records, expected.Bytes());
}

// The loaded document keeps the layout of its file, and saving follows it. Writing version 2
// records under the version 1 text, or the reverse, would shift every field after the first text
// record.
TEST(PageFile, VersionOneFileLoadsAndIsSavedAsVersionOne) {
    const HandFile file = BuildVersion1File();
    PageDocument doc;
    ASSERT_EQ(ReadPageFile(file.bytes, doc), 0);
    EXPECT_EQ(doc.Layout(), RecordLayout::Version1);
    EXPECT_EQ(doc.Title(), u"Altä");
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.Fonts()[1].colour, 255);
    const auto records = RecordsOf(doc, 0);
    ASSERT_EQ(records.size(), 2u);
    const auto& text = std::get<TextRecord>(records[0]);
    EXPECT_EQ(text.text, u"Grüße");
    EXPECT_EQ(text.fontId, 2);
    // Version 1 has no byte for this flag, so it reads as false.
    EXPECT_FALSE(text.afterFlowing);
    EXPECT_EQ(std::get<BoxRecord>(records[1]).y, 30);
    EXPECT_EQ(PageFileBytes(doc), file.bytes);
}

TEST(PageFile, CutAtEveryTagGivesThatPartsErrorNumber) {
    const HandFile file = BuildVersion1File();
    for (const auto& [offset, error] : file.cuts) {
        SCOPED_TRACE(testing::Message() << "cut at " << offset);
        PageDocument doc;
        // left(offset) ends just before the tag, so everything ahead of it is complete and only
        // the tag is missing.
        EXPECT_EQ(ReadPageFile(file.bytes.left(offset), doc), error);
        // A wrong tag is the same as a missing one.
        QByteArray wrong = file.bytes;
        // Tags are little-endian, so this raises the low byte: 410 becomes 411 and 999 becomes
        // 1000. None of the tags has a low byte of 0xFF, so there is no carry to lose.
        wrong[offset] = static_cast<char>(wrong[offset] + 1);
        EXPECT_EQ(ReadPageFile(wrong, doc), error);
    }
    PageDocument doc;
    // Checked outside the loop because changing a byte here would alter a count instead of a tag.
    // The file ends before the counters, and the error is the same as for a missing 102.
    EXPECT_EQ(ReadPageFile(file.bytes.left(file.countersAt), doc), 102);
}

TEST(PageFile, DocumentKeepsWhatWasReadBeforeTheError) {
    const HandFile file = BuildVersion1File();
    // Searching from the back finds the last 411 entry, which is the 410 tag of page 2. The cut
    // file therefore ends right after page 1 is closed.
    const auto secondPage = std::find_if(file.cuts.rbegin(), file.cuts.rend(),
                                         [](const auto& c) { return c.second == 411; });
    PageDocument doc;
    ASSERT_EQ(ReadPageFile(file.bytes.left(secondPage->first), doc), 411);
    EXPECT_EQ(doc.Title(), u"Altä");
    EXPECT_EQ(doc.FontCount(), 2);
    // The counters announced two pages, but only pages really read are in the document.
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(RecordsOf(doc, 0).size(), 2u);
}

TEST(PageFile, VersionTextMustBeKnown) {
    // An empty file, a well-formed text with an unknown version, and a length of 0x7FFFFFFF with
    // only 7 bytes behind it. Sizes are passed explicitly because the zero bytes in the length
    // would otherwise end the string.
    for (const QByteArray& start : {QByteArray(), QByteArray("\x0C\0\0\0PAGEBOX_V003", 16),
                                    QByteArray("\xFF\xFF\xFF\x7FPAGEBOX", 11)}) {
        PageDocument doc;
        EXPECT_EQ(ReadPageFile(start, doc), 1);
    }
}

TEST(PageFile, DamagedNumbersNeverCrashReadingOrDrawing) {
    // Every 4-byte field of the file in turn replaced by values that make
    // counts and lengths absurd; the reader must stop cleanly and whatever it
    // kept must draw.
    const HandFile file = BuildVersion1File();
    PageDocument rich;
    FillRichDocument(rich);
    // The second file adds what the first lacks: version 2 records, lines, rules, a picture and a
    // barcode.
    for (const QByteArray& original : {file.bytes, PageFileBytes(rich)}) {
        // Steps by one byte, since texts and single-byte flags leave later fields at odd offsets.
        for (qsizetype at = 0; at + 4 <= original.size(); ++at) {
            for (const char* value :
                 {"\xFF\xFF\xFF\x7F", "\xFF\xFF\xFF\xFF", "\x00\x00\x00\x80", "\x00\x00\x10\x00",
                  // as the high half of a double: 16 km, infinity
                  "\x00\x00\x70\x41", "\x00\x00\xF0\x7F"}) {
                QByteArray damaged = original;
                // The explicit length 4 keeps the zero bytes. Read as little-endian integers, the
                // first four values are 2147483647, -1, -2147483648 and 1048576.
                damaged.replace(at, 4, QByteArray(value, 4));
                PageDocument doc;
                // The result is not checked because some damage still gives a readable file, such
                // as a changed coordinate or colour.
                ReadPageFile(damaged, doc);
                // At 10 dpi a page is only about 83 pixels wide, which keeps the many thousand
                // drawings affordable.
                for (int page = 0; page < doc.PageCount(); ++page)
                    RenderPageImage(doc, page, 10);
            }
        }
    }
}

TEST(PageFile, SavedFileLoadsFromDisk) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bericht.pb2"));
    PageDocument doc;
    FillRichDocument(doc);
    ASSERT_TRUE(SavePageFile(doc, path));
    PageDocument loaded;
    EXPECT_EQ(LoadPageFile(path, loaded), 0);
    EXPECT_EQ(PageFileBytes(loaded), PageFileBytes(doc));
}

// A file that cannot be opened must fail before the document is touched, unlike a damaged one,
// which leaves the part read so far.
TEST(PageFile, UnreadableFileLeavesTheDocumentAlone) {
    PageDocument doc;
    FillRichDocument(doc);
    EXPECT_EQ(LoadPageFile(QStringLiteral("/nonexistent/x.pb2"), doc), err::kUnreadable);
    EXPECT_EQ(doc.PageCount(), 2);
}

}  // namespace
}  // namespace quarin::reports::test
