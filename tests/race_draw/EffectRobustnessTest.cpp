// The managers under their owners' releases, damaged or missing data and a
// full texture table, and a hub on course 0 as the boot object view builds it.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <string>
#include <vector>

#include "draw/QVTexture.h"
#include "glrecorder/GLRecorder.h"
#include "race_draw/BlackMarkManager.h"
#include "race_draw/CarLightDrawManager.h"
#include "CarEffectDataFixture.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectPoolFixture.h"
#include "race_draw/NitroFireManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/SparkManager.h"
#include "stage_effect/LeavesManager.h"
#include "stage_effect/SnowEffect3D.h"
#include "stage_effect/StageSteamer.h"
#include "stage_effect/VaporManager.h"

namespace nsTest {
namespace {

// Steps and draws the effect managers together while something they rely on is taken away: emitter
// memory its owner frees, model files, texture slots, or a real course. Run is the shared load: it
// adds a set of objects, then per frame places the camera, feeds the trails, updates the hub and
// draws. A test calls CourseHub first, because Camera writes into the hub that call builds. A
// second Run on the same hub adds a further set of objects.
class EffectRobustnessTest : public clEffectPoolTest {
protected:
    // Every manager fed a little, then stepped and drawn for a number of frames.
    void Run(clEffectManager& h, int frames) {
        clSparkManager::stObject spark;
        spark.Reset();
        spark.position = clVector3f(5, 5, -50);
        spark.velocity = clVector3f(0, 1, 0);
        h.GetSparkManager()->AddObject(spark);
        stParticleObject leaf;
        leaf.Reset();
        leaf.position = clVector3f(5, 5, -40);
        h.GetLeavesManager()->AddObject(leaf);
        // data refers into what defaults holds, so defaults stays a named local for the whole run.
        const auto defaults = nsTest::EffectData();
        const clCarEffectData& data = *defaults;
        const clCarLightDrawHandle car = h.GetCarLightDrawManager()->CreateCarLight(data);
        car.SetHeadlightNodeFlag(0, true);
        car.SetTaillightNodeFlag(0, true);
        const clBlackMarkHandle mark = h.GetBlackMarkManager()->CreateBlackMark(100);
        const clVaporHandle vapor = h.GetVaporManager()->CreateVapor(100, nullptr, false, 0);
        h.GetDestroyEffectManager()->SetEffect(2, clVector3f(0, 0, -60), clVector3f(0, 0, 300), clMatrix44f(), 0, 0);
        h.GetDestroyEffectManager()->effectFfw[0].Set(clVector3f(0, 0, -80));
        h.SetSnow3dEnable(true);
        for (int f = 0; f < frames; ++f) {
            Camera(clVector3f(0, 10, 0), clVector3f(0, 10, -1));
            // The trails get one new point per frame, one unit farther along -z: on the third
            // frame (f = 2) the mark is at z -12 and the vapour at -22.
            mark.AddData(1.0f, clVector3f(0, 0, -10.0f - f), clMatrix44f());
            clMatrix44f m;
            m[14] = -20.0f - f;
            vapor.AddData(0.8f, m, m, 0, clVector3f(), 1, 0, 0.5f);
            h.Update(30, clVector3f(0, 0, 1));
            Frame([&] {
                h.GetBlackMarkManager()->Draw();
                h.GetVaporManager()->Draw();
                h.GetCarLightDrawManager()->DrawSecond();
            });
        }
    }
};

TEST_F(EffectRobustnessTest, OwnersReleaseWhatTheirParticlesPointInto) {
    clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
    Camera(clVector3f(0, 10, 0), clVector3f(0, 10, -1));
    // A producer's emitters, as the car effects hold them: heap blocks freed at release.
    std::unique_ptr<clVector3f[]> wheels(new clVector3f[4]);
    std::unique_ptr<clMatrix44f[]> exhausts(new clMatrix44f[2]);
    clSmokeManager& smoke = *h.GetSmokeManager();
    clNitroFireManager& fire = *h.GetNitroFireManager();
    for (int i = 0; i < 20; ++i) {
        clSmokeManager::stReductionSmoke s;
        s.Reset();
        s.position = clVector3f(10.0f + i, 10, -100);
        // With i % 4 the 20 puffs share four vectors, five to each, so the release has to match
        // pointers into the whole block and not just its start.
        s.emitterVelocity = &wheels[i % 4];
        s.emitterVelocityRate = 0.5f;
        // The producer's callback follows the wheel while it exists.
        s.callback = [](stParticleObject* p) {
            // The cast holds because this callback is set on reduction smoke alone. Once the
            // release has nulled emitterVelocity, the callback stops moving the puff but still
            // retires it by age; a negative age marks a dead particle.
            auto* r = static_cast<clSmokeManager::stReductionSmoke*>(p);
            if (r->emitterVelocity) r->position += *r->emitterVelocity * r->emitterVelocityRate;
            if (r->age > 300) r->age = -1;
        };
        for (clSmokeManager::enLayer l : {clSmokeManager::LAYER_TIRE, clSmokeManager::LAYER_START, clSmokeManager::LAYER_SNOW})
            ASSERT_TRUE(smoke.AddReductionSmoke(s, l));
        clNitroFireManager::stAfterFireParticle a;
        a.Reset();
        a.baseMatrix = &exhausts[i % 2];
        a.position.z = 1;
        ASSERT_TRUE(fire.AddAfterFireObject(a));
    }
    Run(h, 3);
    // Both releases take a half-open range, its end one past the last element. They must come
    // before the blocks are reset, or the next Run would follow dangling pointers. Smoke survives
    // with a null emitter while after fire is dropped, hence the different checks below.
    smoke.ReleaseEmitter(wheels.get(), wheels.get() + 4);
    fire.ReleaseAfterFire(exhausts.get(), exhausts.get() + 2);
    wheels.reset();
    exhausts.reset();
    // Nothing reads the freed blocks (the address sanitizer watches).
    Run(h, 100);
    for (int i = 0; i < clNitroFireManager::AFTER_FIRE_COUNT; ++i) EXPECT_LT(fire.GetAfterFirePool()->GetParticle(i).age, 0);
    EXPECT_EQ(smoke.GetReductionPool(clSmokeManager::LAYER_TIRE)->GetParticle(0).emitterVelocity, nullptr);
}

TEST_F(EffectRobustnessTest, ACourseZeroHubBuildsStepsAndDrawsEveryManager) {
    clEffectManager& h = CourseHub(GAME_COURSE_NONE);
    EXPECT_FALSE(h.GetSmokeManager()->HasLayer(clSmokeManager::LAYER_FULL));
    EXPECT_FALSE(h.GetStageSteamer()->HasNullModels());
    Run(h, 20);
    EXPECT_GT(h.GetSnowEffect3DManager()->GetDrawnCount(), 0) << "the snow runs on any course once switched on";
}

TEST_F(EffectRobustnessTest, MissingModelsAndTexturesDrawNothingAndDoNotCrash) {
    // The folder must go before CourseHub builds the hub, so that the managers find no files from
    // the start.
    boost::filesystem::remove_all("data/model/effect");
    testing::internal::CaptureStderr();
    clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
    // Every texture slot the managers hold is a missing file's placeholder.
    EXPECT_FALSE(clQVTEXCTRL::isLoaded(h.GetBlackMarkManager()->GetTextureSlot(false)));
    EXPECT_FALSE(clQVTEXCTRL::isLoaded(h.GetVaporManager()->GetTextureSlot()));
    EXPECT_FALSE(clQVTEXCTRL::isLoaded(h.GetCarLightDrawManager()->GetTailTexture()));
    nsGLRecorder::Start();
    Run(h, 5);
    nsGLRecorder::Stop();
    testing::internal::GetCapturedStderr();
    // No texture that failed to load is ever bound as -1.
    for (const nsGLRecorder::stCall& c : nsGLRecorder::Calls())
        if (c.name == "glBindTexture") {
            // Argument 1 of glBindTexture is the texture name, so a slot of -1 passed straight
            // through would show up as negative. Zero, no texture, is accepted.
            EXPECT_GE(c.args[1], 0.0);
        }
    EXPECT_TRUE(h.GetStageSteamer()->GetEmitters().empty());
}

TEST_F(EffectRobustnessTest, AFullTextureTableLeavesTheManagersWithoutTextures) {
    // Take every free slot.
    std::vector<int> taken;
    // A refCount below 1 marks a free slot. Slots already in use are left alone, and the claimed
    // indices are remembered so that just those are handed back.
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i)
        if (qv_control_texture[i].refCount < 1) {
            qv_control_texture[i].refCount = 1;
            std::snprintf(qv_control_texture[i].name, sizeof qv_control_texture[i].name, "filler%d", i);
            taken.push_back(i);
        }
    {
        clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
        EXPECT_EQ(h.GetBlackMarkManager()->GetTextureSlot(false), -1);
        EXPECT_EQ(h.GetVaporManager()->GetTextureSlot(), -1);
        EXPECT_EQ(h.GetCarLightDrawManager()->GetHeadTexture(0), -1);
        nsGLRecorder::Start();
        Run(h, 5);
        nsGLRecorder::Stop();
        for (const nsGLRecorder::stCall& c : nsGLRecorder::Calls())
            if (c.name == "glBindTexture") {
                EXPECT_GE(c.args[1], 0.0);
            }
        // The hub is destroyed while the table is still full, so its teardown also runs with slots
        // of -1 and before the fillers are cleared.
        m_hub.reset();
    }
    // The table is global and outlives this test, so later tests need these slots free again.
    for (int i : taken) {
        qv_control_texture[i].refCount = 0;
        qv_control_texture[i].name[0] = '\0';
    }
}

}  // namespace
}  // namespace nsTest
