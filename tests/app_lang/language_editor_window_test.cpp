#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/lang/language_editor_window.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "app_shell/shipped_window_texts.h"
#include "lang/language_database_source.h"

namespace quarin {
namespace {

class LanguageEditorWindowTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        fileLanguage.Enable();
        config.ProgramMode = 3;
        probe.setObjectName(QStringLiteral("FormProbe"));
        probe.setWindowTitle(QStringLiteral("Probe"));
        auto* layout = new QVBoxLayout(&probe);
        combo = new QComboBox(&probe);
        combo->setObjectName(QStringLiteral("ComboArt"));
        combo->addItems({QStringLiteral("Öl"), QStringLiteral("Gas"), QStringLiteral("Holz")});
        label = new QLabel(QStringLiteral("Zeile 1\nZeile 2"), &probe);
        label->setObjectName(QStringLiteral("LabelInfo"));
        layout->addWidget(combo);
        layout->addWidget(label);
    }
    std::unique_ptr<LanguageEditorWindow> Editor() {
        return std::make_unique<LanguageEditorWindow>(
            context, LanguageEditorStore::Open(config.LanguageDatabasePath));
    }
    QStringList Keys(const LanguageEditorWindow& editor) const {
        QStringList keys;
        for (const LanguageTextEntry& row : editor.Rows())
            keys << row.id;
        return keys;
    }

    LanguageService fileLanguage{LanguageDatabaseFactory(config.LanguageDatabasePath)};
    test::FakeWorkspace workspace;
    WindowContext context{config, services, fileLanguage, data, workspace};
    QWidget probe;
    QComboBox* combo = nullptr;
    QLabel* label = nullptr;
};

TEST_F(LanguageEditorWindowTest, HarvestTakesListEntriesAndLineBreaksThatApplyRestores) {
    auto editor = Editor();
    editor->SelectWindow(QStringLiteral("FormProbe"));
    prompter.QueueYesNo(true);
    editor->Harvest();
    EXPECT_EQ(Keys(*editor), (QStringList{"ComboArt00_T", "ComboArt01_T", "ComboArt02_T",
                                          "FormProbe_C", "LabelInfo_C"}));
    EXPECT_EQ(editor->Rows()[4].texts[0], QStringLiteral("Zeile 1||Zeile 2"));
    EXPECT_EQ(editor->Rows()[2].texts[0], QStringLiteral("Holz"));

    // An edit in the grid is what the next lookup finds.
    auto* grid = editor->findChild<QTableWidget*>(QStringLiteral("GridTexts"));
    grid->item(2, 1)->setText(QStringLiteral("Brennholz"));
    EXPECT_EQ(fileLanguage.GetText(u"FormProbe", u"ComboArt02_T"), QStringLiteral("Brennholz"));

    label->setText(QStringLiteral("anders"));
    editor->ApplyToWindow();
    EXPECT_EQ(label->text(), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Brennholz"));
}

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
    editor->CheckSource();
    EXPECT_EQ(log.Lines(), (QStringList{"FormProbe", QStringLiteral("@NEU").leftJustified(30) +
                                                         QStringLiteral(" Neu")}));
    EXPECT_EQ(Keys(*editor), (QStringList{"@GROESSEPRUEFEN", "@NEU"}));
}

TEST_F(LanguageEditorWindowTest, SourceFileIsOpenedEditedAndSavedOnClose) {
    const QString path = home.File(QStringLiteral("unit.pas"));
    {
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
    EXPECT_TRUE(prompter.AllAnswersUsed());
}

TEST_F(LanguageEditorWindowTest, NormalModeLocksTheDeveloperTools) {
    config.ProgramMode = 1;
    auto editor = Editor();
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("BtHarvest"))->isEnabled());
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("BtClear"))->isEnabled());
    EXPECT_TRUE(editor->findChild<QPushButton*>(QStringLiteral("BtCopy"))->isEnabled());
    EXPECT_TRUE(editor->findChild<QWidget*>(QStringLiteral("PanelSource"))->isHidden());
    // The tab bar's own scroll buttons are Qt's, not ours.
    QStringList missing = test::MissingWindowTexts(*editor, QStringLiteral("FormEditLang"));
    missing.removeAll(QStringLiteral("ScrollLeftButton_C"));
    missing.removeAll(QStringLiteral("ScrollRightButton_C"));
    EXPECT_EQ(missing, QStringList());
    EXPECT_EQ(test::MissingKeys(
                  QStringLiteral("FormEditLang"),
                  {"@NOLANGUAGEDB", "@MAILERROR", "@ENTRYEXISTS", "@CLEARWINDOW", "@HARVESTASK",
                   "@IMPORTAPPLY", "@CREATEKEYS", "@KEYEXISTSINSERT", "@SAVEFILE", "@OPENFILE"}),
              QStringList());
}

TEST_F(LanguageEditorWindowTest, DuplicateWindowRecordIsRefused) {
    auto editor = Editor();
    prompter.QueueText(QStringLiteral("Report_x"));
    editor->NewWindowRecord();
    prompter.QueueText(QStringLiteral("report_X"));
    editor->NewWindowRecord();
    EXPECT_EQ(prompter.Texts(QStringLiteral("error")), QStringList{QStringLiteral("@ENTRYEXISTS")});
}

}  // namespace
}  // namespace quarin
