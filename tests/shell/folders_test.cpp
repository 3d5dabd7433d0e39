/*
 * Checks where the program puts its folders and databases on a start, using a temporary home and a
 * made-up program folder. ResolveFolders reads the settings, fills the paths in the configuration,
 * creates the folders and brings the system and language databases over from the program folder.
 * PlaceEmptyMainDatabase works on those paths, so it is called after ResolveFolders. Short texts
 * stand in for database content, which lets a test tell by reading a file where it came from.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "shell/first_start.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// Creates the parent folders first and replaces any earlier content. The ASSERT leaves just this
// helper when opening fails, so the calling test is marked as failed but runs on.
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened reads as empty. The tests compare with non-empty text, so a missing
// file still fails them.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A temporary home and a program folder with shipped system and language
// databases (their content only has to be told apart).
class FoldersTest : public ::testing::Test {
protected:
    // The three shipped files hold different texts, so a mix-up between system, language and main
    // database would show. ProgramFolder ends in a slash, as names are appended to it directly.
    void SetUp() override {
        program_ = home_.File(QStringLiteral("program/"));
        WriteFile(program_ + QStringLiteral("sys/Quarin_sys_18.abs"), "shipped sys");
        WriteFile(program_ + QStringLiteral("sys/Quarin_lang_18.abs"), "shipped lang");
        WriteFile(program_ + QStringLiteral("data/QUARINNEW.ABS"), "empty main");
        config_.ProgramFolder = program_;
    }

    QString AppData() const { return home_.File(QStringLiteral(".local/share/")); }

    test::TempHome home_;
    QString program_;
    GlobalConfig config_;
    // One instance serves the whole process, so values set here are what ResolveFolders and
    // PlaceEmptyMainDatabase read. home_ is declared before it, so the temporary home is in place
    // when the instance is fetched.
    UserSettings& settings_ = UserSettings::Instance();
};

// With no setting stored, everything hangs below one root in the data home. ResolveFolders must
// also have created the four folders, since later steps write into them.
TEST_F(FoldersTest, DefaultsLiveUnderTheDataHome) {
    ResolveFolders(config_, settings_);
    const QString root = AppData() + QStringLiteral("zel/quarin/");
    EXPECT_EQ(config_.AppDataFolder, AppData());
    EXPECT_EQ(config_.DataFolder, root + QStringLiteral("data/"));
    EXPECT_EQ(config_.DatabaseFileName, QStringLiteral("QUARIN18.ABS"));
    EXPECT_EQ(config_.MainDatabasePath, root + QStringLiteral("data/QUARIN18.ABS"));
    // The one folder path here without a closing slash; code that appends a file name to
    // SystemFolder has to add it.
    EXPECT_EQ(config_.SystemFolder, root + QStringLiteral("sys"));
    EXPECT_EQ(config_.SystemDatabasePath, root + QStringLiteral("sys/Quarin_sys_18.abs"));
    EXPECT_EQ(config_.LanguageDatabasePath, root + QStringLiteral("sys/Quarin_lang_18.abs"));
    EXPECT_EQ(config_.PicturesFolder, root + QStringLiteral("data/pics/"));
    EXPECT_EQ(config_.ImportBackupFolder, root + QStringLiteral("data/ImportBak/"));
    for (const char* folder : {"data", "sys", "data/pics", "data/ImportBak"})
        EXPECT_TRUE(QFileInfo(root + QString::fromLatin1(folder)).isDir()) << folder;
}

struct DataPathCase {
    const char* name;
    const char* datapath;  // relative to the home
    const char* filename;
    const char* expectedFolder;
    const char* expectedFile;
};

// Takes the parameter through WithParamInterface because FoldersTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class DataPathTest : public FoldersTest, public ::testing::WithParamInterface<DataPathCase> {};

// The setting must be stored before ResolveFolders reads it. Both office and office/ have to end
// as office/, since the file name and pics/ are appended without a further separator.
TEST_P(DataPathTest, ConfiguredFolderGetsExactlyOneSeparator) {
    const DataPathCase& c = GetParam();
    settings_.SetValue(QStringLiteral("db"), QStringLiteral("datapath"),
                       home_.File(QString::fromLatin1(c.datapath)));
    settings_.SetValue(QStringLiteral("db"), QStringLiteral("filename"),
                       QString::fromLatin1(c.filename));
    ResolveFolders(config_, settings_);
    const QString folder = home_.File(QString::fromLatin1(c.expectedFolder));
    EXPECT_EQ(config_.DataFolder, folder);
    EXPECT_EQ(config_.MainDatabasePath, folder + QString::fromLatin1(c.expectedFile));
    EXPECT_EQ(config_.PicturesFolder, folder + QStringLiteral("pics/"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("ImportBak")).isDir());
}

// The last case leaves the file name empty while the folder is set: the folder is kept and the
// name falls back to QUARIN18.ABS.
INSTANTIATE_TEST_SUITE_P(Settings, DataPathTest,
                         ::testing::Values(DataPathCase{"trailing_separator", "office/",
                                                        "KUNDEN.ABS", "office/", "KUNDEN.ABS"},
                                           DataPathCase{"no_trailing_separator", "office",
                                                        "KUNDEN.ABS", "office/", "KUNDEN.ABS"},
                                           DataPathCase{"empty_file_name", "office", "", "office/",
                                                        "QUARIN18.ABS"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The stored file name counts only together with a folder. With an empty datapath X.ABS is ignored
// as well, so the default folder is not paired with a name meant for another place.
TEST_F(FoldersTest, EmptyDataPathFallsBackToTheDefaults) {
    settings_.SetValue(QStringLiteral("db"), QStringLiteral("datapath"), QString());
    settings_.SetValue(QStringLiteral("db"), QStringLiteral("filename"), QStringLiteral("X.ABS"));
    ResolveFolders(config_, settings_);
    EXPECT_EQ(config_.DataFolder, AppData() + QStringLiteral("zel/quarin/data/"));
    EXPECT_EQ(config_.DatabaseFileName, QStringLiteral("QUARIN18.ABS"));
}

struct RefreshCase {
    const char* name;
    int mode;
    bool replaced;
};

// Mode 1 takes the shipped databases afresh at each start, while modes 2 and 3 keep a copy that
// was edited.
class RefreshTest : public FoldersTest, public ::testing::WithParamInterface<RefreshCase> {};

// The first call fills in the paths and makes the copies, which are then overwritten to look
// edited. The mode is set only afterwards, so that the second call alone decides whether they are
// replaced.
TEST_P(RefreshTest, EditedPerUserCopyIsReplacedOnlyInNormalMode) {
    ResolveFolders(config_, settings_);
    WriteFile(config_.LanguageDatabasePath, "edited lang");
    WriteFile(config_.SystemDatabasePath, "edited sys");
    config_.ProgramMode = GetParam().mode;
    ResolveFolders(config_, settings_);
    const bool replaced = GetParam().replaced;
    EXPECT_EQ(ReadFile(config_.LanguageDatabasePath), replaced ? "shipped lang" : "edited lang");
    EXPECT_EQ(ReadFile(config_.SystemDatabasePath), replaced ? "shipped sys" : "edited sys");
}

INSTANTIATE_TEST_SUITE_P(Modes, RefreshTest,
                         ::testing::Values(RefreshCase{"normal", 1, true},
                                           RefreshCase{"service", 2, false},
                                           RefreshCase{"development", 3, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Keeping an edited copy must not mean going without one: in mode 2 a file that does not exist yet
// is still fetched from the program folder.
TEST_F(FoldersTest, MissingPerUserCopyIsCopiedInEveryMode) {
    config_.ProgramMode = 2;
    ResolveFolders(config_, settings_);
    EXPECT_EQ(ReadFile(config_.LanguageDatabasePath), "shipped lang");
    EXPECT_EQ(ReadFile(config_.SystemDatabasePath), "shipped sys");
}

// Needs an untouched datapath setting and no main database in the default folder. The check for
// .part makes sure that no half-written file name is left beside the finished database.
TEST_F(FoldersTest, NewMachineGetsTheEmptyMainDatabase) {
    ResolveFolders(config_, settings_);
    EXPECT_TRUE(PlaceEmptyMainDatabase(config_, settings_));
    EXPECT_EQ(ReadFile(config_.MainDatabasePath), "empty main");
    EXPECT_FALSE(QFileInfo::exists(config_.MainDatabasePath + QStringLiteral(".part")));
}

// The result false tells the caller that nothing was placed, and the content shows that the user's
// file was not overwritten.
TEST_F(FoldersTest, ExistingMainDatabaseIsNeverReplaced) {
    ResolveFolders(config_, settings_);
    WriteFile(config_.MainDatabasePath, "the user's data");
    EXPECT_FALSE(PlaceEmptyMainDatabase(config_, settings_));
    EXPECT_EQ(ReadFile(config_.MainDatabasePath), "the user's data");
}

TEST_F(FoldersTest, ConfiguredDataPathGetsNoEmptyDatabase) {
    // The database manager chose that folder; a missing file there is the
    // manager's business, not a first start.
    settings_.SetValue(QStringLiteral("db"), QStringLiteral("datapath"),
                       home_.File(QStringLiteral("office")));
    // Creates the folder but no database in it, so the file is missing just as on a new machine;
    // the configured path alone makes the difference.
    ResolveFolders(config_, settings_);
    EXPECT_FALSE(PlaceEmptyMainDatabase(config_, settings_));
    EXPECT_FALSE(QFileInfo::exists(config_.MainDatabasePath));
}

}  // namespace
}  // namespace quarin
