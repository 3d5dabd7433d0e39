/*
 * Tests how a report finds its template and how templates are changed. Standards lie in the system
 * database and the user's copies in the main database, both in a table named printmain; a copy
 * replaces the text of a standard with the same id. The fixture creates both files with two
 * standards, the header and one template, and Generate runs a whole report on whatever they hold
 * at that moment. The later tests drive the editor session, which saves copies normally and the
 * standards themselves in development mode.
 */
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/table.h"
#include "reports/report_generation.h"
#include "reports/template_editor_session.h"
#include "reports/template_ids.h"
#include "reports/template_store.h"
#include "support/temp_home.h"
#include "template_fixture.h"

namespace quarin::reports {
namespace {

using db::Connection;
using db::DatabaseKind;
using db::Value;

// An id is a family prefix, the kind with at least two digits and the version with two: kind 2,
// version 1 gives RQ110 + 02 + 01, and kind 100, version 3 gives RQ110 + 100 + 03. Version 0 is
// treated as 1.
TEST(TemplateIds, FamilyPrefixKindAndVersion) {
    struct Case {
        int kind, version;
        const char16_t* id;
    };
    const Case cases[] = {
        {2, 1, u"RQ1100201"},  {2, 0, u"RQ1100201"},  {100, 3, u"RQ11010003"},
        {103, 1, u"TD610301"}, {201, 1, u"TB220101"}, {302, 2, u"HW330202"},
        {401, 1, u"HW840101"}, {502, 1, u"TC50201"},  {601, 1, u"HW3560101"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportTemplateId(c.kind, c.version), QString::fromUtf16(c.id)) << c.kind;
    // Only the last two digits change: 00 in place of the version marks the template that serves
    // when there is none for the exact version.
    EXPECT_EQ(AnyVersionTemplateId(QStringLiteral("RQ1100201")), QStringLiteral("RQ1100200"));
    EXPECT_EQ(TemplateNotFoundText(QStringLiteral("RQ1100201")),
              QStringLiteral("Rep. RQ1100201 nicht gefunden"));
}

// Gives each test two new databases. The standards are listed as HEADER at index 0 and RQ1100200
// at index 1, and the tests use these positions directly.
class TemplateStoreTest : public test::TemplateTest {
protected:
    void SetUp() override {
        const QString systemPath = home_.File(QStringLiteral("sys.abs"));
        const QString mainPath = home_.File(QStringLiteral("main.abs"));
        Connection::Create(systemPath, DatabaseKind::System);
        Connection::Create(mainPath, DatabaseKind::Main);
        system_ = Connection::Open(systemPath, DatabaseKind::System);
        main_ = Connection::Open(mainPath, DatabaseKind::Main);
        // The header has two lines, which the test of error lines counts on.
        AddStandard(QStringLiteral("HEADER"), QStringLiteral("Briefkopf"),
                    QStringLiteral("TEXT L 40 'Kopf'\r\nNL"));
        AddStandard(QStringLiteral("RQ1100200"), QStringLiteral("Abgas RQ110"),
                    QStringLiteral("TEXT L 40 'Standard'"));
    }

    // Writes the row directly into the table, past the TemplateStore, so that the tests do not
    // depend on the code they check.
    void AddStandard(const QString& id, const QString& title, const QString& text) {
        db::Table table(*system_, u"printmain");
        db::Record row = table.NewRecord();
        row.Set(u"ID", Value(id));
        row.Set(u"Titel", Value(title));
        row.Set(u"text", Value(text));
        table.Append(row);
    }
    // Sets no title, since a copy takes that from its standard. Nothing here asks whether the
    // standard exists, which lets a test plant an orphaned copy.
    void AddCopy(const QString& id, const QString& text) {
        db::Table table(*main_, u"printmain");
        db::Record row = table.NewRecord();
        row.Set(u"ID", Value(id));
        row.Set(u"text", Value(text));
        table.Append(row);
    }

    // Makes a new store on each call, so the report sees what was last saved. The document is
    // shared between calls: its texts must be checked before the next report replaces them.
    ReportOutcome Generate(int kind, int version) {
        stored.row.Messart = kind;
        stored.row.Version = version;
        measurement = ReportMeasurementOf(stored);
        const TemplateStore store(*system_, main_.get());
        const ReportEnvironment environment{texts, company, picturesFolder};
        return GenerateReport(doc, measurement, store, environment);
    }

    // Must stay ahead of the connections: members are destroyed in reverse order, so both
    // databases are closed before their folder goes.
    quarin::test::TempHome home_;
    std::unique_ptr<Connection> system_;
    std::unique_ptr<Connection> main_;
};

// Version 0 asks for RQ1100201 first. That is not in the database, so RQ1100200 is used, and the
// empty status shows that this is not treated as an error. The header's text comes before the
// template's.
TEST_F(TemplateStoreTest, TheVersionZeroZeroTemplateServesEveryVersion) {
    const ReportOutcome outcome = Generate(2, 0);
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(outcome.templateId, QStringLiteral("RQ1100200"));
    EXPECT_EQ(outcome.statusText, QString());
    EXPECT_EQ(doc.Title(), QStringLiteral("Abgas RQ110"));
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Kopf"), QStringLiteral("Standard")}));
    EXPECT_DOUBLE_EQ(doc.LeftMargin(), 15);
    EXPECT_DOUBLE_EQ(doc.TopMargin(), 10);
    EXPECT_DOUBLE_EQ(doc.State().PenWidth, 0.2);
}

TEST_F(TemplateStoreTest, WithoutATemplateTheDocumentIsEmptyAndTheStatusSaysSo) {
    // Old content is put in first to show that a failed search also clears the document, leaving
    // one blank page.
    doc.PutText(QStringLiteral("alt"), TextAlign::Left, 10);
    const ReportOutcome outcome = Generate(402, 1);
    EXPECT_FALSE(outcome.templateFound);
    // The status names the exact id that was asked for, version 01, not the 00 id tried after it.
    EXPECT_EQ(outcome.statusText, QStringLiteral("Rep. HW840201 nicht gefunden"));
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(TemplateStoreTest, TheUsersCopyWinsButOnlyForATemplateTheSystemHas) {
    AddCopy(QStringLiteral("RQ1100200"), QStringLiteral("TEXT L 40 'Eigene'"));
    // RQ1100300 has no standard, so its copy must not make kind 3 printable.
    AddCopy(QStringLiteral("RQ1100300"), QStringLiteral("TEXT L 40 'Verwaist'"));
    EXPECT_EQ(Generate(2, 1).templateId, QStringLiteral("RQ1100200"));
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Kopf"), QStringLiteral("Eigene")}));
    EXPECT_FALSE(Generate(3, 1).templateFound);
}

TEST_F(TemplateStoreTest, ErrorLinesCountTheHeader) {
    AddCopy(QStringLiteral("RQ1100200"), QStringLiteral("TEXT L 40 'a'\r\nBOGUS"));
    const ReportOutcome outcome = Generate(2, 1);
    ASSERT_TRUE(outcome.error);
    // Header "TEXT", "NL", then the template's two lines.
    EXPECT_EQ(outcome.error->line, 4);
    // What was printed before the faulty line stays in the document; the error stops the report
    // but does not undo it.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Kopf"), QStringLiteral("a")}));
}

TEST_F(TemplateStoreTest, SavingMarksTheListAndResettingRestoresTheStandard) {
    TemplateStore store(*system_, main_.get());
    const QDateTime now(QDate(2026, 12, 25), QTime(14, 0));
    EXPECT_EQ(store.List()[1].Caption(), QStringLiteral("RQ1100200 Abgas RQ110"));
    store.SaveCopy(QStringLiteral("RQ1100200"), QStringLiteral("TEXT L 40 'neu'"), now);
    EXPECT_EQ(store.List()[1].Caption(), QStringLiteral("RQ1100200 Abgas RQ110 *"));
    const std::optional<ReportTemplate> changed = store.Read(QStringLiteral("RQ1100200"));
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->modified);
    EXPECT_EQ(changed->text, QStringLiteral("TEXT L 40 'neu'"));
    // The copy was saved with a text only, so this title comes from the standard.
    EXPECT_EQ(changed->title, QStringLiteral("Abgas RQ110"));
    store.SaveCopy(QStringLiteral("RQ1100200"), QStringLiteral("TEXT L 40 'neuer'"), now);
    // Saving a second time replaces the row. Two rows with one id would leave it open which copy
    // counts.
    EXPECT_EQ(db::Table(*main_, u"printmain").Count(), 1);

    EXPECT_TRUE(store.RemoveCopy(QStringLiteral("RQ1100200")));
    EXPECT_FALSE(store.HasCopy(QStringLiteral("RQ1100200")));
    EXPECT_EQ(store.List()[1].Caption(), QStringLiteral("RQ1100200 Abgas RQ110"));
    EXPECT_EQ(store.Read(QStringLiteral("RQ1100200"))->text,
              QStringLiteral("TEXT L 40 'Standard'"));
    // The result tells whether there was a copy to remove, so a second call returns false.
    EXPECT_FALSE(store.RemoveCopy(QStringLiteral("RQ1100200")));
}

TEST_F(TemplateStoreTest, DevelopmentModeChangesTheStandardItself) {
    TemplateStore store(*system_, main_.get());
    store.SaveStandard(QStringLiteral("RQ1100200"), QStringLiteral("TEXT L 40 'Werk'"),
                       QDateTime(QDate(2026, 12, 25), QTime(14, 0)));
    // The new text goes into the system database, and no copy appears that would hide it.
    EXPECT_FALSE(store.HasCopy(QStringLiteral("RQ1100200")));
    EXPECT_EQ(store.Read(QStringLiteral("RQ1100200"))->text, QStringLiteral("TEXT L 40 'Werk'"));
    EXPECT_EQ(store.Info(QStringLiteral("RQ1100200"))->changed,
              QDateTime(QDate(2026, 12, 25), QTime(14, 0)));
}

TEST_F(TemplateStoreTest, WithoutTheMainDatabaseOnlyStandardsAreRead) {
    // The copy does exist in the main database, but a store opened without that database neither
    // reads it nor marks the list entry.
    AddCopy(QStringLiteral("RQ1100200"), QStringLiteral("TEXT L 40 'Eigene'"));
    TemplateStore store(*system_, nullptr);
    EXPECT_EQ(store.Read(QStringLiteral("RQ1100200"))->text,
              QStringLiteral("TEXT L 40 'Standard'"));
    EXPECT_FALSE(store.List()[1].modified);
}

TEST_F(TemplateStoreTest, TheEditorMarksASavedTemplateAndResetRemovesTheMark) {
    TemplateStore store(*system_, main_.get());
    // The last argument is the development mode. With false, saving writes a copy and leaves the
    // standard alone.
    TemplateEditorSession editor(store, clock, false);
    ASSERT_TRUE(editor.SelectId(QStringLiteral("RQ1100200")));
    EXPECT_FALSE(editor.Changed());
    // Setting the text that is already stored is no change: the session compares the content and
    // does not count edits.
    editor.SetText(QStringLiteral("TEXT L 40 'Standard'"));
    EXPECT_FALSE(editor.Changed());
    editor.SetText(QStringLiteral("TEXT L 40 'Eigene'"));
    EXPECT_TRUE(editor.Changed());
    // Selecting another entry saves what was changed first.
    editor.Select(0);
    EXPECT_EQ(editor.Entries()[1].Caption(), QStringLiteral("RQ1100200 Abgas RQ110 *"));
    EXPECT_EQ(editor.Text(), QStringLiteral("TEXT L 40 'Kopf'\r\nNL"));
    editor.Select(1);
    EXPECT_TRUE(editor.ShowsCopy());
    EXPECT_EQ(editor.Text(), QStringLiteral("TEXT L 40 'Eigene'"));
    // The report uses a store of its own, so this shows that the text reached the database and not
    // just the session.
    EXPECT_EQ(Generate(2, 1).templateId, QStringLiteral("RQ1100200"));
    EXPECT_EQ(Texts().last(), QStringLiteral("Eigene"));

    editor.SetText(QStringLiteral("verworfen"));
    // Cancel goes back to the last saved text, here the copy, not to the standard.
    editor.Cancel();
    EXPECT_EQ(editor.Text(), QStringLiteral("TEXT L 40 'Eigene'"));
    EXPECT_FALSE(editor.Changed());

    ASSERT_TRUE(editor.CanReset());
    // Reset deletes the copy, so the standard shows again and there is nothing left to reset.
    editor.Reset();
    EXPECT_FALSE(editor.ShowsCopy());
    EXPECT_EQ(editor.Entries()[1].Caption(), QStringLiteral("RQ1100200 Abgas RQ110"));
    EXPECT_EQ(editor.Text(), QStringLiteral("TEXT L 40 'Standard'"));
    EXPECT_FALSE(editor.CanReset());
}

TEST_F(TemplateStoreTest, TheEditorInDevelopmentModeSavesTheStandardAndAFileIsAChange) {
    TemplateStore store(*system_, main_.get());
    TemplateEditorSession editor(store, clock, true);
    ASSERT_TRUE(editor.SelectId(QStringLiteral("RQ1100200")));
    // Unlike SetText, ReplaceText counts as a change even when the new text equals the old one.
    editor.ReplaceText(QStringLiteral("TEXT L 40 'Standard'"));
    EXPECT_TRUE(editor.Changed());
    editor.ReplaceText(QStringLiteral("TEXT L 40 'Werk'"));
    // Refresh saves the pending text before it reloads the list, and it puts the selection back on
    // the first entry.
    editor.Refresh();
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_FALSE(store.HasCopy(QStringLiteral("RQ1100200")));
    EXPECT_EQ(store.Read(QStringLiteral("RQ1100200"))->text, QStringLiteral("TEXT L 40 'Werk'"));
    // The position is passed counted from 0 and shown counted from 1, so 0 and 4 become "1/5".
    EXPECT_EQ(CursorPositionText(0, 4), QStringLiteral("1/5"));
}

TEST_F(TemplateStoreTest, TheDevelopmentPanelAddsDescribesAndDeletesStandards) {
    AddCopy(QStringLiteral("RQ1100200"), QStringLiteral("TEXT L 40 'Eigene'"));
    // A copy whose standard is gone: never used, and not revived by a new one.
    AddCopy(QStringLiteral("HW330100"), QStringLiteral("TEXT L 40 'verwaist'"));
    TemplateStore store(*system_, main_.get());
    TemplateEditorSession editor(store, clock, true);

    // New: an empty description; an empty or taken id is refused.
    editor.NewStandard();
    EXPECT_TRUE(editor.PanelIsNew());
    EXPECT_TRUE(editor.PanelChanged());
    EXPECT_FALSE(editor.CanDeleteStandard());
    EXPECT_EQ(editor.SavePanel(), StandardWrite::NoId);
    // The id is trimmed before it is tested, so blanks alone count as no id.
    editor.SetPanel({QStringLiteral("  "), QStringLiteral("x"), 1, 1, QString(), {}});
    EXPECT_EQ(editor.SavePanel(), StandardWrite::NoId);
    // Ids are compared without regard to case: the lower-case spelling meets the stored RQ1100200.
    editor.SetPanel({QStringLiteral("rq1100200"), QStringLiteral("x"), 1, 1, QString(), {}});
    EXPECT_EQ(editor.SavePanel(), StandardWrite::IdTaken);
    EXPECT_EQ(editor.Entries().size(), 2U);

    // The blanks around the id are cut off on saving, so the entry is found as "HW330100".
    editor.SetPanel({QStringLiteral(" HW330100 "),
                     QStringLiteral("Abgas HW3"),
                     301,
                     0,
                     QStringLiteral("HW3000"),
                     {}});
    EXPECT_EQ(editor.SavePanel(), StandardWrite::Done);
    ASSERT_EQ(editor.Entries().size(), 3U);
    EXPECT_EQ(editor.SelectedId(), QStringLiteral("HW330100"));
    EXPECT_FALSE(editor.PanelChanged());
    const std::optional<TemplateInfo> added = store.Info(QStringLiteral("HW330100"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->title, QStringLiteral("Abgas HW3"));
    EXPECT_EQ(added->kind, 301);
    EXPECT_EQ(added->instrument, QStringLiteral("HW3000"));
    // The time of change is taken from the session's clock.
    EXPECT_EQ(added->changed, clock.Now());
    // Adding the standard removes the orphaned copy of the same id. Otherwise its old text would
    // hide the new, still empty template.
    EXPECT_EQ(editor.Text(), QString());
    EXPECT_FALSE(editor.ShowsCopy());
    EXPECT_FALSE(store.HasCopy(QStringLiteral("HW330100")));
    // A kind-301 measurement now finds its template (empty: only the header).
    EXPECT_EQ(Generate(301, 1).templateId, QStringLiteral("HW330100"));

    // Cancel restores the stored description; renaming takes the copy along,
    // and a pending text is kept under the old id first.
    ASSERT_TRUE(editor.SelectId(QStringLiteral("RQ1100200")));
    // This text stays pending while the description is edited. CancelPanel resets only the
    // description, so the text is still there to be saved with the renaming below.
    editor.SetText(QStringLiteral("TEXT L 40 'Werk'"));
    editor.SetPanel({QStringLiteral("RQ1100200"), QStringLiteral("anders"), 2, 0, QString(), {}});
    EXPECT_TRUE(editor.PanelChanged());
    editor.CancelPanel();
    EXPECT_EQ(editor.Panel().title, QStringLiteral("Abgas RQ110"));
    EXPECT_FALSE(editor.PanelChanged());
    editor.SetPanel({QStringLiteral("HW330100"), QStringLiteral("anders"), 2, 0, QString(), {}});
    EXPECT_EQ(editor.SavePanel(), StandardWrite::IdTaken);
    editor.SetPanel({QStringLiteral("RQ1100201"),
                     QStringLiteral("RQ110 Version 1"),
                     2,
                     1,
                     QStringLiteral("RQ110"),
                     {}});
    EXPECT_EQ(editor.SavePanel(), StandardWrite::Done);
    EXPECT_EQ(editor.SelectedId(), QStringLiteral("RQ1100201"));
    EXPECT_FALSE(store.Exists(QStringLiteral("RQ1100200")));
    // Read would return the copy's text, which wins, so the standard's own row is looked up in the
    // table to see that the pending text arrived.
    db::Table standards(*system_, u"printmain");
    EXPECT_EQ(standards.Find(standards.ByIndex(u"ID"), {Value(QStringLiteral("RQ1100201"))})
                  ->Text(u"text"),
              QStringLiteral("TEXT L 40 'Werk'"));
    // The copy moved from RQ1100200 to RQ1100201 with its standard. Had it stayed behind, it would
    // have become an orphan and the user's text would no longer be used.
    EXPECT_EQ(store.Read(QStringLiteral("RQ1100201"))->text, QStringLiteral("TEXT L 40 'Eigene'"));
    EXPECT_TRUE(editor.ShowsCopy());

    // Delete takes the copy with it: a template of that id made later starts clean.
    ASSERT_TRUE(editor.CanDeleteStandard());
    editor.DeleteStandard();
    EXPECT_FALSE(store.Exists(QStringLiteral("RQ1100201")));
    EXPECT_EQ(db::Table(*main_, u"printmain").Count(), 0);  // the orphan went with the new one
    ASSERT_EQ(editor.Entries().size(), 2U);
    EXPECT_EQ(editor.SelectedId(), QStringLiteral("HW330100"));
}

// Outside development mode the panel calls are accepted but have no effect: no new description is
// begun, the entered one is ignored, and deleting leaves both standards and the selected HEADER in
// place.
TEST_F(TemplateStoreTest, BelowDevelopmentModeThePanelChangesNothing) {
    TemplateStore store(*system_, main_.get());
    TemplateEditorSession editor(store, clock, false);
    editor.NewStandard();
    EXPECT_FALSE(editor.PanelChanged());
    editor.SetPanel({QStringLiteral("X"), QStringLiteral("y"), 1, 1, QString(), {}});
    EXPECT_FALSE(editor.PanelChanged());
    EXPECT_FALSE(editor.CanDeleteStandard());
    editor.DeleteStandard();
    EXPECT_EQ(store.List().size(), 2U);
    EXPECT_EQ(editor.Panel().id, QStringLiteral("HEADER"));
}

}  // namespace
}  // namespace quarin::reports
