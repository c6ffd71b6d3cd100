#include <gtest/gtest.h>

#include <cstring>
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

#include <cmath>

#include "common/GroundColl.h"
#include "mkdata/BreakObjects.h"
#include "mkdata/CityLayout.h"
#include "mkdata/GroundHit.h"
#include "mkdata/Mkdata.h"

namespace {

// The generated ground of every city follows the road frame the engine
// drives, and reaches across the kerbs and pavements on both sides.
TEST(RoadProbeGround, GeneratedGroundFollowsTheRoad) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("hit/ground", dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    for (int course = 1; course <= 4; ++course) {
        nsRoadProbe::clRoadWalker w(course);
        float worst = 0;
        int missing = 0, samples = 0;
        // Between the cross-sections the writer used, not on them.
        for (float odo = 3700; odo < w.length(); odo += 23300) {
            // The kerbs, 0.3 m wide, are checked on a cross-section: between
            // two the road's own width may change by more than that.
            const float station = std::floor(odo / 10000) * 10000;
            // The frame follows only a few sections a step: walk it there.
            for (float o = station - 20000; o < station; o += 2000) w.at(std::fmax(o, 0.0f), 0);
            const nsRoadProbe::stRoadSample k = w.at(station, 0);
            for (const auto& kerb :
                 {std::make_pair(k.leftPX - 150, 1ul), std::make_pair(k.rightPX + 150, 1ul)}) {
                const nsRoadProbe::stRoadSample s = w.at(station, kerb.first);
                nsRoadProbe::stGroundProbe g;
                ASSERT_TRUE(nsRoadProbe::GroundUnder(course, s.x, s.y, s.z, g));
                ++samples;
                if (!g.found || g.attribute != kerb.second) ++missing;
            }
            const nsRoadProbe::stRoadSample c = w.at(odo, 0);
            struct {
                float px;
                unsigned long attribute;
            } across[] = {{0, nsMkdata::CityRoadCover(course, odo)},
                          {c.leftPX - 2500, nsMkdata::kGroundPavement},
                          {c.rightPX + 2500, nsMkdata::kGroundPavement}};
            for (const auto& a : across) {
                const nsRoadProbe::stRoadSample s = w.at(odo, a.px);
                nsRoadProbe::stGroundProbe g;
                ASSERT_TRUE(nsRoadProbe::GroundUnder(course, s.x, s.y, s.z, g));
                ++samples;
                if (!g.found || g.attribute != a.attribute) {
                    ++missing;
                    continue;
                }
                worst = std::fmax(worst, std::fabs(g.height - s.y * 0.01f));
            }
        }
        EXPECT_EQ(missing, 0) << "course " << course << " of " << samples;
        EXPECT_LT(worst, 0.5f) << "course " << course;  // 5 cm
        std::ostringstream out;
        ASSERT_TRUE(nsRoadProbe::Probe(std::to_string(course), 50000, 0, out));
        EXPECT_NE(out.str().find("ground "), std::string::npos);
        EXPECT_EQ(out.str().find("ground none"), std::string::npos) << out.str();
    }
}

// Each block's shade lies beside it on the side away from the sun.
TEST(RoadProbeGround, ShadowLayersLieAwayFromTheSun) {
    for (int course = 1; course <= 3; ++course) {
        const nsMkdata::stCityLayout& L = nsMkdata::CityLayout(course);
        ASSERT_FALSE(L.blocks.empty()) << course;
        std::string bytes = nsMkdata::CityShadowFile(course);
        std::vector<uint32_t> words(bytes.size() / 4 + 1);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        stGroundCollHeader* h = clGroundColl::mapping(words.data(), bytes.size());
        ASSERT_NE(h, nullptr);
        clGroundColl::setGround(nullptr, h);
        const float k = 1.0f / L.sun.y;
        int shaded = 0, lit = 0;
        for (const nsMkdata::stCityBlock& b : L.blocks) {
            // The middle of the block's face to the road, moved a little
            // away from and toward the sun.
            const float mx = 0.5f * (b.corner[0].x + b.corner[1].x),
                        mz = 0.5f * (b.corner[0].y + b.corner[1].y);
            const float d = 0.5f * b.height * k;
            const stVector3 away = {mx - L.sun.x * d, b.ground, mz - L.sun.z * d};
            float y = 0;
            if (clGroundColl::chkPointHeightDifference(1, &away, 2, &y, nullptr, nullptr, nullptr)) ++shaded;
            const stVector3 toward = {mx + L.sun.x * 2 * d + 1000, b.ground, mz + L.sun.z * 2 * d + 1000};
            if (!clGroundColl::chkPointHeightDifference(1, &toward, 2, &y, nullptr, nullptr, nullptr)) ++lit;
        }
        EXPECT_EQ(shaded, static_cast<int>(L.blocks.size())) << course;
        EXPECT_GT(lit, 0) << course;
        clGroundColl::setGround(nullptr, nullptr);
    }
    // New York has no shadow file.
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("hit/ground", dir.path(), error)) << error;
    EXPECT_TRUE(nsTest::ReadFile(dir.file("data/hit/grd_ny_HIT.bin")).size() > 44);
    EXPECT_EQ(nsTest::ReadFile(dir.file("data/hit/grd_lon_dropshadow_at.bin")),
              nsTest::ReadFile(dir.file("data/hit/grd_lon_drop_shadow.bin")));
}

// The engine keeps a car's corners between the road's edges, so a street
// object wholly beyond them could never be hit: each one's road face must
// stand a little over the edge on its side while its middle stays off the
// road (one narrower than that stands right on the edge).
TEST(RoadProbeGround, GeneratedStreetObjectsReachOverTheRoadsEdge) {
    for (int course = 1; course <= 4; ++course) {
        const nsMkdata::stCityLayout& L = nsMkdata::CityLayout(course);
        const std::size_t n = L.stations.size();
        const std::vector<nsMkdata::stBOPlacement> objects = nsMkdata::BreakObjectPlacement(course, false);
        ASSERT_GT(objects.size(), 100u) << course;
        int left = 0, right = 0;
        for (const nsMkdata::stBOPlacement& o : objects) {
            // The cross-section the object stands beside: least distance along the road.
            std::size_t best = 0;
            float bestAlong = 1e30f;
            for (std::size_t i = 0; i < n; ++i) {
                const stVector3& c = L.stations[i].centre;
                const stVector3& d = L.stations[(i + 1) % n].centre;
                const float dx = d.x - c.x, dz = d.z - c.z, l = std::sqrt(dx * dx + dz * dz);
                const float along = std::fabs(((o.pos.x - c.x) * dx + (o.pos.z - c.z) * dz) / l);
                const float off = std::hypot(o.pos.x - c.x, o.pos.z - c.z);
                if (off < 400 && along < bestAlong) bestAlong = along, best = i;
            }
            ASSERT_LT(bestAlong, 5.0f) << course << " type " << o.type;
            const nsMkdata::stCityStation& s = L.stations[best];
            // Across the road from its left edge, positive to the right.
            const float ax = s.pt[3].x - s.pt[2].x, az = s.pt[3].z - s.pt[2].z, w = std::hypot(ax, az);
            const float across = ((o.pos.x - s.pt[2].x) * ax + (o.pos.z - s.pt[2].z) * az) / w;
            const float half = nsMkdata::BreakObjectHalfSize(o.type).x;
            const bool onLeft = across < w * 0.5f;
            const float middleOut = onLeft ? -across : across - w;  // beyond the edge
            const float faceIn = half - middleOut;                    // over the road
            EXPECT_GE(middleOut, -0.01f) << course << " type " << o.type;
            EXPECT_GT(faceIn, 0.5f) << course << " type " << o.type << " at " << best;
            EXPECT_LE(faceIn, nsMkdata::kBreakObjectIntoRoad + 0.01f) << course << " type " << o.type;
            ++(onLeft ? left : right);
        }
        EXPECT_GT(left, 40) << course;
        EXPECT_GT(right, 40) << course;
    }
}

}  // namespace
