/*
 * Checks that ScreenLineBreaks turns both a lone carriage return and a CR LF pair into one line
 * feed, and leaves other text alone.
 */
#include <gtest/gtest.h>

#include "shell/message_layout.h"

namespace quarin {
namespace {

TEST(ScreenLineBreaksTest, LoneCarriageReturnsBreakTheLine) {
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("Messungen bereits vorhanden.\rErneut einlesen?"),
         QStringLiteral("Messungen bereits vorhanden.\nErneut einlesen?")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\r\r\nb\n"), QStringLiteral("a\n\nb\n")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    // In "a\r\r\nb\n" the first \r stands alone and the following pair counts once, giving two
    // breaks.
    for (const auto& c : cases)
        EXPECT_EQ(ScreenLineBreaks(c.in), c.out);
}

}  // namespace
}  // namespace quarin
