#include <boost/filesystem.hpp>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/DrawManager.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/GL.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarGLFixture.h"
#include "race_draw/CarManager.h"
#include "GroundLayers.h"
#include "common/StencilShadow.h"
#include "race_draw/CourseLight.h"
#include "race_draw/EffectManager.h"
#include "system/LightControl.h"

namespace {

using Flag = clCarObject;

// Steps a car's effect hub n frames: its shadow rate moves a quarter a frame.
void StepEffects(clCarObject* o, int n) {
    for (int i = 0; i < n; ++i) o->m_effect->Update();
}

// Flat ground around the cars, and a drop-shadow layer over the cells whose
// centre z passes `shaded` (cells of 10 from z = -105, so one is centred on
// each car of the tests, 10 apart).
std::string Ground(uint32_t attribute) {
    return nsTest::FlatGround(-50, 50, -105, 55, 0, [attribute](float, float) { return int64_t(attribute); });
}
std::string Shade(const std::function<bool(float)>& shaded) {
    return nsTest::FlatGround(-50, 50, -105, 55, 0, [shaded](float, float z) { return shaded(z) ? 0 : -1; });
}

std::string s_draws;  // the effect passes drawn, in order
void CountDraws(const char* step) {
    if (std::strncmp(step, "draw_", 5) == 0) s_draws += std::string(step) + " ";
}

std::string Times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

clCarConstructParam Car(int car, int wheel = 1) {
    return clCarConstructParam(true, enGameCarId(car), enCarPartsBodyColorId(car), enCarPartsVinylId(1),
                               enCarPartsAeroId(1), enCarPartsFinId(1), enCarPartsWingId(1),
                               enCarPartsBonnetId(1), enCarPartsWheelId(wheel), false);
}

// A display record of a car shown at depth d in front of an identity camera.
ek::SInfoCarDisp Shown(float d, bool shown = true) {
    ek::SInfoCarDisp r{};
    r.bVisible = shown;
    r.mBody[14] = -d;
    return r;
}

// The race's cars with the real light control, render state and car display,
// the recording shadow manager and a game state whose own entry is 0.
class CarManagerTest : public nsTest::clCarGLTest {
protected:
    // The car models are large: written once for the suite and linked in.
    static void SetUpTestSuite() {
        s_models = std::make_unique<nsTest::clTempDir>();
        if (!nsMkdata::Write("model/car", s_models->path(), s_error)) s_models.reset();
    }
    static void TearDownTestSuite() { s_models.reset(); }
    static inline std::unique_ptr<nsTest::clTempDir> s_models;
    static inline std::string s_error;

    void SetUp() override {
        clCarGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(s_models) << s_error;
        boost::filesystem::create_directories(m_dir.file("data"));
        boost::filesystem::create_directory_symlink(s_models->file("data/model"), m_dir.file("data/model"));
        m_config->USE_CAR_SHADER = false;  // no shader sources here: the fixed pipeline
        m_lights = std::make_unique<clLightControl>();
        m_dm = std::make_unique<clDrawManager>();
        m_view = std::make_unique<clQVVIEW>(0, 0, 64, 64, 60.0f, 1.0f, 2000.0f);
        m_view->setupView();
        m_ms->LoadIdentity(MATRIX_VIEW);
        m_pool = std::make_unique<clCarFBOManager>();
        m_shadows = std::make_unique<clShadowManager>(SHADOW_TYPE_0, 512u, true);
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
    }
    void TearDown() override {
        m_cars.reset();
        m_line.reset();
        m_game.reset();
        m_shadows.reset();
        m_pool.reset();
        m_view.reset();
        clQVVIEW::active = nullptr;
        m_dm.reset();
        m_lights.reset();
        clCarGLTest::TearDown();
    }
    // A course line of two points (attributes a0, a1) with entry e on point p.
    void Line(uint8_t a0, uint8_t a1, int entry, int point) {
        m_line = std::make_unique<clLineManager>(GAME_COURSE_NONE);
        m_line->m_points = new clLineManager::stLinePoint[2];
        m_line->m_points[0] = {a0, clVector3f()};
        m_line->m_points[1] = {a1, clVector3f()};
        m_line->m_pointCount = 2;
        m_line->m_entry[entry].active = 1;
        m_line->m_entry[entry].pointIndex = point;
    }
    clCarManager& Cars() {
        if (!m_cars) m_cars = std::make_unique<clCarManager>();
        return *m_cars;
    }
    clLightControl::stLight& SceneLight() { return m_lights->getSet(m_lights->getCurrent()).light[1]; }
    static clCarDisp2* Disp(clCarObject* o) { return static_cast<clCarDisp2*>(o->m_display); }

    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clQVVIEW> m_view;
    std::unique_ptr<clCarFBOManager> m_pool;
    std::unique_ptr<clShadowManager> m_shadows;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clLineManager> m_line;
    std::unique_ptr<clCarManager> m_cars;
};

TEST_F(CarManagerTest, EffectFlagsFollowTheRecordTheOwnCarAndTheCoursePoint) {
    struct stCase {
        const char* name;
        int entry;  // 0 is the own car
        bool shown;
        uint8_t brake, lamp2, head;
        int view;
        bool finished;
        int line;  // -1 none, else the attribute of the car's point
        bool night;
        uint8_t flags;
    };
    const uint8_t LAMPS = Flag::EFFECT_BRAKE_LAMP | Flag::EFFECT_LAMP2 | Flag::EFFECT_HEAD_LAMP | Flag::EFFECT_TAIL_LAMP;
    const stCase cases[] = {
        {"shown, lamps off", 1, true, 0, 0, 0, 0, false, -1, false, 0},
        {"not shown", 1, false, 0, 0, 0, 0, false, -1, false, Flag::EFFECT_HIDDEN},
        {"three lamps, only bit 0 counts", 1, true, 3, 1, 0xff, 0, false, -1, false, LAMPS},
        {"lamp bytes without bit 0", 1, true, 2, 2, 2, 0, false, -1, false, 0},
        {"day, outside a tunnel", 1, true, 1, 1, 1, 0, false, 2, false,
         Flag::EFFECT_BRAKE_LAMP | Flag::EFFECT_LAMP2},
        {"day, in a tunnel", 1, true, 1, 1, 1, 0, false, 1, false, LAMPS},
        {"night, bright building", 1, true, 1, 0, 1, 0, false, 3, true,
         Flag::EFFECT_BRAKE_LAMP | Flag::EFFECT_HEAD_LAMP},
        {"night, plain point", 1, true, 1, 0, 1, 0, false, 0, true,
         Flag::EFFECT_BRAKE_LAMP | Flag::EFFECT_HEAD_LAMP | Flag::EFFECT_TAIL_LAMP},
        {"own car in view 1 is hidden though shown", 0, true, 0, 0, 0, 1, false, -1, false, Flag::EFFECT_HIDDEN},
        {"own car in view 1 after the race", 0, true, 0, 0, 0, 1, true, -1, false, 0},
        {"own car not shown, other view", 0, false, 0, 0, 0, 2, false, -1, false, 0},
        {"other car in view 1", 1, true, 0, 0, 0, 1, false, -1, false, 0},
    };
    std::unique_ptr<clCarObject> cars[2] = {std::make_unique<clCarObject>(Car(1), 0),
                                            std::make_unique<clCarObject>(Car(2), 1)};
    ASSERT_TRUE(cars[0]->m_isOwn);
    ASSERT_FALSE(cars[1]->m_isOwn);
    EXPECT_TRUE(cars[0]->m_effect->IsOwn());
    EXPECT_FALSE(cars[1]->m_effect->IsOwn());
    EXPECT_EQ(cars[1]->m_effect->GetEntry(), 1);
    // The hubs find the attribute under the tyres; the record takes it.
    const nsTest::clGroundLayers ground(Ground(0x102), "");
    for (auto& car : cars) StepEffects(car.get(), 1);
    clCarEffect::SetUpdateObserver(&CountDraws);
    const clCarObject::stNitroInfo nitro{};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_line.reset();
        if (c.line >= 0) Line(0, uint8_t(c.line), c.entry, 1);
        m_game->m_course = c.night ? GAME_COURSE_NEW_YORK : GAME_COURSE_LONDON;
        m_game->m_info2DMeter.eView = c.view;
        m_game->m_raceFinished = c.finished;
        ek::SInfoCarDisp d = Shown(30, c.shown);
        d.mBody[12] = 7;
        d.bBrakeLamp = c.brake;
        d.bLamp2 = c.lamp2;
        d.bHeadLamp = c.head;
        d.fSpinAngle[2] = 0.5f;
        ek::SInfoCarEffect e{};
        e.fTireSmoke[3] = 0.75f;
        clCarObject& o = *cars[c.entry];
        o.SetupParam(d, e, nitro);
        const clCarEffect::stUpdateParam& p = o.m_effect->GetParam();
        EXPECT_EQ(int(p.m_flags), int(c.flags));
        EXPECT_FLOAT_EQ(p.m_matrix[12], 7.0f);
        EXPECT_FLOAT_EQ(p.m_effect.fTireSmoke[3], 0.75f);
        EXPECT_FLOAT_EQ(p.m_shadow_rate, 0.0f);
        EXPECT_EQ(p.m_ground_attribute[2], 0x102u);
        EXPECT_FLOAT_EQ(o.m_matrix[14], -30.0f);
        EXPECT_FLOAT_EQ(o.m_display->GetMatrix()[12], 7.0f);
        // The body and its shadow follow the record; the own car's effects
        // are drawn even while its body is hidden.
        EXPECT_EQ(o.m_drawn, c.shown);
        ASSERT_TRUE(m_shadows->IsLive(o.m_shadow));
        EXPECT_EQ(o.m_shadow.GetShadow()->drawFlag, c.shown);
        EXPECT_FLOAT_EQ(o.m_shadow.GetShadow()->matrix[12], 7.0f);
        const std::string passes = (c.shown || c.entry == 0) ? "draw_first draw_second " : "";
        s_draws.clear();
        o.DrawEffectFirst();
        o.DrawEffectSecond();
        EXPECT_EQ(s_draws, passes);
        s_draws.clear();
        o.DrawEffect();
        EXPECT_EQ(s_draws, passes);
    }
    clCarEffect::SetUpdateObserver(nullptr);
}

TEST_F(CarManagerTest, ShadowIsSetUpFromTheDisplay) {
    clCarObject own(Car(5), 0);
    ASSERT_TRUE(m_shadows->IsLive(own.m_shadow));
    const clShadow* s = own.m_shadow.GetShadow();
    EXPECT_TRUE(s->drawFlag);
    EXPECT_TRUE(s->polygonFlag);
    EXPECT_FALSE(s->stencilFlag);
    EXPECT_FLOAT_EQ(s->polyScaleX, own.m_display->GetShadowScale().first);
    EXPECT_FLOAT_EQ(s->polyScaleZ, own.m_display->GetShadowScale().second);

    // Stencil shadows only when polygon shadows are off and the stencil
    // service exists; none without a manager.
    m_config->USE_POLYGON_CAR_SHADOW = false;
    m_config->USE_STENCIL_CAR_SHADOW = true;
    {
        clStencilShadow volumes(4);
        clCarObject stencil(Car(5), 1);
        ASSERT_TRUE(m_shadows->IsLive(stencil.m_shadow));
        EXPECT_TRUE(stencil.m_shadow.GetShadow()->stencilFlag);
        EXPECT_FALSE(stencil.m_shadow.GetShadow()->polygonFlag);
        EXPECT_EQ(stencil.m_shadow.GetShadow()->stencilIndex, 0);
    }
    clCarObject noVolumes(Car(5), 2);
    EXPECT_TRUE(noVolumes.m_shadow.GetShadow()->polygonFlag);
    EXPECT_FALSE(noVolumes.m_shadow.GetShadow()->stencilFlag);
    m_shadows.reset();
    clCarObject none(Car(5), 3);
    EXPECT_TRUE(none.m_shadow.IsEmpty());
    none.SetupParam(Shown(10), ek::SInfoCarEffect{}, clCarObject::stNitroInfo{});
}

TEST_F(CarManagerTest, SlotsRefuseBadIndicesAndEmptySlots) {
    clCarManager& m = Cars();
    const ek::SInfoCarDisp d = Shown(10);
    const ek::SInfoCarEffect e{};
    const clCarObject::stNitroInfo n{};
    ASSERT_TRUE(m.ResetCarObject(1, Car(1), false));
    // The lowest empty slot is taken first.
    EXPECT_EQ(m.AddCarObject(Car(2), false), 0);
    for (int i = 2; i < 11; ++i) EXPECT_EQ(m.AddCarObject(Car(1 + i % 8), false), i);
    const clCarObject* last = m.GetCarObject(10);
    EXPECT_EQ(m.AddCarObject(Car(3), false), -1);
    EXPECT_EQ(m.m_added, 10);
    EXPECT_EQ(m.m_objects.size(), 11u);
    EXPECT_EQ(m.GetCarObject(10), last);

    const stCarParts parts = Car(4).GetParts();
    for (int bad : {-1, 11, 40}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m.ResetCarParts(bad, parts));
        EXPECT_FALSE(m.ResetCarParts(bad, Car(4)));
        EXPECT_FALSE(m.SetupParam(bad, d, e, n));
        EXPECT_EQ(m.GetCarObject(bad), nullptr);
    }
    EXPECT_FALSE(m.ResetCarObject(-1, Car(4), false));
    EXPECT_EQ(m.m_objects.size(), 11u);
    EXPECT_TRUE(m.SetupParam(3, d, e, n));
    EXPECT_TRUE(m.ResetCarParts(3, Car(4)));
    EXPECT_EQ(m.GetCarObject(3)->m_display->GetParam().m_car, 4);

    // The first form optimises its display, the second leaves the given one
    // to its owner; a reset deletes the slot's old car first.
    EXPECT_TRUE(m.GetCarObject(1)->m_display->GetDrawOptimize());
    auto given = std::make_unique<clCarDisp2>(Car(6), false, 5);
    ASSERT_TRUE(m.ResetCarObject(5, given.get(), Car(6), false));
    EXPECT_EQ(m.GetCarObject(5)->m_display, given.get());
    EXPECT_FALSE(given->GetDrawOptimize());
    ASSERT_TRUE(m.ResetCarObject(5, Car(7), false));
    EXPECT_NE(m.GetCarObject(5)->m_display, given.get());
    given->Update();  // still alive

    // An index past the list grows it with empty slots and neutral lights.
    ASSERT_TRUE(m.ResetCarObject(13, Car(8), false));
    ASSERT_EQ(m.m_objects.size(), 14u);
    ASSERT_EQ(m.m_drawParams.size(), 14u);
    EXPECT_EQ(m.GetCarObject(12), nullptr);
    EXPECT_FALSE(m.SetupParam(12, d, e, n));
    EXPECT_EQ(std::memcmp(&m.m_drawParams[12], &m.m_drawParams[0], sizeof m.m_drawParams[0]), 0);
    EXPECT_EQ(m.m_drawParams[12].m_color[1][3], 1.0f);
    EXPECT_EQ(m.m_drawParams[12].m_position[2], 1.0f);
    EXPECT_EQ(m.m_drawParams[12].m_factor[0], 1.0f);
    m.Update();
    m.Draw();
    m.DrawAlpha();

    // Twelve cars: both effect passes car by car, or each pass over all cars.
    clCarEffect::SetUpdateObserver(&CountDraws);
    s_draws.clear();
    m.DrawEffect();
    EXPECT_EQ(s_draws, Times(12, "draw_first draw_second "));
    s_draws.clear();
    m.DrawEffectFirst();
    m.DrawEffectSecond();
    EXPECT_EQ(s_draws, Times(12, "draw_first ") + Times(12, "draw_second "));
    clCarEffect::SetUpdateObserver(nullptr);
}

TEST_F(CarManagerTest, FullDetailGoesToTheOwnCarAndTheThreeNearest) {
    struct stCase {
        const char* name;
        bool flexible;
        int pcbId;
    };
    const stCase cases[] = {{"flexible, own entry 0", true, 0},
                            {"flexible, no own entry yet", true, -1},
                            {"fixed", false, 0}};
    const float depths[] = {40, 10, 25, 60, 5};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_cars.reset();
        m_config->FLEXIBLE_LOD = c.flexible;
        m_game->m_pcbId = c.pcbId;
        clCarManager& m = Cars();
        // Slot 0 stands far behind the camera.
        ASSERT_EQ(m.AddCarObject(Car(1), false), 0);
        m.SetupParam(0, Shown(-500), ek::SInfoCarEffect{}, clCarObject::stNitroInfo{});
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(m.AddCarObject(Car(2 + i), false), i + 1);
            m.SetupParam(i + 1, Shown(depths[i]), ek::SInfoCarEffect{}, clCarObject::stNitroInfo{});
        }
        // A sixth other car out of view keeps its level and is not drawn.
        ASSERT_EQ(m.AddCarObject(Car(7), false), 6);
        Disp(m.GetCarObject(6))->SetLodBaseLv(2);
        m.SetupParam(6, Shown(-200), ek::SInfoCarEffect{}, clCarObject::stNitroInfo{});
        m.Update();
        m.Draw();
        for (int i = 0; i < 5; ++i) {
            const int want = c.flexible && (depths[i] == 40 || depths[i] == 60) ? 1 : 0;
            EXPECT_EQ(m.GetCarObject(i + 1)->m_display->GetLodLv(), want) << "depth " << depths[i];
            EXPECT_FLOAT_EQ(m.GetCarObject(i + 1)->m_depth, c.flexible ? depths[i] : 0.0f);
        }
        EXPECT_EQ(m.GetCarObject(0)->m_display->GetLodLv(), 0);
        EXPECT_TRUE(m.GetCarObject(0)->m_inView);  // the own car is never tested
        EXPECT_EQ(m.GetCarObject(6)->m_inView, !c.flexible);
        // Fixed detail sets every car's base level to 0, wherever it is.
        m.GetCarObject(6)->m_display->Draw(clCarDispInterface::DRAW_BODY);
        EXPECT_EQ(m.GetCarObject(6)->m_display->GetLodLv(), c.flexible ? 2 : 0);
    }
}

TEST_F(CarManagerTest, PerCarLightFollowsTheShadowRate) {
    clCarManager& m = Cars();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(m.AddCarObject(Car(1 + i), false), i);
        m.SetupParam(i, Shown(20 + 10 * i), ek::SInfoCarEffect{}, clCarObject::stNitroInfo{});
    }
    clCourseLight course;
    clLight L;
    for (int k = 0; k < 3; ++k) {
        L.ambient[k] = 0.1f;
        L.diffuse[k] = 0.5f;
        L.specular[k] = 0.9f;
    }
    course.SetPlayerLight(1, L);
    clEffectManager effects(GAME_COURSE_LONDON);
    effects.m_course_light = &course;

    // The scene light: diffuse, ambient, specular, each with alpha 0.5.
    clLightControl::stLight scene{};
    const float role[3] = {0.8f, 0.2f, 0.6f};
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 3; ++k) scene.color[c][k] = role[c];
        scene.color[c][3] = 0.5f;
    }
    scene.position[1] = 1;
    scene.attenuation[0] = 1;
    SceneLight() = scene;
    m_lights->getSet(m_lights->getCurrent()).enable[1] = 1;

    // Car 1 (z = -30) stands one frame in the shade, cars 0 and 2 outside it.
    const float rate = 0.25f;
    const nsTest::clGroundLayers ground(Ground(0), Shade([](float z) { return z > -35 && z < -25; }));
    for (int i = 0; i < 3; ++i) StepEffects(m.GetCarObject(i), 1);
    ASSERT_FLOAT_EQ(m.GetCarObject(1)->GetShadowRate(), rate);
    ASSERT_FLOAT_EQ(m.GetCarObject(0)->GetShadowRate(), 0.0f);
    const float blended[3] = {role[0] * rate + 0.5f * (1 - rate), role[1] * rate + 0.1f * (1 - rate),
                              role[2] * rate + 0.9f * (1 - rate)};
    for (bool blend : {false, true}) {
        SCOPED_TRACE(blend ? "blend" : "darken");
        m.m_darkenByShadow = !blend;
        m.m_blendCourseLight = blend;
        m.Draw();
        for (int c = 0; c < 3; ++c) {
            const float want = blend ? blended[c] : role[c] * (1 - rate);
            EXPECT_FLOAT_EQ(m.m_drawParams[1].m_color[c][0], want) << c;
            EXPECT_FLOAT_EQ(m.m_drawParams[1].m_color[c][2], want) << c;
            EXPECT_FLOAT_EQ(m.m_drawParams[1].m_color[c][3], 0.5f) << c;
            // Rate 0: full darkening keeps the light, full blending takes the course's.
            EXPECT_FLOAT_EQ(m.m_drawParams[0].m_color[c][0], blend ? (c == 0 ? 0.5f : c == 1 ? 0.1f : 0.9f) : role[c]);
        }
        EXPECT_FLOAT_EQ(m.m_drawParams[1].m_position[1], 1.0f);
        EXPECT_FLOAT_EQ(m.m_drawParams[1].m_factor[0], 1.0f);
        // Empty slots hold the scene light unchanged.
        EXPECT_EQ(std::memcmp(&m.m_drawParams[5], &scene, sizeof scene), 0);
        // The scene light is put back.
        EXPECT_EQ(std::memcmp(&SceneLight(), &scene, sizeof scene), 0);
        m.DrawAlpha();
        EXPECT_EQ(std::memcmp(&SceneLight(), &scene, sizeof scene), 0);
    }
    // Blending without a course light keeps the scene light.
    effects.m_course_light = nullptr;
    m.Draw();
    EXPECT_EQ(std::memcmp(&m.m_drawParams[1], &scene, sizeof scene), 0);
}

// How often the light-1 colour reaching GL changes in one frame (Draw,
// DrawAlpha, a final set-up), from the scene's red `from`. The render state
// resends unchanged lights after every pop, so uploads alone say little.
int LightChanges(clCarManager& m, double from) {
    nsGLRecorder::Start();
    m.Draw();
    m.DrawAlpha();
    clRenderState::getInstance()->Setup();
    nsGLRecorder::Stop();
    int n = 0;
    for (const auto& c : nsGLRecorder::Calls()) {
        if (c.name != "glLightfv" || c.args.size() < 3 || c.args[0] != GL_LIGHT1 || c.args[1] != GL_DIFFUSE) continue;
        if (c.args[2] != from) ++n;
        from = c.args[2];
    }
    return n;
}

TEST_F(CarManagerTest, LightIsInstalledOnlyWhenTheRateChanges) {
    m_lights->getSet(m_lights->getCurrent()).enable[1] = 1;
    m_lights->getSet(m_lights->getCurrent()).lighting = 1;
    SceneLight().color[0][0] = 0.7f;
    clCarManager& m = Cars();
    ASSERT_EQ(m.AddCarObject(Car(1), false), 0);
    m.SetupParam(0, Shown(30), ek::SInfoCarEffect{}, clCarObject::stNitroInfo{});
    std::unique_ptr<nsTest::clGroundLayers> ground(
        new nsTest::clGroundLayers(Ground(0), Shade([](float) { return true; })));
    StepEffects(m.GetCarObject(0), 2);
    ASSERT_FLOAT_EQ(m.GetCarObject(0)->GetShadowRate(), 0.5f);
    m.m_darkenByShadow = true;
    m.Draw();  // warm the caches
    const double red = double(0.7f);
    const int one = LightChanges(m, red);
    EXPECT_GE(one, 2);  // the car's light and the scene's back

    // Two more cars at the same rate cost no further light.
    for (int i = 1; i < 3; ++i) {
        ASSERT_EQ(m.AddCarObject(Car(1 + i), false), i);
        m.SetupParam(i, Shown(30 + 5 * i), ek::SInfoCarEffect{}, clCarObject::stNitroInfo{});
        StepEffects(m.GetCarObject(i), 2);
    }
    m.Draw();
    EXPECT_EQ(LightChanges(m, red), one);
    // A different rate in the middle costs two installs in each opaque pass:
    // its own light and the next car's (the rate carries over between passes).
    ground.reset();
    ground.reset(new nsTest::clGroundLayers(Ground(0), ""));
    StepEffects(m.GetCarObject(1), 1);
    ASSERT_FLOAT_EQ(m.GetCarObject(1)->GetShadowRate(), 0.25f);
    m.Draw();
    EXPECT_EQ(LightChanges(m, red), one + 6);

    // Neither flag: the light control and the render state's light stay as they are.
    m.m_darkenByShadow = false;
    const clLightControl::stLight before = SceneLight();
    EXPECT_EQ(LightChanges(m, red), 0);
    EXPECT_EQ(std::memcmp(&SceneLight(), &before, sizeof before), 0);
}

}  // namespace
