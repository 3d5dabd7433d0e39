#include <gtest/gtest.h>

#include "lang/text_row.h"

using namespace quarin;

namespace {

TextRow Row(const char* de, const char* en, const char* it, const char* sp, const char* fr,
            const char* ic) {
    TextRow row;
    row.texts = {QString::fromUtf8(de), QString::fromUtf8(en), QString::fromUtf8(it),
                 QString::fromUtf8(sp), QString::fromUtf8(fr), QString::fromUtf8(ic)};
    return row;
}

constexpr int DE = 0, EN = 1, IT = 2, SP = 3, FR = 4, IC = 5;

}  // namespace

struct ChoiceCase {
    TextRow row;
    int language;
    const char* codeText;    // what GetText gives
    const char* windowText;  // what a translated window shows
};

class TextChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TextChoiceTest, TakesTheLanguageElseEnglishOrItalianForSwissWindowsThenGerman) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(ChooseCodeText(c.row, c.language), QString::fromUtf8(c.codeText));
    EXPECT_EQ(ChooseWindowText(c.row, c.language), QString::fromUtf8(c.windowText));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextChoiceTest,
    ::testing::Values(
        // The current language wins when it has a text.
        ChoiceCase{Row("Ja", "Yes", "Sì", "Sí", "Oui", "Sì CH"), FR, "Oui", "Oui"},
        // Swiss Italian without text: windows take Italian, code takes English.
        ChoiceCase{Row("Ja", "Yes", "Sì", "Sí", "Oui", ""), IC, "Yes", "Sì"},
        // ... and German when English is empty too.
        ChoiceCase{Row("Ja", "", "Sì", "Sí", "Oui", ""), IC, "Ja", "Sì"},
        // Only Swiss Italian falls back to Italian.
        ChoiceCase{Row("Ja", "Yes", "Sì", "", "Oui", "Sì CH"), SP, "Yes", "Yes"},
        // Blanks count as present for code, as missing for windows.
        ChoiceCase{Row("Ja", "Yes", "Sì", "  ", "Oui", ""), SP, "  ", "Yes"},
        // Nothing but German.
        ChoiceCase{Row("Ja", "", "", "", "", ""), EN, "Ja", "Ja"},
        // All empty: code gets an empty text; a window gets German whatever it holds.
        ChoiceCase{Row("", "", "", "", "", ""), IT, "", ""},
        ChoiceCase{Row(" ", " ", "", "", "", ""), IT, " ", " "},
        // Code texts are returned as stored; window texts are decoded.
        ChoiceCase{Row("a||b", "a||b", "", "", "", ""), DE, "a||b", "a\r\nb"},
        ChoiceCase{Row(".", "x", "", "", "", ""), DE, ".", ""}));

struct DecodeCase {
    const char* stored;
    const char* shown;
};

class DecodeStoredTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeStoredTextTest, DecodesBreaksAndBars) {
    EXPECT_EQ(DecodeStoredText(QString::fromUtf8(GetParam().stored)),
              QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeStoredTextTest,
                         ::testing::Values(DecodeCase{"Kunde|Nr", "Kunde\rNr"},
                                           DecodeCase{"Kunde||Nr", "Kunde\r\nNr"},
                                           DecodeCase{"a|||b", "a\r\n\rb"},
                                           DecodeCase{"A§B", "A|B"}, DecodeCase{"§|", "|\r"},
                                           DecodeCase{".", ""}, DecodeCase{"..", ".."},
                                           DecodeCase{" . ", " . "}, DecodeCase{"", ""}));

TEST(EncodeStoredTextTest, InvertsTheEditorsDirection) {
    EXPECT_EQ(EncodeStoredText(QStringLiteral("a\r\nb|c")), QString::fromUtf8("a||b§c"));
    EXPECT_EQ(EncodeStoredText(QString()), QStringLiteral("."));
    EXPECT_EQ(DecodeStoredText(EncodeStoredText(QStringLiteral("x\r\ny|z"))),
              QStringLiteral("x\r\ny|z"));
}
