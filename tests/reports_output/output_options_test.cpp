/*
 * Checks how the output options are stored, read back and turned into a usable temp folder and a
 * PDF resolution. The fixture gives each of its tests an ini file in a temporary home and a
 * translator holding the messages the folder functions report. Some tests go through the options
 * functions alone, others open the same ini file with a plain QSettings, so that both the round
 * trip and the key names are fixed. The resolution and text filling tests work on plain values and
 * need no fixture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "reports/output_options.h"
#include "shell/user_settings.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

using namespace quarin;
using namespace quarin::reports;

namespace {

class OutputOptionsTest : public ::testing::Test {
protected:
    // Has to stay in front of settings, whose initialiser calls home.File; members are built in
    // the order of their declaration.
    test::TempHome home;
    UserSettings settings{home.File(QStringLiteral("options.ini"))};
    test::TableTranslator translator;

    void SetUp() override {
        // The configured folder's message has a marker for the path. The default folder's message
        // below has none, so it appears unchanged.
        translator.Set(QStringLiteral("FormOutput"), QStringLiteral("@TEMPPFADNICHTANLEGBAR"),
                       QStringLiteral("Temppfad %1 kann nicht angelegt werden !"));
        translator.Set(QStringLiteral("FormOutput"),
                       QStringLiteral("@TEMPPFADSTANDARDNICHTANLEGBAR"),
                       QStringLiteral("Temppfad kann nicht angelegt werden !"));
        translator.Set(QStringLiteral("FormOutputOptions"), QStringLiteral("@PFADNICHTANLEGBAR"),
                       QStringLiteral("%1 kann nicht angelegt werden !"));
    }

    // A plain file where a folder is wanted: nothing can be created below it.
    QString Blocker() {
        // Opening the file for writing is what creates it. The local QFile closes it on return,
        // and the empty file stays for the test.
        const QString path = home.File(QStringLiteral("blocker"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
};

}  // namespace

TEST_F(OutputOptionsTest, MissingSettingsGiveTheDefaults) {
    // Nothing has been written to the ini file yet, so each value here is the fallback that the
    // reader supplies.
    const OutputSettings options = ReadOutputSettings(settings);
    EXPECT_TRUE(options.userName.isEmpty());
    EXPECT_TRUE(options.tempPath.isEmpty());
    EXPECT_TRUE(options.sender.isEmpty());
    EXPECT_TRUE(options.greeting.isEmpty());
    EXPECT_EQ(options.resolution, 200);
    EXPECT_EQ(options.exportType, 0);
    EXPECT_EQ(options.exportTarget, 0);
    EXPECT_TRUE(options.printerDialog);
    EXPECT_EQ(options.offsetLeft, 0.0);
    EXPECT_EQ(options.offsetTop, 0.0);
    EXPECT_EQ(options.pdfProgram,
              QStringLiteral("C:\\Programme\\Adobe\\Acrobat 7.0\\Reader\\AcroRd32.exe"));
    EXPECT_EQ(options.pdfProgramParameters, QStringLiteral("/p /h"));
}

TEST_F(OutputOptionsTest, WrittenOptionsReadBackEqualUnderTheirSections) {
    OutputSettings options;
    // The umlaut, the blank in the path and the line breaks of the greeting have to survive the
    // escaping of the ini format.
    options.userName = QStringLiteral("Jörg Maier");
    options.tempPath = home.File(QStringLiteral("tmp out"));
    options.sender = QStringLiteral("service@example.org");
    options.greeting = QStringLiteral("Guten Tag,\nanbei der Bericht.\n");
    options.resolution = 300;
    options.exportType = 3;
    options.exportTarget = 1;
    options.printerDialog = false;
    options.offsetLeft = 3.1234;
    options.offsetTop = -4.5;
    options.pdfProgram = QStringLiteral("/usr/bin/lp");
    options.pdfProgramParameters = QStringLiteral("-n 1");
    WriteOutputSettings(settings, options);

    // A second UserSettings on the same file name does the reading, so the comparison does not
    // rest on the state of the object that wrote.
    EXPECT_EQ(ReadOutputSettings(UserSettings(settings.FileName())), options);

    // The file keeps the registry's layout: one group per section.
    QSettings raw(settings.FileName(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("PAGEBOX_Output/PDF/RESOLUTION")).toInt(), 300);
    EXPECT_EQ(raw.value(QStringLiteral("PAGEBOX_Output/OPTION/Username")).toString(),
              QStringLiteral("Jörg Maier"));
    EXPECT_EQ(raw.value(QStringLiteral("PAGEBOX_Output/EXPORT/EXPORTZIEL")).toInt(), 1);
    // Compared as text, because this fixes the stored form to a decimal point; a comma would still
    // read back as the same number.
    EXPECT_EQ(raw.value(QStringLiteral("PAGEBOX_Output/PRINTER/OFFSETTOP")).toString(),
              QStringLiteral("-4.5"));
    EXPECT_EQ(raw.value(QStringLiteral("PAGEBOX_Output/ACTION/ACROBATParameter")).toString(),
              QStringLiteral("-n 1"));
}

TEST_F(OutputOptionsTest, HandEditedNumbersReadLeniently) {
    QSettings raw(settings.FileName(), QSettings::IniFormat);
    // A comma counts as the decimal mark, so "3,5" gives 3.5. Text without a number, such as "mm",
    // gives 0, and " 150 dpi" gives 150 in spite of the leading blank and the unit.
    raw.setValue(QStringLiteral("PAGEBOX_Output/PRINTER/OFFSETLEFT"), QStringLiteral("3,5"));
    raw.setValue(QStringLiteral("PAGEBOX_Output/PRINTER/OFFSETTOP"), QStringLiteral("mm"));
    raw.setValue(QStringLiteral("PAGEBOX_Output/PDF/RESOLUTION"), QStringLiteral(" 150 dpi"));
    raw.setValue(QStringLiteral("PAGEBOX_Output/PRINTER/Dialog"), QStringLiteral("false"));
    // Writes the pending values out before the file is opened again by UserSettings.
    raw.sync();
    const OutputSettings options = ReadOutputSettings(UserSettings(settings.FileName()));
    EXPECT_DOUBLE_EQ(options.offsetLeft, 3.5);
    EXPECT_DOUBLE_EQ(options.offsetTop, 0.0);
    EXPECT_EQ(options.resolution, 150);
    EXPECT_FALSE(options.printerDialog);
}

TEST(PdfResolutionTest, DamagedValuesStayDrawable) {
    // Pairs of stored and used value. Zero and negative values fall back to 200, while positive
    // ones are held between 50 and 1200: 10 becomes 50 and 100000 becomes 1200.
    const std::pair<int, int> cases[] = {{200, 200}, {100, 100}, {300, 300},    {0, 200},
                                         {-5, 200},  {10, 50},   {100000, 1200}};
    for (const auto& [stored, used] : cases) {
        OutputSettings options;
        options.resolution = stored;
        EXPECT_EQ(EffectivePdfResolution(options), used) << stored;
    }
}

TEST_F(OutputOptionsTest, DefaultTempFolderIsPageboxInsideTheProgramsTempFolder) {
    const QString programTemp = home.File(QStringLiteral("quarin-tmp"));
    // The parent folder is made here, but PAGEBOX is not, so its existence at the end shows that
    // the function created it.
    QDir().mkpath(programTemp);
    const OutputTempFolder result =
        ResolveOutputTempFolder(OutputSettings{}, programTemp, translator);
    EXPECT_EQ(result.folder, programTemp + QStringLiteral("/PAGEBOX/"));
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_TRUE(QDir(result.folder).exists());
}

TEST_F(OutputOptionsTest, ConfiguredTempFolderIsCreatedWithTrailingSeparator) {
    OutputSettings options;
    // Three levels are missing, so the whole chain has to be created. The configured path has no
    // trailing separator, but the result does.
    options.tempPath = home.File(QStringLiteral("a/b/c"));
    const OutputTempFolder result =
        ResolveOutputTempFolder(options, home.File(QStringLiteral("unused")), translator);
    EXPECT_EQ(result.folder, home.File(QStringLiteral("a/b/c/")));
    EXPECT_TRUE(QDir(result.folder).exists());
    // With a configured path the program's temp folder is not touched, not even created.
    EXPECT_FALSE(QDir(home.File(QStringLiteral("unused"))).exists());
}

TEST_F(OutputOptionsTest, UncreatableTempFoldersLeaveItEmptyWithTheirMessage) {
    const QString blocker = Blocker();
    OutputSettings configured;
    configured.tempPath = blocker + QStringLiteral("/sub");
    // A configured path that fails leaves the folder empty, which is the sign of failure for the
    // caller, and the message names the full path including /sub.
    const OutputTempFolder bad = ResolveOutputTempFolder(configured, QString(), translator);
    EXPECT_TRUE(bad.folder.isEmpty());
    EXPECT_EQ(bad.message, QStringLiteral("Temppfad ") + blocker +
                               QStringLiteral("/sub kann nicht angelegt werden !"));

    // Here the program's temp folder is itself the plain file, so PAGEBOX would have to lie below
    // it.
    const OutputTempFolder badDefault =
        ResolveOutputTempFolder(OutputSettings{}, blocker, translator);
    EXPECT_TRUE(badDefault.folder.isEmpty());
    EXPECT_EQ(badDefault.message, QStringLiteral("Temppfad kann nicht angelegt werden !"));
}

TEST_F(OutputOptionsTest, OptionsCheckCreatesAMissingFolderOrSaysWhy) {
    // An empty return value means success. An empty path passes too, since it stands for no
    // configured folder.
    EXPECT_TRUE(CheckConfiguredTempFolder(QString(), translator).isEmpty());
    const QString fresh = home.File(QStringLiteral("new/temp"));
    EXPECT_TRUE(CheckConfiguredTempFolder(fresh, translator).isEmpty());
    EXPECT_TRUE(QDir(fresh).exists());
    const QString impossible = Blocker() + QStringLiteral("/x");
    EXPECT_EQ(CheckConfiguredTempFolder(impossible, translator),
              impossible + QStringLiteral(" kann nicht angelegt werden !"));
}

TEST(FillInTextTest, ValueIsNeverLost) {
    EXPECT_EQ(FillInText(QStringLiteral("Temppfad %1 fehlt"), QStringLiteral("/x")),
              QStringLiteral("Temppfad /x fehlt"));
    // A missing translation row shows the key; the value still follows it.
    EXPECT_EQ(FillInText(QStringLiteral("@KEY"), QStringLiteral("/x")), QStringLiteral("@KEY /x"));
    // A value holding a marker is not expanded again.
    EXPECT_EQ(FillInText(QStringLiteral("%1!"), QStringLiteral("%1%2")), QStringLiteral("%1%2!"));
}
