// courseview on each generated city under Xvfb: the screenshots it writes,
// checked by content (sky above, buildings either side, grey road below, New
// York dark with lit windows), and the map's area advancing as the race
// moves the player along the course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "courseview/CourseView.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "race_draw/BOManager.h"
#include "race_draw/BOPieceKinds.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/CarManager.h"
#include "race_draw/OtherCarManager.h"
#include "race_draw/SmokeManager.h"
#include "draw/DrawPrimitiveVBO.h"
#include "seq/RaceScene.h"
#include "stage_effect/StageSteamer.h"
#include "mkdata/CityLayout.h"
#include "mkdata/Mkdata.h"
#include "mkdata/XclEffects.h"
#include "particle/Effect.h"
#include "particle/XclManager.h"
#include "support/DataTree.h"
#include "support/TestSupport.h"
#include "seq/CourseViewCheck.h"

namespace {

using namespace nsCourseViewCheck;

// A 24-bit BMP as courseview writes it (rows bottom up, padded to 4 bytes).
struct stShot {
    int w = 0, h = 0;
    std::vector<uint8_t> bytes;
    explicit stShot(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.size() < 26) return;
        w = bytes[18] | bytes[19] << 8;
        h = bytes[20] | bytes[21] << 8;
    }
    // y from the top.
    stRGB At(int x, int y) const {
        const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
        const size_t at = 26 + row * static_cast<size_t>(h - 1 - y) + 3 * static_cast<size_t>(x);
        return {bytes[at + 2], bytes[at + 1], bytes[at]};
    }
    // Share of the pixels of a box for which the test holds.
    template <class F>
    float Share(int x0, int y0, int x1, int y1, F test) const {
        int n = 0, k = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) k += test(At(x, y));
        return n ? static_cast<float>(k) / static_cast<float>(n) : 0.0f;
    }
};

bool Grey(const stRGB& c) {
    return std::abs(c.r - c.g) < 18 && std::abs(c.g - c.b) < 18 && c.r > 35 && c.r < 210;
}
// Warm window light against the dark façades.
bool Lit(const stRGB& c) { return c.r > 100 && c.r > c.b + 40 && c.g > c.b + 20; }

// A point on the road across course point p of the line: `side` units to
// the right of the centre.
clVector3f RoadPoint(const clLineManager& line, int p, float side) {
    const int n = static_cast<int>(line.m_pointCount);
    const clVector3f a = line.GetPos(p % n), b = line.GetPos((p + 1) % n);
    clVector3f d(b.x - a.x, 0, b.z - a.z);
    d.normalize();
    return clVector3f(a.x - d.z * side, a.y, a.z + d.x * side);
}

// New York's checks, sharing its run: traffic ahead with its head-light
// slots, a cone row and a bench put on the road ahead and driven through, a
// dust box, a shrub, a vending box and a hydrant after them throwing their
// debris and spray, the street steam, the formation on the line.
struct stNewYorkWatch {
    struct stPlaced {
        int slot = -1;
        clVector3f at;
        bool seen = false;  // drawn where it stood: its pixels left the road's
        int hitFrame = 0, goneFrame = 0;
        float thrown = 0;   // farthest it moved from where it stood
    };
    std::vector<stPlaced> placed;
    // A dust box, a shrub, a vending box and a hydrant further on, and what
    // the effect hub makes of them as they are hit.
    struct stBreaker {
        const char* kind;
        int slot = -1;
        int hitFrame = 0;
        bool fast = false;
        int debrisFrame = 0;  // first frame with its debris (or spray) showing
        int endFrame = 0;     // the hydrant: first frame its spray had stopped
    };
    std::vector<stBreaker> breakers;
    int steamFrames = 0, steamOutside = 0;  // frames with plumes drawn, and of them outside points 20..50
    int trafficLit = 0;                     // most traffic cars at once holding a live light slot
    bool hydrantMoved = false;
    clVector3f lastMe;
    stRGB road{0, 0, 0};
    bool placedOnce = false;
    int trafficSeenFrame = 0;
    int formationOnLine = 0;  // frames on which all seven stood by the line

    void Frame(int frame, clRaceScene& scene) {
        const clLineManager* line = clLineManager::getInstance();
        clBOManager* bo = scene.GetBoManager();
        const clGame* game = clGame::getInstance();
        if (!line || !bo || !game || line->m_pointCount < 2) return;
        const clLineManager::stPoint* own = line->GetPointData(game->m_pcbId);
        const stFrame f(scene);
        int x = 0, y = 0;
        (void)frame;
        if (!placedOnce && own->active && own->pointIndex >= 1 && own->pointIndex < 10) {
            // Once the player is under way: the road's colour a little ahead,
            // then the objects put there in its path.
            placedOnce = true;
            if (f.Project(RoadPoint(*line, own->pointIndex + 2, 0), 1e5f, &x, &y)) road = f.At(x, y);
            const int p = own->pointIndex + 2;
            // In the player's path: its offset from the line kept.
            const clRaceCarParam& cars = game->m_carParam;
            const clVector3f me(cars.m_disp[game->m_pcbId].mBody[12], 0, cars.m_disp[game->m_pcbId].mBody[14]);
            const clVector3f c0 = RoadPoint(*line, own->pointIndex, 0), r0 = RoadPoint(*line, own->pointIndex, 1);
            const float lane = (me.x - c0.x) * (r0.x - c0.x) + (me.z - c0.z) * (r0.z - c0.z);
            std::vector<int> cones, benches;
            for (int i = 0; i < bo->GetObjectSlots(); ++i)
                if (clBO_Base* o = bo->GetObject(i)) {
                    const bool cone = o->m_type == 4 || o->m_type == 9;
                    const bool bench = o->m_type == 1 || o->m_type == 2 || o->m_type == 23;
                    if (cone && cones.size() < 4) cones.push_back(i);
                    if (bench && benches.empty()) benches.push_back(i);
                }
            for (size_t k = 0; k < cones.size(); ++k)
                placed.push_back({cones[k], RoadPoint(*line, p, lane - 3.0f + 2.0f * static_cast<float>(k))});
            for (int b : benches) placed.push_back({b, RoadPoint(*line, p + 1, lane)});
            for (const stPlaced& o : placed) bo->setObjPos(o.slot, o.at);
            auto find = [&](const char* kind, bool (*is)(int)) {
                for (int i = 0; i < bo->GetObjectSlots(); ++i)
                    if (clBO_Base* o = bo->GetObject(i))
                        if (is(o->m_type)) {
                            stBreaker b;
                            b.kind = kind, b.slot = i;
                            breakers.push_back(b);
                            return;
                        }
            };
            find("dust box", [](int t) { return t == 10; });
            find("shrub", [](int t) { return t == 28; });
            find("vending box", [](int t) {
                const stBOPieceKind* k = BOPieceKindOf(t);
                return k && k->paperDebris;
            });
            find("hydrant", [](int t) { return t == 29; });
            int q = p + 4;
            for (const stBreaker& b : breakers) bo->setObjPos(b.slot, RoadPoint(*line, q++, lane));
        }
        if (clEffectManager* hub = clEffectManager::getInstance()) {
            clDestroyEffectManager& d = *hub->GetDestroyEffectManager();
            auto any = [](const auto& list) {
                for (const auto& e : list)
                    if (e.active) return true;
                return false;
            };
            const bool sprays = d.effectFfw[0].GetEffectVisibFlag(0) || d.effectFfw[1].GetEffectVisibFlag(0);
            // The hydrant goes straight in the player's way once the vending box is hit.
            const clRaceCarParam& cars = game->m_carParam;
            const clVector3f me(cars.m_disp[game->m_pcbId].mBody[12], cars.m_disp[game->m_pcbId].mBody[13],
                                cars.m_disp[game->m_pcbId].mBody[14]);
            if (breakers.size() == 4 && breakers[2].hitFrame && !hydrantMoved &&
                (me - lastMe).calcLength() > 1.0f) {
                clVector3f ahead = me - lastMe;
                ahead.normalize();
                bo->setObjPos(breakers[3].slot, me + ahead * 80.0f);
                hydrantMoved = true;
            }
            lastMe = me;
            for (stBreaker& b : breakers) {
                const clBO_Base* o = bo->GetObject(b.slot);
                if (!b.hitFrame && (o->m_flags & BO_FLAG_HIT))
                    b.hitFrame = frame, b.fast = (o->m_flags & BO_FLAG_HIT_FAST) != 0;
                if (!b.hitFrame || b.debrisFrame) {
                    if (b.debrisFrame && !b.endFrame && std::string(b.kind) == "hydrant" && !sprays) b.endFrame = frame;
                    continue;
                }
                const std::string k = b.kind;
                const bool shows = k == "dust box"      ? any(d.trashEffects) || any(d.petEffects) || any(d.cupEffects)
                                   : k == "shrub"       ? any(d.leafEffects)
                                   : k == "vending box" ? any(d.paperEffects)
                                                        : sprays;
                if (shows) b.debrisFrame = frame;
            }
            if (hub->GetStageSteamer()->GetDrawnCount() > 0) {
                ++steamFrames;
                steamOutside += own->pointIndex < 19 || own->pointIndex > 51;
            }
            if (const clOtherCarManager* traffic = scene.GetOtherCarManager()) {
                int lit = 0;
                for (int i = 0; i < clOtherCarManager::CAR_MAX; ++i)
                    lit += traffic->GetCar(i).active && hub->GetCarLightDrawManager()->IsLive(traffic->GetCar(i).light);
                trafficLit = std::max(trafficLit, lit);
            }
        }
        for (stPlaced& o : placed) {
            const clBO_Base* b = bo->GetObject(o.slot);
            if (!o.hitFrame && (b->m_flags & BO_FLAG_HIT)) o.hitFrame = frame;
            if (o.hitFrame && !o.goneFrame && !b->m_alive) o.goneFrame = frame;
            const clVector3f now(b->m_matrix[12], b->m_matrix[13] - b->m_height, b->m_matrix[14]);
            o.thrown = std::fmax(o.thrown, (now - o.at).calcLength());
            if (!o.hitFrame && f.Project(clVector3f(o.at.x, o.at.y + 3, o.at.z), 1500, &x, &y) &&
                Diff(f.At(x, y), road) > 60)
                o.seen = true;
        }
        if (const clOtherCarManager* traffic = scene.GetOtherCarManager())
            for (int i = 0; i < clOtherCarManager::CAR_MAX && !trafficSeenFrame; ++i) {
                const clOtherCarManager::clOtherCar& c = traffic->GetCar(i);
                const clVector3f at(c.matrix[12], c.matrix[13] + 8, c.matrix[14]);
                if (c.active && f.Project(at, 3000, &x, &y) && Diff(f.At(x, y), road) > 60) trafficSeenFrame = frame;
            }
        // The seven follow by the line: each within a lane or two of it.
        const clRaceCarParam& cars = game->m_carParam;
        int near = 0;
        for (int k = 1; k <= nsCourseView::FORMATION_CARS; ++k) {
            const int e = GAME_ENTRY_GHOST + k - 1;
            if (!cars.m_dispValid[e]) continue;
            const clVector3f at(cars.m_disp[e].mBody[12], cars.m_disp[e].mBody[13], cars.m_disp[e].mBody[14]);
            const int q = line->SearchPointAll(at);
            const clVector3f l = line->GetPos(q);
            near += std::fabs(at.x - l.x) + std::fabs(at.z - l.z) < 200.0f && scene.GetCarManager().GetCarObject(e);
        }
        formationOnLine += near == nsCourseView::FORMATION_CARS;
    }
};


class CourseView : public ::testing::TestWithParam<int> {};

TEST_P(CourseView, ScreenshotsShowTheCityAroundTheRace) {
    const int course = GetParam();
    nsTest::clGLTestContext gl(nsCourseView::WIDTH, nsCourseView::HEIGHT);
    RG_REQUIRE_GL(gl);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    nsCourseView::stOptions o;
    o.course = course;
    // New York runs on until the area changes, the objects put in the
    // player's way have been driven through and are gone, and the player is
    // among the steaming manholes past course point 20.
    o.frames = course == 4 ? 1400 : 600;
    o.shotEvery = 300;
    o.out = "shot";
    stNewYorkWatch watch;
    stEffectWatch effects;
    effects.course = course;
    o.onFrame = [&](int frame, clRaceScene& scene) {
        if (course == 4) watch.Frame(frame, scene);
        effects.Frame(frame, scene);
    };
    const nsCourseView::stResult r = nsCourseView::Run(o);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.frames, o.frames);
    ASSERT_EQ(r.shots.size(), static_cast<size_t>(o.frames / 300));
    // Kept as artefacts beside the test's output.
    const std::string keep = nsTest::BinDir() + "/courseview_" + std::to_string(course) + ".bmp";
    std::ifstream src(r.shots.back(), std::ios::binary);
    std::ofstream(keep, std::ios::binary) << src.rdbuf();

    // Where a placed effect's particles stood in view, the frame drawn
    // without it differs there; Chicago's sign is in view of the grid.
    const std::vector<nsMkdata::stXclPlacement> rows = nsMkdata::XclCoursePlacements(course);
    for (const nsMkdata::stXclPlacement& row : rows) {
        std::printf("course %d: %s (row %d) in view on %d frames, showed on %d\n", course, row.name.c_str(), row.id,
                    effects.InView(row.id), effects.Seen(row.id));
        if (effects.InView(row.id) >= 3) {
            EXPECT_GT(effects.Seen(row.id) * 2, effects.InView(row.id)) << row.name;
        }
    }
    if (course == 1) {
        EXPECT_EQ(rows[1].name, "neon");
        EXPECT_GE(effects.InView(1), 3) << "the neon sign in view";
    }
    const stShot s(r.shots.back());
    ASSERT_EQ(s.w, nsCourseView::WIDTH);
    ASSERT_EQ(s.h, nsCourseView::HEIGHT);
    const int W = s.w, H = s.h;
    // Below the horizon: grey asphalt (and the grey cars on it).
    EXPECT_GT(s.Share(0, H * 3 / 4, W, H, Grey), 0.25f);
    // Façades on both sides: the upper side strips are not the sky's colour.
    const stRGB sky = s.At(W / 2, 2);
    auto unlikeSky = [&](const stRGB& c) {
        return std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 40;
    };
    EXPECT_GT(s.Share(0, H / 8, W / 6, H / 2, unlikeSky), 0.6f) << "left façades";
    EXPECT_GT(s.Share(W * 5 / 6, H / 8, W, H / 2, unlikeSky), 0.6f) << "right façades";
    if (course == 4) {
        EXPECT_LT(sky.Sum(), 120) << "New York's sky is dark";
        EXPECT_GT(s.Share(0, 0, W, H / 2, Lit), 0.01f) << "lit windows";
        // The player has moved on: the map's area follows.
        EXPECT_EQ(r.areas.front(), 0);
        EXPECT_GT(r.areas.back(), 0);
        // Traffic: New York's first wake row is point 1, which the player
        // reaches when the start's count-down lets it go.
        int first = 0;
        while (first < static_cast<int>(r.points.size()) && r.points[static_cast<size_t>(first)] < 1) ++first;
        EXPECT_GT(watch.trafficSeenFrame, 0) << "a traffic car ahead on screen";
        EXPECT_LE(watch.trafficSeenFrame - (first + 1), 600);
        EXPECT_GT(watch.formationOnLine, o.frames / 2) << "the formation follows along the line";
        ASSERT_EQ(watch.placed.size(), 5u) << "four cones and a bench in New York's placements";
        for (const auto& p : watch.placed) {
            EXPECT_TRUE(p.seen) << "slot " << p.slot << " drawn where it stood";
            EXPECT_GT(p.hitFrame, 0) << "slot " << p.slot << " hit";
            EXPECT_GT(p.thrown, 2.0f) << "slot " << p.slot << " thrown";
            EXPECT_GT(p.goneFrame, 0) << "slot " << p.slot << " gone";
            EXPECT_LE(p.goneFrame - p.hitFrame, 251) << "slot " << p.slot;
        }
        // Debris and spray from what the player drove through.
        ASSERT_EQ(watch.breakers.size(), 4u) << "a dust box, a shrub, a vending box and a hydrant in New York";
        for (const auto& b : watch.breakers) {
            EXPECT_GT(b.hitFrame, 0) << b.kind << " hit";
            if (std::string(b.kind) != "vending box" || b.fast) {
                EXPECT_GT(b.debrisFrame, 0) << b.kind << " debris";
            }
        }
        EXPECT_GT(watch.breakers[3].endFrame, watch.breakers[3].debrisFrame) << "the spray stops once passed";
        EXPECT_GT(r.points.back(), 20);
        EXPECT_GT(watch.steamFrames, 0) << "steam rises past point 20";
        EXPECT_EQ(watch.steamOutside, 0) << "and nowhere else";
        EXPECT_GT(watch.trafficLit, 0) << "New York's traffic holds head-light slots";
    } else {
        EXPECT_GT(sky.b, sky.r) << "a blue sky band at the top";
        EXPECT_GT(sky.Sum(), 250);
    }
}

INSTANTIATE_TEST_SUITE_P(Cities, CourseView, ::testing::Values(1, 2, 3, 4));

// San Francisco's planes start crossing the road as the player reaches
// course point 333: the player starts just past it, and drives on to the
// later pairs. While their smoke is near, every 10th frame is drawn twice,
// with and without the smoke layer, and the pixels round its young puffs
// must differ.
struct stPlaneSmokeWatch {
    static constexpr int PLANES_POINT = 333, LAST_PLANES_POINT = 353;
    static constexpr float RANGE = 4000;
    int reached = 0;             // first frame at the planes' point
    int reachedLast = 0;         // and at the last pair's
    int goalFrame = 0;           // first frame past the goal line
    int fireworksRow = -1, fireworksFrame = 0;  // the finish's fireworks, and the first frame they play
    int inView = 0, seen = 0;    // frames with young puffs in view, and of them showing
    int mostPixels = 0, bestFrame = 0;

    static int Point() {
        const clLineManager* line = clLineManager::getInstance();
        const clGame* game = clGame::getInstance();
        const clLineManager::stPoint* p = line && game ? line->GetPointData(game->m_pcbId) : nullptr;
        return p && p->active ? p->pointIndex : -1;
    }
    // Young puffs, by the plane: the trail fades over 100 frames.
    static bool Young(const stParticleObject* p) { return p && p->age >= 0 && p->color.a > 0.5f; }
    // Every 10th frame after the count-down (the first pair crosses during
    // it, mostly hidden by the façades) while a young puff is within reach.
    bool Draws(int frame) {
        const clGame* game = clGame::getInstance();
        const int state = game ? game->m_playState.eState : 0;
        if (!goalFrame && (state == ek::EPlayState_GoalWait || state == ek::EPlayState_Goal)) goalFrame = frame;
        if (!reached && Point() >= PLANES_POINT) reached = frame;
        if (!reachedLast && Point() >= LAST_PLANES_POINT) reachedLast = frame;
        if (!fireworksFrame && fireworksRow >= 0)
            if (const clXclManager* xcl = clXclManager::getInstance())
                for (const clEffect* e : xcl->effects())
                    if (e->m_PlacementID == fireworksRow && e->isPlaying()) fireworksFrame = frame;
        const clEffectManager* hub = clEffectManager::getInstance();
        clSmokeManager* smoke = hub ? hub->GetSmokeManager() : nullptr;
        if (!reached || frame % 10 != 0 || !smoke || !game || game->m_playState.eState == ek::EPlayState_CountDown)
            return false;
        const clMatrix44f& body = game->m_carParam.m_disp[game->m_pcbId].mBody;
        const clVector3f me(body[12], body[13], body[14]);
        for (int i = 0; i < clSmokeManager::CAPACITY[clSmokeManager::LAYER_FULL]; ++i) {
            const stParticleObject* p = smoke->GetSteamParticle(i);
            if (Young(p) && (p->position - me).calcLength() < RANGE) return true;
        }
        return false;
    }
    void Frame(int frame, clRaceScene& scene) {
        clEffectManager* hub = clEffectManager::getInstance();
        clSmokeManager* smoke = hub ? hub->GetSmokeManager() : nullptr;
        clDrawPrimitiveVBO* model = smoke ? smoke->GetModel(clSmokeManager::LAYER_FULL) : nullptr;
        if (!model || model->invalid) return;
        const stFrame with(scene);
        const clMatrix44f world = with.view.inverse();
        const clVector3f eye(world[12], world[13], world[14]);
        std::vector<std::pair<int, int>> at;
        for (int i = 0; i < clSmokeManager::CAPACITY[clSmokeManager::LAYER_FULL]; ++i) {
            const stParticleObject* p = smoke->GetSteamParticle(i);
            int x = 0, y = 0;
            if (Young(p) && with.Project(p->position, RANGE, &x, &y) &&
                !BehindABuilding(3, eye, p->position))
                at.push_back({x, y});
        }
        if (at.empty()) return;
        model->invalid = true;
        scene.Draw();
        glFinish();
        const stFrame without(scene);
        model->invalid = false;
        ++inView;
        // A puff far off covers a pixel or two, faintly.
        int pixels = 0, most = 0;
        for (const auto& a : at) {
            int d = 0;
            for (int y = std::max(0, a.second - 1); y <= std::min(nsCourseView::HEIGHT - 1, a.second + 1); ++y)
                for (int x = std::max(0, a.first - 1); x <= std::min(nsCourseView::WIDTH - 1, a.first + 1); ++x)
                    d = std::max(d, Diff(with.At(x, y), without.At(x, y)));
            pixels += d > 8;
            most = std::max(most, d);
        }
        seen += most > 8;
        if (pixels > mostPixels && frame % 30 == 0) mostPixels = pixels, bestFrame = frame;
    }
};

TEST(CourseViewSanFrancisco, ThePlanesTrailSmokeAcrossTheSky) {
    nsTest::clGLTestContext gl(nsCourseView::WIDTH, nsCourseView::HEIGHT);
    RG_REQUIRE_GL(gl);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    stPlaneSmokeWatch watch;
    nsCourseView::stOptions o;
    o.course = 3;
    o.startPoint = stPlaneSmokeWatch::PLANES_POINT + 1;
    o.frames = 1400;
    o.shotEvery = 30;
    o.out = "planes";
    o.drawFrame = [&](int frame) { return watch.Draws(frame); };
    o.onFrame = [&](int frame, clRaceScene& scene) { watch.Frame(frame, scene); };
    const nsCourseView::stResult r = nsCourseView::Run(o);
    ASSERT_TRUE(r.ok) << r.error;
    std::printf("planes' point at frame %d of %d (last point %d); smoke in view on %d drawn frames, showed on %d\n",
                watch.reached, r.frames, r.points.back(), watch.inView, watch.seen);
    ASSERT_GT(watch.reached, 0) << "the player at the planes";
    EXPECT_LE(watch.reached, 3) << "from the start";
    if (watch.bestFrame) {
        char name[32];
        std::snprintf(name, sizeof name, "planes_%04d.bmp", watch.bestFrame);
        std::ifstream src(name, std::ios::binary);
        std::ofstream(nsTest::BinDir() + "/courseview_3_planes.bmp", std::ios::binary) << src.rdbuf();
    }
    // Small and pale against the sky, the trail shows on the frames where
    // the planes come nearest.
    EXPECT_GE(watch.inView, 10) << "the planes' smoke in view";
    EXPECT_GE(watch.seen, 3) << "and showing where its puffs stand";
}

// The same planes in a race from the grid: the player passes every pair's
// point before the goal line, and their smoke shows; the finish's fireworks
// play before it too.
TEST(CourseViewSanFrancisco, ARaceFromTheGridMeetsThePlanesBeforeTheGoal) {
    nsTest::clGLTestContext gl(nsCourseView::WIDTH, nsCourseView::HEIGHT);
    RG_REQUIRE_GL(gl);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    stPlaneSmokeWatch watch;
    for (const nsMkdata::stXclPlacement& row : nsMkdata::XclCoursePlacements(3))
        if (row.name == "fireworks") watch.fireworksRow = row.id;
    nsCourseView::stOptions o;
    o.course = 3;
    o.frames = 20000;  // ended by the goal
    o.shotEvery = 30;
    o.out = "planes";
    o.drawFrame = [&](int frame) { return watch.Draws(frame); };
    o.onFrame = [&](int frame, clRaceScene& scene) { watch.Frame(frame, scene); };
    const nsCourseView::stResult r = nsCourseView::Run(o);
    ASSERT_TRUE(r.ok) << r.error;
    std::printf("planes' points at frames %d and %d, fireworks from %d, goal line at %d of %d; smoke in view on "
                "%d drawn frames, showed on %d\n",
                watch.reached, watch.reachedLast, watch.fireworksFrame, watch.goalFrame, r.frames, watch.inView,
                watch.seen);
    ASSERT_GT(watch.goalFrame, 0) << "the race reached its goal";
    ASSERT_GT(watch.reached, 0) << "the player at the first planes' point";
    ASSERT_GT(watch.reachedLast, 0) << "and at the last pair's";
    EXPECT_LT(watch.reachedLast, watch.goalFrame) << "before the goal";
    EXPECT_GT(watch.fireworksFrame, 0) << "the finish's fireworks play before the goal";
    if (watch.bestFrame) {
        char name[32];
        std::snprintf(name, sizeof name, "planes_%04d.bmp", watch.bestFrame);
        std::ifstream src(name, std::ios::binary);
        std::ofstream(nsTest::BinDir() + "/courseview_3_planes_race.bmp", std::ios::binary) << src.rdbuf();
    }
    EXPECT_GE(watch.inView, 10) << "the planes' smoke in view";
    EXPECT_GE(watch.seen, 3) << "and showing where its puffs stand";
}

}  // namespace
