/*
 * Turns a page document into a byte stream of tagged parts and back, and moves that stream to and
 * from disk. Reader and writer walk the same sequence: version string, header with counters,
 * fonts, three templates, pages, end tag, so a change on one side needs its twin on the other.
 * Reading fills the caller's document in place and stops with a number at the first part that does
 * not fit. The drawing records in templates and pages pass through as plain bytes and are not
 * decoded here.
 */
#include "reports/page_file.h"

#include <QFile>
#include <QSaveFile>

#include "reports/binary_io.h"
#include "reports/page_document.h"

namespace quarin::reports {
namespace {

namespace err = page_file_error;

// These values are part of the file format. Template() hands its tag back as the error number, so
// 310 to 312 must stay equal to the constants of the same parts in page_file_error.
enum Tag : std::int32_t {
    kTagHeader = 101,
    kTagFontList = 102,
    kTagFont = 220,
    kTagFirstPageTemplate = 310,
    kTagFollowingPagesTemplate = 311,
    kTagEveryPageTemplate = 312,
    kTagPagesStart = 313,
    kTagPage = 410,
    kTagPageRecords = 420,
    kTagPageEnd = 430,
    kTagEnd = 999,
};

}  // namespace

// Reads part by part; each step returns the error number of its part.
class PageFileReader {
public:
    PageFileReader(QByteArrayView bytes, PageDocument& doc) : all_(bytes), r_(bytes), doc_(doc) {}

    int Read() {
        // Fonts() and Pages() later overwrite front(), so both lists must hold an entry from here
        // on.
        doc_.ResetDocument();
        if (int e = Version())
            return e;
        if (int e = Header())
            return e;
        if (int e = Fonts())
            return e;
        if (int e = Template(kTagFirstPageTemplate, doc_.firstPageTemplate_))
            return e;
        if (int e = Template(kTagFollowingPagesTemplate, doc_.followingPagesTemplate_))
            return e;
        if (int e = Template(kTagEveryPageTemplate, doc_.everyPageTemplate_))
            return e;
        if (!Tag(kTagPagesStart))
            return err::kPagesStart;
        if (int e = Pages())
            return e;
        // Reading ends with this tag; bytes behind it are not looked at.
        if (!Tag(kTagEnd))
            return err::kEnd;
        return err::kNone;
    }

private:
    // Consumes the tag only on a match. On another value, or too few bytes, the reader is rebuilt
    // at the old position.
    bool Tag(std::int32_t expected) {
        const qsizetype start = r_.Position();
        const auto tag = r_.Int32();
        if (tag && *tag == expected)
            return true;
        r_ = BinaryReader(all_, start);
        return false;
    }

    int Version() {
        const auto text = r_.LengthAndBytes();
        if (!text)
            return err::kVersion;
        // The view ends before the literal's terminating zero, so the stored text must be exactly
        // these 12 characters.
        if (*text == QByteArrayView(kPageFileVersion2)) {
            doc_.layout_ = RecordLayout::Version2;
        } else if (*text == QByteArrayView(kPageFileVersion1)) {
            doc_.layout_ = RecordLayout::Version1;
        } else {
            return err::kVersion;
        }
        return err::kNone;
    }

    int Header() {
        if (!Tag(kTagHeader))
            return err::kHeader;
        const auto title = r_.Text();
        // Checks all six doubles, 48 bytes, at once, so each optional dereferenced below has a
        // value. The title is stored only after this check.
        if (!title || r_.Left() < 6 * 8)
            return err::kHeader;
        doc_.title_ = *title;
        doc_.left_ = *r_.Double();
        doc_.top_ = *r_.Double();
        doc_.right_ = *r_.Double();
        doc_.bottom_ = *r_.Double();
        doc_.pageWidth_ = *r_.Double();
        doc_.pageHeight_ = *r_.Double();
        // The counters have no tag of their own; a file cut there lacks the font list.
        if (r_.Left() < 4 * 4)
            return err::kFontList;
        // The first two counters stay in the reader as loop limits for Pages() and Fonts(). Zero
        // or a negative number means no pass through the loop.
        pageCount_ = *r_.Int32();
        fontCount_ = *r_.Int32();
        doc_.stringCount_ = *r_.Int32();
        doc_.reserved_ = *r_.Int32();
        return err::kNone;
    }

    int Fonts() {
        if (!Tag(kTagFontList))
            return err::kFontList;
        // The count comes from the file: nothing is reserved for it, each
        // font must actually be there.
        for (std::int32_t i = 0; i < fontCount_; ++i) {
            // The 8 bytes are the id and the size; the fields after them vary in length and are
            // checked one by one. With a count of 3 but two fonts present, the third pass meets
            // tag 310 instead of 220 and ends with kFont.
            if (!Tag(kTagFont) || r_.Left() < 8)
                return err::kFont;
            tfnt font;
            font.id = *r_.Int32();
            font.size = *r_.Int32();
            const auto name = r_.Text();
            if (!name)
                return err::kFont;
            const auto style = r_.Text();
            if (!style)
                return err::kFont;
            const auto colour = r_.Int32();
            if (!colour)
                return err::kFont;
            font.name = *name;
            font.style = *style;
            font.colour = *colour;
            // The first font replaces the entry already in the list; appending it would leave one
            // font too many.
            if (i == 0) {
                doc_.fonts_.front() = font;
            } else {
                doc_.fonts_.push_back(font);
            }
        }
        return err::kNone;
    }

    int Template(std::int32_t tag, QByteArray& stream) {
        if (!Tag(tag))
            return tag;
        const auto records = r_.LengthAndBytes();
        if (!records)
            return tag;
        // Copies the bytes, so the document does not depend on the caller's buffer after reading.
        stream = records->toByteArray();
        return err::kNone;
    }

    // A count above the pages present ends with kPage, because the next tag is 999 and not 410. A
    // count below it ends with kEnd, because Read() then finds another page tag where it expects
    // 999.
    int Pages() {
        for (std::int32_t i = 0; i < pageCount_; ++i) {
            if (!Tag(kTagPage))
                return err::kPage;
            const auto number = r_.Int32();
            if (!number)
                return err::kPage;
            if (!Tag(kTagPageRecords))
                return err::kPageRecords;
            const auto records = r_.LengthAndBytes();
            if (!records)
                return err::kPageRecords;
            // The page joins the document before its end tag is checked, so a page that fails with
            // kPageEnd is still kept.
            Page page{*number, records->toByteArray()};
            if (i == 0) {
                doc_.pages_.front() = std::move(page);
            } else {
                doc_.pages_.push_back(std::move(page));
            }
            if (!Tag(kTagPageEnd))
                return err::kPageEnd;
        }
        return err::kNone;
    }

    QByteArrayView all_;
    BinaryReader r_;
    PageDocument& doc_;
    std::int32_t pageCount_ = 0;
    std::int32_t fontCount_ = 0;
};

QByteArray PageFileBytes(const PageDocument& doc) {
    QByteArray out;
    BinaryWriter w(out);
    w.LengthAndBytes(doc.Layout() == RecordLayout::Version1 ? QByteArrayView(kPageFileVersion1)
                                                            : QByteArrayView(kPageFileVersion2));
    w.Int32(kTagHeader);
    w.Text(doc.Title());
    w.Double(doc.LeftMargin());
    w.Double(doc.TopMargin());
    w.Double(doc.RightMargin());
    w.Double(doc.BottomMargin());
    w.Double(doc.PageWidth());
    w.Double(doc.PageHeight());
    // The reader loops by these two numbers, so they must equal the number of fonts and pages
    // written below.
    w.Int32(doc.PageCount());
    w.Int32(doc.FontCount());
    w.Int32(doc.StringCount());
    w.Int32(doc.ReservedCounter());
    w.Int32(kTagFontList);
    for (const tfnt& font : doc.Fonts()) {
        w.Int32(kTagFont);
        w.Int32(font.id);
        w.Int32(font.size);
        w.Text(font.name);
        w.Text(font.style);
        w.Int32(font.colour);
    }
    w.Int32(kTagFirstPageTemplate);
    w.LengthAndBytes(doc.FirstPageTemplate());
    w.Int32(kTagFollowingPagesTemplate);
    w.LengthAndBytes(doc.FollowingPagesTemplate());
    w.Int32(kTagEveryPageTemplate);
    w.LengthAndBytes(doc.EveryPageTemplate());
    w.Int32(kTagPagesStart);
    for (const Page& page : doc.Pages()) {
        w.Int32(kTagPage);
        w.Int32(page.number);
        w.Int32(kTagPageRecords);
        w.LengthAndBytes(page.records);
        w.Int32(kTagPageEnd);
    }
    w.Int32(kTagEnd);
    return out;
}

bool SavePageFile(const PageDocument& document, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = PageFileBytes(document);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // Data may still fail to reach the disk here, so success is known only from this result.
    return file.commit();
}

int ReadPageFile(QByteArrayView bytes, PageDocument& document) {
    // The reader holds only a view; `bytes` must stay alive until Read() returns.
    PageFileReader reader(bytes, document);
    return reader.Read();
}

int LoadPageFile(const QString& path, PageDocument& document) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return page_file_error::kUnreadable;
    const QByteArray bytes = file.readAll();
    // readAll() has no error result of its own and just returns what it got. Without this check a
    // failed read would show up as a format error such as kVersion.
    if (file.error() != QFileDevice::NoError)
        return page_file_error::kUnreadable;
    return ReadPageFile(bytes, document);
}

}  // namespace quarin::reports
