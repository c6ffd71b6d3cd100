#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "common/GroundColl.h"
#include "mkdata/GroundHit.h"

namespace {

// A file as start-up holds it: a heap buffer of words.
struct stLoaded {
    std::vector<uint32_t> words;
    size_t size = 0;
    explicit stLoaded(const std::string& bytes) : words(bytes.size() / 4 + 1), size(bytes.size()) {
        if (size) std::memcpy(words.data(), bytes.data(), size);
    }
    stGroundCollHeader* map() { return clGroundColl::mapping(words.data(), size); }
};

class GroundCollTest : public ::testing::Test {
protected:
    void TearDown() override { clGroundColl::setGround(nullptr, nullptr); }
};

TEST_F(GroundCollTest, MappingAcceptsFixturesAndChangesNoByte) {
    for (const std::string& f : {nsMkdata::GroundFixtureFlatGrid(), nsMkdata::GroundFixtureBridge(),
                                 nsMkdata::GroundFixtureVertical(), nsMkdata::GroundFixtureWallEdge(),
                                 nsMkdata::GroundFixtureWallLines(), nsMkdata::GroundFixtureBit31()}) {
        stLoaded l(f);
        const std::vector<uint32_t> before = l.words;
        EXPECT_EQ(l.map(), reinterpret_cast<stGroundCollHeader*>(l.words.data()));
        EXPECT_EQ(l.map(), reinterpret_cast<stGroundCollHeader*>(l.words.data()));  // twice is harmless
        EXPECT_EQ(before, l.words);
    }
}

TEST_F(GroundCollTest, MappingRefusesDamagedFiles) {
    for (const auto& [name, bytes] : nsMkdata::GroundFixtureDamaged()) {
        // Exactly the file's bytes, so a read past the end is caught by the sanitizer.
        std::vector<char> exact(bytes.begin(), bytes.end());
        std::vector<uint32_t> aligned((bytes.size() + 3) / 4);
        if (!bytes.empty()) std::memcpy(aligned.data(), bytes.data(), bytes.size());
        EXPECT_EQ(clGroundColl::mapping(bytes.empty() ? nullptr : aligned.data(), bytes.size()), nullptr)
            << name;
    }
    EXPECT_EQ(clGroundColl::mapping(nullptr, 100), nullptr);
}

TEST_F(GroundCollTest, PointQueriesOnFlatGrid) {
    stLoaded l(nsMkdata::GroundFixtureFlatGrid());
    clGroundColl::setGround(l.map(), nullptr);
    struct {
        float x, z;
        bool found;
        unsigned long attr;
    } cases[] = {
        {-15, -12, true, 10},  // first triangle of the cell
        {-12, -15, true, 11},  // second
        {-15, -15, true, 10},  // on the shared diagonal: the first in the list wins
        {19.9f, 19.9f, true, 10},
        {-25, 0, true, 10},  // half a cell before the low edge: column 0 (no
                             // triangle rect holds it? see below)
        {-35, 0, false, 0},  // one and a half cells before: off the grid
        {45, 0, false, 0},
        {NAN, 0, false, 0},
        {INFINITY, 0, false, 0},
        {0, -1e30f, false, 0},
    };
    for (const auto& c : cases) {
        const stVector3 p = {c.x, 50.0f, c.z};
        float y = 99;
        stVector3 n = {};
        unsigned long a = 0;
        const bool got = clGroundColl::chkPoint(0, &p, &y, &n, &a);
        if (c.x == -25) {
            // Column 0 by truncation, but outside every triangle of it.
            EXPECT_FALSE(got);
            stGroundColl* block[9];
            clGroundColl::getBlock(c.x, c.z, 0, block);
            EXPECT_EQ(block[4], clGroundColl::cells(clGroundColl::headlist[0]) + 2 * 4 + 0);
            EXPECT_EQ(block[3], nullptr);
            EXPECT_NE(block[5], nullptr);
            continue;
        }
        EXPECT_EQ(got, c.found) << c.x << " " << c.z;
        if (got) {
            EXPECT_FLOAT_EQ(y, 0.0f);
            EXPECT_FLOAT_EQ(n.y, 1.0f);
            EXPECT_EQ(a, c.attr) << c.x << " " << c.z;
        } else {
            EXPECT_EQ(y, 99.0f);
        }
    }
    // Layers: out of range or unset.
    const stVector3 p = {0, 0, 0};
    float y = 0;
    EXPECT_FALSE(clGroundColl::chkPoint(2, &p, &y, nullptr, nullptr));
    EXPECT_FALSE(clGroundColl::chkPoint(-1, &p, &y, nullptr, nullptr));
    EXPECT_FALSE(clGroundColl::chkPoint(1, &p, &y, nullptr, nullptr));  // no shadow layer (New York)
    bool nearest = true;
    EXPECT_FALSE(clGroundColl::chkPointHeightDifference(1, &p, 0, &y, nullptr, nullptr, &nearest));
    EXPECT_FALSE(nearest);
    EXPECT_FALSE(clGroundColl::chkPointC(0, &p, &y, nullptr));
    stGroundColl* block[9];
    clGroundColl::getBlock(0, 0, 1, block);
    for (stGroundColl* b : block) EXPECT_EQ(b, nullptr);
}

TEST_F(GroundCollTest, GridEdgeByTruncation) {
    // -0.5 x cell width - x offset falls in column 0; -1.5 x is outside.
    stLoaded l(nsMkdata::GroundFixtureFlatGrid());
    clGroundColl::setGround(l.map(), nullptr);
    const stGroundCollHeader* h = clGroundColl::headlist[0];
    EXPECT_EQ(clGroundColl::cellAt(h, -0.5f * 10 - 20, -15), clGroundColl::cells(h) + 0);
    EXPECT_EQ(clGroundColl::cellAt(h, -1.5f * 10 - 20, -15), nullptr);
    EXPECT_EQ(clGroundColl::cellAt(h, -15, -0.5f * 10 - 20), clGroundColl::cells(h) + 0);
    EXPECT_EQ(clGroundColl::cellAt(h, 20.0f, 0), nullptr);  // the high edge is outside
}

TEST_F(GroundCollTest, BridgeHeightDifference) {
    stLoaded l(nsMkdata::GroundFixtureBridge());
    clGroundColl::setGround(l.map(), l.map());
    struct {
        float y, lift;
        float ground;
        bool nearest;
        unsigned long attr;
    } cases[] = {
        {5, 0, 0, false, 1},    // between the decks: the lower one
        {20, 0, 10, false, 5},  // above both: the upper one
        {8, 2, 10, false, 5},   // the lift raises the probe onto the upper deck
        {-5, 0, 0, true, 1},    // below both: the nearest deck, flagged
        {-100, 0, 0, true, 1},
    };
    for (int layer : {0, 1})
        for (const auto& c : cases) {
            const stVector3 p = {30, c.y, 50};
            float y = 0;
            stVector3 n = {};
            unsigned long a = 0;
            bool nearest = !c.nearest;
            ASSERT_TRUE(clGroundColl::chkPointHeightDifference(layer, &p, c.lift, &y, &n, &a, &nearest));
            EXPECT_FLOAT_EQ(y, c.ground) << c.y;
            EXPECT_EQ(nearest, c.nearest) << c.y;
            EXPECT_EQ(a, c.attr) << c.y;
            EXPECT_FLOAT_EQ(n.y, 1.0f);
        }
    // chkPoint takes the first triangle found whatever the probe height.
    const stVector3 p = {30, 20, 50};
    float y = 0;
    unsigned long a = 0;
    ASSERT_TRUE(clGroundColl::chkPoint(0, &p, &y, nullptr, &a));
    EXPECT_FLOAT_EQ(y, 0.0f);
    // Off the grid the height is the no-ground value.
    const stVector3 off = {-500, 0, 0};
    y = 0;
    EXPECT_FALSE(clGroundColl::chkPointHeightDifference(0, &off, 0, &y, nullptr, nullptr, nullptr));
    EXPECT_EQ(y, -100000.0f);
}

TEST_F(GroundCollTest, EqualHeightsAndVerticalFace) {
    stLoaded l(nsMkdata::GroundFixtureVertical());
    clGroundColl::setGround(l.map(), nullptr);
    // The b = 0 triangle lists first: its height is the probe's own.
    const stVector3 p = {20, 42, 80};
    float y = 0;
    unsigned long a = 99;
    ASSERT_TRUE(clGroundColl::chkPoint(0, &p, &y, nullptr, &a));
    EXPECT_FLOAT_EQ(y, 42.0f);
    EXPECT_EQ(a, 0u);

    stLoaded b(nsMkdata::GroundFixtureBridge());
    std::vector<uint32_t> same = b.words;  // both decks at height 0
    stGroundCollHeader* h = clGroundColl::mapping(same.data(), b.size);
    ASSERT_NE(h, nullptr);
    stGroundCollPlane* t = clGroundColl::planes(h, clGroundColl::cells(h));
    for (int i = 2; i < 4; ++i) {
        for (stVector3& v : t[i].p) v.y = 0;
        t[i].d = 0;
    }
    clGroundColl::setGround(h, nullptr);
    const stVector3 q = {30, 5, 50};
    ASSERT_TRUE(clGroundColl::chkPointHeightDifference(0, &q, 0, &y, nullptr, &a, nullptr));
    EXPECT_EQ(a, 5u);  // the later one of equal height
    ASSERT_TRUE(clGroundColl::chkPoint(0, &q, &y, nullptr, &a));
    EXPECT_EQ(a, 1u);  // the first one
}

TEST_F(GroundCollTest, ChkPoint2FirstRectangleDecides) {
    stLoaded l(nsMkdata::GroundFixtureFlatGrid());
    clGroundColl::setGround(l.map(), nullptr);
    float y = 0;
    const stVector3 inFirst = {-15, 0, -12};
    EXPECT_TRUE(clGroundColl::chkPoint2(0, &inFirst, &y, nullptr));
    // In the second triangle: the first's rectangle holds it too and decides.
    const stVector3 inSecond = {-12, 0, -15};
    EXPECT_FALSE(clGroundColl::chkPoint2(0, &inSecond, &y, nullptr));
    EXPECT_TRUE(clGroundColl::chkPoint(0, &inSecond, &y, nullptr, nullptr));
}

TEST_F(GroundCollTest, WallHighKeepsLastValue) {
    EXPECT_EQ(clGroundColl::setWallHigh(3.0f), 0.0f);
    EXPECT_EQ(clGroundColl::setWallHigh(0.0f), 3.0f);
}

}  // namespace

#include "common/PlaneHitManager.h"

namespace {

class GroundCollObjectTest : public ::testing::Test {
protected:
    void TearDown() override {
        clGroundColl::setGround(nullptr, nullptr);
        delete clPlaneHitManager::getInstance();
    }
    void use(const std::string& bytes) {
        m_file = std::make_unique<stLoaded>(bytes);
        clGroundColl::setGround(m_file->map(), nullptr);
        ASSERT_NE(clGroundColl::headlist[0], nullptr);
    }
    std::unique_ptr<stLoaded> m_file;
};

TEST_F(GroundCollObjectTest, WallEdgeCrossing) {
    use(nsMkdata::GroundFixtureWallEdge());
    struct {
        const char* name;
        float x0, z0, x1, z1;
        bool crosses;
    } cases[] = {
        {"through the wall edge", 4, 10, 8, 10, true},
        {"ending on it", 4, 10, 5, 10, true},
        {"along it", 5, 2, 5, 18, false},
        {"short of it", 3, 10, 4.5f, 10, false},
        {"standing still", 4, 10, 4, 10, false},
    };
    for (const auto& c : cases) {
        clGroundColl o(c.x0, 0, c.z0);
        EXPECT_TRUE(o.getFlag()) << c.name;
        o.setPosition(c.x1, 3, c.z1);
        EXPECT_EQ(o.chkWall(), c.crosses) << c.name;
        if (c.crosses) {
            EXPECT_FLOAT_EQ(o.getWallHitPos()->x, 5.0f) << c.name;
            EXPECT_FLOAT_EQ(o.getWallHitPos()->z, 10.0f) << c.name;
            EXPECT_FLOAT_EQ(o.getWallNormal()->x, 1.0f) << c.name;
            EXPECT_FLOAT_EQ(o.getWallNormal()->z, 0.0f) << c.name;
        }
    }
}

TEST_F(GroundCollObjectTest, StopSlideReflect) {
    use(nsMkdata::GroundFixtureWallEdge());
    clGroundColl o(4, 0, 10);
    EXPECT_TRUE(o.setPosition(8, 7, 10));
    EXPECT_FLOAT_EQ(o.getPosY(), 0.0f);  // snapped onto the ground
    EXPECT_EQ(o.getGrdAtrb(), 3u);
    ASSERT_TRUE(o.chkWall());
    EXPECT_TRUE(o.stop());
    EXPECT_FLOAT_EQ(o.getPosX(), 3.0f);  // 2 units back from the wall
    EXPECT_FLOAT_EQ(o.getPosZ(), 10.0f);
    EXPECT_FLOAT_EQ(o.getRetVec()->x, -5.0f);

    // slide: one unit along the wall toward the previous position's side
    // (here neither side: minus), then stop again from the last hit.
    clGroundColl s(4, 0, 10);
    s.setPosition(8, 0, 10);
    ASSERT_TRUE(s.chkWall());
    s.slide();
    // After the first stop (3, 10); along the wall to (3, 9); the second stop
    // backs 2 units from the hit (3, 10) toward (4, 10) - (3, 9).
    EXPECT_NEAR(s.getPosX(), 3.0f + std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(s.getPosZ(), 10.0f + std::sqrt(2.0f), 1e-5);

    struct {
        float x0, z0, x1, z1;
        float dx, dz;
    } mirrors[] = {
        {4, 10, 8, 10, -1, 0},  // straight into the wall: reversed
        {4, 10, 8, 14, -1, 1},  // at 45 degrees: the x part turns
    };
    for (const auto& m : mirrors) {
        clGroundColl r(m.x0, 0, m.z0);
        r.setPosition(m.x1, 0, m.z1);
        ASSERT_TRUE(r.chkWall());
        stVector3 dir;
        EXPECT_TRUE(r.reflect(&dir));
        const float len = std::sqrt(m.dx * m.dx + m.dz * m.dz);
        EXPECT_NEAR(dir.x, m.dx / len, 1e-5);
        EXPECT_NEAR(dir.z, m.dz / len, 1e-5);
        EXPECT_NEAR(r.getReflectPower(), std::hypot(m.x1 - m.x0, m.z1 - m.z0), 1e-4);
    }
    // stop without movement
    clGroundColl still(4, 0, 10);
    still.setPosition(4, 0, 10);
    EXPECT_FALSE(still.stop());
    EXPECT_EQ(still.getWallHitPos()->x, 0.0f);
}

TEST_F(GroundCollObjectTest, WallLinesInExaminationOrder) {
    use(nsMkdata::GroundFixtureWallLines());
    clGroundColl o(4, 0, 10);
    o.setPosition(16, 0, 10);
    ASSERT_TRUE(o.chkWall());
    EXPECT_FLOAT_EQ(o.getWallHitPos()->x, 12.0f);  // listed first, though x = 8 is nearer
    EXPECT_FLOAT_EQ(o.getWallNormal()->x, -1.0f);

    // chk2Point without a plane list: a wall only counts when the far end is off the ground.
    stVector3 from = {4, 0, 10}, onGround = {16, 0, 10}, off = {45, 0, 10}, hit, n;
    EXPECT_FALSE(clGroundColl::chk2Point(0, &from, &onGround, &hit, &n));
    ASSERT_TRUE(clGroundColl::chk2Point(0, &from, &off, &hit, &n));
    EXPECT_FLOAT_EQ(hit.x, 10.0f);
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
    EXPECT_FLOAT_EQ(n.x, -1.0f);
}

TEST_F(GroundCollObjectTest, CreateWallAndPlaneHits) {
    EXPECT_EQ(clGroundColl::createWall(), -1);  // no manager
    clPlaneHitManager::create({nullptr, 0}, 0);
    EXPECT_EQ(clGroundColl::createWall(), 0);  // no ground layer
    use(nsMkdata::GroundFixtureFlatGrid());
    EXPECT_EQ(clGroundColl::createWall(), 0);
    use(nsMkdata::GroundFixtureBit31());
    EXPECT_EQ(clGroundColl::createWall(), 6);  // three triangles, two cells each
    // chk2Point asks the planes first, 2 units back, at the ground's height.
    stVector3 from = {10, 0, 4.2f}, to = {10, 0, 0.5f}, hit, n;
    ASSERT_TRUE(clGroundColl::chk2Point(0, &from, &to, &hit, &n));
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
    EXPECT_GT(hit.z, 2.0f);
}

TEST_F(GroundCollObjectTest, WithoutGroundLayer) {
    clGroundColl o(1, 2, 3);
    EXPECT_FALSE(o.getFlag());
    EXPECT_FALSE(o.setPosition(4, 5, 6));
    EXPECT_FLOAT_EQ(o.getPosY(), 5.0f);
    EXPECT_EQ(o.getGrdPlane(), nullptr);
    EXPECT_EQ(o.getGrdAtrb(), 0u);
    EXPECT_FALSE(o.chkWall());
    stVector3 a = {0, 0, 0}, b = {9, 0, 9}, hit, n;
    EXPECT_FALSE(clGroundColl::chk2Point(0, &a, &b, &hit, &n));
}

}  // namespace

#include <boost/filesystem.hpp>

#include "common/GroundCollExercise.h"
#include "support/TestSupport.h"

namespace {

// The fuzz target's seeds: the fixtures are taken, the damaged ones refused.
TEST(GroundCollSeeds, ReplayTheFuzzCorpus) {
    namespace fs = boost::filesystem;
    int taken = 0, refused = 0;
    for (const fs::directory_entry& e :
         fs::directory_iterator(nsTest::SourceDir() + "/tests/fuzz/corpus/GroundColl")) {
        const std::string bytes = nsTest::ReadFile(e.path().string());
        const bool ok = nsTestGround::Exercise(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(ok, e.path().filename().string().rfind("damaged", 0) != 0) << e.path();
        ++(ok ? taken : refused);
    }
    EXPECT_GE(taken, 6);
    EXPECT_GE(refused, 3);
}

}  // namespace
