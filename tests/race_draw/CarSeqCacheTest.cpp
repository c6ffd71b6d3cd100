/*
 * Checks exactly which texture files nsSeqCache::EntryCarCache enters in the file cache for a
 * given car. The fixture writes generated tables and stub textures to a temporary directory, makes
 * that the working directory, then creates the table and cache managers. The cache is not passed
 * to EntryCarCache although the entries are read back from it, so it has to exist before the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CSVObjectManager.h"
#include "common/FileCacheManager.h"
#include "common/SeqCache.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarData.h"
#include "support/TestSupport.h"

namespace {

class CarSeqCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("csv/car", m_dir.path(), error)) << error;
        // Only files that exist are entered: write every candidate, also those
        // a car must not enter.
        for (const char* f :
             {"car/sub_grb/grb_col_red.dds", "car/sub_grb/grb_col_silver.dds", "car/sub_grb/grb_vinyl02.dds",
              "car/sub_grb/grb_vinyl03.dds", "car/sub_grb/grb_shadow00.dds", "car/sub_grb/grb_shadow11.dds",
              "car/sub_grb/grb_env_1.dds", "car/sub_grb/grb_env_2.dds", "car/sub_grb/grb_body01_col_01.dds",
              "car/sub_grb/grb_body01_spe.dds", "car/sub_grb/grb_body02_col.dds",
              "car/sub_grb/grb_body02_spe.dds", "car/sub_grb/grb_tire_low_col.dds",
              "wheel/te37/te37_col1.dds", "wheel/te37/te37_col2.dds", "wheel/te37/te37_tire_col1.dds",
              "wheel/te37/te37_tire_col2.dds", "wheel/te37/te37_tire_spe.dds"})
            ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), std::string("data/model/") + f, "DDS ", error));
        // The expected names are relative, such as data/model/..., so the directory must be
        // current before anything looks them up.
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        m_cache = std::make_unique<clFileCacheManager>();
    }
    void TearDown() override {
        // Teardown runs in reverse order; m_dir is a member, so the directory outlives the switch
        // back to the previous one.
        m_cache.reset();
        m_csv.reset();
        m_cwd.reset();
    }
    void ExpectEntered(const std::vector<std::string>& files) {
        // The count together with the lookups proves the exact set, provided the list names no
        // file twice.
        EXPECT_EQ(m_cache->getEntryCount(), static_cast<int>(files.size()));
        for (const std::string& f : files) EXPECT_TRUE(m_cache->isEntry(("data/model/" + f).c_str())) << f;
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clFileCacheManager> m_cache;
};

// Of the 18 files written, 7 are expected: colour 3 picks the red texture and vinyl 2 grb_vinyl02,
// while the te37 wheel files stay out.
TEST_F(CarSeqCacheTest, RaceCarEntersItsPartsTextures) {
    clCarConstructParam p;
    p.SetCarId(enGameCarId(1));
    p.SetColorId(enCarPartsBodyColorId(3));
    p.SetVinylId(enCarPartsVinylId(2));
    p.SetStageId(GAME_COURSE_CHICAGO);
    nsSeqCache::EntryCarCache(p, false, 3);
    // The own low wheel base is the low colour texture itself: entered once.
    ExpectEntered({"car/sub_grb/grb_col_red.dds", "car/sub_grb/grb_vinyl02.dds",
                   "car/sub_grb/grb_shadow00.dds", "car/sub_grb/grb_env_1.dds",
                   "car/sub_grb/grb_body01_col_01.dds", "car/sub_grb/grb_body01_spe.dds",
                   "car/sub_grb/grb_tire_low_col.dds"});
}

// Both te37 colour variants are expected here, col2 and col1, each with its tyre texture, but no
// vinyl, environment or low tyre file: 9 entries.
TEST_F(CarSeqCacheTest, MenuCarEntersTheWheelBaseTextures) {
    const clCarConstructParam p(true, enGameCarId(1), enCarPartsBodyColorId(6), enCarPartsVinylId(1),
                                CAR_PARTS_AERO_SET, CAR_PARTS_FIN_SET, enCarPartsWingId(3),
                                enCarPartsBonnetId(1), enCarPartsWheelId(5), false);
    nsSeqCache::EntryCarCache(p, true, 1);
    ExpectEntered(
        {"car/sub_grb/grb_col_silver.dds", "car/sub_grb/grb_shadow11.dds", "car/sub_grb/grb_body02_col.dds",
         "car/sub_grb/grb_body02_spe.dds", "wheel/te37/te37_col2.dds", "wheel/te37/te37_tire_col2.dds",
         "wheel/te37/te37_tire_spe.dds", "wheel/te37/te37_col1.dds", "wheel/te37/te37_tire_col1.dds"});
}

// The base is skipped when its name merely contains the colour texture's name, as xc.dds contains
// c.dds; equality is not needed.
TEST_F(CarSeqCacheTest, BaseNameHoldingTheColourTextureEntersOnlyTheColour) {
    nsTest::WriteFile(m_dir.file("data/csv/car/fc3s.csv"),
                      "<<base-texture>>\n,Texture\nNormal Base,xc.dds\n<<end-base-texture>>\n"
                      "<<body-color>>\n,Texture\nBody Color1,c.dds\n<<end-body-color>>\n");
    // Both textures exist, so a count of 1 cannot come from a missing file. They sit in the root
    // because the table's names are used without the data/model prefix.
    nsTest::WriteFile(m_dir.file("c.dds"), "DDS ");
    nsTest::WriteFile(m_dir.file("xc.dds"), "DDS ");
    clCarConstructParam p;
    p.SetCarId(enGameCarId(2));
    nsSeqCache::EntryCarCache(clCarData(p, false), -1);
    EXPECT_EQ(m_cache->getEntryCount(), 1);
    EXPECT_TRUE(m_cache->isEntry("c.dds"));
}

}  // namespace
