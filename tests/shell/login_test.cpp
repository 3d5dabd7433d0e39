/*
 * Exercises CheckLogin against a log-in directory held in memory instead of a database table.
 * CheckLogin asks the directory for the stored password of a name, compares it with the typed one
 * and, after a match with clear text, hands the protected form back to be stored. The supervisor's
 * password is passed in separately and, when set, takes the place of the table row of that name.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "db/password_hash.h"
#include "shell/data_module.h"
#include "shell/login.h"

namespace quarin {
namespace {

// The hash compares names exactly, so the row is found for a name typed in lower case only because
// CheckLogin converts the name before it asks.
class MemoryDirectory final : public LoginDirectory {
public:
    std::optional<QString> StoredPassword(const QString& name) override {
        // An unknown name gives nullopt and a row with a blank password gives its text. The two
        // must stay distinct, and CheckLogin has to refuse both.
        const auto it = rows.find(name);
        if (it == rows.end())
            return std::nullopt;
        return it.value();
    }
    void ReplacePassword(const QString& name, const QString& stored) override {
        rows[name] = stored;
        ++replaced;
    }
    QHash<QString, QString> rows;
    // Counts the writes, so that a test can tell one replacement from a rewrite at every log-in.
    int replaced = 0;
};

struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    bool accepted;
};

// One protected, one clear-text, one blank row; a supervisor hash for "1234".
class LoginTest : public ::testing::TestWithParam<LoginCase> {
protected:
    // The SUPERVISOR row has another password than supervisor_. With TABELLE in the table and 1234
    // in the configuration, each attempt shows which of the two was consulted.
    void SetUp() override {
        directory_.rows.insert(QStringLiteral("MEIER"), db::ProtectPassword(u"GEHEIM"));
        directory_.rows.insert(QStringLiteral("ALT"), QStringLiteral("KLARTEXT"));
        directory_.rows.insert(QStringLiteral("LEER"), QString());
        directory_.rows.insert(QStringLiteral("BLANK"), QStringLiteral("   "));
        directory_.rows.insert(QStringLiteral("SUPERVISOR"), db::ProtectPassword(u"TABELLE"));
    }
    MemoryDirectory directory_;
    const QString supervisor_ = db::ProtectPassword(u"1234");
};

TEST_P(LoginTest, AcceptsOnlyMatchingPasswords) {
    const LoginCase& c = GetParam();
    EXPECT_EQ(CheckLogin(QString::fromUtf8(c.user), QString::fromUtf8(c.password), supervisor_,
                         directory_, StoredPasswordRules()),
              c.accepted);
}

// GEHEIMX and KLAR fail because the whole password must match, not just its beginning. The BLANK
// row is tried with exactly its three stored spaces and is still refused, so a blank stored
// password admits nobody even when the texts are equal.
INSTANTIATE_TEST_SUITE_P(
    Attempts, LoginTest,
    ::testing::Values(LoginCase{"protected_match", "MEIER", "GEHEIM", true},
                      LoginCase{"typed_in_lower_case", "meier", "geheim", true},
                      LoginCase{"wrong_password", "MEIER", "GEHEIMX", false},
                      LoginCase{"unknown_name", "HUBER", "GEHEIM", false},
                      LoginCase{"empty_name", "", "", false},
                      LoginCase{"blank_name", "   ", "", false},
                      LoginCase{"empty_stored_password", "LEER", "", false},
                      LoginCase{"blank_stored_password", "BLANK", "   ", false},
                      LoginCase{"clear_text_match", "ALT", "klartext", true},
                      LoginCase{"clear_text_wrong", "ALT", "KLAR", false},
                      LoginCase{"supervisor_password", "SUPERVISOR", "1234", true},
                      // With a supervisor password configured, the table row
                      // of that name does not count.
                      LoginCase{"supervisor_table_row_ignored", "SUPERVISOR", "TABELLE", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The first log-in turns the row into its protected form, so the second, wrong attempt is already
// checked against a hash. The count of 1 shows that the failed attempt wrote nothing.
TEST(Login, ClearTextIsStoredProtectedAfterAMatch) {
    MemoryDirectory directory;
    directory.rows.insert(QStringLiteral("ALT"), QStringLiteral("KLARTEXT"));
    ASSERT_TRUE(CheckLogin(QStringLiteral("ALT"), QStringLiteral("KLARTEXT"), {}, directory,
                           StoredPasswordRules()));
    const QString stored = directory.rows.value(QStringLiteral("ALT"));
    EXPECT_TRUE(db::IsProtectedPassword(stored));
    EXPECT_TRUE(db::PasswordMatches(stored, u"KLARTEXT"));
    EXPECT_FALSE(CheckLogin(QStringLiteral("ALT"), QStringLiteral("FALSCH"), {}, directory,
                            StoredPasswordRules()));
    EXPECT_EQ(directory.replaced, 1);
}

// An empty supervisor value doesn't lock the name out; it sends SUPERVISOR through the same lookup
// as any other user.
TEST(Login, WithoutSupervisorPasswordTheNameIsLookedUp) {
    MemoryDirectory directory;
    directory.rows.insert(QStringLiteral("SUPERVISOR"), db::ProtectPassword(u"TABELLE"));
    EXPECT_TRUE(CheckLogin(QStringLiteral("SUPERVISOR"), QStringLiteral("TABELLE"), {}, directory,
                           StoredPasswordRules()));
}

TEST(Login, SupervisorPasswordInClearTextNeverMatches) {
    // The installation's value must be the protected form; a clear text
    // written into config.ini would be readable by everybody.
    MemoryDirectory directory;
    // The directory is empty, so only the configured value could let this attempt in. Typed and
    // configured text are equal and it is still refused, unlike a clear-text row in the table,
    // which is accepted.
    EXPECT_FALSE(CheckLogin(QStringLiteral("SUPERVISOR"), QStringLiteral("1234"),
                            QStringLiteral("1234"), directory, StoredPasswordRules()));
}

}  // namespace
}  // namespace quarin
