// Breakable street objects: the placement files under bad counts, the
// parameter table's sections, contact and the activity window, the kinds'
// hits, and the blow physics frame by frame on a flat ground and off it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/BreakObjectNames.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/GroundColl.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "mkdata/BreakObjects.h"
#include "mkdata/GroundHit.h"
#include "mkdata/Mkdata.h"
#include "system/LightControl.h"
#include "race_draw/AttractState.h"
#include "race_draw/BOHydrant.h"
#include "race_draw/BOKinds.h"
#include "race_draw/BOManager.h"
#include "race_draw/CourseLight.h"
#include "race_draw/ObjectSoundManager.h"
#include "support/TestSupport.h"

namespace {

// The two files that feed the objects, relative to the temporary directory the tests work in.
// Initialize loads the placement bytes into static storage, and a clBOManager then builds its
// objects from those bytes and the parameter table. A changed placement file therefore counts only
// after another Initialize, and for a manager built or told to read after that.
const char* const kChicago = "data/editor/object_bin_file/ajust_game/chicago.bin";
const char* const kTable = "data/csv/break_object/break_object.csv";

class BreakObjects : public ::testing::Test {
protected:
    // The order of these members matters: the working directory is taken from dir, and on
    // destruction the cache goes first, then the old working directory is restored, and only then
    // is the temporary one removed.
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd{dir.path()};
    std::unique_ptr<clCSVObjectManager> cache = std::make_unique<clCSVObjectManager>(8u);

    void Write(const char* rel, const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(".", rel, bytes, error)) << error;
    }
    // The ground, the camera and the loaded placements are static and would outlive the test. An
    // empty file is written and loaded again so that the next test starts without objects; this
    // runs while the temporary directory is still the working one.
    void TearDown() override {
        clGroundColl::setGround(nullptr, nullptr);
        clBO_Base::sm_camera.identity();
        Write(kChicago, "");
        clBOManager::Initialize();
    }
};

// The last value is half the height of the type. An object's matrix is expected to stand that much
// above the given y, as the accessor test below checks.
nsMkdata::stBOPlacement At(int type, float x, float z) {
    return {type, {x, 0, z}, 0, nsMkdata::BreakObjectHalfSize(type).y};
}

int LiveObjects(const clBOManager& m) {
    int n = 0;
    for (int i = 0; i < m.GetObjectSlots(); ++i) n += m.GetObject(i) != nullptr;
    return n;
}

TEST_F(BreakObjects, PlacementFileCountIsCheckedBeforeAnythingIsSized) {
    const std::vector<nsMkdata::stBOPlacement> two = {At(9, 0, 0), At(10, 50, 0)};
    // Nothing but a header that claims 2147483647 records: sizing an array by that count before
    // comparing it with the file's length would ask for far too much memory.
    const std::string tiny = nsMkdata::BreakObjectPlacementFile({}, 0x7fffffff);
    struct Case {
        const char* name;
        std::string bytes;
        // A count of zero or one the file cannot back leaves 32 empty slots. An accepted count
        // gives one slot per record, so the last case has 7 slots with its 2 objects in slots 0
        // and 1.
        int slots, objects;
    } cases[] = {
        {"count 0", nsMkdata::BreakObjectPlacementFile({}, 0), 32, 0},
        {"count -1", nsMkdata::BreakObjectPlacementFile(two, -1), 32, 0},
        {"0x7fffffff on a tiny file", tiny, 32, 0},
        {"0x7fffffff on two records", nsMkdata::BreakObjectPlacementFile(two, 0x7fffffff), 32, 0},
        {"short: 3 said, 2 there", nsMkdata::BreakObjectPlacementFile(two, 3), 32, 0},
        {"shorter than the header", std::string("\x02\x00", 2), 32, 0},
        {"header cut after the count", nsMkdata::BreakObjectPlacementFile(two).substr(0, 8), 32, 0},
        {"two records", nsMkdata::BreakObjectPlacementFile(two), 2, 2},
        // Types 5, 12, 43 and unknown numbers place nothing; the rest pack at the front.
        {"placing and non-placing types",
         nsMkdata::BreakObjectPlacementFile({At(5, 0, 0), At(12, 0, 0), At(9, 0, 0), At(43, 0, 0), At(99, 0, 0),
                                             At(-4, 0, 0), At(31, 0, 0)}),
         7, 2},
    };
    Write(kTable, nsMkdata::BreakObjectCsv());
    for (const Case& c : cases) {
        Write(kChicago, c.bytes);
        clBOManager::Initialize();
        EXPECT_EQ(clBOManager::ObjectData(1).size(), c.bytes.size()) << c.name;
        clBOManager m;
        // No clGame exists in this fixture, so the course is named by hand. The race tests further
        // down get their objects from the constructor alone.
        m.readEditorObject("chicago", GAME_COURSE_CHICAGO);
        EXPECT_EQ(m.GetObjectSlots(), c.slots) << c.name;
        EXPECT_EQ(LiveObjects(m), c.objects) << c.name;
        for (int i = 0; i < c.objects; ++i) EXPECT_NE(m.GetObject(i), nullptr) << c.name << " packed " << i;
    }
    // Slots without a course stay empty whatever is on disk.
    EXPECT_TRUE(clBOManager::ObjectData(0).empty());
    EXPECT_TRUE(clBOManager::ObjectData(5).empty());
    EXPECT_TRUE(clBOManager::ObjectData(10).empty());
}

TEST_F(BreakObjects, AccessorsIgnoreBadSlots) {
    Write(kTable, nsMkdata::BreakObjectCsv());
    Write(kChicago, nsMkdata::BreakObjectPlacementFile({At(38, 5, 6)}));
    clBOManager::Initialize();
    clBOManager m;
    m.readEditorObject("chicago", GAME_COURSE_CHICAGO);
    EXPECT_EQ(m.getModelNum(0), 38);
    // With one object the only valid slot is 0, so 1 is the first index past the end. Setters must
    // do nothing for a bad slot, and getters must return 0 or a default matrix.
    for (int i : {-1, 1, 1000}) {
        m.setObjPos(i, clVector3f(1, 2, 3));
        m.setBreakObjLightIndex(i, -3);
        EXPECT_EQ(m.getModelNum(i), 0);
        EXPECT_EQ(m.getObjMat(i), clMatrix44f());
    }
    m.setObjPos(0, clVector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(m.getObjMat(0)[12], 1.0f);
    EXPECT_FLOAT_EQ(m.getObjMat(0)[13], 2.0f + nsMkdata::BreakObjectHalfSize(38).y);
}

// Builds a placement record without a file. Elements 0, 5, 10 and 15 make the identity and 12 to
// 14 the position; height raises only the matrix, while pos keeps the ground point.
stEditorObjectInfo Record(int type, float x = 0, float y = 0, float z = 0, float height = 0) {
    stEditorObjectInfo r{};
    r.type = type;
    r.pos[0] = x, r.pos[1] = y, r.pos[2] = z;
    for (int i = 0; i < 16; ++i) r.world[i] = i % 5 == 0 ? 1.0f : 0.0f;
    r.world[12] = x, r.world[13] = y + height, r.world[14] = z;
    return r;
}

// The objects are kept for the whole run, each in its own allocation, so a returned pointer stays
// valid when later calls make the vector grow.
clCSVObject* Table(const std::string& text) {
    static std::vector<std::unique_ptr<clCSVObject>> keep;
    keep.emplace_back(new clCSVObject);
    keep.back()->loadString(text);
    return keep.back().get();
}

TEST_F(BreakObjects, ParameterTableReadsOnlyInsideItsSections) {
    const std::string model = "<<model_data>>\nname,weight,height,vtx_BR_D_x\nbo_cone_sankaku,2.5,4,3\n<<end_model_data>>\n";
    const std::string common =
        "<<common_adjust_data>>\nname,rand_ofs,gravity\ncommon_param,0.25,0.12\n<<end_common_adjust_data>>\n";
    struct Case {
        const char* name;
        std::string text;
        // The values expected for a cone. Whatever cannot be read is 0, except the weight, which
        // is 1 when missing, zero or negative. A section without its end marker counts as missing,
        // but the section after it is still read.
        float weight, height, vtx, gravity;
    } cases[] = {
        {"whole table", model + common, 2.5f, 4, 3, 0.12f},
        {"model line missing", "<<model_data>>\nname,weight,height\n<<end_model_data>>\n" + common, 1, 0, 0, 0.12f},
        {"height column missing", "<<model_data>>\nname,weight\nbo_cone_sankaku,2.5\n<<end_model_data>>\n" + common,
         2.5f, 0, 0, 0.12f},
        {"weight 0", "<<model_data>>\nname,weight\nbo_cone_sankaku,0\n<<end_model_data>>\n", 1, 0, 0, 0},
        {"weight negative", "<<model_data>>\nname,weight\nbo_cone_sankaku,-3\n<<end_model_data>>\n", 1, 0, 0, 0},
        {"end marker missing", "<<model_data>>\nname,weight\nbo_cone_sankaku,2.5\n" + common, 1, 0, 0, 0.12f},
        // The same names above the section are not the table.
        {"names outside the section", "name,weight,gravity\nbo_cone_sankaku,7\ncommon_param,9,9\n" + model, 2.5f, 4,
         3, 0},
        {"short line", "<<model_data>>\nname,weight,height,vtx_BR_D_x\nbo_cone_sankaku\n<<end_model_data>>\n", 1, 0, 0,
         0},
        {"empty table", "", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        clBO_ConeSankaku cone(Record(9), *Table(c.text));
        EXPECT_FLOAT_EQ(cone.m_weight, c.weight) << c.name;
        EXPECT_FLOAT_EQ(cone.m_height, c.height) << c.name;
        EXPECT_FLOAT_EQ(cone.m_pimpl->vtx[0].x, c.vtx) << c.name;
        EXPECT_FLOAT_EQ(cone.m_gravity, c.gravity) << c.name;
    }
    // A table that was never loaded has to give the same default weight as an empty one.
    clCSVObject closed;
    clBO_ConeSankaku cone(Record(9), closed);
    EXPECT_FLOAT_EQ(cone.m_weight, 1.0f);
}

TEST_F(BreakObjects, MoveCountCellsHoldAtTheIntRange) {
    const struct {
        const char* cell;
        // 2147483600 fits an int, but the nearest float is 2147483648, one past the int range, as
        // floats just below that are 128 apart. Both large cells are therefore expected at the
        // largest int instead of an undefined conversion. Fractions are cut, 12.7 to 12.
        int want;
    } cases[] = {{"2147483647", 2147483647}, {"2147483600", 2147483647}, {"12.7", 12}};
    for (const auto& c : cases) {
        const std::string text =
            std::string("<<model_data>>\nname,move_count\nbo_cone_sankaku,") + c.cell + "\n<<end_model_data>>\n";
        clBO_ConeSankaku cone(Record(9), *Table(text));
        EXPECT_EQ(cone.m_pimpl->move_count, c.want) << c.cell;
    }
}

// Sets only the points and their count. Everything else stays zero, including the velocity, which
// Car fills in for the race tests.
ek::SInfoCarHit Outline(float cx, float cz, float half) {
    ek::SInfoCarHit h{};
    // Eight points around the car, clockwise seen from above so that the
    // inside is on the negative side of every edge.
    const float p[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    for (int i = 0; i < 8; ++i) h.vPoint[i] = clVector3f(cx + p[i][0] * half, 0, cz + p[i][1] * half);
    h.nCount = 8;
    return h;
}

TEST_F(BreakObjects, ContactTestsNeedTheOutlineAndStopOnceHit) {
    clCSVObject* table = Table(nsMkdata::BreakObjectCsv());
    // Either of the two contact checks may be the one that finds the overlap, so the result is
    // their combination. The huge outline has all its edges far from the object and must still
    // count as a hit.
    struct Case {
        const char* name;
        clVector3f car;
        float half;
        bool hit;
    } cases[] = {
        {"outline over the object", clVector3f(0, 0, 0), 20, true},
        {"outline beside it", clVector3f(60, 0, 0), 20, false},
        {"object inside a huge outline", clVector3f(0, 0, 0), 500, true},
        {"car beyond 141 units", clVector3f(142, 0, 0), 500, false},
    };
    for (const Case& c : cases) {
        clBO_Dust_Box01 bin(Record(10), *table);
        // In the last case the outline stays over the object while the car's position is 142 away,
        // so nothing but the distance limit can refuse the hit.
        const ek::SInfoCarHit hit = Outline(c.car.x == 142 ? 0 : c.car.x, c.car.z, c.half);
        const bool got = bin.CheckCollision1(c.car, hit) || bin.CheckCollision2(c.car, hit);
        EXPECT_EQ(got, c.hit) << c.name;
        EXPECT_EQ((bin.m_flags & BO_FLAG_HIT) != 0, c.hit) << c.name;
        // The hit flag set by the first contact must stop both checks, or one object would be
        // struck again in each frame of the contact.
        if (got) { EXPECT_FALSE(bin.CheckCollision1(c.car, hit) || bin.CheckCollision2(c.car, hit)) << c.name; }
    }
}

// The assertion leaves only this helper, so the caller's frame loop goes on after a failure; the
// message names the first bad element of each frame.
void ExpectFinite(const clMatrix44f& m, const char* what, int frame) {
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(std::isfinite(m[i])) << what << " frame " << frame << " element " << i;
}

// The flat grid fixture: 4 x 4 cells of 10 at y 0, x and z from -20 to 20.
struct Ground {
    // 32-bit words give the bytes the alignment the ground data needs, and the extra word leaves
    // room for a length that is no multiple of 4: 10 bytes get 3 words. As a member the memory
    // lives as long as the Ground does, so a test keeps that object until its last frame.
    std::vector<uint32_t> words;
    explicit Ground(const std::string& bytes) : words(bytes.size() / 4 + 1) {
        std::memcpy(words.data(), bytes.data(), bytes.size());
        clGroundColl::setGround(clGroundColl::mapping(words.data(), bytes.size()), nullptr);
    }
};

TEST_F(BreakObjects, BlowEndsAfter250FramesWithFiniteMatricesThroughout) {
    Ground ground(nsMkdata::GroundFixtureFlatGrid());
    clCSVObject* table = Table(nsMkdata::BreakObjectCsv());
    clCSVObject* weightless = Table("<<model_data>>\nname,weight,height\nbo_cone_sankaku,0,2\n<<end_model_data>>\n");
    struct Case {
        const char* name;
        clCSVObject* table;
        // When the car stands exactly on the object there is no direction between the two, and
        // scaling a zero vector to length one would give nan. The last case takes away the
        // velocity as well.
        clVector3f car;  // hitting car's position (zero distance included)
        clVector3f velocity;
    } cases[] = {
        {"ordinary blow", table, clVector3f(0, 0, -10), clVector3f(0, 0, -300)},
        {"weight 0", weightless, clVector3f(0, 0, -10), clVector3f(0, 0, -300)},
        {"car on the object", table, clVector3f(0, 0, 0), clVector3f(0, 0, -300)},
        {"standing car", table, clVector3f(0, 0, 0), clVector3f(0, 0, 0)},
    };
    for (const Case& c : cases) {
        clBO_ConeSankaku cone(Record(9, 0, 0, 0, 4), *c.table);
        clMatrix44f car;
        car[12] = c.car.x, car[13] = c.car.y, car[14] = c.car.z;
        // No contact check runs here, so the flags it would leave are set by hand before HitMoment
        // is called.
        cone.m_flags |= BO_FLAG_HIT | BO_FLAG_HIT_FAST;
        cone.HitMoment(car, c.velocity);
        ASSERT_TRUE(std::isfinite(cone.m_velocity.x) && std::isfinite(cone.m_velocity.y) &&
                    std::isfinite(cone.m_velocity.z))
            << c.name;
        // The loop runs past the end of the flight on purpose: the cone must still be alive at
        // frame 250 and gone, with no blinks left, by frame 260.
        for (int f = 1; f <= 260; ++f) {
            cone.Update();
            ExpectFinite(cone.m_matrix, c.name, f);
            if (f == 250) { EXPECT_TRUE(cone.m_alive) << c.name; }
        }
        EXPECT_FALSE(cone.m_alive) << c.name;
        EXPECT_EQ(cone.m_blinkCount, 0) << c.name;
        EXPECT_FALSE(cone.Visible()) << c.name;
        EXPECT_TRUE(cone.m_flags & BO_FLAG_DONE) << c.name;
    }
}

TEST_F(BreakObjects, ObjectComesToRestOnAFaceOfFlatGround) {
    Ground ground(nsMkdata::GroundFixtureFlatGrid());
    clBO_ConeSankaku cone(Record(9, 0, 0, 0, 4), *Table(nsMkdata::BreakObjectCsv()));
    clMatrix44f car;
    car[14] = -10;
    // A fast hit keeps all six faces, the bottom one among them (a slow hit
    // leaves only the four sides, on which an upright cone never lies).
    cone.m_flags |= BO_FLAG_HIT | BO_FLAG_HIT_FAST;
    cone.HitMoment(car, clVector3f(0, 0, -50));
    int rested = -1;
    for (int f = 1; f <= 250 && rested < 0; ++f) {
        cone.Update();
        // Rest means a velocity of exactly zero; a cone that still creeps does not count. The loop
        // stops at that frame, so the check after it sees the object just as it came to rest.
        if (cone.m_velocity == clVector3f()) rested = f;
    }
    EXPECT_GT(rested, 0) << "never came to rest";
    // Resting does not end the flight: it still ends at its 251st frame.
    EXPECT_TRUE(cone.m_alive);
}

TEST_F(BreakObjects, OffTheGroundTheFlightFallsWithoutGroundResponse) {
    // No ground at all: every corner misses, so the object keeps falling.
    clBO_ConeSankaku cone(Record(9, 20, 0, 20, 4), *Table(nsMkdata::BreakObjectCsv()));
    // The cone gets the same flags and the same fast blow as on the flat ground, so the missing
    // ground is what keeps it from bouncing.
    cone.m_flags |= BO_FLAG_HIT | BO_FLAG_HIT_FAST;
    cone.HitMoment(clMatrix44f(), clVector3f(0, 0, -300));
    for (int f = 0; f < 30; ++f) cone.Update();
    EXPECT_FALSE(cone.m_flags & BO_FLAG_GROUND);
    EXPECT_LT(cone.m_pos.y, 0.0f);
    EXPECT_EQ(cone.m_bounceCount, 0);
}

// The showcase's slow point: a blown object drifts by its velocity, losing
// 1 % of its horizontal speed a frame, and gravity leaves its velocity alone.
TEST_F(BreakObjects, TheShowcaseDriftMovesWithoutGravity) {
    // Static because the hook takes a plain function: a lambda can be turned into one only if it
    // captures nothing, and it can still read a static.
    static bool drift = false;
    nsRaceDrawAttract::pProductDrift = [] { return drift; };
    struct Run {
        clVector3f pos, velocity;
    } runs[2];
    for (int on = 0; on < 2; ++on) {
        drift = on != 0;
        // No ground under it: nothing but the flight moves it.
        clBO_ConeSankaku cone(Record(9, 20, 0, 20, 4), *Table(nsMkdata::BreakObjectCsv()));
        cone.m_flags |= BO_FLAG_HIT | BO_FLAG_HIT_FAST;
        cone.HitMoment(clMatrix44f(), clVector3f(0, 0, -300));
        const clVector3f v0 = cone.m_velocity, p0 = cone.m_pos;
        ASSERT_NE(v0.z, 0.0f);
        clVector3f expected = p0;
        clVector3f v = v0;
        for (int f = 0; f < 10; ++f) {
            cone.Update();
            if (drift) {
                // A drifting object moves twice a frame, with the damping in between: a speed of
                // 100 carries it 100 + 99 = 199 in the first frame and 99 + 98.01 in the second.
                // Only x and z are compared with this sum.
                expected += v;  // the drift move, then the ordinary one with the damped speed
                v.x *= 0.99f, v.z *= 0.99f;
                expected += v;
            }
        }
        runs[on] = {cone.m_pos, cone.m_velocity};
        if (drift) {
            EXPECT_FLOAT_EQ(cone.m_velocity.y, v0.y) << "no gravity on the velocity";
            // Ten frames at 0.99 leave about 0.904 of the first speed.
            EXPECT_NEAR(cone.m_velocity.z, v0.z * std::pow(0.99f, 10), 1e-3f);
            EXPECT_NEAR(cone.m_pos.x, expected.x, 1e-2f);
            EXPECT_NEAR(cone.m_pos.z, expected.z, 1e-2f);
        } else {
            EXPECT_LT(cone.m_velocity.y, v0.y) << "gravity acts";
            EXPECT_FLOAT_EQ(cone.m_velocity.z, v0.z) << "no damping in the air";
        }
    }
    // Guards against a hook that is never asked: both runs would then end at the same place.
    EXPECT_GT(std::fabs(runs[1].pos.z - runs[0].pos.z), 1.0f);
    // The hook is global, so it is cleared here, or later tests would fly their objects with this
    // one still set.
    nsRaceDrawAttract::pProductDrift = nullptr;
}

// Records the sound calls of the objects through the real sound layer's
// API: the layer is not started, so the calls do nothing, and the kinds'
// choices are checked by their effects on the object instead.
TEST_F(BreakObjects, KindsChangeFlagsModelsAndHitBoxesAsTheirTableSays) {
    clCSVObject* table = Table(nsMkdata::BreakObjectCsv());
    struct Case {
        int type;
        bool fast;
        // What a hit does to each kind: whether it counts as broken, whether its hit box is
        // replaced, and the rest-face value afterwards. The first two are separate: type 7 hit
        // slowly breaks but keeps its box, as does type 30 hit fast. Every fast hit listed ends
        // with 6, while slow ones give 4, 5 or 6.
        bool broken, boxReplaced;
        float restFaces;
    } cases[] = {
        {10, false, false, false, 4}, {10, true, true, true, 6},  {11, false, false, false, 6},
        {11, true, true, true, 6},    {3, false, false, false, 4}, {3, true, true, true, 6},
        {8, true, true, true, 6},     {7, false, true, false, 4},  {7, true, true, true, 6},
        {20, false, true, false, 4},  {21, true, true, true, 6},   {22, true, true, true, 6},
        {13, false, true, true, 4},   {13, true, true, true, 6},   {30, true, true, false, 6},
        {15, false, false, false, 4}, {9, false, false, false, 4}, {14, false, false, false, 5},
        {14, true, false, false, 6},  {23, true, false, false, 6}, {27, false, false, false, 6},
    };
    clObjectSoundManager sounds;
    Write(kChicago, nsMkdata::BreakObjectPlacementFile({}));
    for (const Case& c : cases) {
        clBOManager::Initialize();
        std::vector<nsMkdata::stBOPlacement> one = {At(c.type, 20, 20)};
        Write(kChicago, nsMkdata::BreakObjectPlacementFile(one));
        clBOManager::Initialize();
        clBOManager m;
        m.readEditorObject("chicago", GAME_COURSE_CHICAGO);
        clBO_Base* o = m.GetObject(0);
        ASSERT_NE(o, nullptr) << c.type;
        // Both values are copied before the hit, because HitMoment changes them in the object
        // itself; the comparisons below need the old ones.
        const clVector3f before = o->m_pimpl->vtx[0];
        const float rollMax = o->m_rollMax;
        o->m_flags |= BO_FLAG_HIT | (c.fast ? BO_FLAG_HIT_FAST : BO_FLAG_HIT_SLOW);
        o->HitMoment(clMatrix44f(), clVector3f(0, 0, c.fast ? -300.0f : -50.0f));
        const std::string what = std::to_string(c.type) + (c.fast ? " fast" : " slow");
        EXPECT_EQ((o->m_flags & BO_FLAG_BROKEN) != 0, c.broken) << what;
        EXPECT_EQ(o->m_pimpl->vtx[0] != before, c.boxReplaced) << what;
        EXPECT_FLOAT_EQ(o->m_restFaces, c.restFaces) << what;
        if (c.type == 14) { EXPECT_FLOAT_EQ(o->m_rollMax, c.fast ? 3.5f : 1.01f) << what; }
        // This kind's limit is scaled and not set, so it is compared with the value the object had
        // before the hit.
        if (c.type == 23 && c.fast) { EXPECT_FLOAT_EQ(o->m_rollMax, rollMax * 3.0f) << what; }
    }
    // The bin's fast box is the after-break shape.
    clBO_Dust_Box01 bin(Record(10), *table);
    bin.m_flags |= BO_FLAG_HIT | BO_FLAG_HIT_FAST;
    bin.HitMoment(clMatrix44f(), clVector3f(0, 0, -300));
    // Box corner and face normal have to change together, as a new box with the old normals would
    // no longer describe one shape; the model shown changes with them.
    EXPECT_FLOAT_EQ(bin.m_pimpl->vtx[6].z, 5.7622f);
    EXPECT_FLOAT_EQ(bin.m_pimpl->nml[1].y, -0.06302f);
    EXPECT_EQ(bin.ShownModel(), bin.m_afterModel.get());
}

TEST_F(BreakObjects, LettersAndShrubsDoNotFly) {
    clCSVObject* table = Table(nsMkdata::BreakObjectCsv());
    clBO_Exclamation mu(Record(38, 5, 0, 5), *table, 38);
    EXPECT_EQ(mu.m_pimpl->name, "m_mu");
    clBO_Shruddery shrub(Record(28, 5, 0, 5), *table);
    for (clBO_Base* o : {static_cast<clBO_Base*>(&mu), static_cast<clBO_Base*>(&shrub)}) {
        const clMatrix44f before = o->m_matrix;
        o->m_flags |= BO_FLAG_HIT | BO_FLAG_HIT_FAST;
        o->HitMoment(clMatrix44f(), clVector3f(0, 0, -300));
        for (int f = 0; f < 10; ++f) o->Update();
        // The comparison is exact: ten updates after a fast hit must not move the matrix at all,
        // not even by rounding.
        EXPECT_EQ(o->m_matrix, before) << o->m_type;
        EXPECT_EQ(o->m_velocity, clVector3f()) << o->m_type;
    }
}

// A race: the own car drives over objects; rivals hit only hydrants; the
// window follows the course point; time-up hits nothing.
class BreakObjectRace : public BreakObjects {
protected:
    // Nothing here is handed to clBOManager, which finds the race and the line by itself, so both
    // must exist before a test builds a manager. Entry 0 is the player's own car and entry 1 a
    // rival.
    clGame game;
    clLineManager line{GAME_COURSE_CHICAGO};
    void SetUp() override {
        game.m_pcbId = 0;
        game.m_course = GAME_COURSE_CHICAGO;
        game.m_player[0].m_kind = GAME_PLAYER_OWN;
        game.m_player[1].m_kind = GAME_PLAYER_GHOST;
        Write(kTable, nsMkdata::BreakObjectCsv());
    }
    // Puts a car in place for both inputs of the contact test, the body matrix for its position
    // and the outline with the velocity for the hit. Setting just one would leave the two at
    // different places. The tests use 50 for a slow hit and 300 for a fast one.
    void Car(int entry, float x, float z, float speed) {
        ek::SInfoCarDisp d{};
        d.mBody.identity();
        d.mBody[12] = x, d.mBody[14] = z;
        game.m_carParam.SetSInfoCarDisp(static_cast<enGameEntry>(entry), d);
        ek::SInfoCarHit h = Outline(x, z, 20);
        h.vVelocity = clVector3f(0, 0, speed);
        game.m_carParam.SetSInfoCarHit(static_cast<enGameEntry>(entry), h);
    }
};

TEST_F(BreakObjectRace, ActivityWindowAcrossTheStartLine) {
    Write(kChicago, nsMkdata::BreakObjectPlacementFile({At(10, 0, 0)}));
    clBOManager::Initialize();
    struct Case {
        // Away from the start line the window runs from 30 points below the car to 15 above, both
        // ends included: 70 to 115 for a car on 100. Across the line the rows are not a plain
        // distance round the course: a car on 355 reaches 5 but not 10, and one on 5 does not
        // reach 355. An object without a point, -1, is always tested.
        int object, car;
        bool tested;
    } cases[] = {
        {100, 100, true}, {115, 100, true}, {116, 100, false}, {70, 100, true},  {69, 100, false},
        {5, 355, true},   {10, 355, false}, {355, 5, false},   {-1, 200, true},
    };
    for (const Case& c : cases) {
        // A new manager for each row, since a hit flag once set would carry over into the next
        // one.
        clBOManager m;
        ASSERT_NE(m.GetObject(0), nullptr);
        // Replaces the point the manager found for the object, so that the row alone decides. The
        // car stands right on the object, so a missing hit can only come from the window.
        m.m_objectPoints[0] = c.object;
        // Only the count matters to the window; the line holds no points.
        line.m_pointCount = 360;
        line.m_entry[0].pointIndex = c.car;
        Car(0, 0, 0, 50);
        m.Update();
        // Back to zero before the next manager is built, so that its constructor does not look for
        // 360 points in an empty line.
        line.m_pointCount = 0;
        EXPECT_EQ((m.GetObject(0)->m_flags & BO_FLAG_HIT) != 0, c.tested) << c.object << " vs " << c.car;
    }
}

TEST_F(BreakObjectRace, OnlyTheOwnCarHitsAndTimeUpHitsNothing) {
    Write(kChicago, nsMkdata::BreakObjectPlacementFile({At(10, 0, 0), At(10, 400, 0)}));
    clBOManager::Initialize();
    {
        clBOManager m;
        Car(0, 400, 0, 50);  // own car on the second bin, slowly
        Car(1, 0, 0, 300);   // rival on the first
        m.Update();
        EXPECT_FALSE(m.GetObject(0)->m_flags & BO_FLAG_HIT);
        EXPECT_TRUE(m.GetObject(1)->m_flags & BO_FLAG_HIT_SLOW);
        EXPECT_EQ(m.GetObject(1)->m_hitEntry, 0);
    }
    {
        clBOManager m;
        game.m_playState.eState = ek::EPlayState_TimeUp;
        Car(0, 0, 0, 300);
        m.Update();
        EXPECT_FALSE(m.GetObject(0)->m_flags & BO_FLAG_HIT);
        // The same car on the same object now hits, which shows that the time-up state held the
        // contact back and not the setup.
        game.m_playState.eState = ek::EPlayState_Run;
        m.Update();
        EXPECT_TRUE(m.GetObject(0)->m_flags & BO_FLAG_HIT_FAST);
    }
}

// The goal and time-up end the contact tests; a flight under way finishes
// past the goal, and the race end takes every object off the street.
TEST_F(BreakObjectRace, HitsUntilTheRaceIsOverFlightsUntilTheRaceEnds) {
    Write(kChicago, nsMkdata::BreakObjectPlacementFile({At(10, 0, 0)}));
    clBOManager::Initialize();
    struct Case {
        const char* name;
        bool goal, timeUp;
        bool hit;
    } cases[] = {
        {"just before the goal", false, false, true},
        {"just after the goal", true, false, false},
        {"at time-up", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clBOManager m;
        game.m_raceFinished = c.goal;
        game.m_timeUp = c.timeUp;
        game.m_raceOver = false;
        Car(0, 0, 0, 300);
        m.Update();
        clBO_Base* o = m.GetObject(0);
        EXPECT_EQ((o->m_flags & BO_FLAG_HIT) != 0, c.hit);
        // Only the first case has an object in flight, so the rest of the loop body is for that
        // one.
        if (!c.hit) continue;
        // The car crosses the line while the object is in the air.
        game.m_raceFinished = true;
        // The car is moved 400 away so that the following frames show the flight alone. Twenty
        // frames are far fewer than the 250 a blow lasts, so the object cannot have ended by
        // itself.
        Car(0, 400, 0, 300);
        for (int f = 0; f < 20; ++f) m.Update();
        EXPECT_TRUE(o->m_alive) << "the flight goes on past the goal";
        EXPECT_FALSE(o->m_flags & BO_FLAG_DONE);
        game.m_raceOver = true;
        m.Update();
        EXPECT_FALSE(o->m_alive) << "gone at the race end";
        EXPECT_FALSE(o->Visible());
    }
    game.m_raceFinished = game.m_timeUp = game.m_raceOver = false;
}

// An object moved with setObjPos is hit where it now stands, not where it
// stood, and its activity window follows it along the line.
TEST_F(BreakObjectRace, MovedObjectIsHitWhereItNowStands) {
    Write(kChicago, nsMkdata::BreakObjectPlacementFile({At(10, 0, 0)}));
    clBOManager::Initialize();
    clBOManager m;
    ASSERT_NE(m.GetObject(0), nullptr);
    // Moves the bin from 0 to 400. The car first drives over the old place, which must do nothing,
    // and then over the new one.
    m.setObjPos(0, clVector3f(400, 0, 0));
    Car(0, 0, 0, 300);  // where it stood
    m.Update();
    EXPECT_FALSE(m.GetObject(0)->m_flags & BO_FLAG_HIT);
    Car(0, 400, 0, 300);
    m.Update();
    EXPECT_TRUE(m.GetObject(0)->m_flags & BO_FLAG_HIT_FAST);
}

TEST_F(BreakObjectRace, RivalsHitHydrantsWhichSprayNothingWithoutTheEffectHub) {
    Write(kChicago, nsMkdata::BreakObjectPlacementFile({At(29, 0, 0)}));
    clBOManager::Initialize();
    clBOManager m;
    // The test never makes a water sound manager itself; one must be there once the object manager
    // is.
    ASSERT_NE(clWaterSoundManager::getInstance(), nullptr);
    Car(0, 400, 0, 50);
    Car(1, 0, 0, 300);
    m.Update();
    auto* hydrant = dynamic_cast<clBO_Syoukasen01*>(m.GetObject(0));
    ASSERT_NE(hydrant, nullptr);
    // The rival alone stands on the hydrant, while the own car is 400 away, so entry 1 must be the
    // one noted. Nothing is sprayed, and accordingly no water sound is registered.
    EXPECT_TRUE(hydrant->m_flags & BO_FLAG_HIT_FAST);
    EXPECT_EQ(hydrant->m_hitEntry, 1);
    EXPECT_EQ(hydrant->m_sprayIndex, -1);
    EXPECT_EQ(clWaterSoundManager::getInstance()->m_useCount, 0);
    // Hit by a rival it loses its carried phase in its first flight frame.
    hydrant->m_moveCount = 20;
    m.Update();
    EXPECT_EQ(hydrant->m_moveCount, 0);
}

TEST_F(BreakObjects, WaterSoundCountsRegistrationsAndFreesSlots) {
    clCSVObject* table = Table(nsMkdata::BreakObjectCsv());
    clObjectSoundManager sounds;
    clWaterSoundManager water;
    clBO_Syoukasen01 a(Record(29), *table), b(Record(29), *table), c(Record(29), *table);
    // Each registration takes the lowest free slot and tells the hydrant its index, while the use
    // count follows the slots taken: two hydrants get 0 and 1, and the third gets 0 again once
    // that slot is freed.
    water.SetUse(&a);
    water.SetUse(&b);
    EXPECT_EQ(a.GetSoundIndex(), 0);
    EXPECT_EQ(b.GetSoundIndex(), 1);
    EXPECT_EQ(water.m_useCount, 2);
    water.SetNoUse(0);
    water.SetUse(&c);  // takes the freed slot
    EXPECT_EQ(c.GetSoundIndex(), 0);
    water.SetNoUse(1);
    water.SetNoUse(0);
    water.SetNoUse(0);  // one too many: the count stays at 0
    EXPECT_EQ(water.m_useCount, 0);
    for (clBO_Syoukasen01* h : water.m_hydrants) EXPECT_EQ(h, nullptr);
    // An index past the table is held at its last slot, 63.
    a.SetSoundIndex(99);
    EXPECT_EQ(a.GetSoundIndex(), 63);
}

TEST_F(BreakObjectRace, SelfDrawnObjectIsListedOnceAndManagerOwnsSoundSingleton) {
    // No model files: every object is drawn by itself, and a hit must not list it again.
    Write(kChicago, nsMkdata::BreakObjectPlacementFile({At(10, 0, 0)}));
    clBOManager::Initialize();
    {
        // The inner block ends the manager's life before the last check, which expects the object
        // sound singleton to be gone with it.
        clBOManager m;
        EXPECT_NE(clObjectSoundManager::getInstance(), nullptr);
        EXPECT_EQ(m.GetSelfDrawCount(), 1);
        Car(0, 0, 0, 300);
        for (int f = 0; f < 3; ++f) m.Update();
        EXPECT_TRUE(m.GetObject(0)->m_flags & BO_FLAG_HIT);
        EXPECT_EQ(m.GetSelfDrawCount(), 1);
        EXPECT_EQ(m.GetSelfDraw(0), 0);
    }
    EXPECT_EQ(clObjectSoundManager::getInstance(), nullptr);
}

TEST_F(BreakObjectRace, GeneratedPlacementPlacesObjectsOnEveryCity) {
    // The index is the course number, the same one that is cast to enGameCourseId below; 0 has no
    // city, so the loops start at 1.
    const char* const city[5] = {nullptr, "chicago", "london", "sanfrancisco", "newyork"};
    for (int c = 1; c <= 4; ++c) {
        const std::vector<nsMkdata::stBOPlacement> race = nsMkdata::BreakObjectPlacement(c, false);
        EXPECT_GE(race.size(), 120u) << c;
        EXPECT_LE(race.size(), 260u) << c;
        Write((std::string("data/editor/object_bin_file/ajust_game/") + city[c] + ".bin").c_str(),
              nsMkdata::BreakObjectPlacementFile(race));
    }
    // One call loads the files of all four cities, so it comes after the last of them is written.
    clBOManager::Initialize();
    for (int c = 1; c <= 4; ++c) {
        game.m_course = static_cast<enGameCourseId>(c);
        clBOManager m;
        // Equality means that each generated record has a type that places an object; a type such
        // as 5 or 12 would take a slot and leave the count short.
        EXPECT_EQ(LiveObjects(m), static_cast<int>(nsMkdata::BreakObjectPlacement(c, false).size())) << c;
    }
    EXPECT_EQ(nsMkdata::BreakObjectPlacement(2, true)[0].type, 31);
    EXPECT_EQ(nsMkdata::BreakObjectPlacement(2, true)[12].type, 4);
}

}  // namespace

// Drawing with real models under Mesa: instanced stacks of at most 20, at
// most 50 stacks a frame, and the objects reaching the screen.
#include "draw/DrawScene.h"
#include "race_draw/AttractState.h"

namespace {

// Counts the pixels of the 64 x 64 picture whose red value is above 128, the half of its range;
// the cleared picture must give 0.
int LitPixels() {
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) lit += nsTest::ReadPixel(x, y)[0] > 128;
    return lit;
}

// Without lighting and culling the box shows its own colour from any side, so the pixel count does
// not depend on the light set. One node with one mesh is what lets the manager draw the cones as
// instances; the showcase test adds a second mesh to prevent that.
nsMkdata::stModelDesc Cone() {
    nsMkdata::stModelDesc d;
    d.materials.resize(1);
    d.materials[0].lighting = false;
    d.materials[0].cull = false;
    d.nodes.resize(1);
    d.nodes[0].meshes.push_back(nsTest::ColouredBox(4, 1, 1, 1, 1, 0));
    d.nodes[0].boundRadius = 4;
    d.roots = {0};
    return d;
}

TEST(BreakObjectDraw, StacksHoldTwentyAndStopAtFifty) {
    nsTest::clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    scene.write("data/model/effect/destroy_object/bo_cone_sankaku.bin", Cone());
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", kTable, nsMkdata::BreakObjectCsv(), error));
    clCSVObjectManager cache(8u);
    // 21 cones of one light in view, then 60 more each with its own light.
    std::vector<nsMkdata::stBOPlacement> cones;
    // A 9 x 9 grid in front of the camera: x runs from -8 to 8 in steps of 2 and z from -20 to
    // -28, all at y -3.
    for (int i = 0; i < 81; ++i) cones.push_back({9, {-8.0f + (i % 9) * 2.0f, -3, -20.0f - (i / 9)}, 0, 4});
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", kChicago, nsMkdata::BreakObjectPlacementFile(cones), error));
    clBO_Base::sm_camera.identity();
    clBOManager::Initialize();
    clGame game;
    game.m_course = GAME_COURSE_CHICAGO;
    clBOManager race;
    ASSERT_EQ(LiveObjects(race), 81);
    ASSERT_NE(race.m_primitives[9], nullptr);
    ASSERT_NE(race.m_instances[9], nullptr);
    EXPECT_EQ(race.GetSelfDrawCount(), 0);
    race.DrawSetup();
    EXPECT_EQ(race.GetLastStack(), 4);  // 81 = 4 x 20 + 1
    EXPECT_EQ(race.GetDrawStack(4).count, 1);

    // The first 21 cones still share a light and fill stacks 0 and 1 with 20 + 1. Each later cone
    // has its own light and so needs its own stack, 62 in all, of which 50 are kept. Stack 2 holds
    // cone 21, so stack 49 holds cone 68.
    for (int i = 21; i < 81; ++i) race.setBreakObjLightIndex(i, i);
    race.DrawSetup();
    EXPECT_EQ(race.GetLastStack(), clBOManager::VBO_DRAW_STACK_MAX - 1);
    EXPECT_EQ(race.GetDrawStack(0).count, 20);
    EXPECT_EQ(race.GetDrawStack(1).count, 1);
    EXPECT_EQ(race.GetDrawStack(49).light, 68);  // cones past the 50th stack wait

    scene.clear();
    EXPECT_EQ(LitPixels(), 0);
    race.Draw(nullptr);
    EXPECT_GT(LitPixels(), 200) << "the cones reach the screen";
    EXPECT_TRUE(scene.clean());

    // The two special light settings: in shade (the map sun dimmed) and bright.
    {
        clCourseLight light;
        clLight sun;
        for (int i = 0; i < 3; ++i) sun.diffuse[i] = 0.8f, sun.ambient[i] = 0.4f, sun.specular[i] = 0.2f;
        light.SetMapLight(0, sun);
        // Cone 0 is shaded and the others are bright. Both settings write the same light, so what
        // remains after drawing is that of the stack drawn last.
        for (int i = 0; i < 81; ++i) race.setBreakObjLightIndex(i, i == 0 ? -2 : -3);
        race.DrawSetup();
        race.Draw(&light);
        // A reference, so the checks after the second Draw read the new values through it.
        const clLightControl::stLight& l = scene.lights->getSet(2).light[0];
        EXPECT_FLOAT_EQ(l.color[0][0], 1.5f) << "bright: the last setting applied";
        EXPECT_FLOAT_EQ(l.color[2][0], 0.0f);
        race.GetObject(0)->m_lightIndex = -2;
        for (int i = 1; i < 81; ++i) race.setBreakObjLightIndex(i, -2);
        race.DrawSetup();
        race.Draw(&light);
        // Shading leaves 0.3 of the sun's diffuse and 0.5 of its ambient part: 0.8 becomes 0.24
        // and 0.4 becomes 0.2.
        EXPECT_NEAR(l.color[0][0], 0.8f * 0.3f, 1e-6f) << "shade: diffuse";
        EXPECT_NEAR(l.color[1][0], 0.4f * 0.5f, 1e-6f) << "shade: ambient";
        EXPECT_FLOAT_EQ(l.color[2][0], 0.0f) << "shade: no specular";
        // Goes back to one shared light for the first 21 cones and one each for the others, which
        // the next check relies on.
        for (int i = 0; i < 81; ++i) race.setBreakObjLightIndex(i, i < 21 ? -1 : i);
    }
    // An object whose flight has ended leaves the stacks; the next cone moves up.
    race.GetObject(0)->m_blinkCount = 0;
    race.DrawSetup();
    EXPECT_EQ(race.GetDrawStack(0).count, 20);
    EXPECT_EQ(race.GetDrawStack(1).light, 21);
    clBOManager::Initialize();
}

// The showcase draws its objects wherever its recording puts them: while the
// attract demo's product showcase runs, a self-drawn object outside the car's
// activity window along the course is drawn all the same.
TEST(BreakObjectDraw, TheShowcaseDrawsItsObjectsOutsideTheActivityWindow) {
    nsTest::clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    // A letter object of two blocks: not one mesh, so no instanced row; it
    // draws itself.
    nsMkdata::stModelDesc letter = Cone();
    letter.nodes[0].meshes.push_back(nsTest::ColouredBox(2, 1, 1, 1, 1, 0));
    scene.write(std::string("data/model/effect/destroy_object/") + BreakObjectModelName(31) + ".bin", letter);
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", kTable, nsMkdata::BreakObjectCsv(), error));
    clCSVObjectManager cache(8u);
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", kChicago, nsMkdata::BreakObjectPlacementFile({{31, {0, -3, -20}, 0, 4}}),
                                        error));
    clBO_Base::sm_camera.identity();
    clBOManager::Initialize();
    clGame game;
    game.m_course = GAME_COURSE_CHICAGO;
    clLineManager line{GAME_COURSE_CHICAGO};
    clBOManager m;
    ASSERT_EQ(m.GetSelfDrawCount(), 1);
    // Only the count matters to the window; the line holds no points. The car
    // stands on point 0.
    line.m_pointCount = 360;
    // Static so that the lambda for the hook can read it without a capture; the loop below
    // switches the showcase through it.
    static bool showcase = false;
    nsRaceDrawAttract::pProductDemo = [] { return showcase; };
    for (int point : {0, 100}) {
        for (bool on : {false, true}) {
            // Point 0 is where the car stands and 100 is well outside the window. The object
            // itself stays in front of the camera throughout, so only the window and the showcase
            // decide whether it is drawn.
            m.m_objectPoints[0] = point;
            showcase = on;
            scene.clear();
            m.Draw(nullptr);
            EXPECT_EQ(LitPixels() > 100, point == 0 || on) << "point " << point << " showcase " << on;
        }
    }
    nsRaceDrawAttract::pProductDemo = nullptr;
    line.m_pointCount = 0;
    clBOManager::Initialize();
}

}  // namespace
