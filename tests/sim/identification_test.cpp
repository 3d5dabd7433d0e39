/*
 * Checks the replies by which a client recognises an instrument. A table-driven test sends one
 * fixed command sequence to a fixture of each family and compares the transcript with it; two
 * further tests cover the demo fixture and the error replies. The table's speed is passed to
 * Start, because a command sent at another speed than the instrument's gets no answer.
 */
#include <gtest/gtest.h>

#include "sim_session.h"

namespace quarin::test {
namespace {

struct FamilyCase {
    const char* fixture;
    int baud;
    const char* name;
    const char* firmware;
    const char* serial;
    const char* hardware;
    const char* w3071;
    const char* header;  // R301: 2 measurements, 2 customers, 0, 1 inspector, layout flag
};

// The R301 reply reads as four counts of five digits and a flag of two: 00002 00002 00000 00001
// 00. Only hw8000 ends in 01, the flag for long installation numbers. TD6 alone answers W3071 with
// an error, which is its expected reply here.
const FamilyCase kFamilies[] = {
    {"rq110.sim", 9600, "RQ110", "3.07", "0110-20714", "9", "OK", "0000200002000000000100"},
    {"td6.sim", 115200, "TD6", "2.30", "0006-31502", "1", "\\E001", "0000200002000000000100"},
    {"tb2000.sim", 115200, "TB2000", "1.52", "2000-11873", "1", "OK", "0000200002000000000100"},
    {"hw3000.sim", 115200, "HW3000", "2.14", "3000-44120", "3", "OK", "0000200002000000000100"},
    {"hw8000.sim", 115200, "HW8000", "4.21", "8000-50233", "5", "OK", "0000200002000000000101"},
    {"tc5200.sim", 115200, "TC5200", "1.09", "5200-07781", "1", "OK", "0000200002000000000100"},
    {"hw3500.sim", 115200, "HW3500", "1.88", "3500-60012", "9", "OK", "0000200002000000000100"},
};

class FamilyFixture : public ::testing::TestWithParam<FamilyCase> {};

// The identification sequence a program runs, answered from each family's fixture.
TEST_P(FamilyFixture, AnswersTheIdentificationCommands) {
    const FamilyCase& c = GetParam();
    SimSession sim;
    // The clock is frozen because R148 is compared to the second; a running one could move on
    // before it is read.
    ASSERT_TRUE(sim.Start(SimFixture(QString::fromLatin1(c.fixture)),
                          {QStringLiteral("--freeze-clock")}, c.baud));
    const QByteArray cr("\r");
    EXPECT_EQ(sim.Exchange("R001"), c.name + cr);
    EXPECT_EQ(sim.Exchange("R004"), c.serial + cr);
    EXPECT_EQ(sim.Exchange("R002"), c.firmware + cr);
    EXPECT_EQ(sim.Exchange("R003"), c.hardware + cr);
    EXPECT_EQ(sim.Exchange("W3071"), c.w3071 + cr);
    EXPECT_EQ(sim.Exchange("R301"), c.header + cr);
    EXPECT_EQ(sim.Exchange("R402"), "2;\r");
    // 9 March 2026, 08:05:03, as the fixtures set the clock.
    EXPECT_EQ(sim.Exchange("R148"), "260309080503\r");
    EXPECT_EQ(sim.Stop(), 0);

    const QList<QList<QByteArray>> rows = sim.TranscriptRows();
    // Eight commands must give eight rows, and the size has to be asserted before the loop indexes
    // them.
    ASSERT_EQ(rows.size(), 8);
    const char* commands[] = {"R001", "R004", "R002", "R003", "W3071", "R301", "R402", "R148"};
    for (int i = 0; i < 8; ++i) {
        ASSERT_GE(rows[i].size(), 5);
        EXPECT_EQ(rows[i][1], QByteArray::number(c.baud)) << "line speed read back from the line";
        EXPECT_EQ(rows[i][2], commands[i]);
    }
    EXPECT_EQ(rows[0][3], c.name + QByteArray("\\r"));
}

// GoogleTest accepts only letters, digits and underscores in these names, so the part before the
// first dot is used: "rq110.sim" becomes "rq110".
std::string FamilyCaseName(const ::testing::TestParamInfo<FamilyCase>& param) {
    return QString::fromLatin1(param.param.fixture).section('.', 0, 0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyFixture, ::testing::ValuesIn(kFamilies), FamilyCaseName);

TEST(SimIdentification, DemoInstrumentIsAnHw8000WithItsMemory) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("demo.sim"))));
    EXPECT_EQ(sim.Exchange("R001"), "HW8000\r");
    EXPECT_EQ(sim.Exchange("R004"), "8000-41977\r");
    // 3 measurements, 3 customers, 2 inspectors, short installation numbers.
    EXPECT_EQ(sim.Exchange("R301"), "0000300003000000000200\r");
    EXPECT_EQ(sim.Exchange("R402"), "5;\r");
    EXPECT_EQ(sim.Exchange("R40103"), "03;15,4;Heiz\xF6l EL;\r");
}

TEST(SimIdentification, UnknownCommandsAndMalformedArgumentsGetErrorReplies) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim"))));
    // The error codes separate three failures: E001 for a command the instrument does not know,
    // E002 for an argument of the wrong form, and E008 for a well-formed index with nothing behind
    // it. R30200009 has its five digits, so it gets as far as the record lookup and fails there.
    const std::pair<const char*, const char*> cases[] = {
        {"", "\\E001\r"},  // a lone CR still gets a reply line
        {"X999", "\\E001\r"},
        {"R001x", "\\E002\r"},      // no argument expected
        {"R3020", "\\E002\r"},      // index must have five digits
        {"R30200009", "\\E008\r"},  // no tenth record
        {"R303"
         "00000",
         "\\E001\r"},               // the one-line customer read belongs to the older format
        {"R305  7", "\\E002\r"},    // block numbers take five characters
        {"R3050007 ", "\\E002\r"},  // right-aligned, not left
        {"R4010", "\\E002\r"},
        {"\nR001", "\\E001\r"},  // a LF is part of the command
    };
    for (const auto& [command, reply] : cases) {
        EXPECT_EQ(sim.Exchange(command), reply) << "command '" << command << "'";
    }
}

}  // namespace
}  // namespace quarin::test
