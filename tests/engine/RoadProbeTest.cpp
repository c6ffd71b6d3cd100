#include <gtest/gtest.h>

#include <sstream>

#include "roadprobe/RoadProbe.h"
#include "support/TestSupport.h"

TEST(RoadProbe, PrintsTheFrameAndEveryQuery) {
    std::ostringstream out;
    ASSERT_TRUE(nsRoadProbe::Probe("London", 100000, 0, out));
    const std::string s = out.str();
    for (const char* key :
         {"world -120001.8 ", "height ", "edges SX -10008.0 10008.0", "heading ", "normal ", "curvature ",
          "speed ", "lane ", "surface ", "bank ", "sign 10", "oncoming ", "edge line "})
        EXPECT_NE(s.find(key), std::string::npos) << key << "\n" << s;
    std::ostringstream bad;
    EXPECT_FALSE(nsRoadProbe::Probe("Paris", 0, 0, bad));
    EXPECT_NE(bad.str().find("unknown city"), std::string::npos);
}

TEST(RoadProbe, ProgramTakesCourseNumbersAndRejectsBadArguments) {
    const std::string exe = nsTest::BinDir() + "/tools/roadprobe/roadprobe";
    nsTest::stRunResult r = nsTest::Run({exe, "4", "3000000", "-1500"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("city NewYork"), std::string::npos);
    EXPECT_NE(r.out.find("PX -1500.0"), std::string::npos);
    // Far beyond one lap the odometer still maps onto the course.
    r = nsTest::Run({exe, "Chicago", "50000000"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nsTest::Run({exe, "Chicago", "12x"}).status, 2);
    EXPECT_EQ(nsTest::Run({exe, "Mars", "0"}).status, 1);
    EXPECT_EQ(nsTest::Run({exe}).status, 2);
}
