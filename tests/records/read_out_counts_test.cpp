#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/table.h"
#include "link/link_fixture.h"
#include "link/read_out.h"
#include "support/main_database.h"
#include "support/temp_home.h"

// Memory headers ("R301") with negative counts, over a scripted instrument:
// a negative count announces nothing, so nothing is asked for and the
// read-out ends as a clean read-out of an empty memory.
namespace quarin {
namespace {

struct CountCase {
    const char* name;
    QByteArray header;  // measurements 1-5, customers 6-10, inspectors 16-20
    int measurements;   // as the read-out reports them
};

class NegativeCounts : public testing::TestWithParam<CountCase> {};

TEST_P(NegativeCounts, AnnounceNothingAndTheReadOutEndsCleanly) {
    test::TempHome home;
    const QString path = home.File(QStringLiteral("QUARIN18.ABS"));
    const std::unique_ptr<db::Connection> database = test::NewMainDatabase(path);
    test::LinkFixture f;
    f.port->SetTable({{"R001", "HW3000"},
                      {"R004", "3000-44120"},
                      {"R002", "2.14"},
                      {"R402", "0;"},
                      {"R301", GetParam().header},
                      {"R411", " 0  0 0 0 0 0 0 0 0 0"},
                      {"R30200000", "000101\\000000\\3212603051003 1"}});
    const ReadOutResult result = ReadOut(*f.link, *database, ReadOutOptions{});
    EXPECT_FALSE(result.linkError) << f.port->Commands().join(",").constData();
    EXPECT_TRUE(f.Errors().isEmpty());
    EXPECT_EQ(result.measurementCount, GetParam().measurements);
    EXPECT_EQ(db::Table(*database, u"messung").Count(), result.imported);
    for (const QByteArray& command : f.port->Commands()) {
        EXPECT_FALSE(command.startsWith("R306")) << command.constData();
        EXPECT_FALSE(command.startsWith("R303")) << command.constData();
    }
    EXPECT_EQ(f.link->State().CustomerCount, 0);
    EXPECT_EQ(f.link->State().InspectorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Header, NegativeCounts,
    testing::Values(CountCase{"all_negative", "   -1   -1    0   -1", 0},
                    CountCase{"large_negative", "-9999-9999    0-9999", 0},
                    // One record that refers to customer 1 and inspector 1,
                    // neither of which the instrument has.
                    CountCase{"one_record_no_customers", "    1   -5    0   -3", 1}),
    [](const testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quarin
