#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TestSupport.h"
#include "system/TestModeFont.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The trace gets a frame only when its texts changed since the last one.
TEST(TestModeTraceTest, AppendsChangedFramesOnly) {
    nsTest::clTempDir dir;
    const std::string path = dir.file("trace.txt");
    nsTestMode::AppendTrace("", 1);  // no file set: nothing happens
    for (long frame = 10; frame < 14; ++frame) {
        nsTestMode::BeginFrame();
        nsTestMode::DrawFont(clPoint2f(70, 100), "COIN OPTIONS", nsTestMode::COLOR_RED, 3, 5);
        nsTestMode::DrawFontNum(nsTestMode::COLOR_WHITE, clPoint2f(680, 40), 4, "%s",
                                frame < 12 ? "MENU" : "COIN\tOPTIONS");
        nsTestMode::AppendTrace(path, frame);
    }
    EXPECT_EQ(Read(path),
              "frame 10\n70 100 3 FF0000FF COIN OPTIONS\n680 40 4 FFFFFFFF MENU\n"
              "frame 12\n70 100 3 FF0000FF COIN OPTIONS\n680 40 4 FFFFFFFF COIN    OPTIONS\n");
    nsTestMode::BeginFrame();
    nsTestMode::AppendTrace(path, 20);  // an empty frame is a change too
    EXPECT_NE(Read(path).find("frame 20\n"), std::string::npos);
}

}  // namespace
