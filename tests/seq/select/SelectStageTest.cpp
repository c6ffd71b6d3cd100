// The stage's geometry without GL: the eight cars stand apart on their ring,
// and the turn to a car brings that car in front of the car-select camera.
// With GL: the mirror pass under the floor and the shared reflection buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/ScreenSize.h"
#include "common/Vector.h"
#include "draw/DrawManager.h"
#include "draw/DrawObject.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "graphics/FrameBufferObject.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarGLFixture.h"
#include "seq/select/BadRecords.h"
#include "seq/select/SelectStage.h"
#include "system/LightControl.h"

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

// A point through a matrix in GL order (element 4c + r is column c, row r).
clVector3f Apply(const clMatrix44f& m, const clVector3f& v) {
    return clVector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                      m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]);
}

float Length(const clVector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

clVector3f Origin(const clMatrix44f& m) { return clVector3f(m[12], m[13], m[14]); }

// Eye-space position of place p's car as the stage draws it: view, then the turn.
clVector3f InEye(const clSeqSelectMenuThread::clBackGround& s, int p) {
    const clVector3f w = Origin(s.CarMatrix(p, nsSeqSelect::PlaceAngle(p), 0.0f));
    const float c = std::cos(s.turnAngle * kDeg), n = std::sin(s.turnAngle * kDeg);
    return Apply(s.viewMatrix, clVector3f(c * w.x - n * w.z, w.y, n * w.x + c * w.z));
}

TEST(SelectStage, CarsStandApartOnTheirRing) {
    clSeqSelectMenuThread::clBackGround stage(false);
    for (int p = 0; p < 8; ++p) {
        const clVector3f a = Origin(stage.CarMatrix(p, nsSeqSelect::PlaceAngle(p), 0.0f));
        const clVector3f b = Origin(stage.CarMatrix((p + 1) % 8, nsSeqSelect::PlaceAngle((p + 1) % 8), 0.0f));
        EXPECT_NEAR(std::hypot(a.x, a.z), stage.radius, 0.01f) << p;
        EXPECT_NEAR(a.y, nsSeqSelect::tire_transY_tbl[p], 1e-4f) << p;
        const float angle = std::atan2(-a.z, a.x) / kDeg;
        EXPECT_NEAR(std::remainder(angle - nsSeqSelect::PlaceAngle(p), 360.0f), 0.0f, 0.01f) << p;
        if (p < 7) {
            EXPECT_NEAR(std::hypot(a.x - b.x, a.z - b.z), 2 * stage.radius * std::sin(20 * kDeg), 0.05f) << p;
        }
    }
}

TEST(SelectStage, ChosenCarTurnsToTheFrontOfTheCamera) {
    clSeqSelectMenuThread::clBackGround stage(false);
    stage.SetCarSelect();
    stage.SkipChange();
    stage.Update();
    ASSERT_EQ(stage.viewMatrix, stage.carSelectView);
    for (int car : {7, 2, 1, 5, 3, 8, 4, 6}) {
        stage.SetCarId(car);
        for (int f = 0; f < 20; ++f) stage.Update();
        const int p = nsSeqSelect::CarIndex[car - 1];
        const clVector3f e = InEye(stage, p);
        EXPECT_LT(e.z, -20.0f) << "car " << car << " in front of the eye";
        EXPECT_LT(std::fabs(e.x), 0.1f * -e.z) << "car " << car << " in the middle";
        EXPECT_LT(std::fabs(e.y), std::tan(22.5f * kDeg) * -e.z) << "car " << car << " inside the view";
        const clVector3f far = InEye(stage, (p + 4) % 8);
        EXPECT_GT(Length(far), Length(e) + stage.radius) << "car " << car << ": the car across the ring stays far";
    }
}

// The stage drawn with its eight generated cars under Xvfb, straight into a
// target of the test's (no render-target table, so no model scene).
class SelectStageDrawTest : public nsTest::clCarGLTest {
protected:
    static constexpr int W = 320, H = 180;

    void SetUp() override {
        clCarGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w : {"model/car", "model/menu/car_select", "csv/load_csv/seq_param", "csv/load_csv/seq_lighting"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        m_config->USE_CAR_SHADER = false;
        m_savedW = SCREEN_W, m_savedH = SCREEN_H;
        SCREEN_W = W, SCREEN_H = H;
        clModel::initPool(64);
        clMotion::initPool(16);
        m_dm = std::make_unique<clDrawManager>();
        m_pool = std::make_unique<clCarFBOManager>();
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        stFrameBufferObjectParam p{};
        p.width = W, p.height = H;
        p.pixel_format = p.internal_format = GL_RGBA;
        p.wrap_s = p.wrap_t = GL_CLAMP_TO_EDGE;
        p.min_filter = p.mag_filter = GL_NEAREST;
        p.pixel_type = GL_UNSIGNED_BYTE;
        p.depth = true;
        m_target = std::make_unique<clFrameBufferObject>(p);
        m_stage = std::make_unique<clSeqSelectMenuThread::clBackGround>();
        // Dim neutral lights: no surface saturates, so the mirrored car's
        // share of the floor's colour shows in the read-back.
        clLightControl* lights = clLightControl::getInstance();
        ASSERT_NE(lights, nullptr);
        for (clLightControl::stLight& l : lights->getSet(lights->getCurrent()).light)
            for (int k = 0; k < 3; ++k) l.color[0][k] = 0.3f, l.color[1][k] = 0.25f, l.color[2][k] = 0.0f;
        // The car-select view turned to place 0, as the select menu starts it.
        m_stage->SetCarSelect();
        m_stage->SkipChange();
        for (int f = 0; f < 25; ++f) m_stage->Update();
    }
    void TearDown() override {
        m_stage.reset();
        m_target.reset();
        clQVVIEW::active = nullptr;
        m_game.reset();
        m_pool.reset();
        m_dm.reset();
        SCREEN_W = m_savedW, SCREEN_H = m_savedH;
        clCarGLTest::TearDown();
    }
    // One stage frame into the target, read back (RGBA, bottom row first).
    std::vector<uint8_t> Frame() {
        m_target->bind(false);
        glViewport(0, 0, W, H);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_stage->Draw(true);
        std::vector<uint8_t> px(size_t(W) * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        m_target->unbind();
        return px;
    }
    static int Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y) {
        int d = 0;
        for (int k = 0; k < 3; ++k) {
            const size_t i = (size_t(y) * W + x) * 4 + k;
            d = std::max(d, std::abs(int(a[i]) - int(b[i])));
        }
        return d;
    }

    int m_savedW = 0, m_savedH = 0;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clCarFBOManager> m_pool;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clFrameBufferObject> m_target;
    std::unique_ptr<clSeqSelectMenuThread::clBackGround> m_stage;
};

// The front car shows again upside down under the translucent turntable:
// below the floor the picture changes where the mirrored car stands and
// nowhere far from it; the cars keep their matrices and the states stay.
TEST_F(SelectStageDrawTest, FrontCarMirroredUnderTheFloor) {
    std::vector<clMatrix44f> before;
    for (clCarDisp2* car : m_stage->cars) before.push_back(car ? car->GetMatrix() : clMatrix44f());
    const std::vector<uint8_t> withCars = Frame();
    for (int p = 0; p < 8; ++p) {
        ASSERT_NE(m_stage->cars[p], nullptr);
        EXPECT_EQ(m_stage->cars[p]->GetMatrix(), before[size_t(p)]) << "place " << p;
    }
    EXPECT_TRUE(m_rs->GetWriteState().b.is_depth_test);
    EXPECT_EQ(m_rs->GetWriteState().shade_model, unsigned(GL_SMOOTH));
    EXPECT_TRUE(m_rs->GetColorState().b.is_color_material);
    EXPECT_FALSE(m_dm->mirror);

    m_stage->EraseCars();
    const std::vector<uint8_t> floorOnly = Frame();
    // The bottom rows lie below the upright front car: there the mirrored
    // car (upside down below the floor) shows through the floor, while the
    // floor beside it, at the left edge, is the same with or without cars.
    int mirrored = 0, beside = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < W; ++x) {
            const int d = Difference(withCars, floorOnly, x, y);
            if (x < W / 8)
                beside += d > 4;
            else
                mirrored += d > 8;
        }
    EXPECT_GT(mirrored, 16 * 8) << "the mirrored front car under the floor";
    EXPECT_EQ(beside, 0) << "the floor itself";
}

// The stage's motion as the select menu drives it, on the real stage with its
// eight cars, each row from the car-select view at rest on `from`'s place:
// turns take the short way round (and none while the stage is held), the
// drive-off eases the current car 40 degrees on and SkipChange ends it in one
// Update, and a part load rebuilds the car's own place with the record's parts.
TEST_F(SelectStageDrawTest, MotionTable) {
    enum emAct { TURN, DRIVE_OFF, PART_LOAD };
    const struct {
        const char* what;
        int from;  // the car the view rests on first
        emAct act;
        int car;  // the car turned to or loaded
        bool hold, skip;
        int updates;
        int wantPlace;
        float wantSweep;     // degrees the view turns over the updates, step by step
        float wantCarAngle;  // angle of the current place's car on the ring at the end
        bool wantAction;
        float wantRollDrop;  // tyre roll speed below its reset value
    } cases[] = {
        {"place 0 to 7", 7, TURN, 1, false, false, 20, 7, 80, -160, false, 0},
        {"place 3 to 7", 4, TURN, 1, false, false, 20, 7, -160, -160, false, 0},
        {"place 7 to 0", 1, TURN, 7, false, false, 20, 0, -80, 120, false, 0},
        {"held", 7, TURN, 1, true, false, 20, 0, 0, 120, false, 0},
        {"drive-off half way", 4, DRIVE_OFF, 0, false, false, 35, 3, 0, 10, true, 0.35f},
        {"drive-off", 4, DRIVE_OFF, 0, false, false, 70, 3, 0, 40, false, 0.7f},
        {"drive-off from place 7", 1, DRIVE_OFF, 0, false, false, 80, 7, 0, -120, false, 0.7f},
        {"drive-off skipped", 7, DRIVE_OFF, 0, false, true, 1, 0, 0, 160, false, 0.01f},
        {"part load of car 1", 7, PART_LOAD, 1, false, false, 0, 0, 0, 120, false, 0},
    };
    // Car 1's stored dress: colour 3, aero 2, wheel 4.
    m_game->GetPinPlayerData().m_custom[0].m_dress.set(3, 2, 1, 1, 1, 1, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_game->m_stageHold = false;
        m_stage->SetCarPut();
        m_stage->SetCarSelect();
        m_stage->SkipChange();
        m_stage->SetCarId(c.from);
        for (int f = 0; f < 21; ++f) m_stage->Update();
        ASSERT_FALSE(m_stage->IsChangeAction());
        ASSERT_EQ(m_stage->place, nsSeqSelect::CarIndex[c.from - 1]);
        m_game->m_stageHold = c.hold;
        float sweep = 0.0f, last = m_stage->turnAngle;
        if (c.act == TURN) m_stage->SetCarId(c.car);
        if (c.act == DRIVE_OFF) m_stage->SetStageSelect();
        if (c.skip) m_stage->SkipChange();
        if (c.act == PART_LOAD) {
            m_stage->partLoadCar = c.car;
            m_stage->partLoadRequest = true;
            Frame();
            EXPECT_FALSE(m_stage->partLoadRequest);
        }
        for (int f = 0; f < c.updates; ++f) {
            m_stage->Update();
            const float step = std::remainder(m_stage->turnAngle - last, 360.0f);
            EXPECT_TRUE(step * c.wantSweep >= 0.0f) << "one way round, update " << f;
            sweep += step;
            last = m_stage->turnAngle;
        }
        EXPECT_EQ(m_stage->place, c.wantPlace);
        EXPECT_NEAR(sweep, c.wantSweep, 0.01f);
        EXPECT_EQ(m_stage->IsChangeAction(), c.wantAction);
        EXPECT_NEAR(m_stage->rollSpeed, m_stage->rollSpeedReset - c.wantRollDrop, 1e-4f);
        ASSERT_NE(m_stage->cars[c.wantPlace], nullptr);
        const clMatrix44f m = m_stage->cars[c.wantPlace]->GetMatrix();
        EXPECT_NEAR(std::remainder(std::atan2(-m[14], m[12]) / kDeg - c.wantCarAngle, 360.0f), 0.0f, 0.01f);
        // Only the loaded car's place holds the stored dress.
        for (int p = 0; p < 8; ++p) {
            ASSERT_NE(m_stage->cars[p], nullptr);
            const bool loaded = c.act == PART_LOAD && p == nsSeqSelect::CarIndex[c.car - 1];
            EXPECT_EQ(m_stage->cars[p]->GetParam().GetParts().m_aero, loaded ? 2 : 1) << "place " << p;
            if (loaded) {
                EXPECT_EQ(int(m_stage->cars[p]->GetParam().m_car), c.car);
                EXPECT_EQ(m_stage->cars[p]->GetParam().GetParts().m_wheel, 4);
            }
        }
    }
    m_game->m_stageHold = false;
}

// The drive-off leaves a puff of smoke where the car set off: see-through
// grey puffs over the stage while it runs (against the same frame without the
// puff, every changed pixel moves towards the puffs' grey), and nothing left
// once it has faded out.
TEST_F(SelectStageDrawTest, DriveOffLeavesAPuffOfSmoke) {
    constexpr int kGrey = 179;  // the generated puffs' 0.7
    m_stage->SetStageSelect();
    auto puff = [this](const std::vector<uint8_t>& with, int* towardsGrey) {
        m_stage->smokeActive = false;
        const std::vector<uint8_t> without = Frame();
        m_stage->smokeActive = true;
        int changed = 0;
        *towardsGrey = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (Difference(with, without, x, y) <= 12) continue;
                ++changed;
                bool closer = true;
                for (int k = 0; k < 3; ++k) {
                    const size_t i = (size_t(y) * W + x) * 4 + k;
                    closer = closer && std::abs(with[i] - kGrey) <= std::abs(without[i] - kGrey) + 2;
                }
                *towardsGrey += closer;
            }
        return changed;
    };
    // The stage draws once per update, as the select menu's frames do.
    std::vector<uint8_t> frame;
    int f = 0, grey = 0;
    for (; f < 25; ++f) m_stage->Update(), frame = Frame();
    const int shown = puff(frame, &grey);
    EXPECT_GT(shown, 1000) << "the puff over the stage";
    EXPECT_GT(grey, shown * 9 / 10) << "grey puffs";
    for (; f < 70; ++f) m_stage->Update(), frame = Frame();
    EXPECT_FALSE(m_stage->IsChangeAction());
    EXPECT_EQ(puff(frame, &grey), 0) << "the puff has faded out";
}

// Damaged records through the stage's part load and its parts refresh, for a
// resumed play (the stored dress) and a plain one (the colour alone): every
// rebuilt or recoloured car holds parts inside their tables.
TEST_F(SelectStageDrawTest, PartLoadAndRefreshReadBadRecordsInRange) {
    const int8_t pin[12] = {4, 4, 2, 2, -1, -1, -1, -1, -1, -1, -1, -1};
    stGamePlayer& own = m_game->m_player[0];
    for (const nsSelectTest::stBadRecord& b : nsSelectTest::kBadRecords)
        for (const bool resumed : {true, false}) {
            SCOPED_TRACE(std::string(b.what) + (resumed ? ", resumed" : ""));
            m_game->GetPinPlayerData() = nsSelectTest::BadRecord(b, pin);
            m_game->m_continuePlay = resumed;
            clGame::SetStGamePlayerCarId(&own, static_cast<enGameCarId>(b.wantCar));
            clGame::SetStGamePlayerColor(&own, b.colour);
            m_stage->SetCarId(b.wantCar);
            m_stage->partLoadCar = b.wantCar;
            m_stage->partLoadRequest = true;
            // A colour change: the refresh runs in the same Draw as the load.
            m_stage->shownCar = b.wantCar;
            m_stage->shownColour = -1;
            Frame();
            const int at = nsSeqSelect::CarIndex[b.wantCar - 1];
            ASSERT_EQ(m_stage->place, at);
            ASSERT_NE(m_stage->cars[at], nullptr);
            const stCarParts parts = m_stage->cars[at]->GetParam().GetParts();
            EXPECT_EQ(parts.m_bodyColor, b.wantDressColour);
            EXPECT_EQ(parts.m_vinyl, b.wantVinyl);
            EXPECT_TRUE(nsSelectTest::PartsInRange(parts));
        }
    m_game->m_continuePlay = false;
}

// Every car's environment-mapped materials take the one stage picture, which
// holds the stage as the camera sees it.
TEST_F(SelectStageDrawTest, OneReflectionBufferIsEveryCarsEnvironmentMap) {
    ASSERT_NE(m_stage->reflection, nullptr);
    Frame();
    const unsigned texture = m_stage->reflection->getColorTexture();
    for (int p = 0; p < 8; ++p) {
        const clDrawObject* body = m_stage->cars[p]->GetBodyModel(clCarDisp2::LOD_HIGH);
        ASSERT_NE(body, nullptr);
        int mapped = 0;
        for (const clDrawMaterial* mat : body->materials)
            if (mat->flags & clDrawMaterial::FLAG_ENV) {
                ++mapped;
                EXPECT_EQ(unsigned(mat->envTexture), texture) << "place " << p;
            }
        EXPECT_GT(mapped, 0) << "place " << p;
    }
    std::vector<uint8_t> px(size_t(W) * H * 3);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    int lit = 0;
    for (size_t i = 0; i < px.size(); i += 3) lit += std::max({px[i], px[i + 1], px[i + 2]}) > 40;
    EXPECT_GT(lit, W * H / 2) << "the floor and the walls";
    // A car rebuilt with the player's parts takes it too.
    m_stage->partLoadCar = 1;
    m_stage->partLoadRequest = true;
    Frame();
    const clDrawObject* body = m_stage->cars[nsSeqSelect::CarIndex[0]]->GetBodyModel(clCarDisp2::LOD_HIGH);
    for (const clDrawMaterial* mat : body->materials) {
        if (mat->flags & clDrawMaterial::FLAG_ENV) {
            EXPECT_EQ(unsigned(mat->envTexture), texture) << "the rebuilt car";
        }
    }
}

}  // namespace
