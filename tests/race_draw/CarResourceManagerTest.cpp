/*
 * Checks how clCarResourceManager fills, refuses and frees its car slots, and that its destruction
 * hands the frame buffers back to the pool. The fixture sets up generated models and the light,
 * draw and buffer managers. Each test builds its own manager on the stack, so the cars are gone
 * before TearDown resets the pool.
 */
#include <memory>

#include "draw/DrawManager.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarGLFixture.h"
#include "race_draw/CarResourceManager.h"
#include "system/LightControl.h"

namespace {

class CarResourceManagerTest : public nsTest::clCarGLTest {
protected:
    void SetUp() override {
        clCarGLTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // tested again before work that depends on it.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("model/car", m_dir.path(), error)) << error;
        m_lights = std::make_unique<clLightControl>();
        m_dm = std::make_unique<clDrawManager>();
        m_pool = std::make_unique<clCarFBOManager>();
    }
    void TearDown() override {
        m_pool.reset();
        m_dm.reset();
        m_lights.reset();
        clCarGLTest::TearDown();
    }
    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clCarFBOManager> m_pool;
};

TEST_F(CarResourceManagerTest, SlotRules) {
    clCarResourceManager cars;
    EXPECT_EQ(clCarResourceManager::getInstance(), &cars);
    clCarConstructParam p;
    p.SetCarId(enGameCarId(2));
    p.SetScreenEnv(true);
    // -1 and 11 lie just outside the entries 0 to 10 that the next test fills.
    for (int bad : {-1, 11}) EXPECT_EQ(cars.CreateCarDisp(enGameEntry(bad), p, false), nullptr) << bad;
    EXPECT_EQ(cars.GetCarDisp(enGameEntry(11)), nullptr);
    EXPECT_EQ(cars.CreateResultCarDisp(clCarResourceManager::enResultCarID(3), p), nullptr);

    clCarDisp2* first = cars.CreateCarDisp(enGameEntry(4), p, false);
    ASSERT_NE(first, nullptr);
    // An occupied slot refuses a second car and keeps the one it has.
    EXPECT_EQ(cars.CreateCarDisp(enGameEntry(4), p, false), nullptr);
    EXPECT_EQ(cars.GetCarDisp(enGameEntry(4)), first);
    EXPECT_NE(first->GetBodyModel(clCarDispInterface::LOD_LOW), nullptr);

    // A result car is a menu car whatever the parameters say.
    clCarDisp2* result = cars.CreateResultCarDisp(clCarResourceManager::RESULT_CAR_2, p);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetBodyModel(clCarDispInterface::LOD_MIDDLE), nullptr);
    EXPECT_EQ(cars.GetResultCarDisp(clCarResourceManager::RESULT_CAR_2), result);

    cars.ReleaseCarDisp(enGameEntry(4));
    // Ids that name no slot, here -3 and 7, must be tolerated on release.
    cars.ReleaseCarDisp(enGameEntry(-3));
    cars.ReleaseResultCarDisp(clCarResourceManager::enResultCarID(7));
    EXPECT_EQ(cars.GetCarDisp(enGameEntry(4)), nullptr);
    EXPECT_NE(cars.CreateCarDisp(enGameEntry(4), p, false), nullptr);
}

TEST_F(CarResourceManagerTest, DestructionReturnsEveryBuffer) {
    {
        clCarResourceManager cars;
        clCarConstructParam p;
        for (int e = 0; e < 11; ++e) {
            // Car ids run from 1 to 8 and wrap: entry 7 gets car 8, entry 8 car 1 again.
            p.SetCarId(enGameCarId(1 + e % 8));
            ASSERT_NE(cars.CreateCarDisp(enGameEntry(e), p, e >= 8), nullptr) << e;
        }
        // All body buffers are lent: the result cars get none but are still built.
        for (int r = 0; r < 3; ++r)
            EXPECT_NE(cars.CreateResultCarDisp(clCarResourceManager::enResultCarID(r), p), nullptr);
        // Null shows the pool is exhausted, so the body buffers obtained below must have been
        // returned.
        EXPECT_EQ(m_pool->CreateBodyFBO(), nullptr);
    }
    EXPECT_EQ(clCarResourceManager::getInstance(), nullptr);
    for (int i = 0; i < clCarFBOManager::BODY_COUNT; ++i) EXPECT_NE(m_pool->CreateBodyFBO(), nullptr) << i;
    for (int i = 0; i < clCarFBOManager::WHEEL_COUNT; ++i) EXPECT_NE(m_pool->CreateWheelFBO(), nullptr) << i;
}

}  // namespace
