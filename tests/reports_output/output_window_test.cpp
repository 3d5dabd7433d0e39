/*
 * Drives the output window through script lines and its own buttons and checks what comes out:
 * pages on screen, printed sheets, files and hand-overs to other programs. The fixture puts
 * recorders in place of the desktop, so that program starts, opened files and clipboard texts land
 * in lists, while printing goes to a PDF file that pdftotext reads back. A test lays out a
 * document, queues the answer to a file dialog before the click that opens it, and then compares
 * the records. The settings live in an ini file, so a window built anew sees what the previous one
 * stored.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>

#include "app/reports/output_window.h"
#include "app/reports/page_view.h"
#include "base/services.h"
#include "reports/mail_attachments.h"
#include "reports/page_file.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

using namespace quarin;
using namespace quarin::reports;

namespace {

// File choices with the filter each dialog was given.
class FilterRecordingPrompter final : public Prompter {
public:
    // Holds the queued answers and the shown texts. The outer class adds the filters and passes
    // each call on, so tests queue and read through this member.
    test::ScriptedPrompter inner;
    QStringList filters;

    void ShowError(const QString& text) override { inner.ShowError(text); }
    void ShowInfo(const QString& text) override { inner.ShowInfo(text); }
    bool AskYesNo(const QString& text) override { return inner.AskYesNo(text); }
    QString AskText(const QString& t, const QString& p, const QString& d) override {
        return inner.AskText(t, p, d);
    }
    QString ChooseOpenFile(const QString& title, const QString& filter,
                           const QString& folder) override {
        // Recorded before the answer is fetched, so a cancelled dialog leaves its filter as well.
        filters.append(filter);
        return inner.ChooseOpenFile(title, filter, folder);
    }
    QString ChooseSaveFile(const QString& title, const QString& filter,
                           const QString& proposed) override {
        filters.append(filter);
        return inner.ChooseSaveFile(title, filter, proposed);
    }
};

// One request to start a program, as the window made it. The recorder stores it and runs nothing.
struct StartedProgram {
    QString program;
    QStringList arguments;
};

bool HaveTool(const char* name) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Returns what the tool wrote to standard output. A tool that does not start or needs more than 30
// seconds gives an empty string, which the callers then see as missing text.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class OutputWindowTest : public ::testing::Test {
protected:
    test::TempHome home;
    UserSettings settings{home.File(QStringLiteral("quarin.ini"))};
    FilterRecordingPrompter prompter;
    test::TableTranslator translator;
    SilentProgress progress;
    MemoryTransferLog log;
    test::FakeClock clock;
    RecordingProgramEnd end;
    // Takes the prompter, log and other members above, so it has to follow them in the declaration
    // order.
    Services services{prompter, translator, progress, log, clock, end};
    GlobalConfig config;

    std::vector<StartedProgram> started;
    QStringList opened;
    QStringList clipboard;
    // Read at the moment of the start, so a test can change it after the window has been built.
    bool startSucceeds = true;
    int printDialogs = 0;
    bool printDialogAnswer = true;
    // The printer callback reads this path when a printer is selected, hence it must be set before
    // the first print.
    QString printFile;

    // Declared last and so destroyed first, while the settings, services and lists that its
    // callbacks write to still exist. Tests also reset it early to play the end of the program.
    std::unique_ptr<OutputWindow> window;

    void SetUp() override {
        config.TempFolder = home.File(QStringLiteral("tmp"));
        QDir().mkpath(config.TempFolder);
        config.DocumentsFolder = home.File(QStringLiteral("docs/"));
        QDir().mkpath(config.DocumentsFolder);
        printFile = home.File(QStringLiteral("printed.pdf"));
        // Comes after the folders are set and created, since the window receives the configuration
        // when it is built.
        window = MakeWindow();
    }

    // The callbacks capture the fixture, not the window. A second window made in the same test
    // therefore adds to the same lists and counters.
    std::unique_ptr<OutputWindow> MakeWindow() {
        DesktopHandoff handoff;
        handoff.startProgram = [this](const QString& program, const QStringList& arguments) {
            started.push_back({program, arguments});
            return startSucceeds;
        };
        handoff.openFile = [this](const QString& path) {
            opened.append(path);
            return true;
        };
        handoff.setClipboardText = [this](const QString& text) { clipboard.append(text); };
        // The "printer" is a PDF file, so the sheets can be counted and read.
        handoff.selectDefaultPrinter = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printFile);
        };
        // Counts the calls and gives the prepared answer without showing anything, so a test can
        // tell a skipped dialog from a cancelled one.
        handoff.askPrinter = [this](QPrinter&, QWidget*) {
            ++printDialogs;
            return printDialogAnswer;
        };
        handoff.printerSetup = [](QPrinter&, QWidget*) {};
        handoff.defaultPrinterName = [] { return QStringLiteral("Buero-Laser"); };
        return std::make_unique<OutputWindow>(
            OutputWindow::Dependencies{services, settings, config, nullptr, handoff});
    }

    // Feeds script lines straight into the document. The window does not take part in that, so
    // RefreshView has to follow for the page field, buttons and view to match; it also goes back
    // to the first page.
    void Lay(std::initializer_list<const char*> lines) {
        for (const char* line : lines)
            window->Document().RunScriptLine(QString::fromUtf8(line));
        window->RefreshView();
    }

    // Three pages, each with its number as text.
    void LayThreePages() {
        Lay({"TIBericht", "XY01000300", "TL040Seite 1", "PG", "XY01000300", "TL040Seite 2", "PG",
             "XY01000300", "TL040Seite 3"});
        // A failed ASSERT leaves this helper but not the test that called it, which goes on and
        // reports its own failures.
        ASSERT_EQ(window->PageCount(), 3);
    }

    template <typename T>
    T* Find(const char* name) const {
        // Looks the component up by object name and type and gives null if either differs. The
        // callers use the result directly, so renaming a component means changing its name here
        // too.
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // The order is first, previous, next, last, and the expected arrays in the tests follow it.
    std::array<bool, 4> NavigationEnabled() const {
        return {Find<QToolButton>("Btfirst")->isEnabled(),
                Find<QToolButton>("BtPrior")->isEnabled(), Find<QToolButton>("BtNext")->isEnabled(),
                Find<QToolButton>("Btlast")->isEnabled()};
    }

    QString PageText() const { return Find<QLineEdit>("EditPage")->text(); }
    QString ZoomText() const { return Find<QLineEdit>("EditZoom")->text(); }
    QStringList Errors() const { return prompter.inner.Texts(QStringLiteral("error")); }

    // The text of every printed sheet, in order.
    QStringList PrintedSheets() const {
        const QString text = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), printFile, QStringLiteral("-")});
        // pdftotext ends each page with a form feed, so three sheets split into four pieces. The
        // empty last piece is dropped below, while a blank sheet between others stays in the list
        // as an empty string.
        QStringList sheets = text.split(u'\f');
        if (!sheets.isEmpty() && sheets.last().trimmed().isEmpty())
            sheets.removeLast();
        for (QString& sheet : sheets)
            sheet = sheet.trimmed();
        return sheets;
    }
};

}  // namespace

// --- navigation, page field and scroll bar -------------------------------------

TEST_F(OutputWindowTest, OnePageDocumentDisablesAllNavigation) {
    Lay({"TIBericht", "TL040nur eine Seite"});
    EXPECT_EQ(NavigationEnabled(), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(PageText(), QStringLiteral("1/1"));
    // One page still gives a maximum of 1, although the values count from 0; three pages give 2.
    // The spare position exists for a single page alone.
    EXPECT_EQ(Find<QScrollBar>("sbPage")->maximum(), 1);
    EXPECT_EQ(Find<QScrollBar>("sbPage")->value(), 0);
    // The scroll bar's spare position has no page: the last one stays.
    Find<QScrollBar>("sbPage")->setValue(1);
    EXPECT_EQ(window->CurrentPageNumber(), 1);
}

TEST_F(OutputWindowTest, ButtonsAndScrollBarMoveThroughThePages) {
    LayThreePages();
    // On the first page both backward buttons are off, on the last page both forward ones, and in
    // between all four are on.
    EXPECT_EQ(NavigationEnabled(), (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(PageText(), QStringLiteral("1/3"));

    Find<QToolButton>("BtNext")->click();
    EXPECT_EQ(PageText(), QStringLiteral("2/3"));
    EXPECT_EQ(NavigationEnabled(), (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(Find<QScrollBar>("sbPage")->value(), 1);
    EXPECT_EQ(Find<QScrollBar>("sbPage")->maximum(), 2);

    Find<QToolButton>("Btlast")->click();
    EXPECT_EQ(PageText(), QStringLiteral("3/3"));
    EXPECT_EQ(NavigationEnabled(), (std::array<bool, 4>{true, true, false, false}));
    // The button is disabled here, so the method is called directly to show that it stops at the
    // last page by itself.
    window->NextPage();
    EXPECT_EQ(window->CurrentPageNumber(), 3);

    Find<QToolButton>("BtPrior")->click();
    EXPECT_EQ(window->CurrentPageNumber(), 2);
    Find<QToolButton>("Btfirst")->click();
    EXPECT_EQ(window->CurrentPageNumber(), 1);
    window->PreviousPage();
    EXPECT_EQ(window->CurrentPageNumber(), 1);

    // The scroll bar counts from 0 and the page field from 1, so position 2 is page 3 of 3.
    Find<QScrollBar>("sbPage")->setValue(2);
    EXPECT_EQ(PageText(), QStringLiteral("3/3"));
    EXPECT_EQ(window->OwnView().PageIndex(), 2);
}

TEST_F(OutputWindowTest, TheViewShowsTheCurrentPage) {
    LayThreePages();
    const QImage first = window->OwnView().PageImage();
    ASSERT_FALSE(first.isNull());
    window->NextPage();
    const QImage second = window->OwnView().PageImage();
    // Equal sizes rule out a change of zoom or paper, so the difference between the images comes
    // from the page's content.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

// --- zoom -----------------------------------------------------------------------

TEST_F(OutputWindowTest, ZoomStepsStopAt25And225Percent) {
    Lay({"TL040x"});
    EXPECT_EQ(ZoomText(), QStringLiteral("100 %"));
    const QSize at100 = window->OwnView().PageImage().size();
    auto* down = Find<QToolButton>("BtZoomdown");
    auto* up = Find<QToolButton>("BtZoomUp");
    // The repeated last entry is the click at the lower limit, which leaves the zoom where it is.
    // The upward list ends the same way at 225.
    const char* downTexts[] = {"75 %", "50 %", "25 %", "25 %"};
    for (const char* expected : downTexts) {
        down->click();
        EXPECT_EQ(ZoomText(), QString::fromLatin1(expected));
    }
    // A quarter of the page's pixels in each direction, give or take the rounding.
    EXPECT_NEAR(window->OwnView().PageImage().width(), at100.width() / 4.0, 2);
    const char* upTexts[] = {"50 %",  "75 %",  "100 %", "125 %", "150 %",
                             "175 %", "200 %", "225 %", "225 %"};
    for (const char* expected : upTexts) {
        up->click();
        EXPECT_EQ(ZoomText(), QString::fromLatin1(expected));
    }
}

TEST_F(OutputWindowTest, FitToWidthAndHeightFillTheView) {
    Lay({"TL040x"});
    // Fitting works from the viewport's size, so the window needs a definite size and has to be
    // shown before the buttons are used.
    window->resize(700, 900);
    window->show();
    PageView& view = window->OwnView();
    // Scroll bars come and go when the view lays itself out again.
    Find<QToolButton>("BtfitPageWidth")->click();
    // Delivers the queued layout events, so that the viewport is measured after the scroll bars
    // have taken or freed their space.
    QCoreApplication::sendPostedEvents();
    EXPECT_NEAR(view.PageImage().width(), view.viewport()->width(), 2);
    // An A4 page is about 1.41 times as high as it is wide. Filling the width of a 700 by 900
    // window, it is taller than the view, so it scrolls vertically but not sideways.
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    Find<QToolButton>("BtfitpageHeight")->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_NEAR(view.PageImage().height(), view.viewport()->height(), 2);
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    EXPECT_TRUE(ZoomText().endsWith(QStringLiteral(" %")));
    // A step from a fitted zoom goes by 25 from there.
    const double fitted = view.Zoom().Percent();
    Find<QToolButton>("BtZoomUp")->click();
    EXPECT_DOUBLE_EQ(view.Zoom().Percent(), fitted + 25);
}

// --- attached views -------------------------------------------------------------

TEST_F(OutputWindowTest, AnAttachedViewIsTheDisplayUntilItGoes) {
    LayThreePages();
    auto other = std::make_unique<PageView>();
    // The window gets a plain pointer and the test keeps the ownership, so either side can go
    // first. Both orders are played through below.
    window->AttachView(other.get());
    EXPECT_EQ(window->Display(), other.get());
    window->NextPage();
    EXPECT_EQ(other->PageIndex(), 1);
    EXPECT_EQ(PageText(), QStringLiteral("2/3"));
    // A refresh returns to the first page in the attached view as well, which is why its index
    // drops from 1 to 0.
    window->RefreshView();
    EXPECT_EQ(other->PageIndex(), 0);
    // Destroys the view while it is attached. The window has to forget it at this point, or the
    // next page change would reach a deleted object.
    other.reset();
    // The measurement view closed: pages show in the window's own view again.
    window->NextPage();
    // The refresh above had set page 1, so a single step gives index 1 in the window's own view.
    EXPECT_EQ(window->OwnView().PageIndex(), 1);
    window->ShowPreviewWindow();
    EXPECT_EQ(window->Display(), &window->OwnView());
    EXPECT_EQ(window->CurrentPageNumber(), 1);
    window->hide();

    // A view that outlives the window lets go of the document.
    auto survivor = std::make_unique<PageView>();
    window->AttachView(survivor.get());
    EXPECT_FALSE(survivor->PageImage().isNull());
    // The document goes with the window. The zoom that follows makes the remaining view draw
    // again, which must end in an empty image and not in a use of the old document.
    window.reset();
    survivor->ZoomUp();
    EXPECT_TRUE(survivor->PageImage().isNull());
}

// --- printing -------------------------------------------------------------------

TEST_F(OutputWindowTest, CopiesPrintAllPagesInOrder) {
    // A missing tool fails the test and does not skip it, so the check cannot drop out unnoticed.
    if (!HaveTool("pdftotext"))
        FAIL() << "pdftotext is not installed (scripts/install-deps.sh installs it)";
    LayThreePages();
    Find<QSpinBox>("Kopien")->setValue(2);
    Find<QToolButton>("BtPrintall")->click();
    // One question covers the whole job, whatever the number of copies. The copies come out as
    // complete sets, 1 2 3 1 2 3, and not as 1 1 2 2 3 3.
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(PrintedSheets(),
              QStringList({"Seite 1", "Seite 2", "Seite 3", "Seite 1", "Seite 2", "Seite 3"}));
}

TEST_F(OutputWindowTest, CurrentPageOnlyAndTheDialogSetting) {
    if (!HaveTool("pdftotext"))
        FAIL() << "pdftotext is not installed (scripts/install-deps.sh installs it)";
    LayThreePages();
    window->NextPage();
    OutputSettings options = window->Options();
    // Without the dialog the job goes straight to the default printer, which the fixture has
    // pointed at the PDF file.
    options.printerDialog = false;
    window->ApplyOptions(options);
    Find<QSpinBox>("Kopien")->setValue(2);
    Find<QToolButton>("BtPrintone")->click();
    EXPECT_EQ(printDialogs, 0);
    EXPECT_EQ(PrintedSheets(), QStringList({"Seite 2", "Seite 2"}));
}

TEST_F(OutputWindowTest, CancelledPrinterDialogPrintsNothing) {
    LayThreePages();
    printDialogAnswer = false;
    Find<QToolButton>("BtPrintall")->click();
    EXPECT_EQ(printDialogs, 1);
    // The output name may already be set on the printer, but the file comes into being when a job
    // starts, so its absence shows that none did.
    EXPECT_FALSE(QFile::exists(printFile));
}

TEST_F(OutputWindowTest, PrinterOffsetsMoveThePrintOnly) {
    if (!HaveTool("pdftotext"))
        FAIL() << "pdftotext is not installed (scripts/install-deps.sh installs it)";
    Lay({"XY01000300", "TL040Versatz"});
    // Finds the left and top edge of the printed word in points, using the word boxes that
    // pdftotext lists. Without a match it returns -1 for both, which the ASSERT lines below turn
    // into a clear failure.
    auto textBox = [this]() -> std::array<double, 2> {
        const QString html = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), printFile, QStringLiteral("-")});
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Versatz</word>"));
        const auto match = word.match(html);
        if (!match.hasMatch())
            return {-1, -1};
        return {match.captured(1).toDouble(), match.captured(2).toDouble()};
    };
    // Taken before any offset is set, as the reference for the last check of this test.
    const QImage previewBefore = window->OwnView().PageImage();
    Find<QToolButton>("BtPrintall")->click();
    const auto plain = textBox();

    OutputSettings options = window->Options();
    options.offsetLeft = 3;
    options.offsetTop = 4;
    window->ApplyOptions(options);
    // Without this, a second print that failed would leave the first file in place and its
    // position would be measured again.
    QFile::remove(printFile);
    Find<QToolButton>("BtPrintall")->click();
    const auto moved = textBox();
    ASSERT_GE(plain[0], 0);
    ASSERT_GE(moved[0], 0);
    // A point is 1/72 inch and an inch has 25.4 mm, so one millimetre is about 2.83 points; the 3
    // mm offset is about 8.5 points and the 4 mm offset about 11.3.
    constexpr double kPointsPerMm = 72 / 25.4;
    // The difference is taken as plain minus moved: a positive offset shifts the print to the left
    // and upwards.
    EXPECT_NEAR(plain[0] - moved[0], 3 * kPointsPerMm, 0.3);
    EXPECT_NEAR(plain[1] - moved[1], 4 * kPointsPerMm, 0.3);
    // Printing draws from the paper's corner: the margin's 15 mm, the 10 mm of
    // the cursor and the text's 0.5 mm inside its box.
    EXPECT_NEAR(plain[0], 25.5 * kPointsPerMm, 1.5);
    // The preview is drawn without the offsets.
    window->RefreshView();
    EXPECT_EQ(window->OwnView().PageImage(), previewBefore);
}

// --- PDF, pictures, mail --------------------------------------------------------

TEST_F(OutputWindowTest, PdfGoesToTheChosenFileAndIsOpened) {
    Lay({"TIBericht", "TL040Text"});
    const QString chosen = home.File(QStringLiteral("docs/Ausgabe"));
    // Queued before the click, because the dialog is answered while the click is being handled.
    prompter.inner.QueueFile(chosen);
    Find<QToolButton>("BtPdf")->click();
    // The default extension is added to a name without one.
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral(".pdf")));
    EXPECT_EQ(opened, QStringList({chosen + QStringLiteral(".pdf")}));
    EXPECT_TRUE(prompter.filters.front().startsWith(QStringLiteral("PDF Datei (*.pdf)")));
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(OutputWindowTest, CancelledSaveDialogWritesNothing) {
    Lay({"TL040Text"});
    // No file is queued, so each of the three dialogs ends without a choice. The documents folder
    // starts empty and has to stay so.
    for (const char* button : {"BtPdf", "BtPict", "BtSave"}) {
        Find<QToolButton>(button)->click();
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(config.DocumentsFolder).isEmpty());
    EXPECT_TRUE(Errors().isEmpty());
}

// One choice in the save dialog and the path that the picture names are expected to start with.
struct PictureCase {
    const char* chosen;  // relative to the home folder
    const char* base;
};

// Adds a parameter to the window fixture, so each case gets its own home folder and window.
class PictureExportTest : public OutputWindowTest,
                          public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureExportTest, OneJpegPerPageNamedAfterTheChoice) {
    LayThreePages();
    // This folder has a dot in its name. An extension search over the whole path would cut
    // "my.reports/Bericht" at that dot and put the pictures in the wrong place.
    QDir().mkpath(home.File(QStringLiteral("my.reports")));
    prompter.inner.QueueFile(home.File(QString::fromUtf8(GetParam().chosen)));
    Find<QToolButton>("BtPict")->click();
    const QString base = home.File(QString::fromUtf8(GetParam().base));
    // Numbering starts at 1 with three digits, and the extension is written in capitals whatever
    // the chosen name had.
    for (const char* suffix : {"_001.JPG", "_002.JPG", "_003.JPG"}) {
        const QString path = base + QString::fromLatin1(suffix);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        // 150 dots per inch: an A4 page is 1240 pixels wide.
        EXPECT_EQ(QImage(path).width(), 1240) << path.toStdString();
    }
    // Three pages must not give a fourth picture.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("_004.JPG")));
    EXPECT_TRUE(Errors().isEmpty());
}

// The cases cover a name with an extension, a dot in the folder but none in the name, and a name
// with two dots. In the last one just ".jpg" goes, so "Bericht.v2" stays as the base.
INSTANTIATE_TEST_SUITE_P(Table, PictureExportTest,
                         ::testing::Values(PictureCase{"Bericht.jpg", "Bericht"},
                                           PictureCase{"my.reports/Bericht", "my.reports/Bericht"},
                                           PictureCase{"my.reports/Bericht.v2.jpg",
                                                       "my.reports/Bericht.v2"}));

TEST_F(OutputWindowTest, MailHandsTheTitledPdfToTheMailProgram) {
    Lay({"TIAbgasmessung Müller", "TL040Text"});
    Find<QToolButton>("BtMail")->click();
    ASSERT_EQ(started.size(), 1u);
    // The document's title serves as the file name and, below, as the mail's subject, umlaut and
    // blank included.
    const QString pdf = config.TempFolder + QStringLiteral("/PAGEBOX/Abgasmessung Müller.PDF");
    EXPECT_EQ(started[0].program, QStringLiteral("xdg-email"));
    EXPECT_EQ(started[0].arguments,
              QStringList({"--utf8", "--subject", "Abgasmessung Müller", "--attach", pdf}));
    // The file stays for the mail program and goes at the next start.
    EXPECT_TRUE(QFile::exists(pdf));
    // The list of handed over files is kept in the settings, so an object created here sees what
    // the window recorded.
    EXPECT_EQ(HandedOverFiles(settings).Pending(), QStringList({pdf}));
    // The old window has to go before the new one is built. Assigning directly would construct the
    // second while the first was still alive, which is not how a restart runs.
    window.reset();
    window = MakeWindow();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(OutputWindowTest, ATitleFromAPageFileCannotLeaveTheTempFolder) {
    // The title becomes part of a file name, so its path steps must have no effect there.
    Lay({"TI../../../x", "TL040Text"});
    Find<QToolButton>("BtMail")->click();
    ASSERT_EQ(started.size(), 1u);
    // The attachment's path is the last argument of the mail program's command.
    const QFileInfo attachment(started[0].arguments.last());
    // The folder is compared without the file name, so a title that added a folder or a step
    // upwards would show here.
    EXPECT_EQ(attachment.absolutePath(), config.TempFolder + QStringLiteral("/PAGEBOX"));
    EXPECT_TRUE(attachment.exists());
    EXPECT_FALSE(QFile::exists(home.File(QStringLiteral("x.PDF"))));
}

TEST_F(OutputWindowTest, MailWithoutTempFolderOrMailProgram) {
    Lay({"TIBericht", "TL040Text"});
    // A configured temp folder below a plain file cannot exist.
    QFile blocker(home.File(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OutputSettings options = window->Options();
    options.tempPath = blocker.fileName() + QStringLiteral("/tmp");
    window->ApplyOptions(options);
    EXPECT_TRUE(window->TempFolder().isEmpty());
    // The error comes from applying the options, before any mail is tried, and must appear once.
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_EQ(Errors().front(), QStringLiteral("Temppfad ") + options.tempPath +
                                    QStringLiteral(" kann nicht angelegt werden !"));
    Find<QToolButton>("BtMail")->click();
    // Without a temp folder there is no place for the PDF, so the mail click stops with its own
    // message and starts nothing.
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Errors().last(), QStringLiteral("Temppfad nicht gültig !"));

    // An empty path leads back to the default folder, so the next click gets as far as the start
    // of the mail program, which is then made to fail.
    options.tempPath.clear();
    window->ApplyOptions(options);
    startSucceeds = false;
    Find<QToolButton>("BtMail")->click();
    // The recorder notes the attempt even though it reports failure, and that entry supplies the
    // attachment path checked below.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(Errors().last(), QStringLiteral("Das E-Mail-Programm kann nicht gestartet werden !"));
    // Nothing was handed over, so nothing is left behind.
    EXPECT_FALSE(QFile::exists(started[0].arguments.last()));
    EXPECT_TRUE(HandedOverFiles(settings).Pending().isEmpty());
}

// --- table export ---------------------------------------------------------------

TEST_F(OutputWindowTest, ExportToAFileWithTheFormatPreselected) {
    // NL ends the first table row, so the four texts form two rows of two cells.
    Lay({"TIMessung", "XY00000300", "TL030Wert", "TL030Einheit", "NL", "TL0301.234,50",
         "TL030mbar"});
    OutputSettings options = window->Options();
    options.exportType = 1;  // CSV
    // Target 1 asks for a file name; with the default of 0 the export is opened in its
    // application.
    options.exportTarget = 1;
    window->ApplyOptions(options);
    const QString chosen = home.File(QStringLiteral("docs/tabelle"));
    prompter.inner.QueueFile(chosen);
    Find<QToolButton>("BtExport")->click();
    // The filter of the configured type is put first and the others follow after ";;", since a
    // file dialog starts with the first one.
    EXPECT_TRUE(prompter.filters.front().startsWith(QStringLiteral("CSV Datei (*.csv);;")));
    QFile file(chosen + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are a UTF-8 mark, semicolons between cells and CR LF after each row. The number
    // 1.234,50 loses its thousands point and gets a decimal point, giving 1234.50.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBFWert;Einheit\r\n1234.50;mbar\r\n"));
}

TEST_F(OutputWindowTest, ExportToTheApplicationOrTheClipboard) {
    Lay({"TIMessung", "TL030a", "TL030b"});
    // Default: spreadsheet, opened in its application from the temp folder.
    Find<QToolButton>("BtExport")->click();
    // Guards the access to the first entry in the lines below.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), QStringLiteral("Messung.xlsx"));
    EXPECT_TRUE(QFile::exists(opened[0]));
    // The file is still needed by the application after the export, so it is recorded for later
    // removal just like a mail attachment.
    EXPECT_EQ(HandedOverFiles(settings).Pending(), QStringList({opened[0]}));

    OutputSettings options = window->Options();
    options.exportType = 4;
    options.exportTarget = 1;  // the clipboard never asks for a file
    window->ApplyOptions(options);
    Find<QToolButton>("BtExport")->click();
    // Cells are separated by tabs and the row ends with CR LF. The single entry also shows that
    // the earlier spreadsheet export did not use the clipboard.
    EXPECT_EQ(clipboard, QStringList({"a\tb\r\n"}));
    EXPECT_TRUE(prompter.filters.isEmpty());
}

// --- page files -----------------------------------------------------------------

TEST_F(OutputWindowTest, SavedPageFileLoadsBackFromPageOne) {
    LayThreePages();
    // Saving from the last page makes the final check meaningful: the loaded file has to open on
    // page 1 and not where the window stood.
    window->LastPage();
    const QString path = home.File(QStringLiteral("docs/bericht.pb2"));
    prompter.inner.QueueFile(path);
    Find<QToolButton>("BtSave")->click();
    ASSERT_TRUE(QFile::exists(path));

    // Replaces the document with an empty one of another title, so the three pages and the title
    // checked later can only come from the file.
    window->Document().BeginDocument(QStringLiteral("anderer"));
    window->RefreshView();
    ASSERT_EQ(window->PageCount(), 1);
    // The path is queued a second time because the save dialog has used up the first entry.
    prompter.inner.QueueFile(path);
    Find<QToolButton>("BtLoad")->click();
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(window->PageCount(), 3);
    EXPECT_EQ(window->Document().Title(), QStringLiteral("Bericht"));
    EXPECT_EQ(PageText(), QStringLiteral("1/3"));
}

TEST_F(OutputWindowTest, DamagedPageFileShowsItsReadErrorAndWhatWasRead) {
    LayThreePages();
    // Gives the content of a page file without going through the save dialog, so it can be
    // shortened before it is written.
    QByteArray bytes = PageFileBytes(window->Document());
    bytes.chop(4);  // the end tag
    const QString path = home.File(QStringLiteral("cut.pb2"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    prompter.inner.QueueFile(path);
    Find<QToolButton>("BtLoad")->click();
    EXPECT_EQ(Errors(), QStringList({"Lesefehler 999"}));
    // The cut removed the end tag alone. The pages before it were complete, and they stay loaded
    // in spite of the error.
    EXPECT_EQ(window->PageCount(), 3);
    EXPECT_EQ(PageText(), QStringLiteral("1/3"));

    prompter.inner.QueueFile(home.File(QStringLiteral("missing.pb2")));
    Find<QToolButton>("BtLoad")->click();
    // A file that cannot be opened is reported with its name, unlike the numbered read error
    // above.
    EXPECT_TRUE(Errors().last().contains(QStringLiteral("missing.pb2")));
}

// --- options and info -----------------------------------------------------------

TEST_F(OutputWindowTest, ConfirmedOptionsAreStoredAndReadAtTheNextStart) {
    OutputSettings options = window->Options();
    options.sender = QStringLiteral("technik@example.org");
    options.resolution = 150;
    options.offsetLeft = 2.5;
    window->ApplyOptions(options);
    // Ends the first window before the second is built, so the new one has to take the options
    // from the settings file.
    window.reset();
    window = MakeWindow();
    EXPECT_EQ(window->Options(), options);
}

TEST_F(OutputWindowTest, InfoListsTheDocumentAndTheSettings) {
    LayThreePages();
    OutputSettings options = window->Options();
    options.sender = QStringLiteral("technik@example.org");
    window->ApplyOptions(options);
    // This line is not in the expected list, so the command has to empty the log before it writes
    // its own lines.
    log.LogLine(QStringLiteral("old line"));
    window->MnInstallInfoClick();
    // Each label is padded to 16 characters, so a line with an empty value ends in blanks that are
    // part of the comparison. The three pages carry one text each, which gives 3 strings.
    const QStringList expected{
        QStringLiteral("-------------------------------------------------"),
        QStringLiteral("Doc.Name        Bericht"),
        QStringLiteral("Seiten          3"),
        QStringLiteral("Fonts           1"),
        QStringLiteral("Email Ziel      "),
        QStringLiteral("Email Absender  technik@example.org"),
        QStringLiteral("Email Betreff   "),
        QStringLiteral("Temppfad        ") + config.TempFolder + QStringLiteral("/PAGEBOX/"),
        QStringLiteral("Seiten          3"),
        QStringLiteral("Strings         3"),
        QStringLiteral("Pictures        0"),
        QStringLiteral("Printer Setup   "),
        QStringLiteral("Standarddrucker Buero-Laser"),
    };
    // The whole list is compared, so the order of the lines counts as well as their text.
    EXPECT_EQ(log.Lines(), expected);
}
