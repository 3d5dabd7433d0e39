/*
 * Checks the rules behind the settings dialogs against a database opened anew for each test: the
 * company row, the number formats, renumbering, the login table and the program information. The
 * tests write rows through db::Table, call the shell function and read the columns or settings
 * back, so they judge what was stored and not just what was returned. Fake services stand in for
 * progress display and translation and record what they were asked to show.
 */
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/db_fixture.h"
#include "db/password_hash.h"
#include "db/settings.h"
#include "db/table.h"
#include "shell/company_data.h"
#include "shell/global_config.h"
#include "shell/login_table.h"
#include "shell/program_info.h"
#include "shell/system_settings.h"

namespace quarin {
namespace {

class SettingsRulesTest : public ::testing::Test {
protected:
    // The connection comes from the fixture. It is declared after the fixture, so it is destroyed
    // first.
    void SetUp() override { main_ = fixture_.Open(); }

    void AddCustomer(const QString& number) {
        db::Table table(*main_, u"Kunden");
        db::Record row = table.NewRecord();
        row.Set(u"Kundennr", number);
        row.Set(u"Name1", QStringLiteral("Kunde ") + number);
        table.Append(row);
    }
    void AddInstallation(const QString& customer, const QString& number) {
        db::Table table(*main_, u"Anlagen");
        db::Record row = table.NewRecord();
        row.Set(u"Kundennr", customer);
        row.Set(u"Anlagennr", number);
        table.Append(row);
    }
    // Gives one field of all rows as text, in the order in which the table returns them. The
    // expected lists depend on that order.
    QStringList Column(const char16_t* table, const char16_t* field) const {
        QStringList out;
        for (const db::Record& row : db::Table(*main_, table).All())
            out << row.Text(field);
        return out;
    }
    QString Setting(const QString& name) const {
        return db::Settings(main_.get()).ReadSetting(name, QStringLiteral("<none>"));
    }

    test::DatabaseFixture fixture_;
    std::unique_ptr<db::Connection> main_;
    // Must stay ahead of services_, whose initializer calls Get() on it; members are initialized
    // in the order of their declaration.
    test::FakeServices fakes_;
    Services services_ = fakes_.Get();
    GlobalConfig config_;
};

TEST_F(SettingsRulesTest, EmptyFirmaGetsExactlyOneRow) {
    const CompanyData opened = OpenCompanyData(*main_);
    EXPECT_TRUE(opened.Name1.isEmpty());
    // Not set is a state of its own here, different from false, until a value is saved.
    EXPECT_FALSE(opened.Drucken.has_value());
    // Opening alone already creates the row. The same count after saving and opening again shows
    // that later calls reuse it.
    EXPECT_EQ(db::Table(*main_, u"firma").Count(), 1);

    CompanyData edited = opened;
    edited.Name1 = QStringLiteral("Heizungsbau");
    edited.Name2 = QStringLiteral("Sommer GmbH");
    edited.LogoFile = QStringLiteral("/srv/logos/sommer.png");
    edited.Drucken = true;
    SaveCompanyData(*main_, edited);
    const CompanyData again = OpenCompanyData(*main_);
    EXPECT_EQ(db::Table(*main_, u"firma").Count(), 1);
    EXPECT_EQ(again.Name2, QStringLiteral("Sommer GmbH"));
    EXPECT_EQ(again.LogoFile, QStringLiteral("/srv/logos/sommer.png"));
    EXPECT_EQ(again.Drucken, std::optional<bool>(true));
}

TEST_F(SettingsRulesTest, DigitWarningOnlyAboveTwoInstallationDigits) {
    EXPECT_FALSE(InstallationDigitsWarning(2));
    EXPECT_TRUE(InstallationDigitsWarning(3));
    EXPECT_TRUE(InstallationDigitsWarning(4));
}

TEST_F(SettingsRulesTest, SettingsAreWrittenAndClamped) {
    db::Settings settings(main_.get());
    // The four values are numeric customer numbers, customer digits, installation digits and
    // automatic numbering. 20 customer digits are cut to 15 and 1 installation digit is raised to
    // 2. The configuration must receive the clamped value too, or the running program would differ
    // from the database.
    ApplySystemSettings(config_, settings, {false, 20, 1, false});
    EXPECT_EQ(Setting(QStringLiteral("KNDNUM")), QStringLiteral("0"));
    EXPECT_EQ(Setting(QStringLiteral("KNDSTELLEN")), QStringLiteral("15"));
    EXPECT_EQ(Setting(QStringLiteral("ANLSTELLEN")), QStringLiteral("2"));
    EXPECT_EQ(Setting(QStringLiteral("KNDAUTO")), QStringLiteral("0"));
    EXPECT_FALSE(config_.CustomerNumbersNumeric);
    EXPECT_EQ(config_.CustomerNumberDigits, 15);
    ApplySystemSettings(config_, settings, {true, 5, 3, true});
    EXPECT_EQ(Setting(QStringLiteral("KNDNUM")), QStringLiteral("1"));
    EXPECT_EQ(Setting(QStringLiteral("KNDSTELLEN")), QStringLiteral("5"));
    EXPECT_EQ(Setting(QStringLiteral("ANLSTELLEN")), QStringLiteral("3"));
    EXPECT_EQ(config_.InstallationNumberDigits, 3);
}

TEST_F(SettingsRulesTest, RenumberingReformatsCustomersAndInstallations) {
    AddCustomer(QStringLiteral("0000123"));
    AddCustomer(QStringLiteral("00124"));  // already right: unchanged
    AddInstallation(QStringLiteral("0000123"), QStringLiteral("1"));
    AddInstallation(QStringLiteral("0000123"), QStringLiteral("02"));
    // Numeric mode with 5 customer digits and 2 installation digits: "0000123" becomes "00123" and
    // "1" becomes "01".
    const RenumberResult result =
        RenumberCustomersAndInstallations(*main_, records::NumberingRules({true, 5, 2}), services_);
    ASSERT_TRUE(result.done);
    EXPECT_EQ(Column(u"Kunden", u"Kundennr"), (QStringList{"00123", "00124"}));
    // The installations follow their customer's new number, otherwise they would lose their link
    // to it.
    EXPECT_EQ(Column(u"Anlagen", u"Kundennr"), (QStringList{"00123", "00123"}));
    EXPECT_EQ(Column(u"Anlagen", u"Anlagennr"), (QStringList{"01", "02"}));
    EXPECT_EQ(result.customersChanged, 1);
    // The installation "02" already had the right digits, but counts as changed because its
    // customer number was rewritten.
    EXPECT_EQ(result.installationsChanged, 2);
    EXPECT_EQ(fakes_.progress.titles, QStringList{"@NUMMERNFORMATIEREN"});
    // Installations are handled before customers. The keys appear untranslated because this test
    // sets no texts for them.
    EXPECT_EQ(fakes_.progress.texts, (QStringList{"@ANLAGEN", "@KUNDEN"}));
    EXPECT_FALSE(fakes_.progress.open);
}

TEST_F(SettingsRulesTest, RenumberingHandlesFifteenDigitsAndTextMode) {
    AddCustomer(QStringLiteral("987654321012"));
    // No customer K17 exists. Installation rows are reformatted all the same, from their own
    // customer field.
    AddInstallation(QStringLiteral("K17"), QStringLiteral("3"));
    ASSERT_TRUE(
        RenumberCustomersAndInstallations(*main_, records::NumberingRules({true, 15, 3}), services_)
            .done);
    EXPECT_EQ(Column(u"Kunden", u"Kundennr"), QStringList{"000987654321012"});
    // Numeric mode takes the digits of a text number.
    EXPECT_EQ(Column(u"Anlagen", u"Kundennr"), QStringList{"000000000000017"});

    AddCustomer(QStringLiteral("K-18"));
    ASSERT_TRUE(
        RenumberCustomersAndInstallations(*main_, records::NumberingRules({false, 7, 2}), services_)
            .done);
    // Text mode keeps customer numbers; installations still get their digits.
    EXPECT_EQ(Column(u"Kunden", u"Kundennr"), (QStringList{"000987654321012", "K-18"}));
    // The first run asked for three installation digits; this one brings the number to two, so
    // digits are taken away as well as added.
    EXPECT_EQ(Column(u"Anlagen", u"Anlagennr"), QStringList{"03"});
}

TEST_F(SettingsRulesTest, RenumberingNeverGivesTwoCustomersOneNumber) {
    // With 5 digits "0000123" and "123" would both become "00123". The customer "7" is free of any
    // clash and shows that the run is all or nothing.
    AddCustomer(QStringLiteral("0000123"));
    AddCustomer(QStringLiteral("123"));
    AddCustomer(QStringLiteral("7"));
    AddInstallation(QStringLiteral("7"), QStringLiteral("1"));
    const RenumberResult result =
        RenumberCustomersAndInstallations(*main_, records::NumberingRules({true, 5, 2}), services_);
    EXPECT_FALSE(result.done);
    // A clash is listed once under the number the rows would share, not once per row.
    EXPECT_EQ(result.collisions, QStringList{"00123"});
    // Nothing changed, not even the rows without a collision.
    EXPECT_EQ(Column(u"Kunden", u"Kundennr"), (QStringList{"0000123", "123", "7"}));
    EXPECT_EQ(Column(u"Anlagen", u"Anlagennr"), QStringList{"1"});
    EXPECT_FALSE(fakes_.progress.open);

    // Two installations of one customer that would share a number.
    db::Table(*main_, u"Kunden").Empty();
    AddInstallation(QStringLiteral("7"), QStringLiteral("01"));
    const RenumberResult installations =
        RenumberCustomersAndInstallations(*main_, records::NumberingRules({true, 5, 2}), services_);
    EXPECT_FALSE(installations.done);
    // Both "1" and "01" would become "01" for customer 7. The entry joins the formatted customer
    // number and installation number with a slash.
    EXPECT_EQ(installations.collisions, QStringList{"00007/01"});
}

TEST_F(SettingsRulesTest, LoginSwitchNeedsARowWithNameAndPassword) {
    LoginTable table(*main_);
    const std::int64_t row = table.AddRow();
    EXPECT_EQ(table.AddRow(), row);  // one empty row at most
    table.SetNames(row, QStringLiteral(" meier "), QStringLiteral("Hans"), QStringLiteral("Meier"));
    // The return value is the state really stored: the request to switch on is turned down while
    // the row has a name but no password, since nobody could log in.
    EXPECT_FALSE(table.StoreLoginSwitch(true));
    EXPECT_EQ(Setting(QStringLiteral("ANMELDUNG")), QStringLiteral("0"));

    // The two entries are compared without regard to case. "geheim2" differs and nothing is
    // stored, while "GEHEIM" below counts as the same.
    EXPECT_FALSE(table.SetPassword(row, QStringLiteral("geheim"), QStringLiteral("geheim2")));
    EXPECT_FALSE(table.Rows().front().hasPassword);
    EXPECT_TRUE(table.SetPassword(row, QStringLiteral("geheim"), QStringLiteral("GEHEIM")));
    const db::Record stored = db::Table(*main_, u"Anmeldung").All().front();
    // The name went in as " meier " and is kept trimmed and in capitals.
    EXPECT_EQ(stored.Text(u"Name"), QStringLiteral("MEIER"));
    EXPECT_TRUE(db::IsProtectedPassword(stored.Text(u"Passwort")));
    // The stored text is in protected form, so it is checked through PasswordMatches and not by
    // comparison. The capitals match although the first entry was in lower case.
    EXPECT_TRUE(db::PasswordMatches(stored.Text(u"Passwort"), u"GEHEIM"));

    EXPECT_TRUE(table.StoreLoginSwitch(true));
    EXPECT_EQ(Setting(QStringLiteral("ANMELDUNG")), QStringLiteral("1"));
    // False here means that the login is now off, not that storing failed.
    EXPECT_FALSE(table.StoreLoginSwitch(false));
    EXPECT_EQ(Setting(QStringLiteral("ANMELDUNG")), QStringLiteral("0"));
    table.RemoveRow(row);
    EXPECT_TRUE(table.Rows().empty());
}

TEST_F(SettingsRulesTest, ProgramInfoLinesPadLabelsToTwentyPlaces) {
    config_.ProgramVersion = QStringLiteral("1.9,025");
    config_.MainDatabasePath = QStringLiteral("/home/u/QUARIN18.ABS");
    fakes_.translator.Set(QStringLiteral("FormAbout"), QStringLiteral("@VERSION"),
                          QStringLiteral("Version"));
    const QStringList lines = ProgramInfoLines(config_, services_);
    ASSERT_EQ(lines.size(), 7);
    // "Version" has 7 characters and gets 13 spaces, so the value starts at place 21. "@DATABASE"
    // below has no translation, stays as its key and gets 11.
    EXPECT_EQ(lines[0], QStringLiteral("Version             1.9,025"));
    EXPECT_EQ(lines[4], QStringLiteral("@DATABASE           /home/u/QUARIN18.ABS"));
    EXPECT_EQ(ProgramVersionText(config_), QStringLiteral("1.9,025"));
    config_.TD6Edition = true;
    EXPECT_EQ(ProgramVersionText(config_), QStringLiteral("1.9,025 TD6 Edition"));
}

}  // namespace
}  // namespace quarin
