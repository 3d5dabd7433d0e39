/*
 * Checks the replacement of page placeholders against a table of texts, each run as page 2 of 3
 * with the copy name of its row.
 */
#include <gtest/gtest.h>

#include "reports/placeholders.h"

namespace quarin::reports {
namespace {

struct PlaceholderCase {
    const char16_t* text;
    const char16_t* copyName;
    const char16_t* expected;
};

class Placeholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, ReplacedInOnePass) {
    const PlaceholderCase& c = GetParam();
    EXPECT_EQ(
        ReplacePagePlaceholders(QString::fromUtf16(c.text), 3, 2, QString::fromUtf16(c.copyName)),
        QString::fromUtf16(c.expected));
}

// Inserted text is not searched again, and matching is case-sensitive, so \pn stays. In the row
// with two backslashes the first is ordinary text and the second begins the placeholder, which
// leaves one backslash before the 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, Placeholders,
    ::testing::Values(PlaceholderCase{u"Seite \\PN von \\PC", u"", u"Seite 2 von 3"},
                      PlaceholderCase{u"\\PN\\PN\\PC", u"", u"223"},
                      PlaceholderCase{u"\\CN", u"Kopie", u"Kopie"},
                      // A copy name holding a placeholder stays as it is.
                      PlaceholderCase{u"[\\CN]", u"Kopie \\CN \\PN", u"[Kopie \\CN \\PN]"},
                      PlaceholderCase{u"\\CN", u"", u""}, PlaceholderCase{u"\\\\PN", u"", u"\\2"},
                      PlaceholderCase{u"\\pn \\P \\", u"", u"\\pn \\P \\"},
                      PlaceholderCase{u"Ende \\PC", u"", u"Ende 3"}));

}  // namespace
}  // namespace quarin::reports
