/*
 * Runs the report service and the template editor window against real databases in a test home
 * folder. Two templates are placed in the system database, measurements are stored in the main
 * one, and a report is judged by the texts that end up in the output window's document. The editor
 * tests then change, run, reset, create and delete templates by calling its click handlers
 * directly. Questions are answered from a queue that has to be filled before the click that asks.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../app_shell/fake_workspace.h"
#include "../app_shell/shell_fixture.h"
#include "../app_shell/shipped_window_texts.h"
#include "../app_views/screenshot_support.h"
#include "app/reports/output_window.h"
#include "app/reports/report_service.h"
#include "app/reports/template_editor_window.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "db/table.h"
#include "records/measurement_store.h"
#include "reports/page_records.h"
#include "shell/user_settings.h"

// The report template processor in the program: a report on the output
// window's document, then the editor changing, running and resetting it.
namespace quarin::reports {
namespace {

// Reads the first page only, so the document must have one. Records of other kinds are passed
// over, and the texts keep their order on the page.
QStringList DocumentTexts(const PageDocument& doc) {
    QStringList texts;
    RecordReader reader(doc.Pages()[0].records, doc.Layout());
    while (auto record = reader.Next()) {
        if (const auto* text = std::get_if<TextRecord>(&*record))
            texts.append(text->text);
    }
    return texts;
}

class TemplateEditorWindowTest : public testing::Test {
protected:
    // Order matters here: the templates have to be in the table before the service attaches the
    // system database, and the output window exists before a report is run.
    void SetUp() override {
        auto system =
            db::Connection::Open(shell.config.SystemDatabasePath, db::DatabaseKind::System);
        db::Table table(*system, u"printmain");
        // HEADER supplies the "Kopf" line that precedes the report's own text, and RQ1100200 is
        // the template found for measurements of kind 2.
        for (const auto& [id, text] :
             {std::pair{QStringLiteral("HEADER"), QStringLiteral("TEXT L 40 'Kopf'\r\nNL")},
              std::pair{QStringLiteral("RQ1100200"), QStringLiteral("TEXT L 40 'Standard'")}}) {
            db::Record row = table.NewRecord();
            row.Set(u"ID", db::Value(id));
            row.Set(u"Titel", db::Value(QStringLiteral("Vorlage ") + id));
            row.Set(u"text", db::Value(text));
            table.Append(row);
        }
        // Releases this connection once the rows are written, before the service attaches to the
        // same database.
        system.reset();
        // The window is not handed to the service directly; what both have in common is
        // shell.services.
        output = std::make_unique<OutputWindow>(
            OutputWindow::Dependencies{shell.services, settings, shell.config, nullptr});
        ASSERT_TRUE(service.AttachSystemDatabase());
    }

    // Stores a minimal measurement whose kind decides which template is looked up, and returns the
    // id that ShowReport expects. Each call adds another measurement.
    std::int64_t Store(int kind) {
        records::StoredMeasurement m;
        m.row.Messart = kind;
        m.row.Version = 1;
        m.row.Messnr = QStringLiteral("M%1").arg(kind);
        return records::MeasurementStore(*shell.data.Main()).Store(m, {});
    }

    // Members are built in this order and destroyed in reverse. The context is made from the shell
    // and the workspace, and the service from the context, so moving a declaration up would use
    // objects that do not exist yet.
    test::ShellFixture shell;
    UserSettings settings{shell.home.File(QStringLiteral("settings.ini"))};
    test::FakeWorkspace workspace;
    WindowContext context{shell.config, shell.services, shell.language, shell.data, workspace};
    std::unique_ptr<OutputWindow> output;
    ReportService service{context, nullptr};
};

// Kind 402 has no template at this point. The call still returns an outcome and the problem
// appears in the status line, whereas an unknown measurement id, here 999, returns nothing at all.
TEST_F(TemplateEditorWindowTest, AReportOnTheOutputWindowAndTheStatusOfAMissingTemplate) {
    const std::int64_t flueGas = Store(402);
    const std::optional<ReportOutcome> missing = service.ShowReport(flueGas);
    ASSERT_TRUE(missing);
    EXPECT_EQ(workspace.status, QStringLiteral("Rep. HW840201 nicht gefunden"));

    const std::int64_t mid = Store(2);
    ASSERT_TRUE(service.ShowReport(mid));
    // The earlier message has to be cleared by a report that succeeds.
    EXPECT_EQ(workspace.status, QString());
    EXPECT_EQ(DocumentTexts(output->Document()),
              (QStringList{QStringLiteral("Kopf"), QStringLiteral("Standard")}));
    EXPECT_EQ(service.LastTemplateId(), QStringLiteral("RQ1100200"));
    EXPECT_FALSE(service.ShowReport(999));

    // ShowReport fills the document without bringing the window up; OpenInOutputWindow does both.
    EXPECT_FALSE(output->isVisible());
    ASSERT_TRUE(service.OpenInOutputWindow(mid));
    EXPECT_TRUE(output->isVisible());
    EXPECT_EQ(output->PageCount(), 1);
}

TEST_F(TemplateEditorWindowTest, ChangedTemplateIsMarkedRunAndResetAfterTheQuestion) {
    ASSERT_TRUE(service.ShowReport(Store(2)));
    TemplateEditorWindow editor(context, service, nullptr);
    // The "Felder" menu offers the template language's own field names.
    QStringList untranslated = test::MissingWindowTexts(editor, QStringLiteral("Tformprocess"));
    // Entries of that menu are removed from the findings because their names belong to the
    // template language and are not meant to be translated.
    untranslated.removeIf([](const QString& entry) {
        return entry.startsWith(QStringLiteral("<unnamed QAction: M1."));
    });
    // Comparing the joined text makes a failure print the names of the untranslated entries.
    EXPECT_EQ(untranslated.join(u' ').toStdString(), std::string());
    editor.Open();
    ASSERT_EQ(editor.List().count(), 2);
    // The editor opens on the template used by the last report, RQ1100200, which is the second
    // row.
    EXPECT_EQ(editor.List().currentRow(), 1);
    EXPECT_EQ(editor.Editor().toPlainText(), QStringLiteral("TEXT L 40 'Standard'"));
    auto* save = editor.findChild<QPushButton*>(QStringLiteral("BtSave"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());

    editor.Editor().setPlainText(QStringLiteral("TEXT L 40 'Eigene'\nTEXT L 40 'Zeile'"));
    EXPECT_TRUE(save->isEnabled());
    // Running also stores the edit: no save click was made, yet the entry gains the star for a
    // changed template and the output shows both new lines.
    editor.BtExecuteClick();
    EXPECT_EQ(editor.List().item(1)->text(), QStringLiteral("RQ1100200 Vorlage RQ1100200 *"));
    EXPECT_EQ(
        DocumentTexts(output->Document()),
        (QStringList{QStringLiteral("Kopf"), QStringLiteral("Eigene"), QStringLiteral("Zeile")}));

    // The answer is queued first because the reset asks for confirmation during the click.
    shell.prompter.QueueYesNo(true);
    editor.BtResetClick();
    EXPECT_EQ(editor.List().item(1)->text(), QStringLiteral("RQ1100200 Vorlage RQ1100200"));
    EXPECT_EQ(editor.Editor().toPlainText(), QStringLiteral("TEXT L 40 'Standard'"));
    // Running once more shows that the reset reached the template the service uses, not just the
    // text on screen.
    editor.BtExecuteClick();
    EXPECT_EQ(DocumentTexts(output->Document()).last(), QStringLiteral("Standard"));
    // An answer left over would mean the reset went ahead without asking.
    EXPECT_TRUE(shell.prompter.AllAnswersUsed());
}

// An edit typed before the databases were reopened must not be written into the new connection.
// The first save afterwards drops "verloren" and shows the stored text again without a star; from
// then on editing and saving work as usual.
TEST_F(TemplateEditorWindowTest, AfterTheDatabasesWereOpenedAgainTheEditorStartsAfresh) {
    ASSERT_TRUE(service.ShowReport(Store(2)));
    TemplateEditorWindow editor(context, service, nullptr);
    editor.Open();
    editor.Editor().setPlainText(QStringLiteral("TEXT L 40 'verloren'"));
    // The database manager closes the main database and the start runs again.
    shell.data.Disconnect();
    shell.data.OpenDatabases();
    // The service has to be attached again after reopening, just as at the start.
    ASSERT_TRUE(service.AttachSystemDatabase());
    editor.BtSaveClick();
    EXPECT_EQ(editor.Editor().toPlainText(), QStringLiteral("TEXT L 40 'Standard'"));
    EXPECT_EQ(editor.List().item(1)->text(), QStringLiteral("RQ1100200 Vorlage RQ1100200"));
    editor.Editor().setPlainText(QStringLiteral("TEXT L 40 'danach'"));
    editor.BtSaveClick();
    EXPECT_EQ(editor.List().item(1)->text(), QStringLiteral("RQ1100200 Vorlage RQ1100200 *"));
}

// The program mode stays as the fixture sets it. isHidden is asked instead of visibility because
// it tells whether the widget itself was hidden, even if the editor as a whole is not on screen.
TEST_F(TemplateEditorWindowTest, BelowDevelopmentModeTheSystemPanelIsDisabled) {
    ASSERT_TRUE(service.ShowReport(Store(2)));
    TemplateEditorWindow editor(context, service, nullptr);
    editor.Open();
    EXPECT_FALSE(editor.findChild<QWidget*>(QStringLiteral("GbSystem"))->isEnabled());
    EXPECT_TRUE(editor.findChild<QWidget*>(QStringLiteral("BtUebernehmen"))->isHidden());
    EXPECT_TRUE(editor.findChild<QWidget*>(QStringLiteral("Memo2"))->isHidden());
}

TEST_F(TemplateEditorWindowTest, DevelopmentPanelNewSaveCancelAndDeleteAfterTheQuestion) {
    // Set before the editor is built. With this mode the panel that is disabled in the previous
    // test can be used.
    shell.config.ProgramMode = 3;
    ASSERT_TRUE(service.ShowReport(Store(2)));
    TemplateEditorWindow editor(context, service, nullptr);
    editor.Open();
    auto child = [&editor](const char* name) {
        auto* widget = editor.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    };
    // The cast is not checked, so the name passed in must belong to a push button; the same holds
    // for line edits below.
    auto button = [&child](const char* name) { return static_cast<QPushButton*>(child(name)); };
    auto field = [&child](const char* name) { return static_cast<QLineEdit*>(child(name)); };
    EXPECT_TRUE(child("GbSystem")->isEnabled());
    EXPECT_FALSE(child("BtUebernehmen")->isHidden());
    EXPECT_EQ(field("EdID")->text(), QStringLiteral("RQ1100200"));
    EXPECT_FALSE(button("BtPanelSave")->isEnabled());
    EXPECT_TRUE(button("BtDelete")->isEnabled());
    editor.resize(1000, 640);
    ASSERT_TRUE(
        editor.grab().save(QDir(test::ScreenshotFolder())
                               .filePath(QStringLiteral("template-editor-development.png"))));

    // New: the panel empties, the list waits until the new template is saved.
    editor.BtNewClick();
    EXPECT_EQ(field("EdID")->text(), QString());
    EXPECT_FALSE(editor.List().isEnabled());
    EXPECT_FALSE(button("BtDelete")->isEnabled());
    // Saving without an ID is refused with an error message and adds no template.
    editor.BtPanelSaveClick();
    EXPECT_EQ(shell.prompter.Texts(QStringLiteral("error")).last(),
              QStringLiteral("Bitte eine ID angeben!"));
    field("EdID")->setText(QStringLiteral("HW840200"));
    field("EdTitel")->setText(QStringLiteral("Abgas HW8"));
    field("EdMessart")->setText(QStringLiteral("402"));
    // Setting the text from code does not emit textEdited, which Qt reserves for typing, so the
    // signal is sent by hand to make the editor notice the change.
    emit field("EdMessart")->textEdited(field("EdMessart")->text());
    editor.BtPanelSaveClick();
    // The two templates from the set-up plus the new one, which also becomes the current row.
    ASSERT_EQ(editor.List().count(), 3);
    EXPECT_TRUE(editor.List().isEnabled());
    EXPECT_EQ(editor.List().item(editor.List().currentRow())->text(),
              QStringLiteral("HW840200 Abgas HW8"));
    EXPECT_EQ(field("EdMessart")->text(), QStringLiteral("402"));
    editor.Editor().setPlainText(QStringLiteral("TEXT L 40 'Neu'"));
    // The panel's save stored the description; the template text has its own save button and is
    // stored here.
    editor.BtSaveClick();
    // The flue-gas measurement that had no template now has one.
    ASSERT_TRUE(service.ShowReport(Store(402)));
    EXPECT_EQ(DocumentTexts(output->Document()).last(), QStringLiteral("Neu"));
    EXPECT_EQ(workspace.status, QString());

    // Cancel puts the stored description back.
    field("EdTitel")->setText(QStringLiteral("verworfen"));
    // Sent by hand again, as otherwise Cancel would have no change to react to.
    emit field("EdTitel")->textEdited(field("EdTitel")->text());
    EXPECT_TRUE(button("BtPanelCancel")->isEnabled());
    editor.BtPanelCancelClick();
    EXPECT_EQ(field("EdTitel")->text(), QStringLiteral("Abgas HW8"));
    EXPECT_FALSE(button("BtPanelCancel")->isEnabled());

    // Delete asks; "no" keeps the template, "yes" removes it.
    shell.prompter.QueueYesNo(false);
    // The queued "no" has to leave the count at 3.
    editor.BtDeleteClick();
    EXPECT_EQ(editor.List().count(), 3);
    shell.prompter.QueueYesNo(true);
    editor.BtDeleteClick();
    EXPECT_EQ(editor.List().count(), 2);
    EXPECT_TRUE(shell.prompter.AllAnswersUsed());
    // With the template gone, a new measurement of kind 402 ends in the same status message as
    // before the template was created.
    ASSERT_TRUE(service.ShowReport(Store(402)));
    EXPECT_EQ(workspace.status, QStringLiteral("Rep. HW840201 nicht gefunden"));
}

}  // namespace
}  // namespace quarin::reports
