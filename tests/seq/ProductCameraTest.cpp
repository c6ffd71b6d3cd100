/*
 * Writes finish-camera tables to a temporary directory, loads them through clProductCamera and
 * checks the source frame count and the resampled path. The fixture keeps clAppSystem alive around
 * each test, because the frame rate is set there before a table is loaded. Numbered records let a
 * test read back from a played record which source frame, or halfway point, it came from.
 */
#include "seq/ProductCamera.h"

#include <gtest/gtest.h>

#include <fstream>

#include "mkdata/FinishCamera.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"

namespace {

using nsMkdata::stFinishCamRecord;

// Records whose values tell their source frame: eye.x = 10 f, roll = f.
std::vector<stFinishCamRecord> Numbered(int n) {
    std::vector<stFinishCamRecord> v(n);
    // The fields scale the frame differently, so a mixed-up field shows: frame 3 has eye z -6,
    // target z 9 and roll 3.
    for (int f = 0; f < n; ++f) v[f] = {{10.0f * f, 1.0f, -2.0f * f}, {0.0f, 14.0f, 3.0f * f}, 1.0f * f};
    return v;
}

class ProductCameraTest : public ::testing::Test {
protected:
    void SetUp() override { clAppSystem::create(); }
    // The rate goes back to 60 first, while the instance still exists; a test can leave it at 30
    // or 120.
    void TearDown() override {
        clAppSystem::getInstance()->setFrameRate(60);
        clAppSystem::destroy();
    }
    std::string Write(const std::string& bytes) {
        const std::string path = m_dir.file("cam.bin");
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the path is returned. Each call replaces the previous table.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    nsTest::clTempDir m_dir;
};

struct stCase {
    const char* name;
    int fps;
    int32_t count;   // written in the header
    int records;     // written after it
    // Counts the whole source records, not the played ones: one record at 30 fps gives 1 here and
    // 0 played.
    int frameCount;  // expected
    int played;      // expected records as played
    float firstSource, lastSource;  // expected source frames of the first and last played record
};

TEST_F(ProductCameraTest, ReadsAndResamplesTable) {
    // At 30 fps frames 2, 4 to 598 play, (598 - 2) / 2 + 1 = 299. At 120 fps 0.5 to 598.5 in half
    // steps gives 1197. A header count beyond the data is cut to the whole records present.
    const stCase cases[] = {
        {"60 fps keeps the file", 60, 600, 600, 600, 600, 0.0f, 599.0f},
        {"30 fps takes every second", 30, 600, 600, 600, 299, 2.0f, 598.0f},
        {"120 fps halves", 120, 600, 600, 600, 2 * 600 - 3, 0.5f, 598.5f},
        {"count 1 at 30 fps", 30, 1, 1, 1, 0, 0, 0},
        {"count 0", 60, 0, 10, 0, 0, 0, 0},
        {"negative count", 60, -5, 10, 0, 0, 0, 0},
        {"truncated file", 60, 600, 100, 100, 100, 0.0f, 99.0f},
        {"huge count", 60, 0x7FFFFFFF, 600, 600, 600, 0.0f, 599.0f},
        {"huge count at 30 fps", 30, 0x7FFFFFFF, 600, 600, 299, 2.0f, 598.0f},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        clAppSystem::getInstance()->setFrameRate(c.fps);
        std::string bytes = nsMkdata::FinishCamBytes(c.count, Numbered(c.records));
        if (std::string(c.name) == "truncated file") bytes += std::string(13, '\x7f');  // a partial record
        clProductCamera cam;
        cam.Init(Write(bytes).c_str());
        EXPECT_EQ(cam.GetFrameCount(), c.frameCount);
        const std::vector<stCamData>& d = cam.GetCamData();
        ASSERT_EQ(static_cast<int>(d.size()), c.played);
        // front() and back() need at least one record.
        if (d.empty()) continue;
        EXPECT_FLOAT_EQ(d.front().roll, c.firstSource);
        EXPECT_FLOAT_EQ(d.front().eye[0], 10.0f * c.firstSource);
        EXPECT_FLOAT_EQ(d.front().target[2], 3.0f * c.firstSource);
        EXPECT_FLOAT_EQ(d.back().roll, c.lastSource);
        EXPECT_FLOAT_EQ(d.back().eye[2], -2.0f * c.lastSource);
    }
}

TEST_F(ProductCameraTest, At120FpsAlternatesHalfwayAndSourceRecords) {
    clAppSystem::getInstance()->setFrameRate(120);
    clProductCamera cam;
    cam.Init(Write(nsMkdata::FinishCamBytes(4, Numbered(4))).c_str());
    std::vector<float> rolls;
    for (const stCamData& d : cam.GetCamData()) rolls.push_back(d.roll);
    // Four records give 2 * 4 - 3 = 5; the first and last source frames are not played themselves.
    // Halves are exact in float, so plain equality holds.
    EXPECT_EQ(rolls, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f, 2.5f}));
}

TEST_F(ProductCameraTest, MissingOrEmptyFileGivesNoPath) {
    // The second input is shorter than the 32-bit count; its explicit length keeps the zero byte.
    for (const std::string& bytes : {std::string(), std::string("\x02\x00", 2)}) {
        clProductCamera cam;
        cam.Init(Write(bytes).c_str());
        EXPECT_EQ(cam.GetFrameCount(), 0);
        EXPECT_TRUE(cam.GetCamData().empty());
    }
    clProductCamera cam;
    cam.Init(m_dir.file("absent.bin").c_str());
    EXPECT_EQ(cam.GetFrameCount(), 0);
    EXPECT_TRUE(cam.GetCamData().empty());
}

TEST_F(ProductCameraTest, SampleDataPathsAreWholeOrbitsFromFrontToRear) {
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteFinishCameras(m_dir.path(), error)) << error;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        clProductCamera cam;
        cam.Init(m_dir.file("data/finish/camera/finish_cam" + std::to_string(k) + ".bin").c_str());
        ASSERT_EQ(cam.GetFrameCount(), 600);
        const stCamData& first = cam.GetCamData().front();
        const stCamData& last = cam.GetCamData().back();
        EXPECT_GT(first.eye[2], 70.0f);
        EXPECT_LT(last.eye[2], -70.0f);
        for (const stCamData& d : cam.GetCamData()) {
            EXPECT_GE(d.eye[1], 15.0f);
            EXPECT_LE(d.eye[1], 40.0f);
            EXPECT_EQ(d.roll, 0.0f);
        }
    }
}

}  // namespace
