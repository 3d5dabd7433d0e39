/*
 * Exercises the database manager and data takeover windows against a real main database in a
 * temporary folder. The fixture wires the program's services to test doubles: a scripted prompter
 * answers dialogs and records messages, and a fake workspace holds open views and collects help
 * topics. Some tests create a window through the registry, which includes its check for open
 * views, while others construct it directly to reach its accessors. The remaining checks compare
 * the windows' texts with the shipped language database and save pictures of them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "app/db/data_takeover_window.h"
#include "app/db/database_manager_window.h"
#include "app/lang/window_translation.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shipped_window_texts.h"
#include "db/connection.h"
#include "db/settings.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// Both windows over a real main database, translated from the shipped
// language database.
class DatabaseWindowsTest : public ::testing::Test {
protected:
    // The order matters: data_ was constructed before config_ held a path, so the paths are filled
    // in first, then the database file is created, and only then can Reconnect open it. A failed
    // ASSERT here makes gtest skip the test body. English is set because the refusal test compares
    // the message in that language.
    void SetUp() override {
        config_.MainDatabasePath = home_.File(QStringLiteral("QUARIN18.ABS"));
        config_.DataFolder = home_.File(QString());
        db::Connection::Create(config_.MainDatabasePath, db::DatabaseKind::Main);
        ASSERT_TRUE(data_.Reconnect());
        language_.SetLanguage(QStringLiteral("EN"));
        language_.Enable();
    }

    // Goes through the registration rather than a constructor, so a test gets the window's create
    // function with its right to refuse. RegisterAllWindows runs on each call, hence twice on the
    // same registry in the refusal test.
    const WindowRegistration& Registration(WindowEntry entry) {
        RegisterAllWindows(registry_);
        const WindowRegistration* found = registry_.Find(entry);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Every named button, check box and group of the window has its caption
    // row under the window's name.
    QStringList MissingCaptions(QWidget& window, const QString& name) {
        // Returns the missing keys instead of a bool, so a failed comparison can name them. A
        // button called BtBackup, for example, needs the row "BtBackup_C" under the window's name.
        auto source = LanguageDatabaseSource::Open(kShippedLanguages);
        QStringList missing;
        if (!source->Find(name, name + QStringLiteral("_C")))
            missing << name + QStringLiteral("_C");
        // findChildren searches all levels but does not return the window itself, which is why the
        // window's own caption is checked separately above. Widgets without an object name are
        // passed over, as no key can be formed for them.
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            const QString component = widget->objectName();
            const bool captioned = qobject_cast<QPushButton*>(widget) ||
                                   qobject_cast<QCheckBox*>(widget) ||
                                   qobject_cast<QGroupBox*>(widget);
            // Nested windows (the notice) translate under their own names.
            if (captioned && !component.isEmpty() && widget->window() == &window &&
                !source->Find(name, component + QStringLiteral("_C")))
                missing << component + QStringLiteral("_C");
        }
        return missing;
    }

    // QUARIN_STAGE_DIR must expand to a string literal, because it is joined to the path at
    // compile time. Being static, the path exists before language_ is initialised with it.
    static inline const QString kShippedLanguages =
        QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs");

    // Members are built from top to bottom and destroyed in reverse, so the order below is
    // binding: services_ refers to the doubles above it, data_ to config_ and services_, and
    // context_ to data_ and workspace_. home_ comes first so that the temporary folder outlives
    // the data module working in it.
    test::TempHome home_;
    GlobalConfig config_;
    test::ScriptedPrompter prompter_;
    LanguageService language_{LanguageDatabaseFactory(kShippedLanguages)};
    SilentProgress progress_;
    MemoryTransferLog log_;
    test::FakeClock clock_;
    RecordingProgramEnd end_;
    Services services_{prompter_, language_, progress_, log_, clock_, end_};
    DataModule data_{config_, services_};
    test::FakeWorkspace workspace_;
    WindowContext context_{config_, services_, language_, data_, workspace_};
    WindowRegistry registry_;
};

TEST_F(DatabaseWindowsTest, BothRefuseToOpenWhileAViewIsOpen) {
    QWidget view;
    // One open view is enough to make both create functions return null; the loop expects one
    // error message from each, in the order of the attempts.
    workspace_.Open(WindowEntry::Customers, &view);
    for (WindowEntry entry : {WindowEntry::DatabaseManager, WindowEntry::DataTakeover})
        EXPECT_EQ(Registration(entry).create(context_), nullptr);
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")),
              (QStringList{QStringLiteral("Please close all open views first."),
                           QStringLiteral("Please close all open views first.")}));
}

TEST_F(DatabaseWindowsTest, ManagerClosesTheDatabaseWhileShownAndReconnectsOnClose) {
    std::unique_ptr<QWidget> widget = Registration(WindowEntry::DatabaseManager).create(context_);
    // The registry hands out a plain QWidget, while the accessors used below belong to the
    // concrete class. The ASSERT ends the test before a null pointer is used.
    auto* window = dynamic_cast<DatabaseManagerWindow*>(widget.get());
    ASSERT_NE(window, nullptr);
    // Creating the window has already closed the main connection; it stays closed until accept()
    // below.
    EXPECT_EQ(data_.Main(), nullptr);
    EXPECT_EQ(window->Pages()->currentWidget()->objectName(), QStringLiteral("Aktuell"));
    window->findChild<QPushButton*>(QStringLiteral("BtBackup"))->click();
    EXPECT_EQ(window->Pages()->currentWidget()->objectName(), QStringLiteral("Backup"));
    EXPECT_EQ(window->FileField()->text(), config_.MainDatabasePath);
    // The answer is queued before the click, because click() runs the handler at once and the file
    // question is asked inside it. The test never creates this file, so choosing it must do no
    // more than fill in the field.
    prompter_.QueueFile(home_.File(QStringLiteral("QUARIN18_202601010000.abs")));
    window->findChild<QPushButton*>(QStringLiteral("BtDateiSuchen"))->click();
    EXPECT_EQ(window->FileField()->text(), home_.File(QStringLiteral("QUARIN18_202601010000.abs")));
    EXPECT_EQ(window->MoveFolderField()->text(), home_.Path());
    window->findChild<QPushButton*>(QStringLiteral("BtHilfe"))->click();
    EXPECT_EQ(workspace_.helpTopics, std::vector<int>{777});
    // Closing the window, not destroying it, has to bring the connection back: widget is still
    // alive when Main() is checked.
    window->accept();
    EXPECT_NE(data_.Main(), nullptr);
}

TEST_F(DatabaseWindowsTest, TakeoverButtonOfADoneToolIsDisabled) {
    // Written before the window is constructed, since the button is checked directly afterwards
    // without showing the window. Only this one setting is stored, so the other tool's button must
    // stay enabled.
    db::Settings(data_.Main())
        .WriteSetting(QStringLiteral("RQ110IMPORT"), QStringLiteral("/opt/zel/RqTools13.abs"));
    DataTakeoverWindow window(context_, QString());
    EXPECT_FALSE(window.RqToolsButton()->isEnabled());
    EXPECT_TRUE(window.Td6ToolsButton()->isEnabled());
    EXPECT_FALSE(window.UpdateBox()->isChecked());
    window.findChild<QPushButton*>(QStringLiteral("BtHilfe"))->click();
    EXPECT_EQ(workspace_.helpTopics, std::vector<int>{407});
}

TEST_F(DatabaseWindowsTest, EveryComponentAndMessageHasItsShippedRow) {
    DatabaseManagerWindow manager(context_, QString());
    DataTakeoverWindow takeover(context_, QString());
    EXPECT_EQ(MissingCaptions(manager, QStringLiteral("FormdbManager")), QStringList());
    EXPECT_EQ(MissingCaptions(takeover, QStringLiteral("FormImport")), QStringList());
    // Joined into a std::string so that gtest prints the missing keys as readable text when the
    // comparison with the empty string fails.
    EXPECT_EQ(
        test::MissingWindowTexts(manager, QStringLiteral("FormdbManager")).join(u' ').toStdString(),
        std::string());
    EXPECT_EQ(
        test::MissingWindowTexts(takeover, QStringLiteral("FormImport")).join(u' ').toStdString(),
        std::string());

    auto source = LanguageDatabaseSource::Open(kShippedLanguages);
    // Messages belong to no widget, so the searches through the widget tree cannot find them and
    // they are listed by hand; a key added to either window needs an entry here. Keys are looked
    // up exactly as written, the "!" in "@FILENOTFOUND!" included.
    const std::vector<std::pair<const char*, std::vector<const char*>>> keys = {
        {"FormdbManager",
         {"@DATENBANK", "@DATEINICHTGEFUNDEN", "@DATENBANKKANNNICHT", "@ANLAGEN", "@KUNDEN",
          "@MESSUNGEN", "@DATENSAETZE", "@FEHLERBEIMOEFFNEN", "@TABELLENFEHLEN", "@AKTIVIERT",
          "@FILENOTFOUND!", "@DATEIBEREITSAKTIVIERT", "@AKTUELLEDATENBANKIMORDNER",
          "@DATENBANKVERSCHIEBEN", "@ZIELEXISTIERT", "@INITDATENBANKNICHTGEFUNDEN",
          "@LEEREDATENBANKERSTELLEN", "EditDatei_F"}},
        {"FormImport",
         {"@CLOSEWINDOWS",
          "@DATENSICHERUNG",
          "@DATENRUECKSICHERUNG",
          "@DATENBANKWIRKLICHWIEDERHERSTELLEN",
          "@SICHERUNGSDATEINICHTKOMPATIBEL",
          "@DATENWIRKLICHLOESCHEN",
          "@IN2WEITERENABFRAGEN",
          "@DERMESSUNDDERKUNDEN",
          "@DATENSICHERUNGERSTELLT",
          "@DATENLOESCHEN",
          "@SICHERGEBENSIEBITTE",
          "@FALSCHESPASSWORT",
          "@KEINLOESCHCODE",
          "@ALLEMESSDATENLOESCHEN",
          "@ALLEKUNDENSTAMMDATENLOESCHEN",
          "@KUNDENNORMIEREN",
          "@KUNDENUEBERNOMMEN",
          "@ANLAGENUEBERNOMMEN",
          "@MESSUNGENUEBERNOMMEN",
          "@MESSWERTEUEBERNOMMEN",
          "@HCHECKUEBERNOMMEN"}},
    };
    for (const auto& [window, list] : keys) {
        // EXPECT rather than ASSERT lets the loop go on after a miss, so one run reports every
        // absent key together with its window.
        for (const char* key : list)
            EXPECT_TRUE(source->Find(QString::fromLatin1(window), QString::fromLatin1(key)))
                << window << " " << key;
    }
}

// Pictures of both windows as translated for a person to look at, in
// QUARIN_SCREENSHOT_DIR when it names a folder, else in "screenshots" beside
// the test.
TEST_F(DatabaseWindowsTest, Screenshots) {
    // An unset and an empty variable both give an empty string and lead to the default folder.
    // Nothing compares the pictures; the test fails only when one cannot be saved.
    QString folder = qEnvironmentVariable("QUARIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    for (const QString& code : {QStringLiteral("DE"), QStringLiteral("EN")}) {
        // Set before the windows are constructed and translated, so each turn shows one language.
        // Each turn saves three pictures, such as dbmanager-de.png, dbmanager-backup-de.png and
        // takeover-de.png.
        language_.SetLanguage(code);
        DatabaseManagerWindow manager(context_, QString());
        TranslateWidgetTree(language_, &manager, QStringLiteral("FormdbManager"));
        manager.show();
        // Lets pending layout and paint events run first, so that the picture shows the finished
        // window; the same is needed after the page change below.
        QApplication::processEvents();
        ASSERT_TRUE(manager.grab().save(
            QDir(folder).filePath(QStringLiteral("dbmanager-%1.png").arg(code.toLower()))));
        manager.findChild<QPushButton*>(QStringLiteral("BtBackup"))->click();
        QApplication::processEvents();
        ASSERT_TRUE(manager.grab().save(
            QDir(folder).filePath(QStringLiteral("dbmanager-backup-%1.png").arg(code.toLower()))));
        // Ends the manager before the takeover window is built, although the object itself lives
        // until the end of the turn.
        manager.reject();
        DataTakeoverWindow takeover(context_, QString());
        TranslateWidgetTree(language_, &takeover, QStringLiteral("FormImport"));
        takeover.show();
        QApplication::processEvents();
        ASSERT_TRUE(takeover.grab().save(
            QDir(folder).filePath(QStringLiteral("takeover-%1.png").arg(code.toLower()))));
    }
}

}  // namespace
}  // namespace quarin
