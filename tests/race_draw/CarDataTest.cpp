/*
 * Checks how clCarData turns a set of car ids into file paths, texture names and numbers read from
 * CSV tables. The fixture writes the generated tables to a temporary directory, makes that the
 * working directory and creates the table cache. clCarData is handed none of these, so they must
 * be in place before one is built. Two tests read the generated tables, the other two first
 * replace a table with a damaged one. Null, an empty string and "0" count as three different
 * answers throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/CSVObjectManager.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarData.h"
#include "support/TestSupport.h"

namespace {

// Building a std::string from a null pointer is undefined, so null becomes a visible text. This
// also keeps a null result from matching an expected "".
std::string Str(const char* s) { return s ? s : "(null)"; }

clCarConstructParam Param(int car, const stCarParts& parts, int stage = 0) {
    clCarConstructParam p;
    p.m_car = enGameCarId(car);
    p.SetParts(parts);
    p.m_stage = enGameCourseId(stage);
    return p;
}

// Ids count from 1 and select table entries by number: colour 3 reads the row "Body Color3", wheel
// 5 the column "TE37 - White".
stCarParts Parts(int color, int vinyl, int aero, int fin, int wing, int wheel) {
    stCarParts p;
    p.m_bodyColor = color;
    p.m_vinyl = vinyl;
    p.m_aero = aero;
    p.m_fin = fin;
    p.m_wing = wing;
    p.m_wheel = wheel;
    return p;
}

// A tree with the generated car tables, read through a fresh table cache.
class CarDataTest : public ::testing::Test {
protected:
    // Tables are opened by relative paths such as data/csv/car/grb.csv, hence the change of
    // directory. If the write fails, ASSERT_TRUE leaves SetUp and the test body does not run.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("csv/car", m_dir.path(), error)) << error;
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        m_csv = std::make_unique<clCSVObjectManager>(16u);
    }
    // The working directory is put back while the temporary one still exists, since m_dir is
    // destroyed only with the fixture object.
    void TearDown() override {
        m_csv.reset();
        m_cwd.reset();
    }
    // rel is both the path below the temporary directory and the key in the cache. Without the
    // Free, a table loaded for an earlier case could be served again in place of the new text.
    // Call this before building the clCarData that should see it.
    void WriteTable(const std::string& rel, const std::string& text) {
        nsTest::WriteFile(m_dir.file(rel), text);
        m_csv->Free(rel.c_str());
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clCSVObjectManager> m_csv;
};

// Holds just what differs between the cars; values that are equal for the eight, or follow from
// dir and code, are written out in the test.
struct stCarCase {
    int car;
    const char* dir;
    const char* code;
    float bodyHeight[2];  // normal, aero
    // Spork of the car's own wheel, expected for wheel 1; wheel 5 brings its own value.
    int spork;
    float rearScaling;
};

// The code is the part of dir after the underscore, and it starts the names of the car's textures.
const stCarCase kCars[] = {
    {1, "sub_grb", "grb", {1.0f, 0.8f}, 5, 1.0f},   {2, "maz_fc3s", "fc3s", {0.5f, 0.5f}, 4, 1.0f},
    {3, "maz_se3p", "se3p", {1.2f, 1.0f}, 6, 1.1f}, {4, "maz_ncec", "ncec", {0.6f, 0.5f}, 3, 1.0f},
    {5, "nis_z34", "z34", {1.5f, 1.3f}, 7, 1.1f},   {6, "nis_bnr34", "bnr34", {2.0f, 1.8f}, 8, 1.0f},
    {7, "maz_fd3s", "fd3s", {0.8f, 0.7f}, 5, 1.0f}, {8, "mit_cz4a", "cz4a", {1.8f, 1.6f}, 6, 1.0f},
};

TEST_F(CarDataTest, GeneratedCarsNormalRaceCarAndAeroMenuCar) {
    for (const stCarCase& c : kCars) {
        SCOPED_TRACE(c.code);
        const std::string dir = std::string("data/model/car/") + c.dir + "/";
        const std::string code = c.code;

        // Race car, normal body, default wheel, colour 3, vinyl 1 ("0": no decal), stage 2.
        const clCarData race(Param(c.car, Parts(3, 1, 1, 1, 1, 1), 2), false);
        EXPECT_EQ(Str(race.GetModelDirectory()), dir);
        const char* const body[3] = {"normal.bin", "normal_middle.bin", "normal_low.bin"};
        const char* const tire[3] = {"TIRE_H_ROOT.bin", "TIRE_M_ROOT.bin", "TIRE_L_ROOT.bin"};
        for (int lod = 0; lod < 3; ++lod) {
            EXPECT_EQ(Str(race.GetBodyModelPath(lod)), dir + body[lod]);
            EXPECT_EQ(Str(race.GetTireModelPath(lod)), dir + tire[lod]);
            // Wheel 1 is the car's own wheel and is part of the tyre model, so the two paths are
            // equal.
            EXPECT_EQ(Str(race.GetWheelModelPath(lod)), dir + tire[lod]);
        }
        // A level outside 0 to 2 gives null, not an empty string, on both sides of the range.
        EXPECT_EQ(race.GetBodyModelPath(3), nullptr);
        EXPECT_EQ(race.GetBodyModelPath(-1), nullptr);
        // The two base names are bare file names, while the colour, vinyl and shadow textures come
        // with the directory in front.
        EXPECT_EQ(Str(race.GetBaseTexName()), code + "_body01_col_01.dds");
        EXPECT_EQ(Str(race.GetBaseSpecularTexName()), code + "_body01_spe.dds");
        EXPECT_EQ(Str(race.GetColorTexName()), dir + code + "_col_red.dds");
        // With an argument the getter looks up that colour instead of the car's own. 8 is the last
        // colour, so 9 gives null.
        EXPECT_EQ(Str(race.GetColorTexName(enCarPartsBodyColorId(8))), dir + code + "_col_orange.dds");
        EXPECT_EQ(race.GetColorTexName(enCarPartsBodyColorId(9)), nullptr);
        EXPECT_EQ(race.GetVinylTexName(), nullptr);
        EXPECT_EQ(Str(race.GetShadowTexName()), dir + code + "_shadow00.dds");
        EXPECT_EQ(Str(race.GetSpecularTexName()), dir + code + "_env_2.dds");
        EXPECT_EQ(Str(race.GetPartsNullName(clCarData::PARTS_NULL_GT_WING_3D)), "NULL_WING_GT_3D");
        // PARTS_NULL_MAX is one past the last valid id.
        EXPECT_EQ(race.GetPartsNullName(clCarData::PARTS_NULL_MAX), nullptr);
        EXPECT_EQ(Str(race.GetDropShadowTexName()), "data/model/shadow/shadow_car00.dds");
        EXPECT_EQ(Str(race.GetWheelHighColorTexture()), "");
        EXPECT_EQ(Str(race.GetWheelHighSpecularMap()), "");
        EXPECT_EQ(Str(race.GetWheelLowColorTexture()), dir + code + "_tire_low_col.dds");
        EXPECT_EQ(Str(race.GetWheelDefaultLowBaseTexture()), dir + code + "_tire_low_col.dds");
        EXPECT_EQ(race.GetWheelSpork(), c.spork);
        EXPECT_FLOAT_EQ(race.GetBodyHeight(), c.bodyHeight[0]);
        EXPECT_FLOAT_EQ(race.GetFrontTireScaling(), 1.0f);
        EXPECT_FLOAT_EQ(race.GetRearTireScaling(), c.rearScaling);
        EXPECT_FALSE(race.IsMenu());

        // Menu car, aero body, fin and GT wing 3D, vinyl 10, wheel 5, no stage.
        const clCarData menu(Param(c.car, Parts(6, 10, 2, 2, 3, 5)), true);
        EXPECT_TRUE(menu.IsMenu());
        for (int lod = 0; lod < 3; ++lod) {
            // A menu car repeats one model for the three levels, so a caller may ask for any level
            // without knowing the presentation.
            EXPECT_EQ(Str(menu.GetBodyModelPath(lod)), dir + "aeroA.bin");
            EXPECT_EQ(Str(menu.GetTireModelPath(lod)), dir + "TIRE_H_ROOT.bin");
            EXPECT_EQ(Str(menu.GetWheelModelPath(lod)), "data/model/wheel/te37/te37_high.bin");
        }
        EXPECT_EQ(Str(menu.GetBaseTexName()), code + "_body02_col.dds");
        EXPECT_EQ(Str(menu.GetVinylTexName()), dir + code + "_vinyl10.dds");
        EXPECT_EQ(Str(menu.GetShadowTexName()), dir + code + "_shadow11.dds");
        EXPECT_EQ(menu.GetSpecularTexName(), nullptr);
        EXPECT_EQ(Str(menu.GetWheelDirectory()), "data/model/wheel/te37/");
        EXPECT_EQ(Str(menu.GetWheelHighBaseTexture()), "te37_col1.dds");
        EXPECT_EQ(Str(menu.GetWheelHighColorTexture()), "data/model/wheel/te37/te37_col2.dds");
        EXPECT_EQ(Str(menu.GetWheelLowColorTexture()), "data/model/wheel/te37/te37_tire_col2.dds");
        // The merge base stays the car's own low wheel texture.
        EXPECT_EQ(Str(menu.GetWheelDefaultLowBaseTexture()), dir + code + "_tire_low_col.dds");
        // The wheel table's spork replaces the car's, so the value is 6 for every car, whatever
        // its own is.
        EXPECT_EQ(menu.GetWheelSpork(), 6);
        EXPECT_FLOAT_EQ(menu.GetBodyHeight(), c.bodyHeight[1]);
    }
}

TEST_F(CarDataTest, CarIdAndWheelEdgeCases) {
    // Car 0 reads nothing; the menu still scales the shadow.
    const clCarData none(Param(0, Parts(1, 1, 1, 1, 1, 1)), true);
    // For car 0 the model paths are empty strings but the base texture is null, so callers have to
    // handle both.
    EXPECT_EQ(Str(none.GetBodyModelPath(0)), "");
    EXPECT_EQ(none.GetBaseTexName(), nullptr);
    EXPECT_EQ(none.GetWheelSpork(), 5);
    EXPECT_FLOAT_EQ(none.GetRearTireScaling(), 1.0f);
    // The menu multiplies the table's scale by 0.9 and 1.2; with no table the scale is 1, which
    // leaves the factors themselves.
    EXPECT_FLOAT_EQ(none.GetShadowScale().first, 0.9f);
    EXPECT_FLOAT_EQ(none.GetShadowScale().second, 1.2f);

    // Car ids above 8 take the eighth table.
    const clCarData high(Param(12, Parts(1, 1, 1, 1, 1, 1)), false);
    EXPECT_EQ(Str(high.GetModelDirectory()), "data/model/car/mit_cz4a/");

    // A wheel spork of 0 in the wheel table keeps the car's; a race car gets the three wheel levels.
    const clCarData spork0(Param(2, Parts(1, 1, 1, 1, 1, 7)), false);
    EXPECT_EQ(spork0.GetWheelSpork(), 4);
    EXPECT_EQ(Str(spork0.GetWheelModelPath(1)), "data/model/wheel/gtc/gtc_mid.bin");
    EXPECT_EQ(Str(spork0.GetWheelModelPath(2)), "data/model/wheel/gtc/gtc_low.bin");

    // The translate and the shadow scale of one car, race and menu.
    const clCarData bnr(Param(6, Parts(1, 1, 1, 1, 1, 1)), false);
    EXPECT_FLOAT_EQ(bnr.GetFrontTireTranslate().y, 0.25f);
    EXPECT_FLOAT_EQ(bnr.GetShadowScale().second, 1.15f);
    const clCarData bnrMenu(Param(6, Parts(1, 1, 1, 1, 1, 1)), true);
    // Same factors on a table value: 1.05 * 0.9 = 0.945 in the first direction, 1.15 * 1.2 = 1.38
    // in the second.
    EXPECT_FLOAT_EQ(bnrMenu.GetShadowScale().first, 1.05f * 0.9f);
    EXPECT_FLOAT_EQ(bnrMenu.GetShadowScale().second, 1.15f * 1.2f);
}

// Damaged tables: run under the sanitizers, these also show that nothing is
// read outside the table.
TEST_F(CarDataTest, DamagedCarTables) {
    struct stCase {
        const char* name;
        bool menu;
        std::string table;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*check)(const clCarData&);
    };
    const stCase cases[] = {
        {"a key missing from its section is not taken from a later one", false,
         "<<env>>\n,Path\nDirectory,car/x\n<<end-env>>\n"
         "<<body-color>>\n,Texture\nBody Color1,c1.dds\n<<end-body-color>>\n"
         "<<vinyl-color>>\n,Default Vinyl\nBody Color3,v3.dds\n<<end-vinyl-color>>\n",
         [](const clCarData& d) {
             // The path is put together as "data/model/", the directory cell, "/" and the file
             // name: "car/x" and "c1.dds" give data/model/car/x/c1.dds.
             EXPECT_EQ(Str(d.GetColorTexName(enCarPartsBodyColorId(1))), "data/model/car/x/c1.dds");
             // The car has colour 3, which is found only in the later vinyl section. The search
             // has to stop at the end marker, or v3.dds would be returned.
             EXPECT_EQ(d.GetColorTexName(), nullptr);
         }},
        {"short lines and missing cells read as not set", false,
         "<<env>>\n,Path\nDirectory\n<<end-env>>\n"
         "<<body-color>>\n,,,Texture\nBody Color3,a\n<<end-body-color>>\n"
         "<<other>>\n,,Param\nWheel Spork\nShadow Scale X,\n<<end-other>>\n"
         "<<other2>>\n,,Normal Body\nBody Height,1\n<<end-other2>>\n",
         [](const clCarData& d) {
             EXPECT_EQ(Str(d.GetModelDirectory()), "");
             EXPECT_EQ(d.GetColorTexName(), nullptr);
             // A row with a missing cell reads as 0, unlike car 0, which reads no table and keeps
             // the default of 5.
             EXPECT_EQ(d.GetWheelSpork(), 0);
             EXPECT_FLOAT_EQ(d.GetShadowScale().first, 0.0f);
             EXPECT_FLOAT_EQ(d.GetBodyHeight(), 0.0f);
         }},
        {"a section without its end marker is not read", false,
         "title\n<<model>>\n,LOD high\nNormal Body,a.bin\n"
         "<<tire>>\n,Param\nRear Scaling,2\n<<end-tire>>\n",
         [](const clCarData& d) {
             EXPECT_EQ(Str(d.GetBodyModelPath(0)), "");
             // The tyre section after the broken one is still found, so one missing end marker
             // does not cost the rest of the table.
             EXPECT_FLOAT_EQ(d.GetRearTireScaling(), 2.0f);
         }},
        {"without an end marker a section on the first line runs to the end", false,
         "<<model>>,,\n,LOD high,LOD low\nNormal Body,a.bin,0\n",
         [](const clCarData& d) {
             // No directory was read, so the path is the bare file name.
             EXPECT_EQ(Str(d.GetBodyModelPath(0)), "a.bin");
             // A model cell of "0" means no model and reads as an empty string.
             EXPECT_EQ(Str(d.GetBodyModelPath(2)), "");
         }},
        {"missing columns: no menu models, no translate, no base texture", true,
         "<<model>>\n,LOD high\nNormal Body,a.bin\n<<end-model>>\n"
         "<<tire>>\n,Param\nFront Scaling,-1\nFront Translate,5\n<<end-tire>>\n"
         "<<base-texture>>\n,Name\nNormal Base,b.dds\n<<end-base-texture>>\n",
         [](const clCarData& d) {
             // The menu takes its model from a column of its own and does not fall back to "LOD
             // high".
             EXPECT_EQ(Str(d.GetBodyModelPath(0)), "");
             // A negative scaling is refused and the default of 1 stays.
             EXPECT_FLOAT_EQ(d.GetFrontTireScaling(), 1.0f);
             EXPECT_FLOAT_EQ(d.GetFrontTireTranslate().x, 0.0f);
             EXPECT_EQ(d.GetBaseTexName(), nullptr);
         }},
        {"a base texture cell of 0 is taken as written", false,
         "<<base-texture>>\n,Texture\nNormal Base,0\n<<end-base-texture>>\n",
         [](const clCarData& d) { EXPECT_EQ(Str(d.GetBaseTexName()), "0"); }},
    };
    // Every case goes through car 1, whose table is grb.csv, with body colour 3; the tables above
    // are written for these ids.
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTable("data/csv/car/grb.csv", c.table);
        const clCarData d(Param(1, Parts(3, 1, 1, 1, 1, 1)), c.menu);
        c.check(d);
    }
}

TEST_F(CarDataTest, DamagedWheelTable) {
    // A column missing from the wheel table leaves the car's own wheel fields;
    // a short line gives an empty cell, and the directory is taken as written.
    WriteTable("data/csv/car/wheel.csv",
               "<<wheel>>\n,TE37 - White\nDirectory\nMenu Model,m.bin\nWheel Spork,x\n<<end-wheel>>\n"
               ",RE30 - Bronze\n");
    const clCarData te37(Param(1, Parts(1, 1, 1, 1, 1, 5)), true);
    // The empty directory cell is still joined, "data/model/" + "" + "/", which leaves the double
    // slash.
    EXPECT_EQ(Str(te37.GetWheelDirectory()), "data/model//");
    EXPECT_EQ(Str(te37.GetWheelModelPath(0)), "data/model//m.bin");
    // The cell "x" is not a number, and the car's own spork of 5 stays, as it does for a cell of
    // 0.
    EXPECT_EQ(te37.GetWheelSpork(), 5);
    const clCarData re30(Param(1, Parts(1, 1, 1, 1, 1, 2)), true);
    // The RE30 heading stands after the end marker, so wheel 2 has no column in the section.
    EXPECT_EQ(Str(re30.GetWheelModelPath(0)), "");
    EXPECT_EQ(Str(re30.GetWheelDirectory()), "data/model/car/sub_grb/");
}

}  // namespace
