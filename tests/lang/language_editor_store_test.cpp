/*
 * Edits a language database through LanguageEditorStore and reads the result back with Windows,
 * Rows and Find. The fixture gives every test a new database file with an open store. Texts are
 * followed through storing, copying and pasting between windows and merging from a second file,
 * and one test keeps a LanguageService on the same file to see edits arrive. The last two tests
 * need no database content: they search rows in memory and build or collect text keys.
 */
#include <gtest/gtest.h>

#include "base/progress.h"
#include "db/connection.h"
#include "lang/language_database_source.h"
#include "lang/language_editor_store.h"
#include "lang/language_service.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// Members are destroyed in reverse order of declaration, so store_ is gone before home_, which
// supplied the path of its file.
class LanguageEditorStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = home_.File(QStringLiteral("Quarin_lang_18.abs"));
        // The file has to be created before the store can open it. If opening gives null, the
        // fatal assertion below keeps the test body from running.
        db::Connection::Create(path_, db::DatabaseKind::Language);
        store_ = LanguageEditorStore::Open(path_);
        ASSERT_NE(store_, nullptr);
    }
    // Makes a second database beside the first. The caller owns the returned store and can close
    // it by resetting the pointer.
    std::unique_ptr<LanguageEditorStore> OtherFile(const QString& name) {
        const QString other = home_.File(name);
        db::Connection::Create(other, db::DatabaseKind::Language);
        return LanguageEditorStore::Open(other);
    }
    // Gives the six texts in the column order DE, EN, IT, SP, FR, IC. Only German (index 0) and
    // French (index 4) vary, the others are fixed fillers.
    static std::array<QString, 6> Texts(const char* de, const char* fr) {
        return {QString::fromUtf8(de), QStringLiteral("en"),  QStringLiteral("it"),
                QStringLiteral("sp"),  QString::fromUtf8(fr), QStringLiteral("ic")};
    }

    test::TempHome home_;
    QString path_;
    std::unique_ptr<LanguageEditorStore> store_;
    SilentProgress progress_;
};

TEST_F(LanguageEditorStoreTest, WindowsAndRowsRefuseDuplicates) {
    EXPECT_TRUE(store_->AddWindow(QStringLiteral("R"), QStringLiteral("Report_hw3")));
    // Window names are compared without regard to case, but only within their group: the same name
    // is refused a second time in R and accepted in W below.
    EXPECT_FALSE(store_->AddWindow(QStringLiteral("R"), QStringLiteral("REPORT_HW3")));
    EXPECT_TRUE(store_->AddWindow(QStringLiteral("W"), QStringLiteral("Report_hw3")));
    const auto scripts = store_->Windows(QStringLiteral("R"));
    ASSERT_EQ(scripts.size(), 1u);
    // The name is held in capitals here while the caption keeps the spelling that was passed in.
    EXPECT_EQ(scripts[0].windowId, QStringLiteral("REPORT_HW3"));
    EXPECT_EQ(scripts[0].caption, QStringLiteral("Report_hw3"));

    // FormMain has no entry yet, so setting its caption creates one in group W. The second call
    // replaces the caption and adds no further entry.
    store_->SetWindowCaption(QStringLiteral("FormMain"), QStringLiteral("Haupt|fenster\nneu"));
    store_->SetWindowCaption(QStringLiteral("FormMain"), QStringLiteral("Hauptfenster"));
    const auto windows = store_->Windows(QStringLiteral("W"));
    ASSERT_EQ(windows.size(), 2u);
    // FormMain comes first although Report_hw3 was added earlier, so the list is not in order of
    // insertion.
    EXPECT_EQ(windows[0].caption, QStringLiteral("Hauptfenster"));

    EXPECT_TRUE(store_->AddRow(QStringLiteral("FormMain"), QStringLiteral("@B")));
    EXPECT_TRUE(store_->AddRow(QStringLiteral("FormMain"), QStringLiteral("@A")));
    // Both window and key differ from the existing row in case only, which is enough to count as a
    // duplicate.
    EXPECT_FALSE(store_->AddRow(QStringLiteral("formmain"), QStringLiteral("@a")));
    const auto rows = store_->Rows(QStringLiteral("FormMain"));
    ASSERT_EQ(rows.size(), 2u);
    // Rows come back ordered by key: @A was added after @B and still stands first.
    EXPECT_EQ(rows[0].id, QStringLiteral("@A"));
    // ClearWindow returns how many rows it removed.
    EXPECT_EQ(store_->ClearWindow(QStringLiteral("FormMain")), 2);
    EXPECT_TRUE(store_->Rows(QStringLiteral("FormMain")).empty());
}

TEST_F(LanguageEditorStoreTest, EditsAreSeenByTheNextLookup) {
    LanguageService service(LanguageDatabaseFactory(path_));
    service.Enable();
    // This miss comes first on purpose. The service has looked the key up once, so a remembered
    // miss would make the next check fail.
    EXPECT_EQ(service.GetText(u"FormMain", u"@HALLO"), QStringLiteral("@HALLO"));
    // There is no such row yet, so StoreGerman has to create it.
    store_->StoreGerman(QStringLiteral("FormMain"), QStringLiteral("@HALLO"),
                        QStringLiteral("Hallo"));
    EXPECT_EQ(service.GetText(u"FormMain", u"@HALLO"), QStringLiteral("Hallo"));
    // SetText addresses a row by the id that Find reports, and a language by its column index, 0
    // being German.
    store_->SetText(store_->Find(QStringLiteral("FormMain"), QStringLiteral("@HALLO"))->rowId, 0,
                    QStringLiteral("Guten Tag"));
    EXPECT_EQ(service.GetText(u"FormMain", u"@HALLO"), QStringLiteral("Guten Tag"));
}

TEST_F(LanguageEditorStoreTest, HarvestStoresLineBreaksAsCrLf) {
    store_->StoreGerman(QStringLiteral("FormX"), QStringLiteral("Label1_C"),
                        QStringLiteral("Zeile 1\nZeile 2 | Ende"));
    const auto row = store_->Find(QStringLiteral("FormX"), QStringLiteral("Label1_C"));
    ASSERT_TRUE(row);
    // In stored form a line break is written as two bars, so a real bar in the text has to become
    // § to stay distinguishable. The lone line feed is thus kept as a full CR LF break.
    EXPECT_EQ(row->texts[0], QStringLiteral("Zeile 1||Zeile 2 § Ende"));
    // Only the German column is filled, the other languages wait for a translator.
    EXPECT_TRUE(row->texts[1].isEmpty());
}

TEST_F(LanguageEditorStoreTest, CopiedRowsPasteIntoAnotherWindow) {
    store_->AddRow(QStringLiteral("FormA"), QStringLiteral("@EINS"), Texts("Eins", "Un"));
    store_->AddRow(QStringLiteral("FormA"), QStringLiteral("@ZWEI"), Texts("Zwei", "Deux"));
    // Copying into an empty clipboard starts with an empty first line.
    QString clipboard;
    // CopyLine puts the line feed in front of each row, not behind it, which is where the empty
    // first line comes from.
    for (const LanguageTextEntry& row : store_->Rows(QStringLiteral("FormA")))
        clipboard += CopyLine(row);
    EXPECT_TRUE(clipboard.startsWith(u'\n'));
    // The result counts the rows added: two, so the empty first line is not taken for a row.
    EXPECT_EQ(store_->PasteRows(QStringLiteral("FormB"), clipboard), 2);
    const auto pasted = store_->Rows(QStringLiteral("FormB"));
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0].id, QStringLiteral("@EINS"));
    EXPECT_EQ(pasted[1].id, QStringLiteral("@ZWEI"));
    EXPECT_EQ(pasted[1].texts, Texts("Zwei", "Deux"));
    EXPECT_EQ(store_->Rows(QStringLiteral("FormA")).size(), 2u);
    // Pasting again adds nothing: the keys are there.
    EXPECT_EQ(store_->PasteRows(QStringLiteral("FormB"), clipboard), 0);
}

// Four cases meet here: equal texts, French missing on this side, French differing, and a row that
// the other file does not have. Only the second and third may be listed.
TEST_F(LanguageEditorStoreTest, MergeOfFrenchTextsLogsOnlyWhatDiffers) {
    store_->AddRow(QStringLiteral("FormA"), QStringLiteral("@SAME"), Texts("Gleich", "Pareil"));
    store_->AddRow(QStringLiteral("FormA"), QStringLiteral("@NEW"), Texts("Neu", ""));
    store_->AddRow(QStringLiteral("FormA"), QStringLiteral("@DIFF"), Texts("Anders", "Autre"));
    store_->AddRow(QStringLiteral("FormA"), QStringLiteral("@MISSING"), Texts("Fehlt", ""));
    auto other = OtherFile(QStringLiteral("other.abs"));
    other->AddRow(QStringLiteral("FormA"), QStringLiteral("@SAME"), Texts("Gleich", "Pareil"));
    other->AddRow(QStringLiteral("FormA"), QStringLiteral("@NEW"), Texts("Neu", "Nouveau"));
    other->AddRow(QStringLiteral("FormA"), QStringLiteral("@DIFF"), Texts("Anders", "Différent"));
    const QString otherPath = other->Path();
    // Closes the second store, because MergeFrench opens that file itself from its path.
    other.reset();

    // With false the merge only reports. A line reads kind;window:key;own text;other text, with E
    // where both sides have a text and N where this side was empty.
    const QStringList listed = store_->MergeFrench(otherPath, false, progress_);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("E;FormA:@DIFF;Autre;Différent"),
                                   QStringLiteral("N;FormA:@NEW;;Nouveau")}));
    EXPECT_EQ(store_->Find(QStringLiteral("FormA"), QStringLiteral("@NEW"))->texts[4], QString());
    // The writing run must report the same lines as the trial run, so the preview can be relied
    // on.
    EXPECT_EQ(store_->MergeFrench(otherPath, true, progress_), listed);
    EXPECT_EQ(store_->Find(QStringLiteral("FormA"), QStringLiteral("@NEW"))->texts[4],
              QStringLiteral("Nouveau"));
    EXPECT_EQ(store_->Find(QStringLiteral("FormA"), QStringLiteral("@DIFF"))->texts[4],
              QStringLiteral("Différent"));
    // Nothing differs any more: nothing is logged.
    EXPECT_TRUE(store_->MergeFrench(otherPath, true, progress_).isEmpty());
}

TEST_F(LanguageEditorStoreTest, SearchFromTheRowAfterTheCurrentOne) {
    std::vector<LanguageTextEntry> rows(3);
    rows[0].texts = Texts("Druck", "Pression");
    rows[1].texts = Texts("Temperatur", "Température");
    rows[2].texts = Texts("Druckprüfung", "Essai");
    // The third argument is the first index examined, so a match in the starting row itself
    // counts.
    EXPECT_EQ(FindText(rows, QStringLiteral("druck"), 0), std::optional<std::size_t>(0));
    // Starting at 1 skips the match in row 0 and finds "Druckprüfung" in row 2, where the needle
    // is only part of a word.
    EXPECT_EQ(FindText(rows, QStringLiteral("druck"), 1), std::optional<std::size_t>(2));
    // The match lies in the French text of row 1 and needs É and é to compare as equal.
    EXPECT_EQ(FindText(rows, QStringLiteral("TEMPÉ"), 0), std::optional<std::size_t>(1));
    // Start 3 equals the number of rows. The search finds nothing and does not wrap round to row
    // 0.
    EXPECT_EQ(FindText(rows, QStringLiteral("druck"), 3), std::nullopt);
    rows[1].texts[5] = QStringLiteral("nur IC");
    // The last column, IC, is not searched, although the text is there letter for letter.
    EXPECT_EQ(FindText(rows, QStringLiteral("nur IC"), 0), std::nullopt);
}

TEST_F(LanguageEditorStoreTest, KeyProposalsAndSourceKeys) {
    // Umlauts and ß are spelled out, spaces are dropped and the rest is put in capitals behind an
    // @: ö gives OE, ß gives SS, ü gives UE.
    EXPECT_EQ(ProposeTextKey(QStringLiteral("Größe prüfen")), QStringLiteral("@GROESSEPRUEFEN"));
    // Quotes around a literal taken from source do not become part of the key.
    EXPECT_EQ(ProposeTextKey(QStringLiteral("'Übernahme ändern'")),
              QStringLiteral("@UEBERNAHMEAENDERN"));
    EXPECT_EQ(TextLookupCall(QStringLiteral("FormMain"), QStringLiteral("@GROESSEPRUEFEN")),
              QStringLiteral("GetText('FormMain', '@GROESSEPRUEFEN')"));
    EXPECT_EQ(ScriptKeyText(QStringLiteral("@A")), QStringLiteral("'@A'"));
    // Only quoted literals that begin with @ are collected, in order of appearance and whether or
    // not they stand inside a GetText call. 'FormMain' and 'kein Schlüssel' are passed over.
    EXPECT_EQ(
        SourceTextKeys(QStringLiteral("x := GetText('FormMain', '@EINS') + '@ZWEI';\n"
                                      "'kein Schlüssel' '@DREI'")),
        (QStringList{QStringLiteral("@EINS"), QStringLiteral("@ZWEI"), QStringLiteral("@DREI")}));
}

}  // namespace
}  // namespace quarin
