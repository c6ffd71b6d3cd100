// The slot handles of tyre marks, car and traffic lights and vapour ribbons,
// the tyre-mark strips, and the car lights' head-light and tail-light passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/GroundColl.h"
#include "draw/QVTexture.h"
#include "mkdata/GroundHit.h"
#include "race_draw/BlackMarkManager.h"
#include "race_draw/CarLightDrawManager.h"
#include "CarEffectDataFixture.h"
#include "race_draw/EffectPoolFixture.h"
#include "stage_effect/VaporManager.h"

namespace nsTest {
namespace {

// ---- the five kinds of handle ----

// What a handle test needs of one kind: create, release, a visible change
// through the handle and the slot count.
struct stKind {
    const char* name;
    int slots;
    // The count is the ring size in vertices for marks and vapour; the two light kinds ignore it.
    // A refused create still appends its empty handle, so indices count attempts, not successes.
    std::function<bool(clEffectManager&, int count)> create;  // true: got a live handle (kept)
    // The index is a position in the fixture's vector, not a slot number. The two part once a slot
    // is reused.
    std::function<void(clEffectManager&, int index)> release;  // the index-th handle created
    std::function<bool(clEffectManager&, int index)> live;
    // The flag is read from the manager's slot before and after the handle flips it. A null slot
    // counts as no change, so empty handles report false without a special case.
    std::function<bool(clEffectManager&, int index)> touch;  // applies a change; true when it took
};

class HandleTest : public clEffectPoolTest {
protected:
    // One vector for each kind. The lambdas in Kinds() append to these and later address their
    // handles by position.
    std::vector<clBlackMarkHandle> marks;
    std::vector<clNitroBlackMarkHandle> nitro;
    std::vector<clCarLightDrawHandle> lights;
    std::vector<clOtherCarLightDrawHandle> others;
    std::vector<clVaporHandle> vapors;
    std::unique_ptr<clCarEffectData> defaults = nsTest::EffectData();
    // Bound to the object owned by the member above, so the order of these two declarations
    // matters: members are initialised from top to bottom.
    const clCarEffectData& data = *defaults;

    // The lambdas capture this, so the returned kinds are usable only while the fixture lives. The
    // slot counts are the managers' table sizes; a wrong one would fail either the filling loop or
    // the refusal after it.
    std::vector<stKind> Kinds() {
        return {
            {"tyre mark", 32,
             [this](clEffectManager& h, int n) {
                 marks.push_back(h.GetBlackMarkManager()->CreateBlackMark(n));
                 return marks.back().slot >= 0;
             },
             [this](clEffectManager& h, int i) { h.GetBlackMarkManager()->ReleaseBlackMark(&marks[i]); },
             [this](clEffectManager& h, int i) { return h.GetBlackMarkManager()->IsLive(marks[i]); },
             [this](clEffectManager& h, int i) {
                 const clBlackMark* s = h.GetBlackMarkManager()->GetStrip(false, marks[i].slot);
                 const bool before = s && s->drawFlag;
                 marks[i].SetDrawFlag(!before);
                 // The comparison looks at the stored flag, not at what the handle claims, so a
                 // setter that silently does nothing gives false.
                 return s && s->drawFlag != before;
             }},
            {"nitro mark", 32,
             [this](clEffectManager& h, int n) {
                 nitro.push_back(h.GetBlackMarkManager()->CreateNitroBlackMark(n));
                 return nitro.back().slot >= 0;
             },
             [this](clEffectManager& h, int i) { h.GetBlackMarkManager()->ReleaseNitroBlackMark(&nitro[i]); },
             [this](clEffectManager& h, int i) { return h.GetBlackMarkManager()->IsLive(nitro[i]); },
             [this](clEffectManager& h, int i) {
                 const clBlackMark* s = h.GetBlackMarkManager()->GetStrip(true, nitro[i].slot);
                 const bool before = s && s->drawFlag;
                 nitro[i].SetDrawFlag(!before);
                 return s && s->drawFlag != before;
             }},
            {"car light", 8,
             [this](clEffectManager& h, int) {
                 lights.push_back(h.GetCarLightDrawManager()->CreateCarLight(data));
                 return lights.back().slot >= 0;
             },
             [this](clEffectManager& h, int i) { h.GetCarLightDrawManager()->ReleaseCarLight(&lights[i]); },
             [this](clEffectManager& h, int i) { return h.GetCarLightDrawManager()->IsLive(lights[i]); },
             [this](clEffectManager& h, int i) {
                 clCarLightDrawObject* o = h.GetCarLightDrawManager()->GetCarLight(lights[i].slot);
                 const bool before = o && o->headNodeFlag[4];
                 lights[i].SetHeadlightNodeFlag(4, !before);
                 return o && o->headNodeFlag[4] != before;
             }},
            {"traffic light", 30,
             [this](clEffectManager& h, int) {
                 others.push_back(h.GetCarLightDrawManager()->CreateOtherCarLight());
                 return others.back().slot >= 0;
             },
             [this](clEffectManager& h, int i) { h.GetCarLightDrawManager()->ReleaseOtherCarLight(&others[i]); },
             [this](clEffectManager& h, int i) { return h.GetCarLightDrawManager()->IsLive(others[i]); },
             [this](clEffectManager& h, int i) {
                 clOtherCarLightDrawObject* o = h.GetCarLightDrawManager()->GetOtherCarLight(others[i].slot);
                 const bool before = o && o->headNodeFlag[1];
                 others[i].SetHeadlightNodeFlag(1, !before);
                 return o && o->headNodeFlag[1] != before;
             }},
            {"vapour", 16,
             [this](clEffectManager& h, int n) {
                 vapors.push_back(h.GetVaporManager()->CreateVapor(n, nullptr, true, 0));
                 return vapors.back().slot >= 0;
             },
             [this](clEffectManager& h, int i) { h.GetVaporManager()->ReleaseVapor(&vapors[i]); },
             [this](clEffectManager& h, int i) { return h.GetVaporManager()->IsLive(vapors[i]); },
             [this](clEffectManager& h, int i) {
                 clVapor* v = h.GetVaporManager()->GetVapor(vapors[i].slot);
                 const bool before = v && v->drawFlag;
                 vapors[i].SetDrawFlag(!before);
                 return v && v->drawFlag != before;
             }},
        };
    }
    // Each kind has to start with an empty vector, because the test computes handle positions from
    // the number of creates.
    void Clear() {
        marks.clear(), nitro.clear(), lights.clear(), others.clear(), vapors.clear();
    }
};

TEST_F(HandleTest, StaleHandlesAndEmptyHandlesDoNothing) {
    for (const stKind& k : Kinds()) {
        Clear();
        clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
        // Every slot, then the one more refused.
        for (int i = 0; i < k.slots; ++i) ASSERT_TRUE(k.create(h, 100)) << k.name << " " << i;
        EXPECT_FALSE(k.create(h, 100)) << k.name << ": one more than the slots";
        // The refused create left its empty handle at position k.slots. For tyre marks, positions
        // 0 to 31 are the live handles and 32 is the empty one.
        EXPECT_FALSE(k.touch(h, k.slots)) << k.name << ": the empty handle";
        // Slot 3 released and reused by another owner.
        k.release(h, 3);
        EXPECT_FALSE(k.live(h, 3)) << k.name;
        // The other slots are still taken, so this create can succeed only in the slot just
        // released.
        ASSERT_TRUE(k.create(h, 100)) << k.name;
        // Two creates lie beyond the first full set: the refused one and the reuse. With 32 slots
        // the new owner's handle is therefore number 33.
        const int reused = k.slots + 1;
        EXPECT_TRUE(k.live(h, reused)) << k.name;
        EXPECT_FALSE(k.live(h, 3)) << k.name << ": the old handle is stale";
        EXPECT_FALSE(k.touch(h, 3)) << k.name << ": a stale handle changes nothing";
        // A stale release leaves the new owner's slot alone.
        k.release(h, 3);
        EXPECT_TRUE(k.live(h, reused)) << k.name;
        // Changing the slot through its new owner shows that the stale release left it both live
        // and writable.
        EXPECT_TRUE(k.touch(h, reused)) << k.name;
    }
}

TEST_F(HandleTest, RingsNeedRoomForAPairAndSlotsOutsideTheTableAreRefused) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    clBlackMarkManager& b = *h.GetBlackMarkManager();
    clVaporManager& v = *h.GetVaporManager();
    // A pair is two vertices, one for each edge of the strip, so a ring of 1 is the largest that
    // must still be refused.
    for (int n : {-1, 0, 1}) {
        EXPECT_EQ(b.CreateBlackMark(n).slot, -1) << n;
        EXPECT_EQ(b.CreateBlackMark(n).strip, nullptr) << n;
        EXPECT_EQ(b.CreateNitroBlackMark(n).slot, -1) << n;
        EXPECT_EQ(v.CreateVapor(n, nullptr, false, 0).slot, -1) << n;
    }
    EXPECT_EQ(b.GetStrip(false, 0), nullptr);  // nothing was created
    // Handles naming slot -1 or the count, with a pointer, are refused.
    const clBlackMarkHandle real = b.CreateBlackMark(100);
    for (int slot : {-1, 32}) {
        // The pointer is the genuine one and only the slot is wrong, so a check of the pointer
        // alone would accept this handle. The values are the nearest ones outside 0 to 31.
        clBlackMarkHandle fake(real.strip, slot);
        EXPECT_FALSE(b.IsLive(fake)) << slot;
        // Releasing through the fake must not free the real strip it points to, which the next
        // check confirms.
        b.ReleaseBlackMark(&fake);
        EXPECT_TRUE(b.IsLive(real)) << slot;
    }
    clCarLightDrawManager& l = *h.GetCarLightDrawManager();
    const auto defaults = nsTest::EffectData();
    const clCarEffectData& data = *defaults;
    const clCarLightDrawHandle car = l.CreateCarLight(data);
    for (int slot : {-1, 8}) {
        clCarLightDrawHandle fake(car.object, slot);
        EXPECT_FALSE(l.IsLive(fake)) << slot;
        l.ReleaseCarLight(&fake);
        EXPECT_TRUE(l.IsLive(car)) << slot;
    }
    const clOtherCarLightDrawHandle other = l.CreateOtherCarLight();
    clOtherCarLightDrawHandle fake(other.object, 30);
    EXPECT_FALSE(l.IsLive(fake));
    // Node bounds: 10 head nodes, 8 tail nodes, 2 traffic nodes.
    clMatrix44f m;
    // Element 12 is the x translation, which is 0 in a default matrix. The 7 marks any matrix that
    // a refused call wrote after all.
    m[12] = 7;
    car.SetHeadlightMatrix(10, m);
    car.SetTaillightMatrix(8, m);
    car.SetHeadlightMatrix(-1, m);
    other.SetHeadlightNodeFlag(2, true);
    const clCarLightDrawObject* o = l.GetCarLight(0);
    // The whole array is scanned, so an index clamped to the last node, instead of being refused,
    // would show up as well.
    for (const clMatrix44f& x : o->headMatrix) EXPECT_EQ(x[12], 0.0f);
    for (const clMatrix44f& x : o->tailMatrix) EXPECT_EQ(x[12], 0.0f);
    for (bool f : l.GetOtherCarLight(0)->headNodeFlag) EXPECT_FALSE(f);
    // Index 9 is the last valid head node. That this write arrives shows the zeros above come from
    // the bounds and not from a setter that never stores.
    car.SetHeadlightMatrix(9, m);
    EXPECT_EQ(o->headMatrix[9][12], 7.0f);
}

TEST_F(HandleTest, WithoutAHubHandlesDoNothing) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    const clBlackMarkHandle mark = h.GetBlackMarkManager()->CreateBlackMark(100);
    const clNitroBlackMarkHandle fire = h.GetBlackMarkManager()->CreateNitroBlackMark(100);
    const clCarLightDrawHandle car = h.GetCarLightDrawManager()->CreateCarLight(data);
    const clOtherCarLightDrawHandle other = h.GetCarLightDrawManager()->CreateOtherCarLight();
    const clVaporHandle vapor = h.GetVaporManager()->CreateVapor(100, nullptr, true, 0);
    // The hub and its slots are gone: each handle now points at freed memory
    // (the address sanitizer's check) and must not reach it.
    m_hub.reset();
    // These calls name no manager, so the handle itself has to notice that its owner is gone. They
    // return nothing to check; passing means that no freed memory was touched.
    mark.AddData(1.0f, clVector3f(), clMatrix44f());
    mark.SetDrawFlag(false);
    fire.AddData(1.0f, clVector3f(), clMatrix44f());
    car.SetHeadlightNodeFlag(0, true);
    car.SetHeadlightMatrix(0, clMatrix44f());
    car.SetTaillightDrawFlag(false);
    other.SetHeadlightNodeFlag(0, true);
    vapor.AddData(1, clMatrix44f(), clMatrix44f(), 0, clVector3f(), 1, 0, 0.5f);
    vapor.SetDrawFlag(false);
    EXPECT_EQ(clEffectManager::getInstance(), nullptr);
    EXPECT_EQ(clStageEffectHost::get(), nullptr);
}

// ---- tyre marks ----

class MarkTest : public clEffectPoolTest {};

TEST_F(MarkTest, PairsAfterABreakStartTransparentAndNitroFades) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    clBlackMarkManager& b = *h.GetBlackMarkManager();
    const clBlackMarkHandle mark = b.CreateBlackMark(100);
    const clNitroBlackMarkHandle fire = b.CreateNitroBlackMark(100);
    clMatrix44f car;  // lateral axis x = (1, 0, 0)
    // A reference to the live strip, so the checks below see each later AddData without fetching
    // it again.
    const clBlackMark& s = *b.GetStrip(false, mark.slot);
    // A fresh strip counts as broken: its first pair is invisible.
    mark.AddData(1.0f, clVector3f(0, 0, 0), car);
    EXPECT_EQ(s.vertices[0].alpha, 0.0f);
    EXPECT_EQ(s.vertices[1].alpha, 0.0f);
    // The pair lies one unit to either side of the given position along the lateral axis, and 0.3
    // above it. Each pair takes two entries, so the n-th pair, counted from 0, starts at vertex
    // 2n.
    EXPECT_FLOAT_EQ(s.vertices[0].x, 1.0f);
    EXPECT_FLOAT_EQ(s.vertices[1].x, -1.0f);
    EXPECT_FLOAT_EQ(s.vertices[0].y, 0.3f);
    EXPECT_FLOAT_EQ(s.vertices[0].v, 0.77f);
    mark.AddData(0.8f, clVector3f(0, 0, -1), car);
    EXPECT_FLOAT_EQ(s.vertices[2].alpha, 0.8f);
    // A break writes one invisible pair, then nothing until a positive intensity.
    mark.AddData(0.0f, clVector3f(0, 0, -2), car);
    mark.AddData(-1.0f, clVector3f(0, 0, -3), car);
    // Five calls would not fit this index: the intensities 1.0, 0.8 and 0.0 wrote a pair each,
    // making 6 vertices, and the -1.0 that followed wrote none.
    EXPECT_EQ(s.writeIndex, 6);
    mark.AddData(0.9f, clVector3f(0, 0, -4), car);
    // Vertices 4 and 5 closed the old mark at alpha 0 and 6 and 7 open the new one at alpha 0, so
    // whatever joins the two stays invisible. The given 0.9 first appears in the pair at vertex 8.
    EXPECT_EQ(s.vertices[6].alpha, 0.0f) << "no band across the gap";
    mark.AddData(0.9f, clVector3f(0, 0, -5), car);
    EXPECT_FLOAT_EQ(s.vertices[8].alpha, 0.9f);
    // The attribute changes nothing in what is written.
    clBlackMark a(10), n(10);
    // Four pairs fill 8 of the 10 vertices, so the ring does not wrap here. The x position changes
    // with i, which makes a pair stored in the wrong place visible.
    for (int i = 0; i < 4; ++i) {
        a.AddData(0.5f, clVector3f(static_cast<float>(i), 1, 2), car, BLACK_MARK_NORMAL);
        n.AddData(0.5f, clVector3f(static_cast<float>(i), 1, 2), car, BLACK_MARK_NITRO);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.vertices[static_cast<size_t>(i)].x, n.vertices[static_cast<size_t>(i)].x);
        EXPECT_EQ(a.vertices[static_cast<size_t>(i)].alpha, n.vertices[static_cast<size_t>(i)].alpha);
    }
    // Nitro marks fade 0.03 a frame: an intensity of 1 is gone after 34 frames.
    fire.AddData(1.0f, clVector3f(), car);
    // The first pair of a fresh strip has alpha 0 and nothing to fade, so a second pair is needed
    // to watch an alpha of 1 fall.
    fire.AddData(1.0f, clVector3f(0, 0, -1), car);
    const clBlackMark& f = *b.GetStrip(true, fire.slot);
    ASSERT_FLOAT_EQ(f.vertices[2].alpha, 1.0f);
    // 33 steps take off 0.99 and leave about 0.01. The 34th would give -0.02, and the exact
    // comparison with 0 below requires the alpha to stop at zero.
    for (int i = 0; i < 33; ++i) b.Update();
    EXPECT_GT(f.vertices[2].alpha, 0.0f);
    b.Update();
    EXPECT_EQ(f.vertices[2].alpha, 0.0f);
    // This strip belongs to the same manager and went through the same 34 updates.
    EXPECT_FLOAT_EQ(s.vertices[8].alpha, 0.9f) << "normal marks keep their alpha";
}

// ---- car lights ----

class LightTest : public clEffectPoolTest {};

TEST_F(LightTest, SlotsInOrderAndTheTexturesComeBack) {
    // Adds up the reference counts by file name across the texture table. Entries with a count of
    // 0 are skipped before their name is compared, and a file held in several entries is summed.
    auto counts = []() {
        std::vector<int> c;
        for (const char* f : {"ef_headlight01.dds", "ef_headlight02.dds", "car_taillight2.dds", "car_lightspot_a3.dds"}) {
            int n = 0;
            for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i)
                if (qv_control_texture[i].refCount > 0 && std::string(qv_control_texture[i].name) == f)
                    n += qv_control_texture[i].refCount;
            c.push_back(n);
        }
        return c;
    };
    const std::vector<int> before = counts();
    {
        // A manager of its own rather than the hub's, so that the end of this block destroys it
        // and the counts can be compared afterwards.
        clCarLightDrawManager l(true);
        const auto file = nsTest::EffectData(nsTest::TailLightCsv("TR_R2", "ScaleY", "2.5"));
        const clCarEffectData& data = *file;
        std::vector<clCarLightDrawHandle> h;
        for (int i = 0; i < 9; ++i) h.push_back(l.CreateCarLight(data));
        for (int i = 0; i < 8; ++i) EXPECT_EQ(h[static_cast<size_t>(i)].slot, i);
        EXPECT_EQ(h[8].slot, -1);
        EXPECT_EQ(h[8].object, nullptr);
        // The edited row TR_R2 arrives at tail index 5, while index 0 keeps the width 1. Checking
        // both catches a value applied to every node.
        EXPECT_FLOAT_EQ(l.GetCarLight(0)->tailWidth[5], 2.5f);
        EXPECT_FLOAT_EQ(l.GetCarLight(0)->tailWidth[0], 1.0f);
        l.ReleaseCarLight(&h[3]);
        // Seven slots are still taken, so the one just released is the only one left to hand out.
        EXPECT_EQ(l.CreateCarLight(data).slot, 3);
        const std::vector<int> during = counts();
        EXPECT_GT(during[0], before[0]);
        EXPECT_GT(during[3], before[3]);
    }
    // Exact equality, so one reference kept too many or given back too often for any of the four
    // files fails.
    EXPECT_EQ(counts(), before);
}

// A flat, a sloped and a holed ground under a light at the origin pointing along +z.
class SpotTest : public clEffectPoolTest {
protected:
    void TearDown() override {
        // The mapped layer was built over m_ground, which is freed with the fixture. The layer has
        // to be withdrawn first, whether or not the test did so itself.
        clGroundColl::setGround(nullptr, nullptr);
        clEffectPoolTest::TearDown();
    }
    // Cells of 10 over the rectangle, the height a function of x and z, and
    // holes where keep says no.
    static std::string Ground(float x0, float x1, float z0, float z1, const std::function<float(float, float)>& y,
                              const std::function<bool(float, float)>& keep) {
        nsMkdata::stGroundGrid g;
        g.cellWidth = g.cellDepth = 10;
        // For x from -200 to 200 this gives 40 columns, and for z from -40 to 400 the line below
        // gives 44 rows. The offsets move the rectangle's low corner to 0.
        g.columns = static_cast<int>((x1 - x0) / 10);
        g.rows = static_cast<int>((z1 - z0) / 10);
        g.xOffset = -x0;
        g.zOffset = -z0;
        std::vector<nsMkdata::stGroundTri> t;
        for (float x = x0; x < x1; x += 10)
            for (float z = z0; z < z1; z += 10) {
                // The cell's centre decides, so a cell is kept or dropped as a whole. An empty
                // function keeps every cell.
                if (keep && !keep(x + 5, z + 5)) continue;
                nsMkdata::stGroundTri a, b;
                a.p[0] = {x, y(x, z), z};
                a.p[1] = {x, y(x, z + 10), z + 10};
                a.p[2] = {x + 10, y(x + 10, z + 10), z + 10};
                // The second triangle reuses the first one's diagonal corners, so the two halves
                // of a cell meet without a gap even on sloped ground.
                b.p[0] = a.p[0];
                b.p[1] = a.p[2];
                b.p[2] = {x + 10, y(x + 10, z), z};
                t.push_back(a);
                t.push_back(b);
            }
        return nsMkdata::BuildGroundFile(g, t, {});
    }
    // Maps the file as layer 0 for the rest of the test.
    void Use(const std::string& bytes) {
        // Stored as 32-bit words for alignment. The extra word covers a size that is not a
        // multiple of 4, for example 10 bytes in 3 words, and keeps the store non-empty.
        m_ground.assign(bytes.size() / 4 + 1, 0);
        std::memcpy(m_ground.data(), bytes.data(), bytes.size());
        clGroundColl::setGround(clGroundColl::mapping(m_ground.data(), bytes.size()), nullptr);
    }
    std::vector<uint32_t> m_ground;
};

TEST_F(SpotTest, SpotVerticesOverFlatSlopedAndHoledGround) {
    CourseHub(GAME_COURSE_NEW_YORK);
    // Vertices come in pairs from the far row at 250 to the near row at 12; even ones lie at x =
    // 36 and odd ones at x = -54. The upper array holds the lift of each vertex above the ground.
    const float layoutZ[8] = {250, 250, 175.54f, 175.54f, 86.46f, 86.46f, 12, 12};
    const float upper[8] = {3, 3, 2.4f, 2.4f, 2, 2, 1.2f, 1.2f};
    // The left-hand lamp 5 above the ground at the origin, pointing along +z.
    auto lamp = [](clLightProject& spot) {
        // An identity matrix leaves the spot's layout coordinates unrotated, so they serve
        // directly as ground coordinates. Element 13 is the lamp's height.
        spot.matrix = clMatrix44f();
        spot.matrix[13] = 5.0f;
        spot.Draw(true, false);
    };
    {
        // Flat: no slope, each vertex lifted by its own amount.
        Use(Ground(-200, 200, -40, 400, [](float, float) { return 0.0f; }, nullptr));
        clLightProject spot;
        lamp(spot);
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(spot.polygon.vertex[i].y, upper[i], 1e-4f) << i;
        EXPECT_EQ(spot.leftGroundFound, 1);
        EXPECT_EQ(spot.groundHeight, 0.0f);
    }
    {
        // Sloped y = 0.01 z: the slope between the base point and the first
        // point found inside the spot, over the vertex's reach.
        Use(Ground(-200, 200, -40, 400, [](float, float z) { return 0.01f * z; }, nullptr));
        clLightProject spot;
        lamp(spot);
        // The base point lies at x = 0, z = 12, where the slope gives 0.01 * 12 = 0.12.
        const float h0 = 0.12f;
        for (int i = 0; i < 8; ++i) {
            const float xi = i % 2 == 0 ? 36.0f : -54.0f, other = i % 2 == 0 ? -54.0f : 36.0f;
            // The query point sits 20% of the way to the opposite side and 30% of the way to the
            // near row. For vertex 0 that is x = 36 - 18 = 18 and z = 250 - 71.4 = 178.6, where
            // the ground is 1.786 high.
            const float qx = xi + (other - xi) * 0.2f, qz = layoutZ[i] + (12 - layoutZ[i]) * 0.3f;
            const float h = 0.01f * qz;
            const float s = (h - h0) / std::sqrt(qx * qx + (h - h0) * (h - h0) + (qz - 12) * (qz - 12));
            // The slope is measured to the query point but applied over the full distance from the
            // base point to the vertex. For vertex 0, a slope of about 0.00994 over 240.7 gives
            // 2.39, and with 0.12 and the lift of 3 the height is about 5.51.
            const float reach = std::sqrt(xi * xi + (layoutZ[i] - 12) * (layoutZ[i] - 12));
            EXPECT_NEAR(spot.polygon.vertex[i].y, s * reach + h0 + upper[i], 2e-3f) << i;
        }
    }
    {
        // Holed: ground only under vertex 6's first query (18, 12). Vertex 4
        // takes vertex 6's height; vertex 7, done before 6, keeps its own.
        Use(Ground(0, 40, 0, 30, [](float, float) { return 0.0f; },
                   [](float x, float z) { return x >= 10 && x < 30 && z < 20; }));
        clLightProject spot;
        lamp(spot);
        // The base point is over a hole, so its height stays at the lamp's 5 while the query 18
        // away finds ground at 0. The distance is the root of 324 + 25, about 18.68.
        const float d = std::sqrt(18.0f * 18.0f + 25.0f);
        // Vertex 6 lies in the base row, so its reach is just 36. The steep fall of 5 over 18.68
        // carries it to about -3.44, well below the ground that was found.
        const float v6 = -5.0f / d * 36.0f + 5.0f + 1.2f;
        EXPECT_NEAR(spot.polygon.vertex[6].y, v6, 1e-3f);
        EXPECT_NEAR(spot.polygon.vertex[4].y, v6, 1e-3f);
        // Vertices that found no ground, directly or through vertex 6, stay at the lamp's height
        // without their lift.
        for (int i : {0, 1, 2, 3, 5, 7}) EXPECT_FLOAT_EQ(spot.polygon.vertex[i].y, 5.0f) << i;
        // The flag stays 0 although vertex 6 did find ground, unlike in the flat case, where the
        // base point has ground too.
        EXPECT_EQ(spot.leftGroundFound, 0);
    }
    {
        // No ground at all: every vertex at its transformed height.
        clGroundColl::setGround(nullptr, nullptr);
        clLightProject spot;
        lamp(spot);
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(spot.polygon.vertex[i].y, 5.0f) << i;
    }
}

TEST_F(SpotTest, OneSpotPerSideFromTheFirstLitNode) {
    clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
    Use(Ground(-200, 200, -40, 400, [](float, float) { return 0.0f; }, nullptr));
    const auto defaults = nsTest::EffectData();
    const clCarEffectData& data = *defaults;
    const clCarLightDrawHandle car = h.GetCarLightDrawManager()->CreateCarLight(data);
    const clCarLightDrawObject& o = *h.GetCarLightDrawManager()->GetCarLight(car.slot);
    for (int n = 0; n < 10; ++n) {
        clMatrix44f m;
        // Each node's x translation is its own number, so the spot's matrix later tells which node
        // it was taken from.
        m[12] = static_cast<float>(n);
        m[13] = 5;
        car.SetHeadlightMatrix(n, m);
    }
    Camera(clVector3f(0, 50, -100), clVector3f(0, 0, 50));
    car.SetHeadlightNodeFlag(1, true);
    car.SetHeadlightNodeFlag(3, true);
    // Nodes 1 and 3 are both lit and neither belongs to the right side, so the matrix left in the
    // spot is that of the left one.
    h.GetCarLightDrawManager()->DrawSecond();
    EXPECT_EQ(o.spot.matrix[12], 1.0f) << "the left spot from node 1 only, no right spot";
    car.SetHeadlightNodeFlag(8, true);
    // Node 6 is lit after node 8 and still wins: the order of the nodes counts, not the order of
    // the calls.
    car.SetHeadlightNodeFlag(6, true);
    h.GetCarLightDrawManager()->DrawSecond();
    // Both sides go through the same spot object and the right one comes second, so its matrix
    // replaces that of node 1. The two ground flags are separate and survive together.
    EXPECT_EQ(o.spot.matrix[12], 6.0f) << "the right spot from node 6";
    EXPECT_EQ(o.spot.leftGroundFound, 1);
    EXPECT_EQ(o.spot.rightGroundFound, 1);
}

TEST_F(LightTest, TailTrailAgesAndNeedsThreePoints) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    clCarLightDrawManager& l = *h.GetCarLightDrawManager();
    const auto defaults = nsTest::EffectData();
    const clCarEffectData& data = *defaults;
    const clCarLightDrawHandle car = l.CreateCarLight(data);
    car.SetTaillightNodeFlag(0, true);
    clCarLightDrawObject& o = *l.GetCarLight(car.slot);
    // The trail point is planted by hand at age 0, so ageing is tested without drawing. The first
    // Update makes it 1, which puts the intensity at age a in seen[a - 1].
    o.tailTrail[0][0].age = 0;
    o.tailTrail[0][0].intensity = 1;
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        l.Update();
        seen.push_back(o.tailTrail[0][0].intensity);
    }
    // Ages 1..6 full, 0.866 at 7, 0.49997 at 8, the sine table's -1.27e-7 at 9, 0 from 10.
    for (int a = 1; a <= 6; ++a) EXPECT_EQ(seen[static_cast<size_t>(a - 1)], 1.0f) << a;
    EXPECT_NEAR(seen[6], 0.866f, 5e-4f);
    EXPECT_NEAR(seen[7], 0.49997f, 5e-5f);
    // The value at age 9 is a tiny negative number, not 0, so these two checks allow only a narrow
    // band below zero. Age 10 is exactly 0 again.
    EXPECT_LT(seen[8], 0.0f);
    EXPECT_GT(seen[8], -1e-6f);
    EXPECT_EQ(seen[9], 0.0f);
    EXPECT_EQ(o.tailTrail[0][0].screenPos, clVector3f());
}

// The head-light cones are added light: they brighten what lies behind them
// and leave the depth buffer alone, so particles drawn later still show there.
TEST_F(LightTest, FogConesAddLightAndWriteNoDepth) {
    clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
    clCarLightDrawManager& l = *h.GetCarLightDrawManager();
    const auto defaults = nsTest::EffectData();
    const clCarLightDrawHandle car = l.CreateCarLight(*defaults);
    // A lamp 100 ahead of the eye, its cone pointing back at it.
    clMatrix44f m;
    m[14] = -100;
    car.SetHeadlightMatrix(0, m);
    car.SetHeadlightNodeFlag(0, true);
    // Both pictures come from the same state and the same clears, with the fog flag as the one
    // difference, so any change between them belongs to the cones.
    auto draw = [&](bool fog, std::vector<float>* depth) {
        Perspective(1, 1000);
        SceneState();
        glClearColor(0, 0, 0, 1);
        // Depth starts at the farthest value, 1, so anything that writes depth in front of it
        // lowers the minimum checked below.
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        car.SetHeadlightFogDrawFlag(fog);
        l.DrawSecond();
        glFinish();
        depth->assign(static_cast<size_t>(W * H), 0);
        glReadPixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_FLOAT, depth->data());
        return Picture();
    };
    std::vector<float> depthWithout, depthWith;
    const std::vector<unsigned char> without = draw(false, &depthWithout), with = draw(true, &depthWith);
    int brighter = 0;
    // Looks at the red byte of each four-byte pixel. The sum is done in int, so it cannot wrap,
    // and the margin of 8 keeps small rounding differences from counting as light.
    for (size_t i = 0; i < with.size(); i += 4) brighter += with[i] > without[i] + 8;
    EXPECT_GT(brighter, 100) << "the cone drew";
    // A minimum of 1 means that no pixel's depth moved from the cleared value. The same check
    // without fog shows that the rest of the pass wrote none either.
    EXPECT_EQ(*std::min_element(depthWith.begin(), depthWith.end()), 1.0f) << "and wrote no depth";
    EXPECT_EQ(*std::min_element(depthWithout.begin(), depthWithout.end()), 1.0f);
}

}  // namespace
}  // namespace nsTest
