/*
 * Drives the settings windows by filling and clicking child widgets found by object name, or by
 * calling the windows' own methods, and then checks what arrived in the database, in the loaded
 * configuration and at the scripted prompter. Googletest builds a new fixture for each test, so a
 * test starts from newly created databases and shares no rows or answers with another. Answers for
 * the prompter are queued before the click or call that asks for them. The last test checks
 * captions and message keys against the shipped language database instead of the in-memory texts.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/shell/company_window.h"
#include "app/shell/login_table_window.h"
#include "app/shell/program_info_window.h"
#include "app/shell/system_settings_window.h"
#include "app/shell/window_registry.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "app_shell/shipped_window_texts.h"
#include "db/settings.h"
#include "db/table.h"

namespace quarin {
namespace {

class SettingsWindowsTest : public ::testing::Test, public test::ShellFixture {
protected:
    db::Connection& Main() { return *data.Main(); }
    // The search goes through nested children and matches class and object name together, so
    // renaming a widget or changing its type fails here with the name in the message.
    template <typename W>
    W* Child(QWidget& window, const char* name) {
        W* child = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Setting(const QString& name) {
        return db::Settings(data.Main()).ReadSetting(name, QStringLiteral("<none>"));
    }
    // The number is stored as the text given, without padding, so a test can mix lengths such as
    // "0000123" and "123".
    void AddCustomer(const QString& number) {
        db::Table table(Main(), u"Kunden");
        db::Record row = table.NewRecord();
        row.Set(u"Kundennr", number);
        table.Append(row);
    }

    test::FakeWorkspace workspace;
    // Initialized from workspace, which therefore has to stay declared above it. The other
    // arguments are members of the ShellFixture base and exist before both.
    WindowContext context{config, services, language, data, workspace};
};

TEST_F(SettingsWindowsTest, CompanyDataOnEmptyTableMakesOneRowAndReloadsTheLetterhead) {
    ASSERT_EQ(db::Table(Main(), u"firma").Count(), 0);
    CompanyWindow window(context);
    // Opening the window is enough to add the row; nothing has been typed or confirmed yet.
    EXPECT_EQ(db::Table(Main(), u"firma").Count(), 1);

    Child<QLineEdit>(window, "EditName1")->setText(QStringLiteral("Heizungsbau Sommer"));
    Child<QLineEdit>(window, "EditOrt")->setText(QStringLiteral("Ulm"));
    Child<QCheckBox>(window, "CheckDrucken")->setChecked(true);
    const QString logo = home.File(QStringLiteral("data/logo.png"));
    // The file answer must be waiting before BtLogo is clicked, since the click asks for it at
    // once.
    prompter.QueueFile(logo);
    Child<QPushButton>(window, "BtLogo")->click();
    EXPECT_EQ(Child<QLineEdit>(window, "EditLogo")->text(), logo);
    Child<QPushButton>(window, "BtOK")->click();

    // OK fills the row made on opening, so the count stays 1. The config checks below show that
    // the letterhead is loaded again without a restart.
    EXPECT_EQ(db::Table(Main(), u"firma").Count(), 1);
    EXPECT_EQ(config.CompanyPrint.Name1, QStringLiteral("Heizungsbau Sommer"));
    EXPECT_EQ(config.CompanyPrint.Ort, QStringLiteral("Ulm"));
    EXPECT_EQ(config.CompanyPrint.LogoFile, logo);

    // Cancel keeps what is stored.
    CompanyWindow again(context);
    EXPECT_EQ(Child<QLineEdit>(again, "EditName1")->text(), QStringLiteral("Heizungsbau Sommer"));
    Child<QLineEdit>(again, "EditName1")->setText(QStringLiteral("Andere"));
    Child<QPushButton>(again, "BtCancel")->click();
    EXPECT_EQ(config.CompanyPrint.Name1, QStringLiteral("Heizungsbau Sommer"));
}

// The warning depends on the current value alone: it is off at the start, on at 3 and off again at
// 2, without OK being pressed.
TEST_F(SettingsWindowsTest, InstallationDigitsWarningFollowsTheSpinField) {
    SystemSettingsWindow window(context);
    auto* digits = Child<QSpinBox>(window, "SpinAnlStellen");
    EXPECT_FALSE(window.WarningShown());
    digits->setValue(3);
    EXPECT_TRUE(window.WarningShown());
    digits->setValue(2);
    EXPECT_FALSE(window.WarningShown());
    // The ranges of the spin fields.
    digits->setValue(9);
    // QSpinBox pulls a value outside its range to the nearest limit, so 9 becomes the maximum 4,
    // and below 30 becomes 15.
    EXPECT_EQ(digits->value(), 4);
    Child<QSpinBox>(window, "SpinKndStellen")->setValue(30);
    EXPECT_EQ(Child<QSpinBox>(window, "SpinKndStellen")->value(), 15);
}

TEST_F(SettingsWindowsTest, OkWritesTheSettingsCancelDiscards) {
    {
        SystemSettingsWindow window(context);
        window.SetValues({false, 9, 3, false});
        Child<QPushButton>(window, "BtCancel")->click();
    }
    // Cancel must write nothing at all, not even the old value, so the setting still reads as
    // absent and config keeps its 7 digits.
    EXPECT_EQ(Setting(QStringLiteral("KNDSTELLEN")), QStringLiteral("<none>"));
    EXPECT_EQ(config.CustomerNumberDigits, 7);
    SystemSettingsWindow window(context);
    window.SetValues({false, 9, 3, false});
    Child<QPushButton>(window, "BtOK")->click();
    // Switches are stored as "0" when off and numbers as plain decimal text: 9 ends in KNDSTELLEN
    // and 3 in ANLSTELLEN. OK also updates config, so the new digits count at once.
    EXPECT_EQ(Setting(QStringLiteral("KNDNUM")), QStringLiteral("0"));
    EXPECT_EQ(Setting(QStringLiteral("KNDSTELLEN")), QStringLiteral("9"));
    EXPECT_EQ(Setting(QStringLiteral("ANLSTELLEN")), QStringLiteral("3"));
    EXPECT_EQ(Setting(QStringLiteral("KNDAUTO")), QStringLiteral("0"));
    EXPECT_EQ(config.InstallationNumberDigits, 3);
}

// Renumbering brings the stored customer numbers to the chosen digit count by dropping or adding
// leading zeros. It asks first, and it refuses when two customers would end up with the same
// number.
TEST_F(SettingsWindowsTest, ReformattingAsksThenRenumbersOrReportsSharedNumbers) {
    AddCustomer(QStringLiteral("0000123"));
    SystemSettingsWindow window(context);
    window.SetValues({true, 5, 2, true});
    // With No as the answer the stored number keeps its seven digits.
    prompter.QueueYesNo(false);
    window.Renumber();
    EXPECT_EQ(db::Table(Main(), u"Kunden").All().front().Text(u"Kundennr"),
              QStringLiteral("0000123"));
    prompter.QueueYesNo(true);
    window.Renumber();
    EXPECT_EQ(db::Table(Main(), u"Kunden").All().front().Text(u"Kundennr"),
              QStringLiteral("00123"));
    // Renumber takes the digit count over into config by itself; OK was not clicked.
    EXPECT_EQ(config.CustomerNumberDigits, 5);

    // With four digits both "00123" and "123" would become "0123", so this run has to end in an
    // error that names the shared number.
    AddCustomer(QStringLiteral("123"));
    window.SetValues({true, 4, 2, true});
    prompter.QueueYesNo(true);
    window.Renumber();
    // The fixture's language rows are empty here, so the message shows its bare key, followed by
    // the number on a new line.
    EXPECT_EQ(prompter.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("@NUMMERDOPPELT\n0123")});
    // One question for each of the three runs: the refused one, the successful one and the one
    // that failed on the shared number.
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")).size(), 3);
}

// Login cannot be switched on while a row has no password, as everybody listed there would need
// one. Closing stores "0" and clears the check box, yet still saves the typed name, turned into
// capitals.
TEST_F(SettingsWindowsTest, LoginSwitchOverARowWithoutPasswordStaysOff) {
    LoginTableWindow window(context);
    Child<QPushButton>(window, "BtNeu")->click();
    ASSERT_EQ(window.RowCount(), 1);
    Child<QLineEdit>(window, "EditName")->setText(QStringLiteral("meier"));
    Child<QCheckBox>(window, "CheckAnmeldung")->setChecked(true);
    Child<QPushButton>(window, "BtClose")->click();
    EXPECT_EQ(Setting(QStringLiteral("ANMELDUNG")), QStringLiteral("0"));
    EXPECT_FALSE(Child<QCheckBox>(window, "CheckAnmeldung")->isChecked());
    EXPECT_EQ(db::Table(Main(), u"Anmeldung").All().front().Text(u"Name"), QStringLiteral("MEIER"));
}

TEST_F(SettingsWindowsTest, PasswordsMustMatchBeforeTheLoginCanBeEnabled) {
    LoginTableWindow window(context);
    window.BtNeuClick();
    Child<QLineEdit>(window, "EditName")->setText(QStringLiteral("MEIER"));
    window.BtNeuClick();  // posts the name; a row with an empty name is added
    ASSERT_EQ(window.RowCount(), 2);
    window.BtNeuClick();  // no second empty row
    EXPECT_EQ(window.RowCount(), 2);
    // Adding a row moves the fields to the new one, so the named row is selected again before its
    // password is set. The check below guards against giving the password to the nameless row.
    window.SelectRow(0);
    ASSERT_EQ(Child<QLineEdit>(window, "EditName")->text(), QStringLiteral("MEIER"));

    window.BtPasswortClick();
    Child<QLineEdit>(window, "EditPasswort")->setText(QStringLiteral("geheim"));
    Child<QLineEdit>(window, "EditWiederholung")->setText(QStringLiteral("geheimx"));
    window.ConfirmPassword();
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@PASSWORTGLEICH")});
    // The window is never shown, so isVisible would be false in either case; isHidden tells
    // whether the panel itself was hidden. A mismatch closes it, which is why BtPasswortClick is
    // called again.
    EXPECT_TRUE(Child<QWidget>(window, "PanelPasswort")->isHidden());
    window.BtPasswortClick();
    Child<QLineEdit>(window, "EditPasswort")->setText(QStringLiteral("geheim"));
    // The repetition is compared without regard to case: "geheim" and "GEHEIM" match, and the
    // count of info messages stays at 1.
    Child<QLineEdit>(window, "EditWiederholung")->setText(QStringLiteral("GEHEIM"));
    window.ConfirmPassword();
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")).size(), 1);

    Child<QCheckBox>(window, "CheckAnmeldung")->setChecked(true);
    window.accept();
    EXPECT_EQ(Setting(QStringLiteral("ANMELDUNG")), QStringLiteral("1"));
    // The capital spelling is accepted at login although the first field was filled in small
    // letters.
    EXPECT_TRUE(data.CheckLogin(QStringLiteral("MEIER"), QStringLiteral("GEHEIM"), QString()));

    // Deleting asks first.
    LoginTableWindow again(context);
    again.SelectRow(0);
    prompter.QueueYesNo(true);
    again.BtLoeschenClick();
    EXPECT_EQ(again.RowCount(), 1);
}

// The three windows share one workspace, which collects the topics in click order, so swapped
// topics fail as well as missing ones.
TEST_F(SettingsWindowsTest, HelpButtonsOpenTheirTopics) {
    CompanyWindow company(context);
    Child<QPushButton>(company, "BtHelp")->click();
    SystemSettingsWindow system(context);
    Child<QPushButton>(system, "BtHelp")->click();
    LoginTableWindow login(context);
    Child<QPushButton>(login, "BtHelp")->click();
    EXPECT_EQ(workspace.helpTopics, (std::vector<int>{403, 405, 406}));
}

TEST_F(SettingsWindowsTest, ProgramInfoDetailsShowTheFolders) {
    config.ProgramVersion = QStringLiteral("1.9,025");
    ProgramInfoWindow window(context, QStringLiteral("https://www.example.org"));
    EXPECT_EQ(window.size(), QSize(487, 327));
    EXPECT_FALSE(window.DetailsShown());
    Child<QPushButton>(window, "BtDetails")->click();
    EXPECT_TRUE(window.DetailsShown());
    EXPECT_EQ(window.size(), QSize(700, 500));
    // Without a language row the label is the key itself, padded with spaces to line up the paths,
    // so the spaces in the expected text matter.
    EXPECT_TRUE(window.DetailsText().contains(QStringLiteral("@DATABASE           ") +
                                              config.MainDatabasePath));
    // Toggling a second time restores the small size exactly.
    window.ToggleDetails();
    EXPECT_EQ(window.size(), QSize(487, 327));
}

// Each entry is resolved and built through the registry, as for a menu call, and the finished
// window is searched for texts without a row. The registered name doubles as the window name in
// the language database.
TEST_F(SettingsWindowsTest, MenusReachTheFourWindowsAndEveryCaptionHasItsRow) {
    WindowRegistry registry;
    RegisterAllWindows(registry);
    for (const WindowEntry entry : {WindowEntry::CompanyData, WindowEntry::SystemSettings,
                                    WindowEntry::LoginTable, WindowEntry::ProgramInfo}) {
        const WindowRegistration* found = registry.Find(entry);
        ASSERT_NE(found, nullptr);
        std::unique_ptr<QWidget> window = found->create(context);
        ASSERT_NE(window, nullptr) << found->name.toStdString();
        EXPECT_EQ(test::MissingWindowTexts(*window, found->name), QStringList())
            << found->name.toStdString();
        EXPECT_EQ(test::MissingColumnTitles(*window, found->name), QStringList())
            << found->name.toStdString();
    }
    // Message keys sit on no widget, so the search above cannot find them. They are listed by hand
    // here and below, and a new message in one of these windows needs its key added.
    EXPECT_EQ(test::MissingKeys(QStringLiteral("Formsysini"),
                                {QStringLiteral("@NUMMERNFORMAT"),
                                 QStringLiteral("@NUMMERNFORMATIEREN"), QStringLiteral("@ANLAGEN"),
                                 QStringLiteral("@KUNDEN"), QStringLiteral("@NUMMERDOPPELT")}),
              QStringList());
    EXPECT_EQ(test::MissingKeys(QStringLiteral("FormFirma"), {QStringLiteral("@FILTERBILDER")}),
              QStringList());
    EXPECT_EQ(
        test::MissingKeys(QStringLiteral("FormAnmeldetab"),
                          {QStringLiteral("@EINTRAGLOESCHEN"), QStringLiteral("@PASSWORTGLEICH")}),
        QStringList());
    EXPECT_EQ(
        test::MissingKeys(QStringLiteral("FormAbout"),
                          {QStringLiteral("@VERSION"), QStringLiteral("@PROGRAMFOLDER"),
                           QStringLiteral("@LANGUAGEDATABASE"), QStringLiteral("@SYSDATABASE"),
                           QStringLiteral("@DATABASE"), QStringLiteral("@PICSFOLDER"),
                           QStringLiteral("@IMPORTBAKFOLDER")}),
        QStringList());
}

}  // namespace
}  // namespace quarin
