/*
 * Checks two foldings that bring differently written texts to one comparable form. Both spell out
 * umlauts and ß in capitals; the search form also drops blanks and hyphens and turns points into
 * commas, while the field name form keeps all three.
 */
#include <gtest/gtest.h>

#include "base/search_fold.h"

namespace quarin {
namespace {

TEST(SearchFoldTest, FoldsTypedAndStoredTextsToOneForm) {
    // The é stays as it is, in lower case, and so do the slash and the tab.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("mü ller"), QStringLiteral("MUELLER")},
        {QStringLiteral("Müller"), QStringLiteral("MUELLER")},
        {QStringLiteral("1.5"), QStringLiteral("1,5")},
        {QStringLiteral("Straße"), QStringLiteral("STRASSE")},
        {QStringLiteral("ÄÖÜäöü"), QStringLiteral("AEOEUEAEOEUE")},
        {QStringLiteral("µbar"), QStringLiteral("UBAR")},
        {QStringLiteral("Maier-Bau  GmbH"), QStringLiteral("MAIERBAUGMBH")},
        {QStringLiteral("é/\t"), QStringLiteral("é/\t")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldForSearch(c.in), c.out) << c.in.toStdString();
}

TEST(SearchFoldTest, FieldNamesKeepBlanksAndPoints) {
    EXPECT_EQ(FoldFieldName(u"Kundennr."), QStringLiteral("KUNDENNR."));
    EXPECT_EQ(FoldFieldName(u"Straße A-B"), QStringLiteral("STRASSE A-B"));
    EXPECT_EQ(FoldFieldName(u"Größe"), QStringLiteral("GROESSE"));
}

}  // namespace
}  // namespace quarin
