/*
 * Checks how a help page is chosen, whether the staged help folders are complete, and how
 * config.ini and the user's settings become configuration values. Most tests build a small file
 * tree or a few settings in a temporary home, make one call and compare the result; the
 * table-driven ones take their input and expected values from a row of cases. The check of the
 * shipped pages works differently: it scans the program's sources for topic numbers and looks each
 * of them up in the stage folder. Both folders are compiled in as macros, so the stage folder has
 * to be filled before that test runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

#include "lang/languages.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/help_pages.h"
#include "shell/installation_config.h"
#include "shell/user_preferences.h"
#include "shell/user_settings.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// Creates the parent folders first, because QFile does not create them itself. An existing file is
// truncated. A failed ASSERT leaves only this helper and not the calling test, and it compiles
// here only because the function returns void.
void Touch(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// One row of the lookup table. The name becomes the last part of the test's name, so it must be
// unique within the suite and consist of letters, digits and underscores.
struct HelpCase {
    const char* name;
    const char* language;
    int topic;
    const char* expected;  // relative to the program folder, "" for none
};

class HelpPageTest : public ::testing::TestWithParam<HelpCase> {
protected:
    // The gaps in this tree are what the cases rely on: Italian has topic 101 but no index,
    // English has no 200, there is no French folder, and German has all three pages. Adding a page
    // here can turn a fallback case into a direct hit.
    void SetUp() override {
        Touch(home_.File(QStringLiteral("p/help/de/index.html")));
        Touch(home_.File(QStringLiteral("p/help/de/101.html")));
        Touch(home_.File(QStringLiteral("p/help/de/200.html")));
        Touch(home_.File(QStringLiteral("p/help/en/index.html")));
        Touch(home_.File(QStringLiteral("p/help/en/101.html")));
        Touch(home_.File(QStringLiteral("p/help/it/101.html")));
    }
    test::TempHome home_;
};

TEST_P(HelpPageTest, FindsTheTopicInTheLanguageWithFallbacks) {
    const HelpCase& c = GetParam();
    const QString expected = QString::fromLatin1(c.expected);
    // The paths are compared as text, not as files, so HelpPagePath must return the program folder
    // exactly as given, with the same separators.
    EXPECT_EQ(
        HelpPagePath(home_.File(QStringLiteral("p/")), QString::fromLatin1(c.language), c.topic),
        expected.isEmpty() ? QString() : home_.File(QStringLiteral("p/") + expected));
}

// IT with topic 200 finds neither help/it/200.html nor an Italian index and so ends at
// help/de/200.html. EN with 555 has no page in any folder and gets the English index, not the
// German one. IC has no folder of its own and reads the Italian one.
INSTANTIATE_TEST_SUITE_P(
    Pages, HelpPageTest,
    ::testing::Values(HelpCase{"german_topic", "DE", 101, "help/de/101.html"},
                      HelpCase{"english_topic", "EN", 101, "help/en/101.html"},
                      HelpCase{"english_index_for_unknown_topic", "EN", 555, "help/en/index.html"},
                      HelpCase{"swiss_italian_uses_italian", "IC", 101, "help/it/101.html"},
                      HelpCase{"italian_without_index_falls_back_to_german_topic", "IT", 200,
                               "help/de/200.html"},
                      HelpCase{"french_without_pages_uses_german", "FR", 101, "help/de/101.html"},
                      HelpCase{"unknown_code_is_german", "XX", 101, "help/de/101.html"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The help topics the program's windows open: every `OpenHelpTopic(n)` and
// every `kHelpTopic = n` in the window sources. Read from the sources so
// that a window added later with a topic of its own is held to a page too.
std::set<int> HelpTopicsInTheSources() {
    // Captures only a number written out in the source: OpenHelpTopic( 204 ) gives 204, while a
    // call that passes a named constant gives nothing at that place. The constant is found where
    // it is defined, provided it is called kHelpTopic.
    const QRegularExpression opened(
        QStringLiteral("(?:OpenHelpTopic\\(\\s*|kHelpTopic\\s*=\\s*)(\\d+)"));
    // A set, so a topic opened from several windows is checked once.
    std::set<int> topics;
    QDirIterator it(QStringLiteral(QUARIN_SOURCE_DIR "/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that can't be opened is skipped without a message. The list of known topics in
        // the test below is what notices a scan that found too little.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = opened.globalMatch(text); match.hasNext();)
            topics.insert(match.next().captured(1).toInt());
    }
    return topics;
}

// What ships: a page for every topic the program opens, in every language's
// help folder, and no link between pages that leads nowhere.
TEST(HelpPage, ShippedPagesCoverEveryTopicAndTheirLinksResolve) {
    const QString program = QStringLiteral(QUARIN_STAGE_DIR "/");
    const std::set<int> topics = HelpTopicsInTheSources();
    // The topics the windows of this program are known to open: the scan
    // must find at least these (main window, import/export, instrument
    // dialog, inspectors, company data, system settings, log-in table, data
    // takeover, checklists, customers and installations, database manager).
    for (const int known : {101, 204, 401, 402, 403, 405, 406, 407, 408, 410, 777})
        EXPECT_TRUE(topics.contains(known)) << known;
    // The path is put together directly and not through HelpPagePath, whose fallback to German
    // would hide a missing translation. EXPECT lets the loops run on, so one run names every
    // missing page.
    for (const int topic : topics) {
        for (const LanguageInfo& language : kLanguages) {
            const QString page = JoinPath(HelpFolder(program, QString::fromLatin1(language.code)),
                                          QString::number(topic) + QStringLiteral(".html"));
            EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
        }
    }
    // Takes double-quoted targets without a colon or a hash sign. href="101.html" is checked;
    // http: and mailto: links and links with a fragment such as 101.html#top don't match and are
    // passed over.
    const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)\""));
    for (const LanguageInfo& language : kLanguages) {
        const QDir folder(HelpFolder(program, QString::fromLatin1(language.code)));
        for (const QString& name : folder.entryList({QStringLiteral("*.html")})) {
            QFile file(folder.filePath(name));
            // Here ASSERT does end the whole test, since it stands in the test body.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = href.globalMatch(text); it.hasNext();) {
                const QString target = it.next().captured(1);
                // Targets are resolved against the folder of the page that holds the link, as a
                // browser would do it.
                EXPECT_TRUE(QFileInfo(folder.filePath(target)).isFile())
                    << name.toStdString() << " -> " << target.toStdString();
            }
        }
    }
}

// Not even the German pages exist here, so the last fallback fails as well and the result must be
// an empty string.
TEST(HelpPage, NoHelpFolderGivesNothing) {
    test::TempHome home;
    EXPECT_EQ(HelpPagePath(home.Path(), QStringLiteral("DE"), 101), QString());
}

// Section and key names are written in lower or mixed case on purpose. The password value contains
// dollar signs and must come back unchanged, or a stored hash could no longer be compared.
TEST(InstallationConfig, SectionsAndKeysIgnoreLetterCase) {
    test::TempHome home;
    Touch(home.File(QStringLiteral("config.ini")),
          "[master]\ninst=BETA\n[Login]\nsupervisorpassword=$pbkdf2-sha256$1$a$b\n"
          "[folders]\nprogramfiles=/srv/tools\n");
    const InstallationConfig config = ReadInstallationConfig(home.Path());
    EXPECT_EQ(config.UpdateChannel, QStringLiteral("BETA"));
    EXPECT_EQ(config.SupervisorPassword, QStringLiteral("$pbkdf2-sha256$1$a$b"));
    EXPECT_EQ(config.ProgramFilesFolder, QStringLiteral("/srv/tools"));
}

// A missing config.ini is no error. The empty supervisor password matters to the log-in: with an
// empty value CheckLogin treats SUPERVISOR as an ordinary name in the table.
TEST(InstallationConfig, MissingFileGivesDefaultsAndNoSupervisor) {
    test::TempHome home;
    const InstallationConfig config = ReadInstallationConfig(home.Path());
    EXPECT_EQ(config.UpdateChannel, QStringLiteral("ZEL"));
    EXPECT_TRUE(config.SupervisorPassword.isEmpty());
    EXPECT_EQ(config.ProgramFilesFolder, QStringLiteral("/opt/"));
}

// A null pointer leaves the setting unwritten, which is a different input from writing an empty
// text.
struct PreferenceCase {
    const char* name;
    const char* language;  // nullptr: not set
    const char* td6;       // nullptr: not set
    const char* code;
    int index;
    bool german;
    bool td6Edition;
};

class PreferencesTest : public ::testing::TestWithParam<PreferenceCase> {};

TEST_P(PreferencesTest, LanguageAndEditionFromTheUserSettings) {
    const PreferenceCase& c = GetParam();
    test::TempHome home;
    // The settings are one instance shared by the whole process, while each case has its own home.
    // The "defaults" row holds only if no Language or TD6Edition from an earlier case is still
    // visible.
    UserSettings& settings = UserSettings::Instance();
    // Without this check a null pointer would become an empty string and be stored as a value, and
    // the "defaults" row would no longer test an absent setting.
    if (c.language)
        settings.SetValue(QStringLiteral("Main"), QStringLiteral("Language"),
                          QString::fromLatin1(c.language));
    if (c.td6)
        settings.SetValue(QStringLiteral("Main"), QStringLiteral("TD6Edition"),
                          QString::fromLatin1(c.td6));
    GlobalConfig config;
    LoadUserPreferences(config);
    EXPECT_EQ(config.LanguageCode, QString::fromLatin1(c.code));
    EXPECT_EQ(config.LanguageIndex, c.index);
    EXPECT_EQ(config.LanguageIsGerman, c.german);
    EXPECT_EQ(config.TD6Edition, c.td6Edition);
}

// "en" comes back as EN with index 1, so the code is matched without regard to case and returned
// in capitals. NL is not known and gives DE with index 0. For the edition, "2" switches it on
// while "0", "-1" and "ja" leave it off; the "-1" row rules out a plain test for non-zero.
INSTANTIATE_TEST_SUITE_P(
    Settings, PreferencesTest,
    ::testing::Values(PreferenceCase{"defaults", nullptr, nullptr, "DE", 0, true, false},
                      PreferenceCase{"english_lower_case", "en", "0", "EN", 1, false, false},
                      PreferenceCase{"swiss_italian", "IC", "2", "IC", 5, false, true},
                      PreferenceCase{"unknown_code_is_german", "NL", "-1", "DE", 0, true, false},
                      PreferenceCase{"edition_not_a_number", "FR", "ja", "FR", 4, false, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quarin
