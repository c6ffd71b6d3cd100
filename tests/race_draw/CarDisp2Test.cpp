/*
 * Runs clCarDisp2 on the generated cars in a GL scene and checks what it loads, shows, binds and
 * releases. The fixture creates the lights, draw manager, view and buffer pool before any car,
 * because the cars use them without being handed them. A test builds a car from parameters, in
 * some cases moves it with SetMatrix, Update and Draw, and then reads model pointers, node flags,
 * material slots and global switches. No pixels are compared. Buffers are a limited shared stock,
 * so cars must be destroyed before the pool is.
 */
#include <cmath>
#include <cstring>
#include <memory>

#include "common/MatrixBuilder.h"
#include "draw/DrawManager.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/QVView.h"
#include "graphics/FrameBufferObject.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarGLFixture.h"
#include "system/LightControl.h"

namespace {

using LOD = clCarDispInterface::emLodID;

// Part ids count from 1, and a 1 is the default part. Car(5, 3, 2, 1, 1, 1, 1, 5, 2) is car 5 in
// colour 3 with vinyl 2, default aero, fin, wing and bonnet, wheel 5 and stage 2.
clCarConstructParam Car(int car, int color, int vinyl, int aero, int fin, int wing, int bonnet, int wheel,
                        int stage = 0, bool nitro = false) {
    clCarConstructParam p(true, enGameCarId(car), enCarPartsBodyColorId(color), enCarPartsVinylId(vinyl),
                          enCarPartsAeroId(aero), enCarPartsFinId(fin), enCarPartsWingId(wing),
                          enCarPartsBonnetId(bonnet), enCarPartsWheelId(wheel), nitro);
    p.SetStageId(enGameCourseId(stage));
    return p;
}

// Needs both flags, the node's own and the one for its subtree. A missing model or node counts as
// not shown, so expecting false also passes for a name the model does not have.
bool Shown(const clDrawObject* model, const char* name) {
    const clDrawNode* n = model ? model->getNamedNode2(name) : nullptr;
    return n && (n->flags & clDrawNode::FLAG_SHOWN) && (n->flags & clDrawNode::FLAG_SUBTREE);
}

// A slot indexes the global texture table. Negative means the material has no entry there, as when
// it uses a buffer's texture directly.
const char* SlotName(int slot) { return slot >= 0 ? qv_control_texture[slot].name : "(none)"; }

// The generated cars in a scene with the buffer pool and the draw manager.
class CarDisp2Test : public nsTest::clCarGLTest {
protected:
    void SetUp() override {
        clCarGLTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before anything is created.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("model/car", m_dir.path(), error)) << error;
        m_lights = std::make_unique<clLightControl>();
        m_dm = std::make_unique<clDrawManager>();
        m_view = std::make_unique<clQVVIEW>(0, 0, 64, 64, 60.0f, 1.0f, 2000.0f);
        m_pool = std::make_unique<clCarFBOManager>();
    }
    // Undoes SetUp in reverse order, with the base scene last because the pool's buffers were made
    // in it. It also runs after a skipped SetUp, where resetting the empty pointers does nothing.
    void TearDown() override {
        m_pool.reset();
        m_view.reset();
        // This static pointer is not owned by m_view and could otherwise still point to the
        // destroyed view.
        clQVVIEW::active = nullptr;
        m_dm.reset();
        m_lights.reset();
        clCarGLTest::TearDown();
    }
    // The level chosen for a car at view depth d (view stack identity).
    int LevelAt(clCarDisp2& car, float d) {
        m_ms->LoadIdentity(MATRIX_VIEW);
        clMatrix44f m;
        // Element 14 is the z translation and the camera looks along negative z, so -d puts the
        // car d units in front of it. A negative d puts it behind.
        m[14] = -d;
        car.SetMatrix(m);
        car.Update();
        car.Draw(clCarDispInterface::DRAW_BODY);
        return car.GetLodLv();
    }

    // These are reset by hand in TearDown: member destructors would run only after
    // clCarGLTest::TearDown.
    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clQVVIEW> m_view;
    std::unique_ptr<clCarFBOManager> m_pool;
};

TEST_F(CarDisp2Test, ModelSetsByPresentationAndWheel) {
    struct stCase {
        const char* name;
        bool menu;
        int wheel;
        // Number of levels that get a body model, counted from the high one: three for a race car,
        // one for the menu.
        int sets;
        // Indexed by level. The default wheel is part of the tyre model, so no wheel model is
        // loaded. With another wheel the low level has a wheel model and no tyre model.
        bool tire[3], wheelModel[3];
    };
    const stCase cases[] = {
        {"race car, own wheel", false, 1, 3, {true, true, true}, {false, false, false}},
        {"race car, wheel 5", false, 5, 3, {true, true, false}, {true, true, true}},
        {"race car, wheel 13", false, 13, 3, {true, true, false}, {true, true, true}},
        {"menu car, wheel 5", true, 5, 1, {true, false, false}, {true, false, false}},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        clCarDisp2 car(Car(2, 1, 1, 1, 1, 1, 1, c.wheel), c.menu, 0);
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(car.GetBodyModel(LOD(l)) != nullptr, l < c.sets) << l;
            EXPECT_EQ(car.GetTireModel(LOD(l)) != nullptr, c.tire[l]) << l;
            EXPECT_EQ(car.GetWheelModel(LOD(l)) != nullptr, c.wheelModel[l]) << l;
        }
        // The tyre nodes sit where the race engine expects them.
        EXPECT_NEAR(car.GetLocalTirePos(clCarDispInterface::TIRE_FL).x, 7.0f, 1e-4);
        // Left is positive x and the front positive z, so the rear right tyre has a negative z.
        EXPECT_NEAR(car.GetLocalTirePos(clCarDispInterface::TIRE_RR).z, -14.0f, 1e-4);
    }
    // A wheel id past the table is the default wheel: the car keeps its tyres.
    clCarConstructParam p = Car(2, 1, 1, 1, 1, 1, 1, 1);
    // Parts are stored in the order colour, vinyl, aero, fin, wing, bonnet, wheel, which makes the
    // wheel index 6. Wheel 13 is still valid in the cases above, so 14 is the first id past the
    // end.
    p.m_parts[6] = 14;
    clCarDisp2 past(p, false, 0);
    // A tyre model at the low level together with no wheel model is the mark of the default wheel.
    EXPECT_NE(past.GetTireModel(clCarDispInterface::LOD_LOW), nullptr);
    EXPECT_EQ(past.GetWheelModel(clCarDispInterface::LOD_HIGH), nullptr);

    // Short constructors.
    clCarDisp2 three(3, -1, false, true);
    EXPECT_EQ(three.GetParam().m_car, 3);
    EXPECT_EQ(three.GetParam().GetParts().m_wheel, 1);
    clCarDisp2 odd(12, 20, false, true);
    // Out-of-range ids are replaced: car 12 becomes 7, and the wheels -1 and 20 both become 1.
    // clCarData treats car 12 differently and takes the eighth table.
    EXPECT_EQ(odd.GetParam().m_car, 7);
    EXPECT_EQ(odd.GetParam().GetParts().m_wheel, 1);
}

TEST_F(CarDisp2Test, CarFromModelFiles) {
    clCarDisp2 car("data/model/car/nis_z34/normal.bin", nullptr, "data/model/wheel/gtc/gtc_high.bin", true);
    for (int l = 0; l < 3; ++l) {
        EXPECT_NE(car.GetBodyModel(LOD(l)), nullptr) << l;
        // The null path means no tyre model; the single body and wheel files serve all three
        // levels.
        EXPECT_EQ(car.GetTireModel(LOD(l)), nullptr) << l;
        EXPECT_NE(car.GetWheelModel(LOD(l)), nullptr) << l;
    }
    // The id is not taken from the path: the body file is that of car 5, yet the parameters say 7.
    EXPECT_EQ(car.GetParam().m_car, 7);
    EXPECT_TRUE(car.GetParam().m_screen);
    // No merge: the body keeps the model's own texture.
    EXPECT_GE(car.GetBodyModel(clCarDispInterface::LOD_HIGH)->getMaterial(0)->difSlot, 0);
}

TEST_F(CarDisp2Test, PartNodesFollowTheParts) {
    struct stCase {
        const char* name;
        clCarConstructParam param;
        bool menu;
        // Both lists are read to their full length, so a new case must give exactly four shown and
        // six hidden names. A shorter list would leave null names.
        const char* shown[4];
        const char* hidden[6];
    };
    const stCase cases[] = {
        {"defaults, race",
         Car(1, 1, 1, 1, 1, 1, 1, 1),
         false,
         {"NULL_WING_LIP", "NULL_BONNET_PLAIN", "NULL_HL_ON", "NULL_RL_HALF"},
         {"NULL_FIN", "NULL_WING_GT_ST", "NULL_WING_GT_3D", "NULL_BONNET_VENT", "NITRO", "NULL_HL_OFF"}},
        {"fin, straight wing, scoop, nitro, menu",
         Car(1, 1, 1, 1, 2, 2, 4, 1, 0, true),
         true,
         {"NULL_FIN", "NULL_WING_GT_ST", "NULL_BONNET_SCOOP", "NITRO"},
         {"NULL_WING_LIP", "NULL_WING_GT_3D", "NULL_BONNET_PLAIN", "NULL_HL_ON", "NULL_RL_HALF",
          "NULL_BONNET_CARBON"}},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        clCarDisp2 car(c.param, c.menu, -1);
        const clDrawObject* body = car.GetBodyModel(clCarDispInterface::LOD_HIGH);
        ASSERT_NE(body, nullptr);
        for (const char* n : c.shown) EXPECT_TRUE(Shown(body, n)) << n;
        for (const char* n : c.hidden) EXPECT_FALSE(Shown(body, n)) << n;
    }
    clCarDisp2 wing2(Car(1, 1, 1, 1, 1, 2, 1, 1), false, 0);
    const clDrawObject* body = wing2.GetBodyModel(clCarDispInterface::LOD_HIGH);
    ASSERT_NE(wing2.GetVaporNode(clCarDispInterface::VAPOR_LEFT), nullptr);
    // The vapor nodes belong to the fitted wing: wing 2 gives the nodes starting with "w2". Ids
    // other than left and right give null.
    EXPECT_EQ(wing2.GetVaporNode(clCarDispInterface::VAPOR_LEFT), body->getNamedNode2("w2_vapor_l"));
    EXPECT_EQ(wing2.GetVaporNode(clCarDispInterface::VAPOR_RIGHT), body->getNamedNode2("w2_vapor_r"));
    EXPECT_EQ(wing2.GetVaporNode(clCarDispInterface::emVaporID(2)), nullptr);
    EXPECT_EQ(wing2.GetVaporNode(clCarDispInterface::emVaporID(-1)), nullptr);
}

TEST_F(CarDisp2Test, MaterialsPointAtTheMergedAndCourseTextures) {
    clCarDisp2 race(Car(5, 3, 2, 1, 1, 1, 1, 5, 2), false, 0);
    // Same parameters as the race car, stage 2 included, so any difference below comes from the
    // menu flag alone.
    clCarDisp2 menu(Car(5, 3, 2, 1, 1, 1, 1, 5, 2), true, -1);
    const clDrawMaterial* racePaint = race.GetBodyModel(clCarDispInterface::LOD_HIGH)->getMaterial(0);
    const clDrawMaterial* menuPaint = menu.GetBodyModel(clCarDispInterface::LOD_HIGH)->getMaterial(0);
    // Base body texture -> the body buffer.
    EXPECT_EQ(racePaint->difSlot, -1);
    EXPECT_GT(racePaint->difTexture, 0);
    EXPECT_EQ(menuPaint->difSlot, -1);
    EXPECT_NE(menuPaint->difTexture, racePaint->difTexture);  // each car its own buffer
    // Course specular only for a race car with a stage.
    EXPECT_STREQ(SlotName(racePaint->spcSlot), "z34_env_2.dds");
    EXPECT_STREQ(SlotName(racePaint->refSlot), "z34_env_2.dds");
    // The menu car ignores its stage and keeps the specular texture named in the model.
    EXPECT_STREQ(SlotName(menuPaint->spcSlot), "z34_body01_spe.dds");
    // Wheel: the chosen wheel's colour at the high level, the merged wheel at the low one.
    const clDrawMaterial* high = race.GetWheelModel(clCarDispInterface::LOD_HIGH)->getMaterial(0);
    EXPECT_STREQ(SlotName(high->difSlot), "te37_col2.dds");
    const clDrawMaterial* low = race.GetWheelModel(clCarDispInterface::LOD_LOW)->getMaterial(0);
    EXPECT_EQ(low->difSlot, -1);
    EXPECT_GT(low->difTexture, 0);
    // The own wheel of the tyre model gets the wheel colour texture, opaque.
    clCarDisp2 own(Car(5, 3, 2, 1, 1, 1, 1, 1), false, 1);
    const clDrawMaterial* rim = own.GetTireModel(clCarDispInterface::LOD_HIGH)->getMaterial(0);
    EXPECT_STREQ(SlotName(rim->difSlot), "z34_tire_low_col.dds");
    EXPECT_FALSE(rim->material.isBlend);
}

TEST_F(CarDisp2Test, LevelAndCancelDistances) {
    clCarDisp2 car(Car(4, 1, 1, 1, 1, 1, 1, 1), false, 0);
    // With base 0 the level is 0 below 250, 1 from 250 and 2 from 300. The base is added to that:
    // depth 260 gives 1, and with base 1 the result is 2. One car runs through all rows, so coming
    // back from far to near is covered too.
    const struct {
        float d;
        int base, level;
    } cases[] = {{0, 0, 0},    {249.9f, 0, 0}, {250, 0, 1}, {299.9f, 0, 1}, {300, 0, 2},
                 {1000, 0, 2}, {-50, 0, 0},    {0, 1, 1},   {260, 1, 2},    {0, 2, 2}};
    for (const auto& c : cases) {
        car.SetLodBaseLv(c.base);
        EXPECT_EQ(LevelAt(car, c.d), c.level) << "d " << c.d << " base " << c.base;
    }
    // Out-of-range base levels keep the last valid one.
    car.SetLodBaseLv(1);
    car.SetLodBaseLv(-1);
    car.SetLodBaseLv(3);
    // The bad values are ignored, not clamped: clamping 3 would have given level 2, and -1 level
    // 0.
    EXPECT_EQ(LevelAt(car, 0), 1);

    // A menu car always draws at level 0.
    clCarDisp2 menu(Car(4, 1, 1, 1, 1, 1, 1, 1), true, -1);
    menu.SetLodBaseLv(2);
    // Neither the base of 2 nor the depth of 1000, which takes a race car to level 2, has an
    // effect.
    EXPECT_EQ(LevelAt(menu, 1000), 0);
}

TEST_F(CarDisp2Test, EveryPassRestoresTheDrawingSwitches) {
    clCarDisp2 car(Car(6, 2, 1, 1, 1, 1, 1, 3), false, 0);
    m_config->USE_CAR_SHADER = false;
    car.SetDrawOptimize(true);
    // With the limits of the previous test, 100 draws at level 0, and 320 and 400 at level 2.
    for (float d : {100.0f, 320.0f, 400.0f}) {
        for (int pass = 0; pass < 5; ++pass) {
            // Marked values are set again before each pass. A pass has to put back what it found
            // and not some fixed state, and a failure in one pass does not spill into the next.
            SetMaterialMask(0x12345ul);
            SetUseShaderFlag(true);
            SetLDRScaleFromFixedPipeline(0.5f);
            m_ms->LoadIdentity(MATRIX_VIEW);
            clMatrix44f m;
            m[14] = -d;
            car.SetMatrix(m);
            car.Update();
            car.Draw(clCarDispInterface::emDrawID(pass));
            EXPECT_EQ(GetMaterialMask(), 0x12345ul) << d << " " << pass;
            EXPECT_TRUE(GetUseShaderFlag()) << d << " " << pass;
            EXPECT_FLOAT_EQ(GetLDRScaleFromFixedPipeline(), 0.5f) << d << " " << pass;
        }
    }
}

TEST_F(CarDisp2Test, SettersAndGettersStayInsideTheirArrays) {
    clCarDisp2 car(Car(3, 1, 1, 1, 1, 1, 1, 1), false, 0);
    // Taken before the calls with bad ids, to show afterwards that the valid entry did not move.
    const clVector3f fl = car.GetLocalTirePos(clCarDispInterface::TIRE_FL);
    clMatrix44f m;
    // Element 12 is the x translation, so a write that lands in a neighbouring entry would show up
    // as a position far to the side.
    m[12] = 99;
    car.SetTireMatrix(clCarDispInterface::emTireID(4), m);
    car.SetTireLocalMatrix(clCarDispInterface::emTireID(-1), m);
    car.SetTireSpeedRotate(clCarDispInterface::emTireID(7), 1.0f);
    // Valid ids are 0 to 3. A bad one reads as the zero vector here, while GetTireRadius falls
    // back to 3.14, the unscaled radius.
    EXPECT_EQ(car.GetLocalTirePos(clCarDispInterface::emTireID(4)), clVector3f(0, 0, 0));
    EXPECT_EQ(car.GetLocalTirePos(clCarDispInterface::TIRE_FL), fl);
    EXPECT_EQ(car.GetBodyModel(LOD(3)), nullptr);
    EXPECT_EQ(car.GetTireModel(LOD(-1)), nullptr);
    EXPECT_FLOAT_EQ(car.GetTireRadius(clCarDispInterface::emTireID(9)), 3.14f);
    // se3p has a rear tyre scaling of 1.1: its rear tyres are larger and sit lower.
    EXPECT_NEAR(car.GetTireRadius(clCarDispInterface::TIRE_RL), 3.454f, 1e-4);
    // Scaling by 1.1 adds 0.314 to the radius of 3.14, giving 3.454, and the tyre's centre comes
    // down by the same 0.314 to 2.826.
    EXPECT_NEAR(car.GetLocalTirePos(clCarDispInterface::TIRE_RL).y, 3.14f - 0.314f, 1e-4);
}

TEST_F(CarDisp2Test, PartsChangesKeepOrRebuildModels) {
    // Race car: a colour change keeps every model; a wheel change rebuilds the tyres.
    clCarDisp2 race(Car(1, 1, 1, 1, 1, 1, 1, 1), false, 0);
    clDrawObject* body = race.GetBodyModel(clCarDispInterface::LOD_HIGH);
    clDrawObject* tire = race.GetTireModel(clCarDispInterface::LOD_HIGH);
    stCarParts parts = race.GetParam().GetParts();
    parts.m_bodyColor = 4;
    EXPECT_TRUE(race.ResetCarParts(parts));
    // Equal pointers show that the colour was changed in place, without loading the model again.
    EXPECT_EQ(race.GetBodyModel(clCarDispInterface::LOD_HIGH), body);
    EXPECT_EQ(race.GetTireModel(clCarDispInterface::LOD_HIGH), tire);
    EXPECT_EQ(race.GetParam().GetParts().m_bodyColor, 4);
    parts.m_wheel = 5;
    race.ResetCarParts(parts);
    EXPECT_NE(race.GetWheelModel(clCarDispInterface::LOD_HIGH), nullptr);
    // This differs from a car built with wheel 5 from the start, which has no tyre model at the
    // low level.
    EXPECT_NE(race.GetTireModel(clCarDispInterface::LOD_LOW), nullptr);  // rebuilt for every level
    // Aero on a race car keeps the loaded bodies.
    parts.m_aero = 2;
    race.ResetCarParts(parts);
    EXPECT_EQ(race.GetBodyModel(clCarDispInterface::LOD_HIGH), body);

    // Menu car: aero rebuilds everything, returning its buffers first (the pool is not drained).
    clCarDisp2 menu(Car(1, 1, 1, 1, 1, 1, 1, 1), true, -1);
    menu.SetLodBaseLv(1);
    stCarParts mp = menu.GetParam().GetParts();
    mp.m_aero = 2;
    // The aero id alternates 2, 1, 2 and so on: i = 0 gives 1 + 1 % 2 = 2, and i = 20 gives 1 + 21
    // % 2 = 2. The 21 changes are more than the eleven cars that empty the pool in
    // CarsReturnTheirBuffers.
    for (int i = 0; i < 21; ++i) {  // ends on aero 2
        mp.m_aero = 1 + (i + 1) % 2;
        menu.ResetCarParts(mp);
    }
    // Fetched after the loop because each rebuild replaces the model.
    const clDrawObject* aero = menu.GetBodyModel(clCarDispInterface::LOD_HIGH);
    ASSERT_NE(aero, nullptr);
    EXPECT_NE(aero->getNamedNode2("aero_splitter"), nullptr);
    EXPECT_EQ(menu.GetLodLv(), 0);

    // The presentation switch flips lamps and the environment bit without reloading.
    EXPECT_FALSE(race.ResetMenuSet(false));
    const clDrawObject* rb = race.GetBodyModel(clCarDispInterface::LOD_HIGH);
    EXPECT_TRUE(Shown(rb, "NULL_HL_ON"));
    EXPECT_TRUE(race.ResetMenuSet(true));
    EXPECT_TRUE(Shown(rb, "NULL_HL_OFF"));
    EXPECT_FALSE(Shown(rb, "NULL_HL_ON"));
    EXPECT_FALSE(race.GetParam().m_screen);
    EXPECT_EQ(rb->getMaterial(0)->flags & clDrawMaterial::FLAG_GLOBAL_ENV, 0u);
    // A menu car built from new has only the high level, so a low body still present shows that
    // nothing was reloaded.
    EXPECT_EQ(race.GetBodyModel(clCarDispInterface::LOD_LOW) != nullptr, true);
    EXPECT_TRUE(race.ResetMenuSet(false));
    EXPECT_TRUE(race.GetParam().m_screen);
}

// Counts the meshes under all root nodes of a model, which must not be null. The roots share one
// list, and entries without a mesh are left out.
int MeshCount(clDrawObject* model) {
    std::vector<clDrawObject::stMeshList> list;
    for (int i = 0; i < model->getNodeCount(); ++i)
        if (clDrawNode* root = model->getRootNode(i)) getMeshList(&list, root, true);
    int n = 0;
    for (const auto& m : list) n += m.mesh != nullptr;
    return n;
}

TEST_F(CarDisp2Test, MergePartsJoinsTheBodyMeshes) {
    clCarDisp2 car(Car(8, 2, 1, 1, 2, 3, 2, 4), false, 0);
    // MergeParts changes the models in place, so the counts are taken first. Wheel 4 is not the
    // default wheel, so a wheel model exists to count.
    int before[3], tire = MeshCount(car.GetWheelModel(clCarDispInterface::LOD_HIGH));
    for (int l = 0; l < 3; ++l) before[l] = MeshCount(car.GetBodyModel(LOD(l)));
    car.MergeParts();
    for (int l = 0; l < 3; ++l) EXPECT_LT(MeshCount(car.GetBodyModel(LOD(l))), before[l]) << l;
    EXPECT_EQ(MeshCount(car.GetWheelModel(clCarDispInterface::LOD_HIGH)), tire);  // wheels are not merged
}

TEST_F(CarDisp2Test, CarsReturnTheirBuffers) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<clCarDisp2>> cars;
        // The first eight are race cars 1 to 8, the last three are menu cars 1 to 3. The vector
        // lives for one round, so its cars are destroyed before the next round starts.
        for (int i = 0; i < 11; ++i)
            cars.emplace_back(new clCarDisp2(Car(1 + i % 8, 1, 1, 1, 1, 1, 1, 1), i >= 8, i));
        // An empty pool answers with null instead of making another buffer.
        EXPECT_EQ(m_pool->CreateBodyFBO(), nullptr);
        EXPECT_EQ(m_pool->CreateWheelFBO(), nullptr);  // eight race cars hold all eight
    }
    clFrameBufferObject* body = m_pool->CreateBodyFBO();
    // This is where a leak would show: if the cars had kept their buffers, the pool would still be
    // empty.
    EXPECT_NE(body, nullptr);
    // No car owns this buffer, so it has to be given back by hand.
    m_pool->ReleaseBodyFBO(body);
}

// With draw optimisation on, the tyres the body hides from the camera are left out.
TEST_F(CarDisp2Test, TyreCullingByCameraPlace) {
    // RIM switches off the node's own meshes but still draws its children; NONE leaves out both.
    enum { NONE = 0, ALL = 3, RIM = 2 };  // node bits: own meshes 1, subtree 2
    struct stCase {
        const char* name;
        float eye[3];
        bool optimise;
        int flags[4];  // FL, FR, RL, RR
    };
    // The eye decides which tyres count as hidden. At (20, 30, -60) it is on the left and behind:
    // both left tyres are drawn whole, the far front one is dropped and the far rear one keeps its
    // subtree. In the case from below no tyre is dropped completely.
    const stCase cases[] = {
        {"above and behind, FL nearer", {20, 30, -60}, true, {ALL, NONE, ALL, RIM}},
        {"above and in front, FR and RR nearer", {-20, 30, 60}, true, {NONE, ALL, NONE, ALL}},
        {"from below without ground: all drawn", {20, -30, -60}, true, {ALL, RIM, ALL, RIM}},
        {"optimisation off", {20, 30, -60}, false, {ALL, ALL, ALL, ALL}},
    };
    const char* const names[4] = {"TIRE_FL", "TIRE_FR", "TIRE_RL", "TIRE_RR"};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new car for each case, so that flags left by an earlier camera cannot influence the
        // result.
        clCarDisp2 car(Car(7, 1, 1, 1, 1, 1, 1, 1), false, 0);
        car.SetDrawOptimize(c.optimise);
        clMatrix44f look;
        CreateLookAtMatrix(&look, c.eye[0], c.eye[1], c.eye[2], 0, 0, 0, 0, 1, 0);
        // The camera is placed instead of the car, which stays at its initial matrix because
        // SetMatrix is not called.
        m_ms->LoadMatrix(MATRIX_VIEW, look);
        car.Update();
        car.Draw(clCarDispInterface::DRAW_TIRE);
        // The eye is 70 units from the origin in each case (400 + 900 + 3600 = 4900), well under
        // 250, so the high level is the one drawn and the one whose flags are set.
        const clDrawObject* tire = car.GetTireModel(clCarDispInterface::LOD_HIGH);
        ASSERT_NE(tire, nullptr);
        for (int i = 0; i < 4; ++i) {
            const clDrawNode* n = tire->getNamedNode2(names[i]);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(static_cast<int>(n->flags & 3u), c.flags[i]) << names[i];
        }
    }
}

}  // namespace
