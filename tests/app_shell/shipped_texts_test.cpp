/*
 * Checks the main window and a fixed list of message keys against the shipped language database in
 * the stage folder. The fixture's own databases and in-memory rows only serve to build the window;
 * the lookups go through source_, opened anew for each test. One test finds its keys by walking
 * the live objects, the other reads them from a table.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

#include "app/shell/main_window.h"
#include "app/shell/window_registry.h"
#include "lang/language_database_source.h"
#include "shell_fixture.h"
#include "shipped_window_texts.h"

namespace quarin {
namespace {

// Every named button, group, menu and menu entry of the main window, and
// every message key the shell windows look up, has its row in the shipped
// language database, so no German design text or "@" key shows through.
class ShippedShellTextsTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so Has can rely on source_
        // being set.
        source_ = LanguageDatabaseSource::Open(
            QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"));
        ASSERT_TRUE(source_) << "shipped language database missing";
    }
    bool Has(const QString& window, const QString& key) {
        return source_->Find(window, key).has_value();
    }

    std::unique_ptr<LanguageDatabaseSource> source_;
};

TEST_F(ShippedShellTextsTest, MainWindowComponentsHaveRows) {
    WindowRegistry registry;
    MainWindow window(config, services, language, data, registry);
    window.TickTimer().stop();
    QStringList missing;
    // Walks QObject and not QWidget, because menu entries are QAction objects and would be missed
    // otherwise.
    for (QObject* object : window.findChildren<QObject*>()) {
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
            continue;
        // The row key is the object name plus a suffix: "_C" for the caption of all four kinds and
        // "_H" for the hint, which only push buttons must have. A button named BtOK would need
        // BtOK_C and BtOK_H.
        const bool captioned = qobject_cast<QPushButton*>(object) ||
                               qobject_cast<QGroupBox*>(object) || qobject_cast<QMenu*>(object) ||
                               qobject_cast<QAction*>(object);
        if (captioned && !Has(QStringLiteral("FormMain"), name + QStringLiteral("_C")))
            missing << name + QStringLiteral("_C");
        if (qobject_cast<QPushButton*>(object) &&
            !Has(QStringLiteral("FormMain"), name + QStringLiteral("_H")))
            missing << name + QStringLiteral("_H");
    }
    // Keys are collected first and reported together, so one run lists all the gaps.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    // The caption is built from the program version and mode, never looked up.
    QStringList unnamedOrMissing = test::MissingWindowTexts(window, QStringLiteral("FormMain"));
    // This second search also reports widgets that show a text but have no name, which the loop
    // above skips. It asks for the window's own caption as well, hence the removal.
    unnamedOrMissing.removeAll(QStringLiteral("FormMain_C"));
    EXPECT_EQ(unnamedOrMissing.join(u' ').toStdString(), std::string());
}

// These keys are looked up by name in code, so no walk over widgets finds them. Window names
// differ in case, as in FormDialogs and Formdialogs, and rows must be found under either spelling.
TEST_F(ShippedShellTextsTest, MessageKeysHaveRows) {
    const std::pair<const char*, const char*> keys[] = {
        {"FormMain", "@LOGINERROR"},       {"FormMain", "LoginName"},
        {"FormMain", "Loginpassword"},     {"FormMain", "@KEINEHILFE"},
        {"FormMain", "@KEINEDATENBANK"},   {"FormMain", "@DATENAUSVORGAENGER"},
        {"FormDialogs", "@FEHLER"},        {"FormDialogs", "@INFO"},
        {"FormDialogs", "@FRAGE"},         {"Formdialogs", "@JA"},
        {"Formdialogs", "@NEIN"},          {"Formdialogs", "@OK"},
        {"FormStart", "BtLoginOk_C"},      {"FormStart", "BtLoginCancel_C"},
        {"formInput", "BtOK_C"},           {"formInput", "BtAbbruch_C"},
        {"FormMInfo", "BtAbbruch_C"},      {"FormError", "BtClose_C"},
        {"FormError", "BtSave_C"},         {"FormError", "BtPrint_C"},
        {"FormError", "@SPEICHERN"},       {"FormError", "@SPEICHERFEHLER"},
        {"FormDialogs", "@SCHREIBFEHLER"},
    };
    // EXPECT lets the loop go on after a gap, so each missing pair is printed.
    for (const auto& [window, key] : keys)
        EXPECT_TRUE(Has(QString::fromLatin1(window), QString::fromLatin1(key)))
            << window << " " << key;
}

}  // namespace
}  // namespace quarin
