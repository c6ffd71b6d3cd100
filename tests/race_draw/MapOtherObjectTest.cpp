// The moving course objects: which objects each city shows at the player's
// course point, lap and half-lap, London's airship windows, and the Ferris
// gondolas drawn as one instanced call.
#include <gtest/gtest.h>

#include <string>

#include "draw/DrawMotion.h"
#include "draw/DrawNode.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "race_draw/MapOtherObject.h"
#include "support/TestSupport.h"

namespace {

// Every test runs with a temporary directory as its working directory, so the relative data/ paths
// below name files that the test itself has written. cwd is built from dir.path(), so dir has to
// stay declared before it.
class MovingObjects : public ::testing::Test {
protected:
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd{dir.path()};
    clGame game;
    // One line manager, built for London, serves the sets of all the cities; the tests steer them
    // through entry 0 alone.
    clLineManager line{GAME_COURSE_LONDON};

    void SetUp() override {
        game.m_pcbId = 0;
        line.m_entry[0].active = 1;
        line.m_entry[0].lap = 1;
    }
    // A failed ASSERT leaves just this helper, not the test that called it, so a test goes on
    // after a failed write and fails again where it needs the file.
    void Write(const std::string& rel, const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(".", rel, bytes, error)) << error;
    }
    // An animated model and a motion of `frames` frames.
    void Animated(const std::string& model, const std::string& motion, float frames) {
        Write(model, nsMkdata::WriteModelContainer(nsMkdata::SampleArm()));
        nsMkdata::stMotionDesc m = nsMkdata::SampleArmMotion();
        m.endFrame = frames;
        // The last key of each track moves to the new end frame, so the keys still reach the end
        // of the motion: with frames = 2500 the last key stands at 2500. Empty tracks are passed
        // over because back() on an empty vector is undefined.
        for (auto& n : m.nodes)
            for (auto& t : n.tracks)
                if (!t.empty()) t.back().time = frames;
        Write(motion, nsMkdata::WriteMotionContainer(m));
    }
    // Lap and half-lap fall back to their defaults when left out: At(5) after At(199, 2, true)
    // puts the player on lap 1 before half-way. The sets see the new position at their next
    // Update.
    void At(int point, int lap = 1, bool half = false) {
        line.m_entry[0].pointIndex = point;
        line.m_entry[0].lap = lap;
        line.m_entry[0].passedHalf = half;
    }
};

TEST_F(MovingObjects, EachCityBuildsItsSet) {
    struct {
        enGameCourseId course;
        bool some;
    } cases[] = {{GAME_COURSE_NONE, false},          {GAME_COURSE_CHICAGO, true}, {GAME_COURSE_LONDON, true},
                 {GAME_COURSE_SAN_FRANCISCO, true}, {GAME_COURSE_NEW_YORK, true}, {static_cast<enGameCourseId>(5), false}};
    // The course without a city and the out-of-range value 5 must both give a null set, and Update
    // and Draw must still get through with it. No model files are written here, so the real sets
    // are run without their data as well.
    for (const auto& c : cases) {
        clMapOtherObject set(c.course, nullptr, 0);
        EXPECT_EQ(set.GetSet() != nullptr, c.some) << c.course;
        set.Update();
        set.Draw();
    }
}

TEST_F(MovingObjects, ObjectsSwitchAtTheirTablesPoints) {
    clMapOtherObject sf(GAME_COURSE_SAN_FRANCISCO, nullptr, 0), ny(GAME_COURSE_NEW_YORK, nullptr, 0),
        chicago(GAME_COURSE_CHICAGO, nullptr, 0);
    // The casts are unchecked: each one holds because the course given to the constructor above
    // selects that class of set. Changing a course means changing its cast too.
    auto* s = static_cast<clMapObjectSanfrancisco*>(sf.GetSet());
    auto* n = static_cast<clMapObjectNewYork*>(ny.GetSet());
    auto* c = static_cast<clMapObjectChicago*>(chicago.GetSet());
    // The rows sit on both sides of the switching points. Train 0 is off at 63, on at 64 and 113,
    // and off at 114. The lights overlap at 86, where both are on; light 0 is off at 87, light 1
    // is still on at 108 and off at 109. The points are not in ascending order, so the switches
    // also have to follow a player who jumps back, as from 114 to 86.
    struct {
        int point;
        bool train[3];
        bool light[2];
        bool chicagoTrain;
    } cases[] = {
        {63, {false, false, false}, {true, false}, false},  {64, {true, false, false}, {true, false}, false},
        {113, {true, false, false}, {false, false}, false}, {114, {false, false, false}, {false, false}, false},
        {86, {true, false, false}, {true, true}, false},    {87, {true, false, false}, {false, true}, false},
        {108, {true, false, false}, {false, true}, false},  {109, {true, false, false}, {false, false}, false},
        {209, {false, true, false}, {false, false}, false}, {210, {false, false, false}, {false, false}, false},
        {224, {false, false, false}, {false, false}, true}, {232, {false, false, false}, {false, false}, true},
        {233, {false, false, false}, {false, false}, false}, {250, {false, false, true}, {false, false}, false},
        {37, {false, false, false}, {false, false}, false}, {38, {false, false, false}, {true, false}, false},
    };
    // All three sets read the same player entry, so one row checks the three cities at once. The
    // sets live through all the rows and keep their state between them.
    for (const auto& k : cases) {
        At(k.point);
        sf.Update();
        ny.Update();
        chicago.Update();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s->m_trains[i].active, k.train[i]) << k.point << " train " << i;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(n->m_searchLightActive[i], k.light[i]) << k.point << " light " << i;
        EXPECT_EQ(c->m_trainActive, k.chicagoTrain) << k.point;
    }
    // The barricade went for good once the player passed point 23.
    At(0);
    chicago.Update();
    EXPECT_FALSE(c->m_barricadeShown);
}

TEST_F(MovingObjects, PlanesStartAtTheirTriggerPoints) {
    clMapOtherObject sf(GAME_COURSE_SAN_FRANCISCO, nullptr, 0);
    auto* s = static_cast<clMapObjectSanfrancisco*>(sf.GetSet());
    // 340 lies past the trigger of plane 0 and short of that of plane 6, so one update has to
    // start the first and leave the other waiting.
    At(340);
    sf.Update();
    EXPECT_TRUE(s->m_planes[0].active);  // trigger 333 reached
    EXPECT_FALSE(s->m_planes[6].active);  // trigger 353
}

TEST_F(MovingObjects, LondonsAirshipFollowsItsLapWindows) {
    // Both calls write the same model bytes to the same path; they differ in the motion, one for
    // each of the two flights that m_lap2Motion tells apart.
    Animated("data/model/stage/london_other/hikosen_N60.bin", "data/model/stage/london_other/hikosen_N60_m.bin", 2500);
    Animated("data/model/stage/london_other/hikosen_N60.bin", "data/model/stage/london_other/hikosen_N60_rev_m.bin",
             1200);
    clMapOtherObject london(GAME_COURSE_LONDON, nullptr, 0);
    auto* l = static_cast<clMapObjectLondon*>(london.GetSet());
    struct {
        int point, lap;
        bool half;
        int state;
        bool lap2;
    } steps[] = {
        {100, 1, false, 0, false}, {107, 1, false, 1, false}, {129, 1, false, 1, false}, {130, 1, false, 0, false},
        {169, 1, true, 0, false},                                // lap 1 has no window at 169
        {170, 2, false, 0, false}, {180, 2, false, 0, false},    // lap 2 before half-way: state kept
        {169, 2, true, 1, true},   {199, 2, true, 1, true},      {5, 3, false, 1, true},
        {10, 3, false, 0, true},
    };
    // The steps are one drive in order, not separate cases, because the set carries its state
    // along. Point 5 of lap 3 expects state 1 since the flight begun at 169 on lap 2 is still on;
    // it ends at point 10. m_lap2Motion stays true after that, so it tells which flight was picked
    // last, not whether the ship is flying.
    for (const auto& s : steps) {
        At(s.point, s.lap, s.half);
        london.Update();
        EXPECT_EQ(l->m_airshipState, s.state) << s.point << "/" << s.lap;
        EXPECT_EQ(l->m_lap2Motion, s.lap2) << s.point << "/" << s.lap;
    }
}

TEST_F(MovingObjects, LondonsAirshipStartsAtItsWindowsFrame) {
    Animated("data/model/stage/london_other/hikosen_N60.bin", "data/model/stage/london_other/hikosen_N60_m.bin", 2500);
    clMapOtherObject london(GAME_COURSE_LONDON, nullptr, 0);
    auto* l = static_cast<clMapObjectLondon*>(london.GetSet());
    At(107);
    london.Update();
    ASSERT_EQ(l->m_airshipState, 1);
    // The flight starts at frame 2000 of 2500, not at 0. The range leaves room for the update that
    // starts the motion to advance it as well, by less than two frames.
    EXPECT_GE(l->m_airshipMotion[0]->getFrame(), 2000.0f);
    EXPECT_LT(l->m_airshipMotion[0]->getFrame(), 2002.0f);
}

TEST_F(MovingObjects, FerrisWheelAreasBarricadesAndGondolasInOneCall) {
    nsMkdata::stModelDesc wheel = nsMkdata::SampleArm();
    for (int i = 1; i <= 20; ++i) {
        if (i == 7) continue;  // a missing node packs the rest into the first instances
        nsMkdata::stNodeDesc g;
        g.name = "g_" + std::to_string(i);
        g.named = true;
        g.transform.translation[1] = static_cast<float>(i);
        // The child index is read before the push_back, when the size equals the index the new
        // node is about to get. Swapping these two lines would make the link point one past the
        // node.
        wheel.nodes[0].children.push_back(static_cast<int>(wheel.nodes.size()));
        wheel.nodes.push_back(g);
    }
    Write("data/model/stage/london_other/lon_frame.bin", nsMkdata::WriteModelContainer(wheel));
    clMapOtherObject london(GAME_COURSE_LONDON, nullptr, 0);
    auto* l = static_cast<clMapObjectLondon*>(london.GetSet());
    // Barricade 2 spans the start of the lap: it shows at 188 and again at 0 to 5, and is gone at
    // 6. Barricade 1 shows at 117 and 131, inside wheel area 2, which holds at 104 and 148 and has
    // ended by 149.
    struct {
        int point, area;
        bool barricade1, barricade2;
    } cases[] = {{0, 1, false, true},   {1, 0, false, true},   {5, 0, false, true},    {6, 0, false, false},
                 {104, 2, false, false}, {117, 2, true, false}, {131, 2, true, false}, {148, 2, false, false},
                 {149, 0, false, false}, {187, 3, false, false}, {188, 3, false, true}};
    for (const auto& c : cases) {
        At(c.point);
        london.Update();
        EXPECT_EQ(l->m_ferrisArea, c.area) << c.point;
        EXPECT_EQ(l->m_barricadeShown[0], c.barricade1) << c.point;
        EXPECT_EQ(l->m_barricadeShown[1], c.barricade2) << c.point;
    }
    // The table leaves the player at 188 in area 3, so the player goes back into area 2 before the
    // draw.
    At(120);
    london.Update();
    london.Draw();
    // Twenty names less the missing g_7 make 19, so the count has to follow the nodes found and
    // not the highest number.
    EXPECT_EQ(l->m_gondolasDrawn, 19);
}

}  // namespace

namespace {

// The tram's sound node stands where the test puts it; the listener is at
// the origin. The sound library is not started, so a started sound shows in
// its latch while its voice does not play.
TEST_F(MovingObjects, TramSoundStartsNearAndIsReleasedOnLeavingOrAtTheEnd) {
    nsMkdata::stModelDesc tram;
    tram.nodes.resize(1);
    tram.nodes[0].name = "trainA";
    tram.nodes[0].named = true;
    tram.roots = {0};
    Write("data/model/stage/sanfrancisco_other/san_trainA.bin", nsMkdata::WriteModelContainer(tram));
    // The motion has a length but no node tracks, so it does not overwrite the position that the
    // test writes into the node's matrix before each update.
    nsMkdata::stMotionDesc still;
    still.endFrame = 1000;
    Write("data/model/stage/sanfrancisco_other/san_trainA_m.bin", nsMkdata::WriteMotionContainer(still));
    clMapOtherObject sf(GAME_COURSE_SAN_FRANCISCO, nullptr, 0);
    auto* s = static_cast<clMapObjectSanfrancisco*>(sf.GetSet());
    // These two checks guard the references taken below, which would otherwise index an empty
    // vector or follow a null pointer.
    ASSERT_EQ(s->m_trains[0].sounds.size(), 1u);
    ASSERT_NE(s->m_trains[0].soundNodes[0], nullptr);
    nsAudio::clAudioEnvSoundPoint& snd = *s->m_trains[0].sounds[0];
    clMatrix44f& node = *s->m_trains[0].soundNodes[0]->getMatrix();
    // Trams 2 and 3 have no sound nodes here: their emitters exist, unused.
    EXPECT_EQ(s->m_trains[1].soundNodes.size(), s->m_trains[1].sounds.size());

    // One emitter goes through the rows in order. 2400 starts it and 2800 does not stop it,
    // although 2600 was too far to start it, so the distance limit governs the start alone. Point
    // 114 is just past the tram's stretch and releases the latch; time-up releases it too and
    // keeps it from starting again at a distance of 100.
    struct Case {
        const char* name;
        int point;
        float distance;
        bool over;
        bool latched;
    } cases[] = {
        {"far", 80, 2600, false, false},
        {"within 2500", 80, 2400, false, true},
        {"stays latched", 80, 2800, false, true},
        {"tram inactive", 114, 100, false, false},
        {"back in range", 80, 100, false, true},
        {"time-up", 80, 100, true, false},
        {"no restart after time-up", 80, 100, true, false},
    };
    for (const Case& c : cases) {
        At(c.point);
        // Element 12 is the x translation of the matrix, so with the listener at the origin it is
        // the whole distance.
        node[12] = c.distance;
        game.m_timeUp = c.over;
        sf.Update();
        EXPECT_EQ(snd.IsPlayed(), c.latched) << c.name;
        EXPECT_FALSE(snd.isPlay()) << c.name;
        // The emitter's position is in a tenth of the map's units: a node at 2400 gives 240. It is
        // followed even while the sound is not started, as in the first row, where 2600 gives 260.
        if (c.point == 80 && !c.over) {
            EXPECT_NEAR(snd.GetPos().x, 0.1f * c.distance, 1e-3f) << c.name;
        }
    }
    game.m_timeUp = false;
}

}  // namespace

// The generated moving objects, seen from a camera on the course line that
// follows the scripted player point by point: each shows in the frame and
// within sight at some point of the stretch the map shows it on.
#include <cmath>
#include <functional>

#include "draw/DrawObject.h"
#include "mkdata/CourseLine.h"

namespace {

class GeneratedMovingObjects : public MovingObjects {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, which makes the player's entry active, so it has
        // to be called here.
        MovingObjects::SetUp();
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("stage/moving_objects", ".", error)) << error;
    }
    // True when the node, seen from point p's line position looking along
    // the line, lies inside a 45° x 60° frame and nearer than 8000 units.
    static bool InView(const std::vector<stVector3>& line, int p, const clDrawNode* node) {
        // A null node counts as out of view, which lets callers return nullptr while an object is
        // switched off.
        if (!node) return false;
        const size_t n = line.size();
        const stVector3& a = line[static_cast<size_t>(p) % n];
        const stVector3& b = line[static_cast<size_t>(p + 2) % n];
        // The height is dropped, so the view stays level on slopes and z below is a horizontal
        // depth.
        clVector3f f(b.x - a.x, 0, b.z - a.z);
        f.normalize();
        const clVector3f r(-f.z, 0, f.x);
        clVector3f at;
        node->getModelPosition(&at);
        // The eye stands 15 units above the course line.
        const clVector3f d(at.x - a.x, at.y - a.y - 15.0f, at.z - a.z);
        const float z = d.dot(f);
        // Rejecting depths below 10 drops what lies behind the eye and also keeps the divisions
        // below away from zero.
        if (z < 10.0f || d.calcLength() > 8000.0f) return false;
        // The limits are about the tangents of the half angles, 30° across and 22.5° up: at a
        // depth of 1000 the node may lie up to 580 to the side and 420 above or below. The
        // absolute values make the sign of r irrelevant.
        return std::fabs(d.dot(r) / z) < 0.58f && std::fabs(d.y / z) < 0.42f;
    }
    // Steps the player from `from` over `count` points, 25 frames a point
    // (about 100 km/h on London's line).
    bool SeenOnStretch(clMapOtherObject& set, int course, int from, int count,
                       const std::function<const clDrawNode*()>& node, int lap = 1) {
        const std::vector<stVector3> line = nsMkdata::CourseLinePoints(course);
        bool seen = false;
        // The walk stops at the first sighting, so the set is left in the state of that point; the
        // checks that callers make afterwards rely on this.
        for (int k = 0; k < count && !seen; ++k) {
            const int p = (from + k) % static_cast<int>(line.size());
            At(p, lap);
            // The player stands still for these updates while the motions run on. node() is asked
            // after them, so it answers for the current state of the set.
            for (int f = 0; f < 25; ++f) set.Update();
            seen = InView(line, p, node());
        }
        return seen;
    }
};

TEST_F(GeneratedMovingObjects, SanFranciscoTramsAndPlanesShowOnTheirStretches) {
    clMapOtherObject sf(GAME_COURSE_SAN_FRANCISCO, nullptr, 0);
    auto* s = static_cast<clMapObjectSanfrancisco*>(sf.GetSet());
    // The second number is the first point past the stretch: {64, 114} walks the 50 points 64 to
    // 113.
    const int stretch[3][2] = {{64, 114}, {179, 210}, {250, 271}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(s->m_trains[i].soundNodes.empty());
        ASSERT_NE(s->m_trains[i].soundNodes[0], nullptr) << i;
        EXPECT_TRUE(SeenOnStretch(sf, 3, stretch[i][0], stretch[i][1] - stretch[i][0],
                                  [&] { return s->m_trains[i].soundNodes[0]; }))
            << "tram " << i;
    }
    // Every second plane is checked, and i / 2 picks its trigger: plane 4 uses trigger[2], 340.
    // Each gets a fresh set because the walk for plane 0 may run from 333 to 372, past all the
    // other triggers, and would leave those planes already flying.
    for (int i = 0; i < 8; i += 2) {
        clMapOtherObject fresh(GAME_COURSE_SAN_FRANCISCO, nullptr, 0);
        auto* t = static_cast<clMapObjectSanfrancisco*>(fresh.GetSet());
        ASSERT_NE(t->m_planes[i].emitter, nullptr) << i;
        const int trigger[4] = {333, 337, 340, 353};
        EXPECT_TRUE(SeenOnStretch(fresh, 3, trigger[i / 2], 40, [&] { return t->m_planes[i].emitter; }))
            << "plane " << i;
        EXPECT_TRUE(t->m_planes[i].active);
    }
}

// The train runs while the player is on its stretch, which a race reaches
// before its goal, and crosses the road ahead as the player comes under it.
TEST_F(GeneratedMovingObjects, ChicagosTrainCrossesAheadBeforeTheGoal) {
    int first = -1, last = -1;
    {
        // The probe finds the stretch by trying every point, so the test does not depend on fixed
        // numbers. It has a set of its own so that the train's state after this run does not reach
        // the set checked below.
        clMapOtherObject probe(GAME_COURSE_CHICAGO, nullptr, 0);
        auto* c = static_cast<clMapObjectChicago*>(probe.GetSet());
        for (int p = 0; p < nsMkdata::CourseLinePointCount(1); ++p) {
            At(p);
            probe.Update();
            if (!c->m_trainActive) continue;
            if (first < 0) first = p;
            last = p;
        }
    }
    ASSERT_GE(first, 0) << "the train runs somewhere";
    EXPECT_LT(last, nsMkdata::CourseGoalPoint(1)) << "before the goal";
    clMapOtherObject chicago(GAME_COURSE_CHICAGO, nullptr, 0);
    auto* c = static_cast<clMapObjectChicago*>(chicago.GetSet());
    ASSERT_NE(c->m_train.model, nullptr);
    const clDrawNode* train = c->m_train.model->getNamedNode("chi_train");
    ASSERT_NE(train, nullptr);
    // The node exists whether or not the train runs, so the flag decides whether it counts as
    // seen. Both ends belong to the stretch, hence the + 1: points 224 to 232 would be 9 steps.
    EXPECT_TRUE(SeenOnStretch(chicago, 1, first, last - first + 1, [&] { return c->m_trainActive ? train : nullptr; }))
        << "the train in view on its stretch";
}

TEST_F(GeneratedMovingObjects, LondonsFerrisWheelAndAirshipShowAtTheirPoints) {
    clMapOtherObject london(GAME_COURSE_LONDON, nullptr, 0);
    auto* l = static_cast<clMapObjectLondon*>(london.GetSet());
    ASSERT_NE(l->m_gondolaNodes[0], nullptr);
    // The wheel is reached as the parent of the first gondola. The walk covers 104 to 148, so
    // wherever it stops the area must still be 2.
    EXPECT_TRUE(SeenOnStretch(london, 2, 104, 45, [&] { return l->m_gondolaNodes[0]->parent; }))
        << "Ferris wheel";
    EXPECT_EQ(l->m_ferrisArea, 2);
    // The first walk may already have passed 107 and started the airship, so its flight is checked
    // on a new set, over the 23 points 107 to 129 of the lap 1 window.
    clMapOtherObject again(GAME_COURSE_LONDON, nullptr, 0);
    auto* a = static_cast<clMapObjectLondon*>(again.GetSet());
    const clDrawNode* airship = a->m_airship->getNamedNode("hikosen");
    ASSERT_NE(airship, nullptr);
    EXPECT_TRUE(SeenOnStretch(again, 2, 107, 23, [&] { return a->m_airshipState == 1 ? airship : nullptr; }))
        << "airship on lap 1";
}

}  // namespace
