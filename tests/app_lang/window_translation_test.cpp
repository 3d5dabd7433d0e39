/*
 * Checks that window texts from a language source reach the right widgets. Each test gives the
 * language service a factory for an in-memory source, switches the service on, picks a language,
 * builds a window with one widget of each kind and calls the translation by window name. Texts are
 * matched to widgets through object names plus a suffix, so the names set in the test window and
 * the keys in the source have to agree. A marked frame is a unit of its own and is translated by a
 * separate call.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"
#include "lang/language_service.h"

using namespace quarin;

namespace {

// Holds the texts in a hash under the lower-cased window and key, which makes lookups independent
// of letter case. The control character between the two parts keeps pairs such as "ab" + "c" and
// "a" + "bc" apart.
class MapSource final : public LanguageTextSource {
public:
    void Put(const QString& window, const QString& key, const QString& de, const QString& en,
             const QString& it = QString(), const QString& ic = QString()) {
        TextRow row;
        // The order is fixed by position: German, English and Italian come first, Swiss Italian is
        // last at index 5. The two columns between stay null.
        row.texts = {de, en, it, QString(), QString(), ic};
        rows_.insert(window.toLower() + u'\x1f' + key.toLower(), row);
    }
    std::optional<TextRow> Find(const QString& window, const QString& key) override {
        const auto it = rows_.find(window.toLower() + u'\x1f' + key.toLower());
        if (it == rows_.end())
            return std::nullopt;
        return it.value();
    }

private:
    QHash<QString, TextRow> rows_;
};

// Serves as the factory for LanguageService, so each service gets a source of its own. "_C" keys
// are captions, "_H" hints and "_T" numbered entries.
std::unique_ptr<LanguageTextSource> TestTexts() {
    auto source = std::make_unique<MapSource>();
    source->Put("FormTest", "FormTest_C", "Testfenster", "Test window");
    source->Put("FormTest", "BtOk_C", "Übernehmen", "Apply");
    source->Put("FormTest", "BtOk_H", "Übernimmt", "Applies");
    // Three notations are covered from here on: "||" becomes a line feed, a lone "." an empty text
    // and "§" a vertical bar.
    source->Put("FormTest", "Label1_C", "Zwei||Zeilen", "Two||lines");
    source->Put("FormTest", "Label2_C", ".", ".");
    source->Put("FormTest", "Label3_C", "A§B", "A§B");
    source->Put("FormTest", "EditAuswahl01_T", "Zweiter", "Second");
    // Reads as Grid1 plus the two-digit column 00, not as a grid numbered 100. Column 01 has no
    // row, so its header must keep the design text.
    source->Put("FormTest", "Grid100_T", "Nummer", "Number");
    source->Put("FormTest", "Gb1_C", "Gruppe", "Group");
    source->Put("FormTest", "TsEins_C", "Seite", "Page");
    source->Put("FormTest", "MenuDatei_C", "Datei", "File");
    source->Put("FormTest", "MenuEnde_C", "Beenden", "Quit");
    // The separator gets a row on purpose: only with a text on offer does an unchanged separator
    // show that it is skipped.
    source->Put("FormTest", "Sep1_C", "Nie", "Never");
    // Swiss Italian with an empty column: the window shows Italian.
    source->Put("FormTest", "Label4_C", "Kunde", "Customer", "Cliente", "");
    source->Put("FrameX", "BtOk_C", "Rahmen", "Frame");
    return source;
}

struct TestWindow {
    QWidget window;
    QPushButton* ok;
    QLabel* label1;
    QLabel* label2;
    QLabel* label3;
    QLabel* label4;
    QComboBox* combo;
    // A view does not own its model, so the model is a member here. The widgets behind the
    // pointers are deleted with the window.
    QStandardItemModel model{1, 2};
    QTableView* grid;
    QGroupBox* group;
    QTabWidget* tabs;
    QMenu* menu;
    QAction* quit;
    QAction* separator;
    QWidget* frame;
    QPushButton* frameOk;

    TestWindow() {
        window.setObjectName("FormTest");
        window.setWindowTitle("design");
        auto* layout = new QVBoxLayout(&window);
        ok = new QPushButton("OK", &window);
        ok->setObjectName("BtOk");
        label1 = new QLabel("l1", &window);
        label1->setObjectName("Label1");
        label2 = new QLabel("l2", &window);
        label2->setObjectName("Label2");
        label3 = new QLabel("l3", &window);
        label3->setObjectName("Label3");
        label4 = new QLabel("l4", &window);
        label4->setObjectName("Label4");
        combo = new QComboBox(&window);
        combo->setObjectName("EditAuswahl");
        combo->addItems({"a", "b", "c"});
        grid = new QTableView(&window);
        grid->setObjectName("Grid1");
        model.setHorizontalHeaderLabels({"Nr", "Name"});
        grid->setModel(&model);
        group = new QGroupBox("g", &window);
        group->setObjectName("Gb1");
        tabs = new QTabWidget(&window);
        tabs->setObjectName("Tabs");
        auto* page = new QWidget;
        page->setObjectName("TsEins");
        // The page is created without a parent; addTab hands it to the tab widget, which then
        // deletes it.
        tabs->addTab(page, "p");
        menu = new QMenu("m", &window);
        menu->setObjectName("MenuDatei");
        quit = menu->addAction("q");
        quit->setObjectName("MenuEnde");
        separator = menu->addSeparator();
        separator->setObjectName("Sep1");
        frame = new QWidget(&window);
        frame->setObjectName("FrameX");
        // The mark makes the frame a boundary: translating FormTest leaves its children alone. Its
        // button shares the name BtOk with the window's, so a missed boundary would show up as
        // "Apply" on both.
        MarkAsFrame(frame);
        frameOk = new QPushButton("frame ok", frame);
        frameOk->setObjectName("BtOk");
        // The casts give every element of the list the same type, without which the loop could not
        // deduce one.
        for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(label1),
                           static_cast<QWidget*>(combo), static_cast<QWidget*>(grid),
                           static_cast<QWidget*>(group), static_cast<QWidget*>(tabs), frame})
            layout->addWidget(w);
    }
};

}  // namespace

TEST(WindowTranslationTest, SetsEveryKindFromItsKey) {
    LanguageService service(TestTexts);
    service.Enable();
    service.SetLanguage("EN");
    TestWindow w;
    TranslateWindow(service, "formtest");  // letter case of the name is ignored

    EXPECT_EQ(w.window.windowTitle(), "Test window");
    EXPECT_EQ(w.ok->text(), "Apply");
    EXPECT_EQ(w.ok->toolTip(), "Applies");
    EXPECT_EQ(w.label1->text(), "Two\nlines");
    EXPECT_EQ(w.label2->text(), "");
    EXPECT_EQ(w.label3->text(), "A|B");
    // Only entry 01 has a row. Entries without one keep what the design gave them instead of being
    // emptied.
    EXPECT_EQ(w.combo->itemText(0), "a");
    EXPECT_EQ(w.combo->itemText(1), "Second");
    EXPECT_EQ(w.model.headerData(0, Qt::Horizontal).toString(), "Number");
    EXPECT_EQ(w.model.headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(w.group->title(), "Group");
    EXPECT_EQ(w.tabs->tabText(0), "Page");
    EXPECT_EQ(w.menu->title(), "File");
    EXPECT_EQ(w.quit->text(), "Quit");
    EXPECT_TRUE(w.separator->text().isEmpty()) << "separators keep their text";
    EXPECT_EQ(w.frameOk->text(), "frame ok") << "a frame's components belong to the frame";

    TranslateWindow(service, "FrameX");
    EXPECT_EQ(w.frameOk->text(), "Frame");
    // Translating the frame must not reach outwards either: the source also has a BtOk_C for
    // FrameX, and the window's button keeps its own text.
    EXPECT_EQ(w.ok->text(), "Apply");
}

TEST(WindowTranslationTest, SharedTextsForTwoFrameInstances) {
    LanguageService service(TestTexts);
    service.Enable();
    service.SetLanguage("DE");
    TestWindow w;
    w.frame->setObjectName("FrameY");
    // The first name selects the texts, the second the widget to change. Two instances can so
    // share one set of rows, and the case of the instance name does not matter.
    TranslateWindowAs(service, "FrameX", "framey");
    EXPECT_EQ(w.frameOk->text(), "Rahmen");
}

TEST(WindowTranslationTest, SwissItalianFallsBackToItalianInWindows) {
    LanguageService service(TestTexts);
    service.Enable();
    service.SetLanguage("IC");
    TestWindow w;
    TranslateWindow(service, "FormTest");
    EXPECT_EQ(w.label4->text(), "Cliente");
    // The two paths fall back differently for the same row: the window takes the Italian column, a
    // direct lookup the English one.
    EXPECT_EQ(service.GetText(u"FormTest", u"Label4_C"), "Customer");
}

TEST(WindowTranslationTest, NothingWhileOffOrUnknown) {
    LanguageService service(TestTexts);
    TestWindow w;
    // The service has not been enabled yet, so the design text must survive. After Enable, an
    // unknown and an empty window name have to be just as harmless.
    TranslateWindow(service, "FormTest");
    EXPECT_EQ(w.ok->text(), "OK");
    service.Enable();
    TranslateWindow(service, "NoSuchWindow");
    TranslateWindow(service, "");
    EXPECT_EQ(w.ok->text(), "OK");
}
