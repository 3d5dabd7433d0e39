/*
 * Checks that text and Windows-1252 bytes convert both ways without loss, and what replaces a
 * character that has no byte there.
 */
#include <gtest/gtest.h>

#include "base/cp1252.h"

using namespace quarin;

TEST(Cp1252Test, DecodesTheWindowsRange) {
    const QByteArray bytes("\x80\x8a\x96\xb0\xe4\xf6\xfc\xdf", 8);
    EXPECT_EQ(DecodeCp1252(bytes), QString::fromUtf8("€Š–°äöüß"));
}

TEST(Cp1252Test, EveryByteRoundTrips) {
    QByteArray all;
    // Includes 0x81 and the other bytes that Windows-1252 leaves unassigned.
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(EncodeCp1252(DecodeCp1252(all)), all);
}

TEST(Cp1252Test, UnmappableBecomesQuestionMark) {
    EXPECT_EQ(EncodeCp1252(QString::fromUtf8("a→b€")), QByteArray("a?b\x80"));
    EXPECT_FALSE(FitsCp1252(QString::fromUtf8("→")));
    EXPECT_TRUE(FitsCp1252(QString::fromUtf8("Größe 5 °C")));
}
