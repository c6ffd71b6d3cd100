#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "debug/ekCDispMesh.h"
#include "draw/DrawPrimitiveList.h"
#include "engine/area/ekStageData.h"
#include "engine/ekCAreaProcessor.h"

namespace {

constexpr int kQuadVerts = 64;  // a quad refined into 16
constexpr float kSection = 10000;

// A straight area along +z at x = id * 1e6, with its samples followed by NaN
// samples: anything read past the table shows as a NaN vertex.
struct stShortArea {
    std::vector<ek::SSectionData> sec;
    ek::SAreaData a{};
    stShortArea(int id, int sections, float halfWidth = 8000) {
        const float x = id * 1.0e6f;
        for (int i = 0; i <= sections; ++i)
            sec.push_back({i * kSection, i * kSection, x, 0, 1, -halfWidth, halfWidth, 50, 0, 0});
        const float nan = std::numeric_limits<float>::quiet_NaN();
        for (int i = 0; i < 4; ++i) sec.push_back({nan, nan, nan, nan, nan, nan, nan, nan, nan, nan});
        a.eAreaId = id;
        a.nSection = sections;
        a.fLength = sections * kSection;
        a.pSection = sec.data();
    }
};

// Which (area id, section) each entered section came from, read back from
// the first corner of its road quad; every vertex is checked finite.
std::vector<std::pair<int, int>> Entered(const clDrawPrimitiveList& list) {
    std::vector<std::pair<int, int>> out;
    for (const auto& v : list.road)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(list.road.size() % (3 * kQuadVerts), 0u);
    for (size_t b = 0; b + 3 * kQuadVerts <= list.road.size(); b += 3 * kQuadVerts) {
        const auto& l0 = list.road[b];
        out.push_back({int(std::lround((l0.x + 80) / 1.0e4f)), int(std::lround(l0.z / 100))});
    }
    return out;
}

std::vector<std::pair<int, int>> Range(int id, int from, int to) {
    std::vector<std::pair<int, int>> v;
    for (int i = from; i < to; ++i) v.push_back({id, i});
    return v;
}

void Request(const ek::SAreaData* a, int n) {
    ek::CDispMesh::pAreaData = a;
    ek::CDispMesh::nSectionCur = n;
    ek::CDispMesh::bRequested = 1;
}

}  // namespace

TEST(ekCDispMesh, EntersTwelveSectionsBehindAndThirtyTwoAhead) {
    clDrawPrimitiveList list(64);
    stShortArea prev(1, 20), cur(2, 60), next(3, 50);
    cur.a.pPrev[0] = &prev.a;
    cur.a.pNext[0] = &next.a;
    // n = 5: the previous area's last 7 sections, then the current 0 .. 36.
    Request(&cur.a, 5);
    ek::CDispMesh::Disp();
    EXPECT_EQ(ek::CDispMesh::bRequested, 0);
    std::vector<std::pair<int, int>> want = Range(1, 13, 20);
    for (auto s : Range(2, 0, 37)) want.push_back(s);
    EXPECT_EQ(Entered(list), want);

    // In the middle: n - 12 .. n + 31 of the current area only.
    Request(&cur.a, 20);
    ek::CDispMesh::Disp();
    EXPECT_EQ(Entered(list), Range(2, 8, 52));

    // Without a request nothing changes.
    const size_t before = list.road.size();
    ek::CDispMesh::Disp();
    EXPECT_EQ(list.road.size(), before);
}

// Short areas around (3 and 2 sections, a fork ahead) give only what they hold.
TEST(ekCDispMesh, ShortNeighboursAreNeverReadPast) {
    clDrawPrimitiveList list(64);
    stShortArea prev(1, 3), cur(2, 10), left(3, 2), right(4, 40);
    cur.a.pPrev[0] = &prev.a;
    cur.a.pNext[0] = &left.a;
    cur.a.pNext[1] = &right.a;
    Request(&cur.a, 4);
    ek::CDispMesh::Disp();
    std::vector<std::pair<int, int>> want = Range(1, 0, 3);
    for (auto s : Range(3, 0, 2)) want.push_back(s);
    for (auto s : Range(4, 0, 26)) want.push_back(s);
    for (auto s : Range(2, 0, 10)) want.push_back(s);
    EXPECT_EQ(Entered(list), want);
}

// One section's road quad and walls: corners, heights and texture coordinates.
TEST(ekCDispMesh, RoadAndWallsCarryTheirTextureCoordinates) {
    clDrawPrimitiveList list(64);
    const struct {
        float halfWidth;
        float u0;
    } cases[] = {{7500, 0.25f}, {45000, 0.0f}};  // 15 m: half the texture; 90 m: clamped
    for (const auto& c : cases) {
        stShortArea cur(0, 1, c.halfWidth);
        Request(&cur.a, 0);
        ek::CDispMesh::Disp();
        ASSERT_EQ(list.road.size(), size_t(3 * kQuadVerts));
        // The refined quad keeps the corners: first vertex L0, and the u range.
        const auto& first = list.road[0];
        EXPECT_FLOAT_EQ(first.x, -c.halfWidth * 0.01f);
        EXPECT_FLOAT_EQ(first.y, 0.5f);
        EXPECT_FLOAT_EQ(first.u, c.u0);
        EXPECT_FLOAT_EQ(first.v, 1);
        float umin = 1, umax = 0, wallTop = 0, wallUmin = 1, wallUmax = 0;
        for (int i = 0; i < kQuadVerts; ++i) {
            umin = std::min(umin, list.road[i].u);
            umax = std::max(umax, list.road[i].u);
        }
        for (int i = kQuadVerts; i < 3 * kQuadVerts; ++i) {
            wallTop = std::max(wallTop, list.road[i].y);
            wallUmin = std::min(wallUmin, list.road[i].u);
            wallUmax = std::max(wallUmax, list.road[i].u);
        }
        EXPECT_FLOAT_EQ(umin, c.u0);
        EXPECT_FLOAT_EQ(umax, 1 - c.u0);
        EXPECT_FLOAT_EQ(wallTop, (50 + 900) * 0.01f);  // 900 mm walls
        EXPECT_FLOAT_EQ(wallUmin, 0.012f);
        EXPECT_FLOAT_EQ(wallUmax, 0.023f);
        // The left wall starts at L0 on the ground, the right one at R1.
        EXPECT_FLOAT_EQ(list.road[kQuadVerts].x, -c.halfWidth * 0.01f);
        EXPECT_FLOAT_EQ(list.road[2 * kQuadVerts].x, c.halfWidth * 0.01f);
        EXPECT_FLOAT_EQ(list.road[2 * kQuadVerts].z, kSection * 0.01f);
    }
}

TEST(ekCDispMesh, EndLeavesAListItDidNotCreate) {
    {
        clDrawPrimitiveList own(16);
        ek::CDispMesh::Init();
        EXPECT_EQ(clDrawPrimitiveList::getInstance(), &own);
        ek::CDispMesh::End();
        EXPECT_EQ(clDrawPrimitiveList::getInstance(), &own);
    }
    ASSERT_EQ(clDrawPrimitiveList::getInstance(), nullptr);
    ek::CDispMesh::Init();
    EXPECT_NE(clDrawPrimitiveList::getInstance(), nullptr);
    ek::CDispMesh::End();
    EXPECT_EQ(clDrawPrimitiveList::getInstance(), nullptr);
    ek::CDispMesh::End();  // a second End has nothing to free
}

// The neighbour form: up to 12 road polygons of the frame, with their own
// texture coordinates, and only after a request.
TEST(ekCDispMesh, NeighbourPolygonsAroundTheFrame) {
    ek::Init_AllArea();
    ek::CAreaProcessorLoop proc;
    proc.Init(ek::Loop_SanFrancisco);
    ek::CSlit frame;
    frame.Init(&proc);
    frame.SetFirst(ek::Loop_SanFrancisco[0], 200000, 0, 0);
    clDrawPrimitiveList list(64);
    ek::CDispMesh::pSlit = &frame;
    ek::CDispMesh::bRequested = 0;
    ek::CDispMesh::Disp2();
    EXPECT_TRUE(list.road.empty());
    ek::CDispMesh::bRequested = 1;
    ek::CDispMesh::Disp2();
    EXPECT_EQ(ek::CDispMesh::bRequested, 0);
    ASSERT_EQ(list.road.size() % kQuadVerts, 0u);
    const size_t polys = list.road.size() / kQuadVerts;
    EXPECT_GE(polys, 1u);
    EXPECT_LE(polys, 12u);
    for (size_t b = 0; b < list.road.size(); b += kQuadVerts) {
        EXPECT_FLOAT_EQ(list.road[b].u, 0);
        EXPECT_FLOAT_EQ(list.road[b].v, 1);
        float umax = 0;
        for (size_t i = b; i < b + kQuadVerts; ++i) umax = std::max(umax, list.road[i].u);
        EXPECT_FLOAT_EQ(umax, 0.9f);
    }
}
