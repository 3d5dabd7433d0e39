/*
 * Checks the instrument's stored data: customers, inspectors, measurements, clock, checklists,
 * footer lines and fuels. A test typically writes a record, reads it back and uses the counts in
 * R301 to confirm what was stored, or that a refused command changed nothing. Records are
 * fixed-width text, so Fit builds fields whose widths must add up exactly. Hw3Memory gives each of
 * its tests a fresh simulator with a frozen clock; the other tests start their own, for another
 * family or other options.
 */
#include <gtest/gtest.h>

#include "sim_session.h"

namespace quarin::test {
namespace {

// Cuts or pads to exactly width bytes: Fit("24", 10) is "24" and eight blanks. Width counts bytes,
// so accented letters must be given as single Windows-1252 bytes, as in "K\xF6hler"; in UTF-8 they
// would take two and leave the text one character short.
QByteArray Fit(const QByteArray& text, int width) {
    return text.left(width) + QByteArray(std::max<qsizetype>(0, width - text.size()), ' ');
}

// The four customer parts of an instrument with short installation numbers.
struct ShortCustomer {
    // The field widths add up to 121 characters here, 123 in part 2, 100 in part 3 and 120 in part
    // 4. The simulator refuses a part whose length is off, so a changed width breaks the writes.
    QByteArray part1 = Fit("4711", 16) + Fit("Maier", 30) + Fit("Hauptstr. 1", 30) +
                       Fit("70173", 5) + Fit("Stuttgart", 25) + Fit("0711 1", 15);
    QByteArray part2 = Fit("12", 8) + Fit("Heizung", 30) + Fit("Hauptstr. 1", 30) +
                       Fit("70173", 5) + Fit("Stuttgart", 25) + Fit("Keller", 25);
    QByteArray part3 = Fit("Buderus", 30) + Fit("G125", 30) + Fit("24", 10) + Fit("Weishaupt", 30);
    QByteArray part4 =
        Fit("WL10", 30) + Fit("Gebl\xE4se", 30) + Fit("Heiz\xF6l EL", 30) + Fit("NT", 30);
};

class Hw3Memory : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // simulator that did not start.
    void SetUp() override {
        ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim")), options));
    }
    // A frozen clock lets a test that sets the time read exactly that time back.
    QStringList options = {QStringLiteral("--freeze-clock")};
    SimSession sim;
};

TEST_F(Hw3Memory, WrittenCustomerIsReadBackPartByPartAndCounted) {
    ShortCustomer c;
    EXPECT_EQ(sim.Exchange("W301271828"), "OK\r");
    // The customers are gone, the measurements stay on an extended instrument.
    EXPECT_EQ(sim.Exchange("R301"), "0000200000000000000100\r");
    // A write carries a three-character prefix and a backslash before the data, and the digit
    // after W303 picks the part. The four parts must arrive in order.
    EXPECT_EQ(sim.Exchange("W3031  0\\" + c.part1), "OK\r");
    EXPECT_EQ(sim.Exchange("W3032  0\\" + c.part2), "OK\r");
    EXPECT_EQ(sim.Exchange("W3033  0\\" + c.part3), "OK\r");
    EXPECT_EQ(sim.Exchange("R301"), "0000200000000000000100\r") << "stored only with its last part";
    EXPECT_EQ(sim.Exchange("W3034  0\\" + c.part4), "OK\r");
    EXPECT_EQ(sim.Exchange("R301"), "0000200001000000000100\r");
    // Reads count from 0 but the reply numbers records from 1, so index 0000 comes back as "0001\"
    // before the data.
    EXPECT_EQ(sim.Exchange("R30310000"), "0001\\" + c.part1 + '\r');
    EXPECT_EQ(sim.Exchange("R30320000"), "0001\\" + c.part2 + '\r');
    EXPECT_EQ(sim.Exchange("R30330000"), "0001\\" + c.part3 + '\r');
    EXPECT_EQ(sim.Exchange("R30340000"), "0001\\" + c.part4 + '\r');
    EXPECT_EQ(sim.Exchange("R30310001"), "\\E008\r");
}

TEST_F(Hw3Memory, MalformedCustomerPartsAreRefusedAndStoreNothing) {
    ShortCustomer c;
    const QList<QByteArray> refused = {
        "W3031  0\\" + c.part1.left(120),  // one character short
        "W3031 0\\" + c.part1,             // prefix of the wrong form
        "W3032  0\\" + c.part2,            // part 2 without part 1
    };
    for (const QByteArray& command : refused) {
        EXPECT_EQ(sim.Exchange(command), "\\E002\r") << command.left(12).constData();
    }
    EXPECT_EQ(sim.Exchange("W3031  0\\" + c.part1), "OK\r");
    EXPECT_EQ(sim.Exchange("W3033  0\\" + c.part3), "\\E002\r") << "part 2 skipped";
    // Part 4 fails as well, since a refused part 3 does not move the sequence on. The count below
    // stays at the fixture's two customers.
    EXPECT_EQ(sim.Exchange("W3034  0\\" + c.part4), "\\E002\r");
    EXPECT_EQ(sim.Exchange("R301"), "0000200002000000000100\r");
}

TEST(SimCustomers, LongInstallationNumbersUseTheLongPartLayout) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw8000.sim"))));
    // The long layout widens the installation number from 8 to 16 characters and drops the last
    // field of part 2, for a total of 106. Part 3 opens with 32 blanks and has 102. Part 1 is the
    // same in both layouts.
    const QByteArray part2 = Fit("0000000000000012", 16) + Fit("Heizung", 30) + Fit("Weg 2", 30) +
                             Fit("70173", 5) + Fit("Stuttgart", 25);
    const QByteArray part3 =
        QByteArray(32, ' ') + Fit("Wolf", 30) + Fit("CGB-2", 30) + Fit("24", 10);
    const QByteArray part4 =
        Fit("Wolf", 30) + Fit("CGB-2", 30) + Fit("Erdgas H", 30) + Fit("BW", 30);
    EXPECT_EQ(sim.Exchange("W3031  0\\" + ShortCustomer().part1), "OK\r");
    EXPECT_EQ(sim.Exchange("W3032  0\\" + part2), "OK\r");
    EXPECT_EQ(sim.Exchange("W3033  0\\" + part3), "OK\r");
    EXPECT_EQ(sim.Exchange("W3034  0\\" + part4), "OK\r");
    // Appended after the fixture's two customers.
    EXPECT_EQ(sim.Exchange("R301"), "0000200003000000000101\r");
    EXPECT_EQ(sim.Exchange("R30320002"), "0003\\" + part2 + '\r');
    EXPECT_EQ(sim.Exchange("R30330002"), "0003\\" + part3 + '\r');
    // The fixture's first customer, composed in the long layout: installation
    // number 1 in 16 characters, then the installation's name from column 17.
    const QByteArray first = sim.Exchange("R30320000");
    // The 5 skips the "0001\" prefix, so the data starts at offset 5 and the name at offset 21.
    EXPECT_EQ(first.left(5 + 16), "0001\\" + Fit("1", 16));
    EXPECT_EQ(first.mid(5 + 16, 30), Fit("Andrea K\xF6hler", 30));
}

TEST(SimCustomers, OlderFormatKeepsOneLinePerCustomerAndClearsEverything) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("td6.sim"))));
    // Fixture customer 1: number 1000123, installation 1, name cut to 24.
    EXPECT_EQ(sim.Exchange("R30300000"),
              Fit("1000123", 16) + "01" + Fit("Andrea K\xF6hler", 24) + '\r');
    // An older-format customer is one line of 16 + 2 + 24 = 42 characters without a prefix. The
    // 41-character version below must therefore be refused.
    const QByteArray line = Fit("55", 16) + "07" + Fit("Schulz", 24);
    EXPECT_EQ(sim.Exchange("W303" + line), "OK\r");
    EXPECT_EQ(sim.Exchange("R30300002"), line + '\r');
    EXPECT_EQ(sim.Exchange("W303" + line.left(41)), "\\E002\r");
    EXPECT_EQ(sim.Exchange("R30310000"), "\\E008\r") << "read as R303 with index 10000";
    EXPECT_EQ(sim.Exchange("R301"), "0000200003000000000100\r");
    EXPECT_EQ(sim.Exchange("W301271828"), "OK\r");
    // Here the clear command also removes the measurements, unlike on the extended instrument,
    // where it left their count at 2. The inspector count of 1 survives in both.
    EXPECT_EQ(sim.Exchange("R301"), "0000000000000000000100\r");
    EXPECT_EQ(sim.Exchange("R30200000"), "\\E008\r");
}

TEST(SimCustomers, ExtendedOlderFamilyPrefixesCustomerRepliesWithSixCharacters) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("rq110.sim")), {}, 9600));
    const QByteArray reply = sim.Exchange("R30310001");
    // The number in front has five digits here instead of four: index 0001 gives "00002\", and the
    // data starts at offset 6.
    EXPECT_EQ(reply.left(6 + 16), "00002\\" + Fit("1000456", 16));
}

TEST_F(Hw3Memory, InspectorsAreWrittenReadAndClearedByTheirGuardedCommand) {
    // The fixture's inspector: number 7, PIN 5 right-aligned in four places.
    const QByteArray fixture = sim.Exchange("R3060");
    // The fields are 3 + 30 + 30 + 5 + 25 + 15 + 4 = 112 characters, and the CR makes 113. The
    // postcode therefore starts at 63 and the PIN at 108.
    ASSERT_EQ(fixture.size(), 113);
    EXPECT_EQ(fixture.left(3), "7  ");
    EXPECT_EQ(fixture.mid(3, 30), Fit("Jonas Sommer", 30));
    EXPECT_EQ(fixture.mid(63, 5), "70565");
    EXPECT_EQ(fixture.mid(108), "   5\r");
    EXPECT_EQ(sim.Exchange("R30600000"), fixture) << "zero-padded and plain index alike";

    // The last three digits choose what W911 clears: 101 empties the inspectors and leaves the
    // other counts alone, while 100 empties the measurements.
    EXPECT_EQ(sim.Exchange("W911314159101"), "OK\r");
    EXPECT_EQ(sim.Exchange("R301"), "0000200002000000000000\r");
    const QByteArray data = Fit("12", 3) + Fit("Eva Roth", 30) + Fit("Ring 1", 30) + "70000" +
                            Fit("Stuttgart", 25) + Fit("0711 9", 15) + "1234";
    EXPECT_EQ(sim.Exchange("W306   0\\" + data), "OK\r");
    // An inspector write needs a four-character index; with the three characters that customer
    // parts use, the same data is refused.
    EXPECT_EQ(sim.Exchange("W306  0\\" + data), "\\E002\r");
    EXPECT_EQ(sim.Exchange("R3060"), data + '\r');
    EXPECT_EQ(sim.Exchange("R3061"), "\\E008\r");
    EXPECT_EQ(sim.Exchange("R301"), "0000200002000000000100\r");
}

TEST_F(Hw3Memory, GuardedClearsWithAWrongGuardChangeNothing) {
    // E011 answers a guard of the right length but the wrong value. E002 answers a wrong form: a
    // guard one digit short, a missing selector, or the selector 102 after a correct guard.
    const std::pair<const char*, const char*> cases[] = {
        {"W301000000", "\\E011\r"},    {"W30127182", "\\E002\r"},  {"W911000000100", "\\E011\r"},
        {"W911314159102", "\\E002\r"}, {"W911314159", "\\E002\r"},
    };
    for (const auto& [command, reply] : cases)
        EXPECT_EQ(sim.Exchange(command), reply) << command;
    EXPECT_EQ(sim.Exchange("R301"), "0000200002000000000100\r");
}

TEST_F(Hw3Memory, ClearingMeasurementsEmptiesRecordsAndTheirBlocks) {
    const QByteArray block = sim.Exchange("R305    3");
    ASSERT_TRUE(block.startsWith("  0 1 data block A"));
    EXPECT_EQ(sim.Exchange("R30500003"), block);
    EXPECT_TRUE(sim.Exchange("R30200001").startsWith("000201\\000401\\021"));
    EXPECT_EQ(sim.Exchange("W911314159100"), "OK\r");
    EXPECT_EQ(sim.Exchange("R301"), "0000000002000000000100\r");
    EXPECT_EQ(sim.Exchange("R30200000"), "\\E008\r");
    // The block was readable at the start of the test, so this shows that clearing the records
    // also removes their data blocks.
    EXPECT_EQ(sim.Exchange("R305    3"), "\\E008\r");
}

TEST_F(Hw3Memory, ClockSetIsReadBackAndImpossibleDatesAreRefused) {
    EXPECT_EQ(sim.Exchange("W148241231235959"), "OK\r");
    EXPECT_EQ(sim.Exchange("R148"), "241231235959\r");
    EXPECT_EQ(sim.Exchange("W148260230120000"), "\\E002\r");  // 30 February
    EXPECT_EQ(sim.Exchange("W14826013112000"), "\\E002\r");   // eleven digits
    EXPECT_EQ(sim.Exchange("R148"), "241231235959\r");
}

TEST(SimClock, RunningClockAdvancesFromTheTimeSet) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim"))));
    EXPECT_EQ(sim.Exchange("W148240229235959"), "OK\r");
    // The CR is cut off so that only the twelve digits take part in the comparison.
    const QByteArray now = sim.Exchange("R148").left(12);
    // Same century and width: text order is time order. Within a minute of
    // the leap-day second that was set, possibly past midnight into March.
    EXPECT_GE(now, QByteArray("240229235959"));
    EXPECT_LT(now, QByteArray("240301000100"));
}

TEST_F(Hw3Memory, ChecklistDirectoryAndLinesFollowWrites) {
    // Fixture: one list of two items.
    EXPECT_EQ(sim.Exchange("R411"), " 1  3 2 0 0 0 0 0 0 0\r");
    // The literal is split after \xFC because the "f" that follows is a hex digit and would be
    // read as part of the escape. The same goes for \xDF before "druck" below.
    EXPECT_EQ(sim.Exchange("R412  0"), "  0" +
                                           Fit("Sichtpr\xFC"
                                               "fung",
                                               28) +
                                           Fit("", 28) + '\r');
    EXPECT_EQ(sim.Exchange("R412  2"), "  1" +
                                           Fit("Flie\xDF"
                                               "druck",
                                               28) +
                                           Fit("mbar", 28) + '\r');
    EXPECT_EQ(sim.Exchange("R412  3"), "\\E008\r");

    // Two lists of 3 and 5 items: 2 titles + 8 items = 10 lines.
    EXPECT_EQ(sim.Exchange("W411 2 10 3 5 0 0 0 0 0 0"), "OK\r");
    EXPECT_EQ(sim.Exchange("R411"), " 2 10 3 5 0 0 0 0 0 0\r");
    EXPECT_EQ(sim.Exchange("R412  0"), "  0" + QByteArray(56, ' ') + '\r')
        << "a new directory starts blank";
    // A line write is a three-character index followed by 3 + 28 + 28 = 59 characters. The reply
    // leaves the index out, hence mid(3) in the comparisons.
    const QByteArray item = "  9" + QByteArray("  1") + Fit("Druck", 28) + Fit("mbar", 28);
    EXPECT_EQ(sim.Exchange("W412" + item), "OK\r");
    EXPECT_EQ(sim.Exchange("R412  9"), item.mid(3) + '\r');
    // The ten lines of the new directory are numbered 0 to 9, so index 10 is well formed but out
    // of range.
    EXPECT_EQ(sim.Exchange("W412 10" + item.mid(3)), "\\E008\r");
    EXPECT_EQ(sim.Exchange("W412" + item.left(40)), "\\E002\r");

    // The second and third entries have totals that add up, 1 + 3 + 5 = 9 and 9 + 1 = 10, so a
    // check of the total alone would let them through. The first fails on its sum, since 2 + 8 is
    // 10 and not 9.
    const char* badDirectories[] = {
        " 2  9 3 5 0 0 0 0 0 0",  // total does not account for every line
        " 1  9 3 5 0 0 0 0 0 0",  // a count beyond the lists
        " 9 10 1 0 0 0 0 0 0 0",  // more lists than the instrument holds
        " 2 10 3 5 0 0 0 0 0",    // one count missing
    };
    for (const char* dir : badDirectories) {
        EXPECT_EQ(sim.Exchange(QByteArray("W411") + dir), "\\E002\r") << dir;
    }
    EXPECT_EQ(sim.Exchange("R411"), " 2 10 3 5 0 0 0 0 0 0\r");
}

TEST_F(Hw3Memory, FooterLineIsLoadedThenStoredWithTheConfirmationCode) {
    EXPECT_EQ(sim.Exchange("R13400"), "Heizungsbau Sommer\r");
    EXPECT_EQ(sim.Exchange("R13409"), "\r");
    EXPECT_EQ(sim.Exchange("W135 116180"), "\\E002\r") << "nothing loaded yet";
    EXPECT_EQ(sim.Exchange("W134Neue Zeile"), "OK\r");
    EXPECT_EQ(sim.Exchange("W135 112345"), "\\E011\r");
    EXPECT_EQ(sim.Exchange("R13401"), "Tel. 0711 5551230\r");
    EXPECT_EQ(sim.Exchange("W135 116180"), "OK\r");
    EXPECT_EQ(sim.Exchange("R13401"), "Neue Zeile\r");
    // The limit is 24 characters, so 25 is the shortest text that must fail.
    EXPECT_EQ(sim.Exchange("W134" + QByteArray(25, 'x')), "\\E002\r");
    EXPECT_EQ(sim.Exchange("R13410"), "\\E008\r");
}

TEST(SimFooter, PrinterWithFiveLinesHasNoSixthLine) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("rq110.sim")), {}, 9600));
    EXPECT_EQ(sim.Exchange("R003"), "9\r");
    EXPECT_EQ(sim.Exchange("R13404"), "\r");
    EXPECT_EQ(sim.Exchange("R13405"), "\\E008\r");
    EXPECT_EQ(sim.Exchange("W134abc"), "OK\r");
    // Text is loaded by now, so the refusal comes from line index 5: the five lines are numbered 0
    // to 4.
    EXPECT_EQ(sim.Exchange("W135 516180"), "\\E002\r");
}

TEST_F(Hw3Memory, FuelsAreNumberedFromOne) {
    EXPECT_EQ(sim.Exchange("R40101"), "01;11,7;Erdgas H;\r");
    EXPECT_EQ(sim.Exchange("R40102"), "02;15,4;Heiz\xF6l EL;\r");
    // Index 0 is refused rather than taken as the first fuel, and the fixture has only two, so 3
    // is refused as well.
    EXPECT_EQ(sim.Exchange("R40100"), "\\E008\r");
    EXPECT_EQ(sim.Exchange("R40103"), "\\E008\r");
}

TEST(SimMemoryFull, RecordsBeyondTheLimitAreRefusedWithABackslashReply) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim")),
                          {QStringLiteral("--memory-full-after"), QStringLiteral("1")}));
    // The 3 + 105 + 4 characters after the prefix make the 112 that an inspector record needs,
    // with the fields in between left blank.
    const QByteArray inspector = "   0\\" + Fit("1", 3) + QByteArray(105, ' ') + "   0";
    ShortCustomer c;
    EXPECT_EQ(sim.Exchange("W306" + inspector), "OK\r");
    EXPECT_EQ(sim.Exchange("W306" + inspector), "\\E010\r");
    // The limit covers different kinds of record together: one stored inspector is enough to
    // refuse a customer at its first part. The records loaded from the fixture do not count, or
    // the first write would have failed too.
    EXPECT_EQ(sim.Exchange("W3031  0\\" + c.part1), "\\E010\r");
    // Because part 1 was refused, no customer is in progress, and part 4 fails as out of order and
    // not as memory full.
    EXPECT_EQ(sim.Exchange("W3034  0\\" + c.part4), "\\E002\r");
    EXPECT_EQ(sim.Exchange("R301"), "0000200002000000000200\r");
}

}  // namespace
}  // namespace quarin::test
