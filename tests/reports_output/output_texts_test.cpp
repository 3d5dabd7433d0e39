/*
 * Compares the texts that the output windows need with the rows of the shipped language files.
 * Each test builds a real window, walks through its child objects to derive the keys, adds keys
 * that the walk cannot see, and looks each of them up in the rows read from the window's .tsv
 * file. A second check through MissingWindowTexts covers the same window independently of that key
 * list.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QTabWidget>

#include "app/reports/output_options_window.h"
#include "app/reports/output_texts.h"
#include "app/reports/output_window.h"
#include "app_shell/shipped_window_texts.h"
#include "base/services.h"
#include "lang/text_file.h"
#include "reports/table_export_writers.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

using namespace quarin;
using namespace quarin::reports;

namespace {

// Reads the rows of one window from the source tree and returns their keys in lower case. Callers
// must lower their own keys before the lookup, or a difference in case counts as a missing row.
QSet<QString> KeysOf(const char* window) {
    const LanguageTextFileResult result =
        ReadLanguageTextFile(QStringLiteral(QUARIN_SOURCE_DIR "/data/lang/") +
                             QString::fromLatin1(window) + QStringLiteral(".tsv"));
    // An EXPECT, since ASSERT macros need a function returning void. After a read error the test
    // goes on with the entries that were read.
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    QSet<QString> keys;
    for (const auto& entry : result.file.entries)
        keys.insert(entry.key.toLower());
    return keys;
}

// Captions made of digits or signs alone, such as an arrow or "...", need no translation and so no
// row.
bool HasLetters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The keys the window translation looks up for the components that show a
// word: captions, hints, tab captions and the entries of fixed lists.
QStringList ComponentKeys(QWidget& root) {
    // The window's own caption comes first; findChildren returns the descendants without the root.
    QStringList keys{root.objectName() + QStringLiteral("_C")};
    for (QObject* object : root.findChildren<QObject*>()) {
        const QString name = object->objectName();
        // The keys are built from the object name, so an object without one has nothing to look
        // up.
        if (name.isEmpty())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            if (HasLetters(button->text()))
                keys.append(name + QStringLiteral("_C"));
            if (!button->toolTip().isEmpty())
                keys.append(name + QStringLiteral("_H"));
        } else if (auto* label = qobject_cast<QLabel*>(object)) {
            if (HasLetters(label->text()))
                keys.append(name + QStringLiteral("_C"));
        } else if (qobject_cast<QGroupBox*>(object) != nullptr) {
            keys.append(name + QStringLiteral("_C"));
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            if (HasLetters(action->text()))
                keys.append(name + QStringLiteral("_C"));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            // A tab's caption is looked up under the name of its page widget, not under that of
            // the tab control.
            for (int i = 0; i < tabs->count(); ++i)
                keys.append(tabs->widget(i)->objectName() + QStringLiteral("_C"));
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            // Entries of an editable list are not fixed texts and are left out. For a fixed list
            // the position is padded to two digits, so entry 3 of a list named X gives X03_T.
            for (int i = 0; i < combo->count() && !combo->isEditable(); ++i) {
                if (HasLetters(combo->itemText(i)))
                    keys.append(name + QStringLiteral("%1_T").arg(i, 2, 10, QChar(u'0')));
            }
        }
    }
    return keys;
}

class OutputTextsTest : public ::testing::Test {
protected:
    test::TempHome home;
    UserSettings settings{home.File(QStringLiteral("s.ini"))};
    test::ScriptedPrompter prompter;
    KeyTranslator translator;
    SilentProgress progress;
    MemoryTransferLog log;
    test::FakeClock clock;
    RecordingProgramEnd end;
    // Built from the members above, which therefore have to be declared before it.
    Services services{prompter, translator, progress, log, clock, end};
    GlobalConfig config;
};

}  // namespace

TEST_F(OutputTextsTest, EveryTextOfTheOutputWindowHasItsRow) {
    config.TempFolder = home.File(QStringLiteral("tmp"));
    OutputWindow window(OutputWindow::Dependencies{services, settings, config, nullptr, {}});
    const QSet<QString> rows = KeysOf("FormOutput");
    QStringList keys = ComponentKeys(window);
    // Texts shown from code belong to no component, so their keys come from the table of
    // constants.
    for (const text::Key& key : text::kAll)
        keys.append(QString::fromLatin1(key.key));
    // Runs through the export types from 0 up to and including Html. A format placed after Html in
    // the enum would need a new upper bound here.
    for (int type = 0; type <= static_cast<int>(TableExportFormat::Html); ++type)
        keys.append(QString::fromLatin1(ExportFormatInfo(type).filterKey));
    keys.append(QStringLiteral("@TEMPPFADNICHTANLEGBAR"));
    keys.append(QStringLiteral("@TEMPPFADSTANDARDNICHTANLEGBAR"));
    for (const QString& key : keys)
        EXPECT_TRUE(rows.contains(key.toLower())) << key.toStdString();
    // Joined into one string, so that a failure prints the missing texts themselves.
    EXPECT_EQ(
        test::MissingWindowTexts(window, QStringLiteral("FormOutput")).join(u' ').toStdString(),
        std::string());
}

TEST_F(OutputTextsTest, EveryTextOfTheOptionsWindowHasItsRow) {
    OutputOptionsWindow dialog(services, OutputSettings{});
    const QSet<QString> rows = KeysOf("FormOutputOptions");
    QStringList keys = ComponentKeys(dialog);
    // The walk takes hints from buttons that have a tool tip, but none from group boxes or lists;
    // such hint keys are named here by hand.
    keys << QStringLiteral("@PFADNICHTANLEGBAR") << QStringLiteral("CheckDruckerDialog_H")
         << QStringLiteral("GroupOffset_H") << QStringLiteral("ComboDpi_H");
    for (const QString& key : keys)
        EXPECT_TRUE(rows.contains(key.toLower())) << key.toStdString();
    EXPECT_EQ(test::MissingWindowTexts(dialog, QStringLiteral("FormOutputOptions"))
                  .join(u' ')
                  .toStdString(),
              std::string());
}
