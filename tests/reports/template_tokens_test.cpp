/*
 * Tests the reader that splits one line of a template into words, numbers and strings. Each call
 * takes the next token from the front of the line and moves on; a call that finds no token of its
 * type returns an empty or zero value. The caller therefore has to ask for the types in the order
 * in which the line holds them.
 */
#include <gtest/gtest.h>

#include "reports/template_tokens.h"

namespace quarin::reports {
namespace {

TEST(TemplateTokens, WordsAreUpperCasedAndSkipBlanksAndEqualSigns) {
    TemplateTokens tokens(u"  m1.kName = r 20");
    EXPECT_EQ(tokens.Word(), QStringLiteral("M1.KNAME"));
    // The column counts from 1 and names the next token: the "r" is at index 13, past the blanks
    // and the equal sign.
    EXPECT_EQ(tokens.Column(), 14);
    EXPECT_EQ(tokens.Word(), QStringLiteral("R"));
    EXPECT_EQ(tokens.Integer(), 20);
    EXPECT_TRUE(tokens.AtEnd());
}

TEST(TemplateTokens, AWordMustStartWithALetterOrUnderscore) {
    TemplateTokens digits(u"12 L");
    EXPECT_EQ(digits.Word(), QString());
    // The failed Word consumed nothing, so the number can still be read.
    EXPECT_EQ(digits.Integer(), 12);
    TemplateTokens underscore(u"_A.1");
    EXPECT_EQ(underscore.Word(), QStringLiteral("_A.1"));
}

struct NumberCase {
    const char16_t* text;
    std::int64_t integer;
    double decimal;
};

TEST(TemplateTokens, NumbersReadAsTheLanguageDefinesThem) {
    // A "$" number is hexadecimal for Integer only; Decimal gives 0. Comma and point both separate
    // decimals, and Integer drops the fraction: "2,25" gives 2.
    const NumberCase cases[] = {
        {u"42", 42, 42},    {u"-7", -7, -7},  {u"$1F", 31, 0},    {u"-$10", -16, 0},
        {u"2,25", 2, 2.25}, {u"2.5", 2, 2.5}, {u"-0,5", 0, -0.5}, {u"", 0, 0},
        {u"x", 0, 0},       {u"-", 0, 0},
    };
    for (const NumberCase& c : cases) {
        TemplateTokens forInteger(c.text);
        EXPECT_EQ(forInteger.Integer(), c.integer) << QString::fromUtf16(c.text).toStdString();
        TemplateTokens forDecimal(c.text);
        EXPECT_DOUBLE_EQ(forDecimal.Decimal(), c.decimal)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(TemplateTokens, StringsJoinQuotedTextCharacterCodesAndControlCharacters) {
    // Parts that touch form one string: #65 is "A", ^M and ^J are carriage return and line feed.
    TemplateTokens tokens(u"'Kessel '#65^M^J'Ende' 10");
    EXPECT_EQ(tokens.String(), QStringLiteral("Kessel A\r\nEnde"));
    EXPECT_EQ(tokens.Integer(), 10);

    TemplateTokens unclosed(u"'bis zum Ende");
    EXPECT_EQ(unclosed.String(), QStringLiteral("bis zum Ende"));
    // Codes above 255 are held at 255.
    TemplateTokens capped(u"#300");
    EXPECT_EQ(capped.String(), QString(QChar(255)));
    TemplateTokens missing(u"10 20");
    EXPECT_EQ(missing.String(), QString());
    EXPECT_EQ(missing.Integer(), 10);
}

TEST(TemplateTokens, PeekingDoesNotConsume) {
    TemplateTokens tokens(u"MUL 1000 0 R 20");
    EXPECT_EQ(tokens.PeekWord(), QStringLiteral("MUL"));
    EXPECT_EQ(tokens.Word(), QStringLiteral("MUL"));
    EXPECT_DOUBLE_EQ(tokens.Decimal(), 1000);
}

}  // namespace
}  // namespace quarin::reports
