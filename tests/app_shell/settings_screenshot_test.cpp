/*
 * Fills the settings windows with the shipped texts and saves a picture of each, checking little
 * more than that saving works. The tests set the language, build a window on the shared context,
 * bring it into the wanted state and pass it to Shoot, which translates, shows, grabs and hides
 * it. The language editor works on copies in the temporary home, so the staged databases stay as
 * they are.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/lang/language_editor_window.h"
#include "app/lang/window_translation.h"
#include "app/shell/company_window.h"
#include "app/shell/login_table_window.h"
#include "app/shell/program_info_window.h"
#include "app/shell/system_settings_window.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "db/connection.h"
#include "lang/language_database_source.h"

namespace quarin {
namespace {

// The shipped templates, one of them current, for the script-mode picture.
class ShippedScripts final : public ReportScripts {
public:
    // Only a reference to the connection is kept, so the connection must outlive this object and
    // the editor that owns it.
    ShippedScripts(db::Connection& system, QString id) : system_(system), id_(std::move(id)) {}
    QString CurrentId() const override { return id_; }
    std::optional<reports::TemplateStore> Templates() const override {
        return reports::TemplateStore(system_, nullptr);
    }

private:
    db::Connection& system_;
    QString id_;
};

// Pictures of the settings windows with the shipped texts, for a person to
// look at: in QUARIN_SCREENSHOT_DIR when it names a folder (under a real X
// server: xvfb-run with QT_QPA_PLATFORM=xcb), else in "screenshots" beside
// the test.
class SettingsScreenshot : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        folder = qEnvironmentVariable("QUARIN_SCREENSHOT_DIR");
        if (folder.isEmpty())
            folder = QDir::current().filePath(QStringLiteral("screenshots"));
        QDir().mkpath(folder);
        shipped.Enable();
    }
    void Shoot(QWidget& window, const QString& name, const QString& file) {
        TranslateWidgetTree(shipped, &window, name);
        window.show();
        // Showing a window only queues its layout and paint events; several rounds let follow-up
        // events run before the picture is taken.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(window.grab().save(QDir(folder).filePath(file)));
        window.hide();
    }

    QString folder;
    // The order of these members matters: the services take the language service, and the context
    // takes both of them and the workspace, so each must be constructed after what it refers to.
    LanguageService shipped{
        LanguageDatabaseFactory(QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"))};
    test::FakeWorkspace workspace;
    Services shownServices{prompter, shipped, progress, log, clock, end};
    WindowContext context{config, shownServices, shipped, data, workspace};
};

TEST_F(SettingsScreenshot, SettingsWindowsInGermanAndEnglish) {
    for (const QString& code : {QStringLiteral("DE"), QStringLiteral("EN")}) {
        // Set before the windows are built, so that their constructors and the translation in
        // Shoot use the same language.
        shipped.SetLanguage(code);
        // Gives "-de.png" or "-en.png", so the two rounds do not overwrite each other's pictures,
        // as in "company-de.png".
        const QString suffix = u'-' + code.toLower() + QStringLiteral(".png");
        CompanyWindow company(context);
        Shoot(company, QStringLiteral("FormFirma"), QStringLiteral("company") + suffix);
        SystemSettingsWindow system(context);
        system.findChild<QSpinBox*>(QStringLiteral("SpinAnlStellen"))->setValue(3);
        Shoot(system, QStringLiteral("Formsysini"), QStringLiteral("system") + suffix);
        LoginTableWindow login(context);
        login.BtNeuClick();
        login.BtPasswortClick();
        Shoot(login, QStringLiteral("FormAnmeldetab"), QStringLiteral("login") + suffix);
        ProgramInfoWindow info(context, QStringLiteral("https://www.example.org"));
        Shoot(info, QStringLiteral("FormAbout"), QStringLiteral("about") + suffix);
        info.ToggleDetails();
        // The same window is taken a second time with its details toggled, which works because
        // Shoot only hides it.
        Shoot(info, QStringLiteral("FormAbout"), QStringLiteral("about-details") + suffix);
    }
}

TEST_F(SettingsScreenshot, LanguageEditorOnACopyOfTheShippedTexts) {
    const QString copy = home.File(QStringLiteral("lang-copy.abs"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"), copy));
    // The copy inherits the permissions of the staged file, which may be read-only, while the
    // editor needs a database it can write to.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    config.ProgramMode = 3;
    shipped.SetLanguage(QStringLiteral("EN"));
    LanguageEditorWindow editor(context, LanguageEditorStore::Open(copy));
    editor.resize(1200, 560);
    Shoot(editor, QStringLiteral("FormEditLang"), QStringLiteral("language-editor-tree.png"));
    editor.SelectWindow(QStringLiteral("Formsysini"));
    // The sample names a text of the window selected just above and contains umlauts, a sharp s
    // and a line break, so the picture shows how the source field displays them.
    editor.Source()->setPlainText(QStringLiteral(
        "ShowInfo(GetText('Formsysini', '@NUMMERNFORMAT'));\nCaption := 'Größe prüfen';"));
    Shoot(editor, QStringLiteral("FormEditLang"), QStringLiteral("language-editor-texts.png"));

    // Script mode on a shipped template, with the texts of the report scripts.
    const QString system = home.File(QStringLiteral("sys-copy.abs"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_sys_18.abs"), system));
    QFile::setPermissions(system, QFile::ReadOwner | QFile::WriteOwner);
    // Declared before the script editor and so closed after it, as the editor's ShippedScripts
    // refers to this connection.
    std::unique_ptr<db::Connection> templates =
        db::Connection::Open(system, db::DatabaseKind::System);
    LanguageEditorWindow scripts(
        context, LanguageEditorStore::Open(copy),
        std::make_unique<ShippedScripts>(*templates, QStringLiteral("RQ1100200")));
    scripts.resize(1200, 560);
    scripts.SelectWindow(QStringLiteral("Report_common"));
    scripts.LoadScript();
    // Stops the test when no script was loaded, since the picture would otherwise show the editor
    // in its ordinary mode.
    ASSERT_TRUE(scripts.ScriptMode());
    Shoot(scripts, QStringLiteral("FormEditLang"), QStringLiteral("language-editor-script.png"));
}

}  // namespace
}  // namespace quarin
