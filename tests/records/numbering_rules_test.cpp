/*
 * Tests how customer and installation numbers are padded, proposed and kept unique. NumberingRules
 * does the work on plain strings, and uniqueness comes in through a callback that says whether a
 * number is taken. The last test runs the same rules against a real Kunden table, where
 * LastCustomerNumber supplies the starting point and NextFreeCustomerNumber the free number.
 */
#include "records/numbering_rules.h"

#include <gtest/gtest.h>

#include <QSet>

#include "db/connection.h"
#include "db/table.h"
#include "records/customer_numbers.h"
#include "support/main_database.h"
#include "support/temp_home.h"

namespace quarin::records {
namespace {

// The settings are the numeric flag, the customer digits and the installation digits, in this
// order.
NumberingRules Numeric(int customerDigits, int installationDigits = 2) {
    return NumberingRules({true, customerDigits, installationDigits});
}
NumberingRules Text() {
    return NumberingRules({false, 7, 2});
}

// The entered text and the number expected for it when customer numbers have this many digits.
struct NormaliseCase {
    int digits;
    const char16_t* entered;
    const char16_t* stored;
};

// Numeric mode keeps the digits of the input and pads them: "Nr. 17" gives 17 and then 0000017,
// and "Meier" has none and ends as zeros. The 15-digit cases would overflow a 32-bit integer.
TEST(NumberingRules, NumericCustomerNumbersArePaddedToEveryDigitCount) {
    const NormaliseCase cases[] = {
        {4, u"42", u"0042"},
        {5, u"42", u"00042"},
        {7, u"12", u"0000012"},
        {7, u"42", u"0000042"},
        {7, u"Nr. 17", u"0000017"},
        {7, u"Meier", u"0000000"},
        {7, u"123456789", u"123456789"},  // longer than the digits: never cut
        {10, u"0000000042", u"0000000042"},
        {12, u"7", u"000000000007"},
        {15, u"999999999999999", u"999999999999999"},
        {15, u"1", u"000000000000001"},
    };
    for (const NormaliseCase& c : cases) {
        EXPECT_EQ(Numeric(c.digits).NormaliseCustomerNumber(QString::fromUtf16(c.entered)),
                  QString::fromUtf16(c.stored))
            << c.digits << " digits, entered " << QString::fromUtf16(c.entered).toStdString();
    }
    // Empty input stays empty and is not padded to zeros, so a missing number remains
    // recognisable.
    EXPECT_EQ(Numeric(7).NormaliseCustomerNumber(u""), QString());
}

TEST(NumberingRules, TextModeKeepsCustomerNumbersAndInstallationsArePadded) {
    EXPECT_EQ(Text().NormaliseCustomerNumber(u"K0042"), QStringLiteral("K0042"));
    EXPECT_EQ(Text().NormaliseCustomerNumber(u"42"), QStringLiteral("42"));
    // Installation numbers are reduced to digits and padded. Unlike a customer number, an empty
    // one becomes 00, in text mode too.
    EXPECT_EQ(Numeric(7, 2).NormaliseInstallationNumber(u"A7"), QStringLiteral("07"));
    EXPECT_EQ(Numeric(7, 2).NormaliseInstallationNumber(u"1"), QStringLiteral("01"));
    EXPECT_EQ(Numeric(7, 4).NormaliseInstallationNumber(u"1"), QStringLiteral("0001"));
    EXPECT_EQ(Text().NormaliseInstallationNumber(u""), QStringLiteral("00"));
    // The argument is the last number in use, so 0 stands for no installation yet.
    EXPECT_EQ(Numeric(7, 2).NextInstallationNumber(0), QStringLiteral("01"));
    EXPECT_EQ(Numeric(7, 3).NextInstallationNumber(4), QStringLiteral("005"));
}

// last is the largest number so far, or nullopt when there is none; next is the proposal expected
// from it.
struct ProposalCase {
    bool numeric;
    int digits;
    std::optional<QString> last;
    const char16_t* next;
};

// Numeric mode adds one to the digits and may grow longer: 9999 gives 10000, and K0099 loses its
// letter. Text mode counts up the digits at the end within the last six characters and keeps their
// width, so K0099 gives K0100. If they are all nines or there are none, a 1 is appended: K99 gives
// K991, and A1999999 gives A19999991 without touching the 1 before the six nines.
TEST(NumberingRules, ProposedNumbers) {
    const ProposalCase cases[] = {
        {true, 7, std::nullopt, u"0000001"},
        {true, 7, QStringLiteral("0000123"), u"0000124"},
        {true, 4, QStringLiteral("0009"), u"0010"},
        {true, 4, QStringLiteral("9999"), u"10000"},
        {true, 7, QStringLiteral("9999999"), u"10000000"},
        {true, 15, QStringLiteral("000000000000041"), u"000000000000042"},
        {true, 15, QStringLiteral("999999999999999"), u"1000000000000000"},
        {true, 7, QStringLiteral("K0099"), u"0000100"},
        {false, 7, std::nullopt, u"0000001"},
        {false, 7, QStringLiteral("K0099"), u"K0100"},
        {false, 7, QStringLiteral("ABC"), u"ABC1"},
        {false, 7, QStringLiteral("999"), u"9991"},
        {false, 7, QStringLiteral("K99"), u"K991"},
        {false, 7, QStringLiteral("0000001"), u"0000002"},
        {false, 7, QStringLiteral("K-0009"), u"K-0010"},
        // Only the last six characters hold the counter.
        {false, 7, QStringLiteral("12345678"), u"12345679"},
        {false, 7, QStringLiteral("A1999999"), u"A19999991"},
        {false, 7, QStringLiteral("A12345"), u"A12346"},
    };
    for (const ProposalCase& c : cases) {
        const NumberingRules rules({c.numeric, c.digits, 2});
        EXPECT_EQ(rules.ProposeCustomerNumber(c.last), QString::fromUtf16(c.next))
            << (c.numeric ? "numeric " : "text ")
            << c.last.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(NumberingRules, ProposalSkipsNumbersInUse) {
    // After all nines the text order finds "9999999" as the largest even
    // though "10000000" exists: the number handed out must be free.
    const QSet<QString> used = {QStringLiteral("9999999"), QStringLiteral("10000000"),
                                QStringLiteral("10000001")};
    const NumberInUse inUse = [&used](const QString& n) { return used.contains(n); };
    // The proposal 10000000 is taken, and so is 10000001, so the search goes on from each rejected
    // number to 10000002.
    EXPECT_EQ(Numeric(7).NextFreeCustomerNumber(QStringLiteral("9999999"), inUse),
              QStringLiteral("10000002"));
    const QSet<QString> texts = {QStringLiteral("999"), QStringLiteral("9991")};
    // 999 first gives 9991 by appending. That is taken, and from there the counter goes up
    // normally to 9992.
    EXPECT_EQ(Text().NextFreeCustomerNumber(
                  QStringLiteral("999"), [&texts](const QString& n) { return texts.contains(n); }),
              QStringLiteral("9992"));
}

TEST(NumberingRules, DatabaseKnowsTheLastAndTakenNumbers) {
    test::TempHome home;
    const QString path = home.File(QStringLiteral("QUARIN18.ABS"));
    auto connection = test::NewMainDatabase(path);
    // An empty table has no last number, so counting starts at 1.
    EXPECT_EQ(NextFreeCustomerNumber(*connection, Numeric(7)), QStringLiteral("0000001"));
    db::Table customers(*connection, u"Kunden");
    for (const char16_t* number : {u"0000123", u"9999999", u"10000000"}) {
        db::Record row = customers.NewRecord();
        row.Set(u"Kundennr", db::Value(number));
        customers.Append(row);
    }
    // The numbers are compared as text, where "9999999" sorts after "10000000" because 9 is
    // greater than 1.
    EXPECT_EQ(LastCustomerNumber(*connection), QStringLiteral("9999999"));
    // The proposal after 9999999 is 10000000, which the table already holds, so the next one is
    // handed out.
    EXPECT_EQ(NextFreeCustomerNumber(*connection, Numeric(7)), QStringLiteral("10000001"));
}

}  // namespace
}  // namespace quarin::records
