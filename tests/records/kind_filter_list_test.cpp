/*
 * Checks the entries of the kind filter, both their texts and the codes that Matches accepts, and
 * then holds the listed codes against the kind table.
 */
#include <gtest/gtest.h>

#include "records/kind_filter_list.h"
#include "records/kind_table.h"

namespace quarin::records {
namespace {

TEST(KindFilterListTest, StartsWithAllAndReadsCodesAndRanges) {
    const std::vector<KindFilterEntry>& entries = KindFilterEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().text, QStringLiteral("Alle"));
    EXPECT_TRUE(entries.front().Matches(423));
    EXPECT_EQ(entries.back().text, QStringLiteral("618 HW3500 IT draft measurement"));

    const auto find = [&entries](const QString& prefix) {
        for (const KindFilterEntry& e : entries) {
            if (e.text.startsWith(prefix))
                return e;
        }
        // Without a hit the default entry comes back, and the checks on its fields below then fail
        // instead of a lookup crashing.
        return KindFilterEntry{};
    };
    const KindFilterEntry tightness = find(QStringLiteral("202-213"));
    EXPECT_EQ(tightness.from, 202);
    EXPECT_EQ(tightness.to, 213);
    EXPECT_TRUE(tightness.Matches(207));
    EXPECT_FALSE(tightness.Matches(214));
    // Matches is more than a test of from and to: this entry also takes 215, though it ends at 213
    // and leaves 214 out.
    EXPECT_TRUE(tightness.Matches(215));
    const KindFilterEntry td4 = find(QStringLiteral("119 "));
    // The ten trailing spaces belong to the text, so trimming it breaks this check.
    EXPECT_EQ(td4.text, QStringLiteral("119 Dichtheitsprüfung TD4") + QString(10, u' '));
    EXPECT_TRUE(td4.Matches(119));
    EXPECT_FALSE(td4.Matches(120));
}

TEST(KindFilterListTest, EveryListedCodeIsAKindOfTheKindTable) {
    for (const KindFilterEntry& entry : KindFilterEntries()) {
        if (entry.AllKinds())
            continue;
        for (int code = entry.from; code <= entry.to; ++code) {
            EXPECT_TRUE(FindKind(code).has_value()) << entry.text.toStdString();
        }
    }
}

}  // namespace
}  // namespace quarin::records
