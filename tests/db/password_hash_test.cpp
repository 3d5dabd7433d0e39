/*
 * Checks how passwords are turned into their stored form and how an entry is compared with it.
 * ProtectPassword picks a new salt on each call, so its results can only be tested for shape and
 * by matching; ProtectPasswordWithSalt takes the salt from the caller and can be held against
 * fixed answers. The two parameterized suites feed PasswordMatches, one with various entries
 * against a single protected password, the other with clear, blank and malformed stored values.
 */
#include <gtest/gtest.h>

#include "db/password_hash.h"

namespace quarin::db {
namespace {

TEST(PasswordHash, ProtectedFormIsRecognisableAndSalted) {
    const QString first = ProtectPassword(u"GEHEIM");
    const QString second = ProtectPassword(u"GEHEIM");
    EXPECT_TRUE(first.startsWith(QStringLiteral("$pbkdf2-sha256$")));
    // The dollar signs stand before the scheme, the iteration count, the salt and the hash; Base64
    // text contains none, so four is exact.
    EXPECT_EQ(first.count(u'$'), 4);
    EXPECT_FALSE(first.contains(QStringLiteral("GEHEIM")));
    // The same password gives two different results because each has its own salt.
    EXPECT_NE(first, second);
    EXPECT_TRUE(IsProtectedPassword(first));
    EXPECT_FALSE(IsProtectedPassword(u"GEHEIM"));
}

// Known answers, worked out with an independent PBKDF2-HMAC-SHA256 (Python's
// hashlib) at 120000 iterations and 32 bytes: a change of algorithm, work
// factor or upper-casing fails here.
TEST(PasswordHash, AFixedSaltGivesTheKnownStoredForm) {
    QByteArray salt;
    // The salt is the bytes 0 to 15, sixteen in all, which Base64 writes as 24 characters.
    for (int b = 0; b < 16; ++b)
        salt.append(static_cast<char>(b));
    EXPECT_EQ(ProtectPasswordWithSalt(u"Geheim1", salt),
              QStringLiteral("$pbkdf2-sha256$120000$AAECAwQFBgcICQoLDA0ODw==$"
                             "XEQF6KNaprj+OxIv7rO63/kDHAFcSBTcIuUJRBgV7KU="));
    EXPECT_EQ(ProtectPasswordWithSalt(u"SCHORNSTEIN", QByteArrayLiteral("QUARIN-salt-0001")),
              QStringLiteral("$pbkdf2-sha256$120000$UVVBUklOLXNhbHQtMDAwMQ==$"
                             "0OfbYfw6sXi4Nvv+vKz45FdruoSHFlI3wevWPEMq7V4="));
    // A stored form of that shape verifies, whoever wrote it.
    EXPECT_TRUE(
        PasswordMatches(u"$pbkdf2-sha256$120000$UVVBUklOLXNhbHQtMDAwMQ==$"
                        u"0OfbYfw6sXi4Nvv+vKz45FdruoSHFlI3wevWPEMq7V4=",
                        u"schornstein"));
}

struct MatchCase {
    const char* name;
    const char16_t* entered;
    bool matches;
};

class ProtectedPassword : public testing::TestWithParam<MatchCase> {
protected:
    // The password is protected once for the whole suite, as each derivation takes 120000
    // iterations. The cases only read the result.
    static void SetUpTestSuite() { stored_ = new QString(ProtectPassword(u"Geheim1")); }
    static void TearDownTestSuite() { delete stored_; }
    static QString* stored_;
};
QString* ProtectedPassword::stored_ = nullptr;

// An entry matches in either letter case, but an entry that is merely the beginning of the
// password does not.
TEST_P(ProtectedPassword, Verifies) {
    EXPECT_EQ(PasswordMatches(*stored_, GetParam().entered), GetParam().matches);
}

// Passwords are upper-cased before they are protected, as the log-in field
// turns every typed letter into upper case.
INSTANTIATE_TEST_SUITE_P(Entries, ProtectedPassword,
                         testing::Values(MatchCase{"upper", u"GEHEIM1", true},
                                         MatchCase{"as_typed", u"Geheim1", true},
                                         MatchCase{"other", u"GEHEIM2", false},
                                         MatchCase{"prefix", u"GEHEIM", false},
                                         MatchCase{"empty", u"", false}),
                         [](const auto& p) { return std::string(p.param.name); });

struct StoredCase {
    const char* name;
    const char16_t* stored;
    const char16_t* entered;
    bool matches;
};

class StoredPassword : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredPassword, Matches) {
    EXPECT_EQ(PasswordMatches(GetParam().stored, GetParam().entered), GetParam().matches);
}

// A clear stored value is compared as it is, yet blank ones do not match even an equal entry.
// Malformed protected values must give false: missing_part, for example, has three dollar signs
// instead of four. In huge_count, 2000000000 iterations are over 16000 times the normal work, so
// the test ends quickly only if the count is turned down before any hashing.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredPassword,
    testing::Values(StoredCase{"clear_equal", u"ALT", u"ALT", true},
                    StoredCase{"clear_other", u"ALT", u"NEU", false},
                    StoredCase{"blank_never", u"", u"", false},
                    StoredCase{"blanks_never", u"   ", u"   ", false},
                    StoredCase{"bad_base64", u"$pbkdf2-sha256$1000$%%%$%%%", u"X", false},
                    StoredCase{"missing_part", u"$pbkdf2-sha256$1000$c2FsdA==", u"X", false},
                    StoredCase{"bad_count", u"$pbkdf2-sha256$x$c2FsdA==$c2FsdA==", u"X", false},
                    StoredCase{"huge_count",
                               u"$pbkdf2-sha256$2000000000$c2FsdA==$"
                               u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                               u"X", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PasswordHash, TamperedHashDoesNotVerify) {
    QString stored = ProtectPassword(u"ABC");
    // Points at the first character of the hash. It carries the top six bits of the first byte, so
    // a change there is sure to alter the decoded hash, whereas the last character before the
    // padding also holds unused bits.
    const qsizetype last = stored.lastIndexOf(u'$') + 1;
    // Choosing B where an A already stands guarantees a real change.
    stored[last] = stored[last] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(PasswordMatches(stored, u"ABC"));
}

}  // namespace
}  // namespace quarin::db
