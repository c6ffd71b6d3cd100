/*
 * Checks that the loader maps the ground collision files into their global pointers, names the
 * file that stops it, and that the game program exits with status 1 in that case. The files are
 * generated into a temporary directory, and the loader finds them by paths relative to the working
 * directory. The pointers are global and are cleared with the loader object, so nothing may use
 * them after it is gone.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "mkdata/DefaultTrail.h"
#include "mkdata/GroundHit.h"
#include "mkdata/Mkdata.h"
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/CreateHitData.h"

namespace {

// Every test gets freshly generated ground files and may damage them freely. A failed assertion in
// SetUp() keeps the test body from running.
class CreateHitDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("hit/ground", m_dir.path(), error)) << error;
    }
    nsTest::clTempDir m_dir;
};

TEST_F(CreateHitDataTest, MapsTheEightFilesAndClearsThemAtTearDown) {
    nsTest::clScopedCwd cwd(m_dir.path());
    // Held on the heap so that the test can destroy it midway and look at the pointers afterwards.
    auto* hit = new clCreateHitData;
    std::string failed;
    ASSERT_TRUE(hit->load(failed)) << failed;
    for (stGroundCollHeader* h : {grd_chi_HIT, grd_lon_HIT, grd_san_HIT, grd_ny_HIT, grd_chi_drop_shadow,
                                  grd_lon_drop_shadow, grd_san_drop_shadow, grd_lon_dropshadow_at})
        ASSERT_NE(h, nullptr);
    // The course's pair selects the layers; a query lands on the generated road.
    clGroundColl::setGround(grd_lon_HIT, grd_lon_drop_shadow);
    EXPECT_GE(grd_lon_HIT->columns, 1);
    // The selected layers point into the loader's files, so they are dropped before it is deleted.
    clGroundColl::setGround(nullptr, nullptr);
    delete hit;
    EXPECT_EQ(grd_chi_HIT, nullptr);
    EXPECT_EQ(grd_lon_dropshadow_at, nullptr);
}

TEST_F(CreateHitDataTest, NamesTheFirstMissingOrDamagedFile) {
    nsTest::clScopedCwd cwd(m_dir.path());
    struct {
        const char* file;
        bool remove;
    } cases[] = {{"data/hit/grd_san_HIT.bin", true}, {"data/hit/grd_lon_dropshadow_at.bin", false}};
    for (const auto& c : cases) {
        // The good bytes go back at the end of each round, so the next case fails only on its own
        // file.
        const std::string keep = nsTest::ReadFile(c.file);
        if (c.remove)
            std::remove(c.file);
        else
            nsTest::WriteFile(c.file, keep.substr(0, 40));  // a cut header
        clCreateHitData hit;
        std::string failed;
        EXPECT_FALSE(hit.load(failed));
        EXPECT_EQ(failed, c.file);
        // This file is intact, yet its pointer is null: a failed load leaves no partial set
        // behind.
        EXPECT_EQ(grd_chi_HIT, nullptr);
        nsTest::WriteFile(c.file, keep);
    }
}

// The program itself ends with status 1 and names the file.
TEST_F(CreateHitDataTest, RacegameEndsOnAMissingGroundFile) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: start-up opens the window first";
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
    nsTest::clGameSound sound;  // the sound layer starts before the ground files
    const std::string why = sound.setUp(m_dir.path());
    if (!why.empty()) GTEST_SKIP() << why;
    for (const char* file : {"data/hit/grd_ny_HIT.bin", "data/hit/grd_chi_drop_shadow.bin"}) {
        const std::string keep = nsTest::ReadFile(m_dir.file(file));
        if (file[9] == 'n')
            std::remove(m_dir.file(file).c_str());
        else
            nsTest::WriteFile(m_dir.file(file), std::string(keep.size(), '\xFF'));
        const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/src/system/racegame"}, m_dir.path());
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        // The message has to hold the relative path, as the loader reports it.
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        nsTest::WriteFile(m_dir.file(file), keep);
    }
}

}  // namespace
