// Drawing pages: colours, pens, clipping, pictures, barcodes, templates,
// printer offsets, and where the PDF's texts land.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "hand_bytes.h"
#include "layout_fixture.h"
#include "reports/page_file.h"
#include "reports/page_output.h"
#include "reports/page_renderer.h"
#include "reports/report_script.h"

namespace quarin::reports::test {
namespace {

// 254 dpi is 10 pixels per millimetre: page positions read straight off.
constexpr int kDpi = 254;

QString Fixture(const char* name) {
    return QStringLiteral(QUARIN_TEST_DATA_DIR "/fixtures/") + QString::fromLatin1(name);
}

QString ReadFixture(const char* name) {
    QFile file(Fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

bool Near(QRgb pixel, QColor expected, int tolerance = 40) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

bool Dark(QRgb pixel) {
    return qGray(pixel) < 128;
}

// Dark pixels in columns [x0, x1) of rows [y0, y1).
int DarkPixels(const QImage& image, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += Dark(image.pixel(x, y)) ? 1 : 0;
    return n;
}

QString WritePicture(const QString& folder) {
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 160));
    const QString path = folder + QStringLiteral("/picture.png");
    EXPECT_TRUE(picture.save(path));
    return path;
}

// The fixture script plus what scripts cannot write: rules, a picture, a barcode.
void BuildAllElements(PageDocument& doc, const QString& pictureFile) {
    RunScript(doc, ReadFixture("all_elements.txt"));
    doc.SetPenWidth(0.3);
    doc.MoveTo(130, 160);
    doc.PutRule(RuleDirection::Vertical, 40);
    doc.PutRule(RuleDirection::Horizontal, 50);
    doc.MoveTo(0, 160);
    doc.PutPicture(pictureFile, 40, 40);
    doc.AppendToCurrentPage(BarcodeRecord{1, 75, 180, 15, 0.4, 0, QStringLiteral("QUARIN 2026")});
}

class Rendering : public LayoutTest {
protected:
    void SetUp() override { BuildAllElements(doc, WritePicture(dir.path())); }
    QTemporaryDir dir;
};

TEST_F(Rendering, EveryElementIsDrawnWhereItWasLaidOut) {
    const QImage page = RenderPageImage(doc, 0, kDpi);
    ASSERT_EQ(page.size(), QSize(2100, 2970));
    // Kept in the test's build folder for a look by eye.
    page.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/render_all_elements.png"));
    ASSERT_TRUE(WritePdf(doc, QStringLiteral(QT_TESTCASE_BUILDDIR "/render_all_elements.pdf")));

    EXPECT_TRUE(Near(page.pixel(0, 1000), Qt::black));  // the page outline
    EXPECT_TRUE(Near(page.pixel(300, 1050), Qt::red));  // RC 255: red, Windows byte order
    EXPECT_TRUE(Near(page.pixel(150, 1050), Qt::red));  // ... with a red outline
    EXPECT_TRUE(Near(page.pixel(700, 1050), QColor(0, 0xC0, 0)));
    EXPECT_TRUE(Near(page.pixel(1100, 1050), Qt::blue));  // RA: filled blue,
    EXPECT_TRUE(Near(page.pixel(950, 1050), Qt::black));  // ... outlined black
    EXPECT_TRUE(Near(page.pixel(1500, 1050), Qt::yellow));
    EXPECT_TRUE(Near(page.pixel(1000, 1201), Qt::black));  // 0.3 mm line at 120 mm
    EXPECT_TRUE(Near(page.pixel(1451, 1900), Qt::black));  // vertical rule at 145 mm
    // The 100 x 50 picture fills the 40 mm box's width and is centred
    // vertically: 190 to 210 mm.
    EXPECT_TRUE(Near(page.pixel(350, 2000), QColor(0, 0, 160)));
    EXPECT_TRUE(Near(page.pixel(350, 1850), Qt::white, 10));
    EXPECT_TRUE(Near(page.pixel(350, 2150), Qt::white, 10));
    // Barcode bars start 1 mm right of the record's x and 0.5 mm below its y.
    EXPECT_EQ(DarkPixels(page, 700, 758, 1810, 1950), 0);
    EXPECT_GT(DarkPixels(page, 760, 1400, 1810, 1950), 1000);
    EXPECT_EQ(DarkPixels(page, 760, 1400, 1960, 1975), 0);
    // Title text in bold 14 pt sits in its line at the top.
    EXPECT_GT(DarkPixels(page, 150, 1950, 205, 260), 500);
}

TEST_F(Rendering, PrinterOffsetsMoveEverythingUpAndLeft) {
    QImage printed(2100, 2970, QImage::Format_RGB32);
    printed.setDotsPerMeterX(10000);
    printed.setDotsPerMeterY(10000);
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        RenderOptions options;
        options.printing = true;
        options.offsetLeftMm = 3;
        options.offsetTopMm = 4;
        RenderPage(doc, 0, painter, 10.0, options);
    }
    const QImage preview = RenderPageImage(doc, 0, kDpi);
    EXPECT_TRUE(Near(printed.pixel(120, 1010), Qt::red));
    EXPECT_TRUE(Near(preview.pixel(120, 1010), Qt::white, 10));
    EXPECT_TRUE(Near(printed.pixel(1421, 1860), Qt::black));
}

TEST_F(LayoutTest, TextOverrunningItsBoxMovesLeftAndIsClipped) {
    // A device whose text is wider than the layout measured: the text would
    // run past the box's right edge, so it ends 2 pixels before it instead.
    doc.AppendToCurrentPage(
        TextRecord{65, 20, 65.5, 10, kLine10, 0.1, 1, false, QString(18, u'W'), false});
    const QImage page = RenderPageImage(doc, 0, kDpi);
    // Box 65 to 75 mm (pixels 650 to 750), from 20.5 mm down.
    EXPECT_EQ(DarkPixels(page, 2, 650, 200, 260), 0);
    EXPECT_EQ(DarkPixels(page, 749, 2000, 200, 260), 0);
    EXPECT_GT(DarkPixels(page, 740, 749, 205, 250), 10);
    EXPECT_GT(DarkPixels(page, 650, 655, 205, 250), 10);
}

TEST_F(LayoutTest, BoxDrawnAfterATextCoversIt) {
    doc.RunScriptLine(u"TL050Verdeckt");
    doc.RunScriptLine(u"XX000");
    doc.RunScriptLine(u"RA050008");
    const QImage page = RenderPageImage(doc, 0, kDpi);
    EXPECT_EQ(DarkPixels(page, 152, 648, 202, 278), 0);
}

TEST_F(LayoutTest, UnknownFontIdDrawsWithTheFirstFont) {
    PageDocument other;
    doc.AppendToCurrentPage(
        TextRecord{20, 30, 20.5, 0, kLine10, 0.1, 1, false, QStringLiteral("Brenner"), false});
    other.AppendToCurrentPage(
        TextRecord{20, 30, 20.5, 0, kLine10, 0.1, 99, false, QStringLiteral("Brenner"), false});
    EXPECT_EQ(RenderPageImage(doc, 0, kDpi), RenderPageImage(other, 0, kDpi));
}

TEST_F(LayoutTest, TextTakesItsFontsColourAndFrame) {
    doc.SelectFont(QStringLiteral("Arial"), 20, 255, QStringLiteral("B"));
    doc.SetFrameMode(true);
    doc.PutText(QStringLiteral("MMMM"), TextAlign::Left, 60);
    const QImage page = RenderPageImage(doc, 0, kDpi);
    int red = 0;
    for (int y = 200; y < 300; ++y)
        for (int x = 150; x < 750; ++x)
            red += Near(page.pixel(x, y), Qt::red, 60) ? 1 : 0;
    EXPECT_GT(red, 500);
    // The frame: box from (15, 19.75) mm, 60 mm wide, in black.
    EXPECT_TRUE(Near(page.pixel(450, 198), Qt::black));
    EXPECT_TRUE(Near(page.pixel(749, 230), Qt::black));
}

// Page file bytes with templates: first page red, following pages green,
// every page blue (boxes side by side).
QByteArray TemplateFile(bool withFollowing, int pages) {
    const auto box = [](double x, std::int32_t colour) {
        QByteArray s;
        AppendRecord(s, BoxRecord{x, 10, 10, 10, 0.1, colour, colour}, RecordLayout::Version2);
        return s;
    };
    HandBytes b;
    b.Text("PAGEBOX_V002").I32(101).Text("T").F64(15).F64(20).F64(15).F64(20).F64(210).F64(297);
    b.I32(pages).I32(1).I32(0).I32(0).I32(102).I32(220).I32(1).I32(10).Text("Arial").Text("");
    b.I32(0);
    const QByteArray first = box(10, 0x0000FF), following = withFollowing ? box(30, 0x00FF00) : "";
    const QByteArray every = box(50, 0xFF0000);
    b.I32(310).Text(first).I32(311).Text(following).I32(312).Text(every).I32(313);
    for (int p = 1; p <= pages; ++p) {
        // Page 2's own stream: a box, an unknown kind, a box that must not show.
        QByteArray own;
        if (p == 2) {
            own = box(70, 0);
            own += HandBytes().I32(42).F64(0).Bytes();
            own += box(90, 0);
        }
        b.I32(410).I32(p).I32(420).Text(own).I32(430);
    }
    b.I32(999);
    return b.Bytes();
}

TEST(TemplateRendering, FirstFollowingAndEveryPageTemplates) {
    PageDocument doc;
    ASSERT_EQ(ReadPageFile(TemplateFile(true, 3), doc), page_file_error::kNone);
    const QImage one = RenderPageImage(doc, 0, kDpi);
    const QImage two = RenderPageImage(doc, 1, kDpi);
    const QImage three = RenderPageImage(doc, 2, kDpi);
    EXPECT_TRUE(Near(one.pixel(150, 150), Qt::red));
    EXPECT_TRUE(Near(one.pixel(350, 150), Qt::white, 10));
    EXPECT_TRUE(Near(one.pixel(550, 150), Qt::blue));
    for (const QImage& page : {two, three}) {
        EXPECT_TRUE(Near(page.pixel(150, 150), Qt::white, 10));
        EXPECT_TRUE(Near(page.pixel(350, 150), Qt::green));
        EXPECT_TRUE(Near(page.pixel(550, 150), Qt::blue));
    }
    // An unknown kind ends its stream: the box after it is not drawn.
    EXPECT_TRUE(Near(two.pixel(750, 150), Qt::black));
    EXPECT_TRUE(Near(two.pixel(950, 150), Qt::white, 10));
}

TEST(TemplateRendering, WithoutAFollowingTemplateEveryPageGetsTheFirst) {
    PageDocument doc;
    ASSERT_EQ(ReadPageFile(TemplateFile(false, 2), doc), page_file_error::kNone);
    EXPECT_TRUE(Near(RenderPageImage(doc, 1, kDpi).pixel(150, 150), Qt::red));
}

// --- the PDF's text, read back with poppler's pdftotext ---

struct PdfWord {
    QString text;
    double xMin, yMin, xMax;  // mm
};

std::vector<PdfWord> PdfWords(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    constexpr double kMmPerPoint = 25.4 / 72;
    std::vector<PdfWord> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(4);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.push_back({text, m.captured(1).toDouble() * kMmPerPoint,
                       m.captured(2).toDouble() * kMmPerPoint,
                       m.captured(3).toDouble() * kMmPerPoint});
    }
    return out;
}

TEST_F(Rendering, PdfTextsSitWhereTheLayoutPutThem) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        FAIL() << "pdftotext is not installed (scripts/install-deps.sh installs it)";
    const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
    ASSERT_TRUE(WritePdf(doc, pdf));
    const auto words = PdfWords(pdf);
    ASSERT_FALSE(words.empty());

    int checked = 0;
    double flowRight = 0;  // right edge of the previous flowing text on the PDF
    double flowY = -1;
    for (const TextRecord& t : RecordsOfKind<TextRecord>(doc, 0)) {
        const QString first = t.text.section(u' ', 0, 0);
        // A text that follows a flowing text starts where that one ended.
        double expectedX = t.textX;
        if (t.afterFlowing && t.y == flowY && flowRight > 0)
            expectedX += flowRight - t.x;
        const double expectedTop = t.y + 0.5;
        const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
            return w.text == first && std::abs(w.yMin - expectedTop) < 1.5;
        });
        if (t.width == 0) {
            // On this device the automatic box is the text's width + 1 mm from
            // x, and the text starts 0.5 mm after x: it ends 0.5 mm after the text.
            const auto last = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
                return w.text == t.text.section(u' ', -1) && std::abs(w.yMin - expectedTop) < 1.5;
            });
            ASSERT_NE(last, words.end()) << qPrintable(t.text);
            flowRight = last->xMax + 0.5;
            flowY = t.y;
        } else {
            flowRight = t.x + (expectedX - t.textX) + t.width;
            flowY = t.y;
        }
        // Texts too wide for their field are moved; their position is checked by pixels.
        if (t.text.startsWith(u"Rechts zu") || t.text.startsWith(u"Überlanger"))
            continue;
        ASSERT_NE(found, words.end()) << qPrintable(t.text);
        EXPECT_NEAR(found->xMin, expectedX, 0.5) << qPrintable(t.text);
        EXPECT_NEAR(found->yMin, expectedTop, 0.5) << qPrintable(t.text);
        ++checked;
    }
    EXPECT_GE(checked, 10);
    // Umlauts, "ß" and "°" come out as text.
    const auto has = [&](const char16_t* text) {
        return std::any_of(words.begin(), words.end(),
                           [&](const PdfWord& w) { return w.text == QString::fromUtf16(text); });
    };
    EXPECT_TRUE(has(u"Prüfbericht"));
    EXPECT_TRUE(has(u"Fließtext:"));
    EXPECT_TRUE(has(u"°C"));
    EXPECT_TRUE(has(u"Öl-/Gasfeuerung,"));
}

TEST_F(LayoutTest, PdfPagesCarryTheirNumbers) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        FAIL() << "pdftotext is not installed (scripts/install-deps.sh installs it)";
    Run({"T+Seite \\PN von \\PC", "PG", "T+Seite \\PN von \\PC"});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(WritePdf(doc, pdf));
    QStringList lines;
    for (const PdfWord& w : PdfWords(pdf))
        lines << w.text;
    EXPECT_EQ(lines.join(u' '), u"Seite 1 von 2 Seite 2 von 2");
}

TEST(PictureNames, BaseNameIsCutInTheFileNameOnly) {
    EXPECT_EQ(PictureBaseName(QStringLiteral("/tmp/Bericht.jpg")), u"/tmp/Bericht");
    EXPECT_EQ(PictureBaseName(QStringLiteral("/tmp/a.b/Bericht")), u"/tmp/a.b/Bericht");
    EXPECT_EQ(PictureBaseName(QStringLiteral("/tmp/a.b/.hidden")), u"/tmp/a.b/.hidden");
    EXPECT_EQ(PictureBaseName(QStringLiteral("Bericht.2026.jpg")), u"Bericht.2026");
    EXPECT_EQ(PicturePageFileName(QStringLiteral("/tmp/Bericht"), 3), u"/tmp/Bericht_003.JPG");
}

}  // namespace
}  // namespace quarin::reports::test

namespace quarin::reports::test {
namespace {

TEST(PdfOutput, UnwritableFileIsReported) {
    PageDocument doc;
    doc.RunScriptLine(u"T+x");
    EXPECT_FALSE(WritePdf(doc, QStringLiteral("/nonexistent-folder/x.pdf")));
}

}  // namespace
}  // namespace quarin::reports::test
