/*
 * Drives the language editor window against a language database file, a small probe window and
 * scripted answers to its questions. A typical test opens an editor on its own store, selects a
 * window by name, queues the answer a command will need, calls the command and then reads the
 * rows, the source text or the recorded messages. The lookup service works on the same database
 * path, so an edit can be checked from outside the editor. The script tests add a report template
 * in the system database and hand the editor a provider that names the current one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/lang/language_editor_window.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "app_shell/shipped_window_texts.h"
#include "db/table.h"
#include "lang/language_database_source.h"

namespace quarin {
namespace {

class LanguageEditorWindowTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        fileLanguage.Enable();
        // Mode 3 is the development mode in which the harvest and source commands run. A test that
        // needs another mode has to change this before it builds its editor.
        config.ProgramMode = 3;
        probe.setObjectName(QStringLiteral("FormProbe"));
        probe.setWindowTitle(QStringLiteral("Probe"));
        auto* layout = new QVBoxLayout(&probe);
        // The combo box and the label are children of the probe, which deletes them. The plain
        // pointers are therefore valid for as long as the fixture lives.
        combo = new QComboBox(&probe);
        combo->setObjectName(QStringLiteral("ComboArt"));
        combo->addItems({QStringLiteral("Öl"), QStringLiteral("Gas"), QStringLiteral("Holz")});
        // The line feed is there to be harvested: it has to come out as "||" in the stored text
        // and turn back into a line feed when the texts are applied.
        label = new QLabel(QStringLiteral("Zeile 1\nZeile 2"), &probe);
        label->setObjectName(QStringLiteral("LabelInfo"));
        layout->addWidget(combo);
        layout->addWidget(label);
    }
    std::unique_ptr<LanguageEditorWindow> Editor() {
        // Each call opens a new store on the path that fileLanguage also uses, so two views of the
        // same data exist side by side.
        return std::make_unique<LanguageEditorWindow>(
            context, LanguageEditorStore::Open(config.LanguageDatabasePath));
    }
    // Returns the row keys in the order the editor holds them, so a comparison with a list checks
    // the sorting as well as the content.
    QStringList Keys(const LanguageEditorWindow& editor) const {
        QStringList keys;
        for (const LanguageTextEntry& row : editor.Rows())
            keys << row.id;
        return keys;
    }

    // The ShellFixture base is constructed before the members, so config is ready here. The
    // context below is built from this service and the workspace and belongs after both.
    LanguageService fileLanguage{LanguageDatabaseFactory(config.LanguageDatabasePath)};
    test::FakeWorkspace workspace;
    WindowContext context{config, services, fileLanguage, data, workspace};
    QWidget probe;
    QComboBox* combo = nullptr;
    QLabel* label = nullptr;
};

// Combo entries become keys of object name, two-digit index from 0 and "_T", while captions end in
// "_C". The third entry of ComboArt is thus ComboArt02_T, at row 2, and the label follows the
// window caption at row 4.
TEST_F(LanguageEditorWindowTest, HarvestTakesListEntriesAndLineBreaksThatApplyRestores) {
    auto editor = Editor();
    editor->SelectWindow(QStringLiteral("FormProbe"));
    // The answer has to be waiting before Harvest runs, because the prompter replies from its
    // queue and no user is there to click.
    prompter.QueueYesNo(true);
    editor->Harvest();
    EXPECT_EQ(Keys(*editor), (QStringList{"ComboArt00_T", "ComboArt01_T", "ComboArt02_T",
                                          "FormProbe_C", "LabelInfo_C"}));
    EXPECT_EQ(editor->Rows()[4].texts[0], QStringLiteral("Zeile 1||Zeile 2"));
    EXPECT_EQ(editor->Rows()[2].texts[0], QStringLiteral("Holz"));

    // An edit in the grid is what the next lookup finds.
    auto* grid = editor->findChild<QTableWidget*>(QStringLiteral("GridTexts"));
    // Grid column n shows texts[n - 1]: column 1 is German and column 2 English. Row 2 is
    // ComboArt02_T, so this replaces the harvested "Holz".
    grid->item(2, 1)->setText(QStringLiteral("Brennholz"));
    EXPECT_EQ(fileLanguage.GetText(u"FormProbe", u"ComboArt02_T"), QStringLiteral("Brennholz"));

    // Enter stores the text and moves to the next row in the same language.
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    grid->setCurrentCell(0, 2);
    grid->editItem(grid->item(0, 2));
    // The cell editor that editItem opens is a line edit below the grid's viewport, not a child of
    // the item, which is why it is searched for there.
    auto* field = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("Oil"));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();  // the item delegate commits after the key
    EXPECT_EQ(editor->CurrentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 2);
    // The edit went into column 2, so the German lookup must still give the harvested text while
    // texts[1] holds the new one.
    EXPECT_EQ(fileLanguage.GetText(u"FormProbe", u"ComboArt00_T"), QStringLiteral("Öl"));
    EXPECT_EQ(editor->Rows()[0].texts[1], QStringLiteral("Oil"));

    // The label is moved away from its harvested text first. Otherwise the check after
    // ApplyToWindow would pass even if nothing had been written back.
    label->setText(QStringLiteral("anders"));
    editor->ApplyToWindow();
    EXPECT_EQ(label->text(), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Brennholz"));
}

// Two conditions are tried one at a time: the right window with the wrong language, then German
// with a window name that no open widget bears. The queued yes in both cases rules out a refused
// question as the reason for the empty rows.
TEST_F(LanguageEditorWindowTest, HarvestOnlyInGermanAndOnlyFromAnOpenWindow) {
    auto editor = Editor();
    fileLanguage.SetLanguage(QStringLiteral("EN"));
    editor->SelectWindow(QStringLiteral("FormProbe"));
    prompter.QueueYesNo(true);
    editor->Harvest();
    EXPECT_TRUE(editor->Rows().empty());
    fileLanguage.SetLanguage(QStringLiteral("DE"));
    editor->SelectWindow(QStringLiteral("FormNotOpen"));
    prompter.QueueYesNo(true);
    editor->Harvest();
    EXPECT_TRUE(editor->Rows().empty());
}

// Copies add up: one row is copied through the button and one through the method, and a single
// Paste delivers both under the new window name. Clearing first keeps earlier clipboard content
// out of the result.
TEST_F(LanguageEditorWindowTest, TwoCopiedRowsPasteIntoAnotherWindow) {
    auto editor = Editor();
    editor->SelectWindow(QStringLiteral("FormProbe"));
    prompter.QueueYesNo(true);
    editor->Harvest();
    editor->ClearClipboard();
    editor->SetCurrentRow(0);
    editor->findChild<QPushButton*>(QStringLiteral("BtCopy"))->click();
    editor->SetCurrentRow(1);
    editor->Copy();
    editor->SelectWindow(QStringLiteral("FormOther"));
    editor->Paste();
    EXPECT_EQ(Keys(*editor), (QStringList{"ComboArt00_T", "ComboArt01_T"}));
    EXPECT_EQ(editor->Rows()[0].texts[0], QStringLiteral("Öl"));
}

TEST_F(LanguageEditorWindowTest, NewTextInsertsTheLookupAndAddsTheRow) {
    auto editor = Editor();
    editor->SelectWindow(QStringLiteral("FormProbe"));
    editor->Source()->setPlainText(QStringLiteral("Caption := 'Größe prüfen';"));
    QTextCursor cursor = editor->Source()->textCursor();
    // Position 11 lies just before the opening quote and 25 just after the closing one: 12 letters
    // and blanks plus two quotes. The call replaces the quotes too, the semicolon stays, and the
    // row gets the text without quotes.
    cursor.setPosition(11);
    cursor.setPosition(25, QTextCursor::KeepAnchor);
    editor->Source()->setTextCursor(cursor);
    prompter.QueueText(QStringLiteral("@GROESSEPRUEFEN"));
    editor->NewText();
    EXPECT_EQ(editor->Source()->toPlainText(),
              QStringLiteral("Caption := GetText('FormProbe', '@GROESSEPRUEFEN');"));
    ASSERT_EQ(Keys(*editor), QStringList{"@GROESSEPRUEFEN"});
    EXPECT_EQ(editor->Rows()[0].texts[0], QStringLiteral("Größe prüfen"));

    // "Prüfen" lists and creates the keys the source names but the window lacks.
    editor->Source()->setPlainText(
        QStringLiteral("GetText('FormProbe', '@GROESSEPRUEFEN') + '@NEU'"));
    prompter.QueueYesNo(true);
    // The quoted '@NEU' is picked up although it stands outside a GetText call. The log names the
    // window first, then each lacking key padded to 30 characters; the key that already has a row
    // is not listed.
    editor->CheckSource();
    EXPECT_EQ(log.Lines(), (QStringList{"FormProbe", QStringLiteral("@NEU").leftJustified(30) +
                                                         QStringLiteral(" Neu")}));
    EXPECT_EQ(Keys(*editor), (QStringList{"@GROESSEPRUEFEN", "@NEU"}));
}

TEST_F(LanguageEditorWindowTest, SourceFileIsOpenedEditedAndSavedOnClose) {
    const QString path = home.File(QStringLiteral("unit.pas"));
    {
        // The inner block closes the file through the destructor, so the content is on disk before
        // the editor opens the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Caption := 'Größe prüfen';");
    }
    auto editor = Editor();
    editor->SelectWindow(QStringLiteral("FormProbe"));
    prompter.QueueFile(path);
    editor->OpenSourceFile();
    EXPECT_EQ(editor->SourceFile(), path);
    EXPECT_EQ(editor->Source()->toPlainText(), QStringLiteral("Caption := 'Größe prüfen';"));
    // With everything selected, the new call replaces the assignment as well as the literal. That
    // is why the saved file holds the GetText call alone.
    editor->Source()->selectAll();
    prompter.QueueText(QStringLiteral("@GROESSEPRUEFEN"));
    editor->NewText();
    prompter.QueueYesNo(true);
    editor->CloseSourceFile();
    EXPECT_TRUE(editor->SourceFile().isEmpty());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()),
              QStringLiteral("GetText('FormProbe', '@GROESSEPRUEFEN')"));
    // An answer left in the queue would mean that a question was not asked, so this also proves
    // that closing the changed file asked before saving.
    EXPECT_TRUE(prompter.AllAnswersUsed());
}

TEST_F(LanguageEditorWindowTest, NormalModeLocksTheDeveloperTools) {
    config.ProgramMode = 1;
    auto editor = Editor();
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("BtHarvest"))->isEnabled());
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("BtClear"))->isEnabled());
    EXPECT_TRUE(editor->findChild<QPushButton*>(QStringLiteral("BtCopy"))->isEnabled());
    // The editor is not shown here, so isVisible would be false for every child. isHidden looks at
    // the panel's own state instead.
    EXPECT_TRUE(editor->findChild<QWidget*>(QStringLiteral("PanelSource"))->isHidden());
    // The tab bar's own scroll buttons are Qt's, not ours.
    QStringList missing = test::MissingWindowTexts(*editor, QStringLiteral("FormEditLang"));
    missing.removeAll(QStringLiteral("ScrollLeftButton_C"));
    missing.removeAll(QStringLiteral("ScrollRightButton_C"));
    EXPECT_EQ(missing, QStringList());
    // MissingKeys returns the keys without a row, so an empty list means that each message named
    // here has its text in the database.
    EXPECT_EQ(
        test::MissingKeys(QStringLiteral("FormEditLang"),
                          {"@NOLANGUAGEDB", "@MAILERROR", "@ENTRYEXISTS", "@CLEARWINDOW",
                           "@HARVESTASK", "@IMPORTAPPLY", "@CREATEKEYS", "@KEYEXISTSINSERT",
                           "@SAVEFILE", "@OPENFILE", "@KEYEXISTS", "@NOSCRIPT", "@SCRIPTNAME"}),
        QStringList());
}

// The two names differ only in letter case, which is enough to count as a duplicate. The single
// recorded error shows that the first name was accepted.
TEST_F(LanguageEditorWindowTest, DuplicateWindowRecordIsRefused) {
    auto editor = Editor();
    prompter.QueueText(QStringLiteral("Report_x"));
    editor->NewWindowRecord();
    prompter.QueueText(QStringLiteral("report_X"));
    editor->NewWindowRecord();
    EXPECT_EQ(prompter.Texts(QStringLiteral("error")), QStringList{QStringLiteral("@ENTRYEXISTS")});
}

// The report template the tests edit in script mode.
class FixedScripts final : public ReportScripts {
public:
    // Keeps references to connections owned elsewhere, so both must outlive the editor that owns
    // this object. The main connection is a pointer and is passed on to the store as it is.
    FixedScripts(db::Connection& system, db::Connection* main, QString id)
        : system_(system), main_(main), id_(std::move(id)) {}
    QString CurrentId() const override { return id_; }
    std::optional<reports::TemplateStore> Templates() const override {
        // A new store is made for each request over the same two connections, so no template state
        // is carried from one call to the next.
        return reports::TemplateStore(system_, main_);
    }

private:
    db::Connection& system_;
    db::Connection* main_;
    QString id_;
};

class ScriptModeTest : public LanguageEditorWindowTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so without this call the probe window and the
        // program mode would not be set up.
        LanguageEditorWindowTest::SetUp();
        system = db::Connection::Open(config.SystemDatabasePath, db::DatabaseKind::System);
        db::Table table(*system, u"printmain");
        db::Record row = table.NewRecord();
        row.Set(u"ID", db::Value(QStringLiteral("RQ1100200")));
        row.Set(u"Titel", db::Value(QStringLiteral("Abgas RQ110")));
        // The stored text separates its lines with CR LF, while the editor shows plain line feeds.
        // The tests compare both forms.
        row.Set(u"text", db::Value(QStringLiteral("TEXT L 40 'Kunde'\r\nNL")));
        table.Append(row);
    }
    std::unique_ptr<LanguageEditorWindow> ScriptEditor(const QString& current) {
        return std::make_unique<LanguageEditorWindow>(
            context, LanguageEditorStore::Open(config.LanguageDatabasePath),
            std::make_unique<FixedScripts>(*system, data.Main(), current));
    }
    QString StoredStandard() const {
        // Reads the record through a fresh table rather than through the editor, so the result is
        // what was really stored. A missing record gives an empty string.
        db::Table table(*system, u"printmain");
        const std::optional<db::Record> row =
            table.Find(table.ByFields(u"ID"), {db::Value(QStringLiteral("RQ1100200"))});
        return row ? row->Text(u"text") : QString();
    }
    void Select(LanguageEditorWindow& editor, int from, int to) {
        QTextCursor cursor = editor.Source()->textCursor();
        // The first call sets anchor and position together, the second moves only the position, so
        // the selection covers from up to but not including to. The cursor is a copy and has no
        // effect until it is set back.
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor.Source()->setTextCursor(cursor);
    }
    // Editors built by ScriptEditor refer to this connection. They are locals of the test bodies
    // and so are gone before the fixture releases it.
    std::unique_ptr<db::Connection> system;
};

TEST_F(ScriptModeTest, TreeHoldsTheWindowsAndTheReportScripts) {
    {
        // The records are written before the editor is built, and the block closes this store
        // first. "W" records end up under the first top item of the tree and "R" records under the
        // second.
        auto store = LanguageEditorStore::Open(config.LanguageDatabasePath);
        ASSERT_TRUE(store->AddWindow(QStringLiteral("W"), QStringLiteral("FormProbe")));
        ASSERT_TRUE(store->AddWindow(QStringLiteral("R"), QStringLiteral("Report_common")));
    }
    auto editor = ScriptEditor(QStringLiteral("RQ1100200"));
    auto* tree = editor->findChild<QTreeWidget*>(QStringLiteral("TreeWindows"));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* scripts = tree->topLevelItem(1);
    EXPECT_EQ(scripts->text(0), QStringLiteral("Print script files"));
    ASSERT_EQ(scripts->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("FormProbe"));
    // Emitting the signal stands in for a double click by the user. The selected name comes back
    // in upper case although it was recorded in mixed case.
    emit tree->itemDoubleClicked(scripts->child(0), 0);
    EXPECT_EQ(editor->SelectedWindow(), QStringLiteral("REPORT_COMMON"));
}

TEST_F(ScriptModeTest, ScriptKeysGoIntoTheTemplateThroughTheTemplateStore) {
    auto editor = ScriptEditor(QStringLiteral("RQ1100200"));
    editor->SelectWindow(QStringLiteral("Report_common"));
    editor->LoadScript();
    ASSERT_TRUE(editor->ScriptMode());
    EXPECT_EQ(editor->ScriptId(), QStringLiteral("RQ1100200"));
    EXPECT_EQ(editor->Source()->toPlainText(), QStringLiteral("TEXT L 40 'Kunde'\nNL"));

    // "New" proposes the key, adds the German text and puts the bare key
    // in quotes into the script.
    Select(*editor, 10, 17);
    prompter.QueueText(QStringLiteral("@KUNDE"));
    editor->NewText();
    EXPECT_EQ(editor->Source()->toPlainText(), QStringLiteral("TEXT L 40 '@KUNDE'\nNL"));
    ASSERT_EQ(Keys(*editor), QStringList{"@KUNDE"});
    EXPECT_EQ(editor->Rows()[0].texts[0], QStringLiteral("Kunde"));

    // An existing key is refused, nothing is inserted.
    editor->Source()->moveCursor(QTextCursor::End);
    editor->Source()->insertPlainText(QStringLiteral("\nTEXT L 40 'Kunde'"));
    // The first line has grown to 18 characters, so the appended line starts at 22 (18 + 1 + 2 +
    // 1) and its literal covers 32 to 39.
    Select(*editor, 32, 39);
    prompter.QueueText(QStringLiteral("@KUNDE"));
    editor->NewText();
    EXPECT_EQ(prompter.Texts(QStringLiteral("error")), QStringList{QStringLiteral("@KEYEXISTS")});
    EXPECT_EQ(editor->Source()->toPlainText(),
              QStringLiteral("TEXT L 40 '@KUNDE'\nNL\nTEXT L 40 'Kunde'"));

    // "Set" inserts the current row's key alone.
    editor->SetCurrentRow(0);
    Select(*editor, 32, 39);
    editor->SetText();
    EXPECT_EQ(editor->Source()->toPlainText(),
              QStringLiteral("TEXT L 40 '@KUNDE'\nNL\nTEXT L 40 '@KUNDE'"));

    // In script mode the file buttons leave files alone.
    editor->OpenSourceFile();
    EXPECT_TRUE(editor->SourceFile().isEmpty());

    // Development mode stores the standard template, lines ending CR LF.
    ASSERT_TRUE(editor->SaveScript());
    EXPECT_EQ(StoredStandard(), QStringLiteral("TEXT L 40 '@KUNDE'\r\nNL\r\nTEXT L 40 '@KUNDE'"));
    editor->CloseSourceFile();
    EXPECT_FALSE(editor->ScriptMode());
    EXPECT_TRUE(editor->Source()->toPlainText().isEmpty());
    EXPECT_TRUE(prompter.AllAnswersUsed());
}

TEST_F(ScriptModeTest, ClosingAModifiedScriptOffersToStoreIt) {
    auto editor = ScriptEditor(QStringLiteral("RQ1100200"));
    editor->SelectWindow(QStringLiteral("Report_common"));
    editor->LoadScript();
    editor->Source()->selectAll();
    editor->Source()->insertPlainText(QStringLiteral("NL"));
    prompter.QueueYesNo(true);
    editor->CloseSourceFile();
    // Reading the table shows that the yes led to a real store of the script, not only to a
    // cleared editor.
    EXPECT_EQ(StoredStandard(), QStringLiteral("NL"));
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")), QStringList{QStringLiteral("@SAVEFILE")});
}

TEST_F(ScriptModeTest, WithoutACurrentTemplateScriptModeStaysOff) {
    // Two ways of having no template: no current id at all, and an id without a record in the
    // table. The four calls give two messages in total, and the stored standard stays as SetUp
    // wrote it.
    for (const QString& current : {QString(), QStringLiteral("HW330101")}) {
        auto editor = ScriptEditor(current);
        editor->SelectWindow(QStringLiteral("Report_common"));
        editor->LoadScript();
        EXPECT_FALSE(editor->ScriptMode());
        EXPECT_FALSE(editor->SaveScript());
    }
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")),
              (QStringList{QStringLiteral("@NOSCRIPT"), QStringLiteral("@NOSCRIPT")}));
    EXPECT_EQ(StoredStandard(), QStringLiteral("TEXT L 40 'Kunde'\r\nNL"));
}

}  // namespace
}  // namespace quarin
