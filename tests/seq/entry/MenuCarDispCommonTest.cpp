// The menu car displays' settings reads on damaged tables: every read stays
// inside its section and its line, and what is missing keeps its default.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "mkdata/Mkdata.h"
#include "seq/entry/MenuCarDispCommon.h"
#include "support/TestSupport.h"

namespace {

using namespace nsMenuCarDisp;

// Feeds whole, cut and missing tables to the menu car displays' readers and checks both the result
// and the values left behind. Each test gets its own temporary folder as working directory and its
// own CSV manager; Table writes a text there and returns the relative name that the reader then
// opens. The light test parses its text in memory instead, and the range and mirror checks need no
// fixture.
class MenuCarDispCommonTest : public ::testing::Test {
protected:
    MenuCarDispCommonTest() : m_cwd(m_dir.path()) {}
    void SetUp() override { m_csv = std::make_unique<clCSVObjectManager>(8u); }
    // A fresh table under its own name, so the cache holds no older copy.
    std::string Table(const std::string& text) {
        const std::string rel = "t" + std::to_string(m_next++) + ".csv";
        std::string error;
        EXPECT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), rel, text, error)) << error;
        return rel;
    }
    // Must stay declared before m_cwd, whose constructor takes this folder's path; members are
    // built in the order of declaration.
    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd;
    std::unique_ptr<clCSVObjectManager> m_csv;
    int m_next = 0;
};

// The key stands in the second column and the values follow from the third. The offset counts
// lines down from the key: with 1, the line ",,3,4" gives 4 for AXIS_Y.
TEST_F(MenuCarDispCommonTest, CarMatLinesAreReadOnlyInsideTheirSection) {
    const std::string head = "<<car_mat_data>>\n,,AXIS_X,AXIS_Y\n";
    struct {
        const char* name;
        std::string text;
        int offset;
        bool found;
        float second;  // the value read from AXIS_Y, 7 when kept
    } cases[] = {
        {"whole line", head + ",Key,1,2\n<<end_car_mat_data>>\n", 0, true, 2},
        {"no end marker: the section runs to the end", head + ",Key,1,2\n", 0, true, 2},
        {"line below the key", head + ",Key,1,2\n,,3,4\n<<end_car_mat_data>>\n", 1, true, 4},
        {"key as the last line before the marker", head + ",Key,1,2\n<<end_car_mat_data>>\n,,3,4\n", 1, false, 7},
        {"key after the section", head + "<<end_car_mat_data>>\n,Key,1,2\n", 0, false, 7},
        {"line cut short", head + ",Key,1\n<<end_car_mat_data>>\n", 0, true, 7},
        {"no header", "<<car_mat_data>>\n,Key,1,2\n<<end_car_mat_data>>\n", 0, false, 7},
        {"no section", ",,AXIS_X,AXIS_Y\n,Key,1,2\n", 0, false, 7},
        {"empty file", "", 0, false, 7},
    };
    for (const auto& c : cases) {
        const std::string path = Table(c.text);
        float v[2] = {7, 7};
        // Found and filled are separate results: the line cut after 1 still returns true, but its
        // second value keeps the 7 set above.
        EXPECT_EQ(ReadCarMatLine(path.c_str(), "Key", c.offset, v, 2), c.found) << c.name;
        EXPECT_EQ(v[1], c.second) << c.name;
    }
    float v[2] = {7, 7};
    EXPECT_FALSE(ReadCarMatLine("missing.csv", "Key", 0, v, 2));
    EXPECT_EQ(v[0], 7.0f);
}

TEST_F(MenuCarDispCommonTest, LightLinesKeepTheLightWhenNotFound) {
    clCSVObject csv;
    csv.loadString(std::string("<<lighting_data>>\n,,ambient\n,Light,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1,2,3\n") +
                   "<<end_lighting_data>>\n");
    clLight l;
    // A value that the table does not hold, so an overwrite by the failed read would show.
    l.ambient[0] = 0.99f;
    EXPECT_FALSE(ReadLightLine(csv, "lighting_data", "Light", 1, &l)) << "the line below is the end marker";
    EXPECT_EQ(l.ambient[0], 0.99f);
    // The row's twelve numbers are read in threes: 0.9 ends the third group, specular, and 1, 2, 3
    // are the position. The fourth components checked below do not come from the row.
    ASSERT_TRUE(ReadLightLine(csv, "lighting_data", "Light", 0, &l));
    EXPECT_FLOAT_EQ(l.ambient[0], 0.1f);
    EXPECT_FLOAT_EQ(l.specular[2], 0.9f);
    EXPECT_FLOAT_EQ(l.position[2], 3.0f);
    EXPECT_EQ(l.position[3], 0.0f) << "a directional light";
    EXPECT_EQ(l.diffuse[3], 1.0f);
}

// A value out of range falls back to 1, not to the nearest limit: body colour 9, wing 4 and wheel
// 31 all become 1, as does aero 0. Vinyl 17, fin 2 and bonnet 5 are in range and stay.
TEST(MenuCarDisp, PartsAreHeldToTheirRanges) {
    stCarParts in;
    in.m_bodyColor = 9;
    in.m_vinyl = 17;
    in.m_aero = 0;
    in.m_fin = 2;
    in.m_wing = 4;
    in.m_bonnet = 5;
    in.m_wheel = 31;
    const stCarParts out = ClampParts(in);
    EXPECT_EQ(out.m_bodyColor, 1);
    EXPECT_EQ(out.m_vinyl, 17);
    EXPECT_EQ(out.m_aero, 1);
    EXPECT_EQ(out.m_fin, 2);
    EXPECT_EQ(out.m_wing, 1);
    EXPECT_EQ(out.m_bonnet, 5);
    EXPECT_EQ(out.m_wheel, 1);
    // The mirror floor: 3.4 under car 5, 3.1 under the others.
    EXPECT_FLOAT_EQ(MirrorMatrix(clMatrix44f(), TireOffsetY(5))[13], -6.8f);
    // Mirroring at height -h turns y into -y - 2h, so the translation in element 13 is twice the
    // offset: 3.1 gives -6.2. A point at -3.1 stays where it is.
    EXPECT_FLOAT_EQ(MirrorMatrix(clMatrix44f(), TireOffsetY(2))[13], -6.2f);
    EXPECT_EQ(MirrorMatrix(clMatrix44f(), 3.1f)[5], -1.0f);
}

}  // namespace
