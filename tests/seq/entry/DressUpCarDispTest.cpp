// The dress-up car display: its turns over the slots, the camera slides
// (also with two draws a frame), the launch, who owns the shared light and
// shadow services, and the three cars with their floor reflection drawn
// under Xvfb and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "race_draw/CarDisp2.h"
#include "race_draw/ShadowManager.h"
#include "seq/ShadowSlots.h"
#include "seq/afterrace/DressUpCarSettings.h"
#include "seq/entry/DressUpCarDisp.h"
#include "seq/entry/MenuCarDispFixture.h"
#include "system/LightControl.h"

namespace {

using namespace nsDressUpParts;

// Drives the car display directly, one Update and one or more Draws a frame, and reads its cars,
// cameras and slots back. Change turns the row, which gives every car a new slot; the following
// frames then slide positions and cameras there over 20 steps. The launch and the shared services
// are checked on the same object, the services by creating it once without and once with existing
// ones. The last test compares drawn pixels with the grey background instead of reading state.
class DressUpCarDispTest : public nsTest::clMenuCarDispTest {
protected:
    // Slot cameras apart, so a car's camera has somewhere to slide to.
    static stDressUpCarParam Param() {
        stDressUpCarParam p = stDressUpCarParam::Defaults();
        // Shifts the slot cameras by -10, 0 and +10 in x. Slot 2 also gets its own height, so a
        // slide towards it has to change that as well.
        for (int k = 0; k < 3; ++k) p.camera[k].position.x += 10.0f * float(k - 1);
        p.camera[2].height = 4.0f;
        return p;
    }
    std::unique_ptr<cl2DMenuForCarDisp> Make(enGetPartsType type = GET_PARTS_VINYL, int single = 0) {
        auto d = std::make_unique<cl2DMenuForCarDisp>(0, type, Param(), 0, single);
        d->InitLight();
        return d;
    }
    // Update runs once whatever the number of draws, so a slide that advanced in Draw would run
    // twice as fast with two of them.
    static void Frame(cl2DMenuForCarDisp& d, int draws) {
        d.Update();
        for (int i = 0; i < draws; ++i) d.Draw(true);
    }
    // Largest distance of a red, green or blue value from the grey 128 in the rectangle, whose x1
    // and y1 are exclusive. Pixels are four bytes wide and the fourth is skipped.
    static int MaxDeviation(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
        int most = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(px[(size_t(y) * kW + x) * 4 + c] - 128));
        return most;
    }
    // Sum of the eye, target and eye height differences, so it reaches zero only when all three
    // agree.
    static float Distance(const nsKOstrum::clViewerCamera& a, const nsKOstrum::clViewerCamera& b) {
        const clVector3f e = a.eye - b.eye, t = a.target - b.target;
        return std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z) + std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z) +
               std::fabs(a.eyeHeight - b.eyeHeight);
    }
};

TEST_F(DressUpCarDispTest, ChangeTurnsTheRowAndTheCentreCarIsSelected) {
    auto d = Make();
    EXPECT_EQ(d->selectedCar, 1);
    struct {
        int dir, rotation, selected, slots[3];  // slots: the slot of cars 0, 1, 2
    } steps[] = {{+1, 1, 0, {1, 2, 0}}, {+1, 2, 2, {2, 0, 1}}, {+1, 0, 1, {0, 1, 2}}, {-1, 2, 2, {2, 0, 1}}};
    for (const auto& s : steps) {
        d->Change(s.dir);
        d->Update();
        EXPECT_EQ(d->rotation, s.rotation);
        EXPECT_EQ(d->selectedCar, s.selected);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(d->cars[c]->slot, s.slots[c]) << "car " << c;
        // The table is the inverse of the slots above: with rotation 1, slots 0, 1 and 2 hold cars
        // 2, 0 and 1.
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(d->CarInSlot(slot), car_index_arr[d->rotation][slot]);
    }
}

TEST_F(DressUpCarDispTest, CamerasReachTheirSlotIn20FramesAlsoWithTwoDrawsAFrame) {
    for (int draws : {1, 2}) {
        auto d = Make();
        d->Change(+1);
        const int mover = d->CarInSlot(2);  // came from slot 1
        ASSERT_GE(mover, 0);
        const float start = Distance(d->cars[mover]->camera, d->slotCamera[2]);
        // Without a real gap at the start, the half-way and arrival checks would prove nothing.
        ASSERT_GT(start, 1.0f);
        for (int f = 0; f < 10; ++f) Frame(*d, draws);
        const float half = Distance(d->cars[mover]->camera, d->slotCamera[2]);
        // Ten of twenty frames must cover half the way with either draw count. Counted per draw,
        // two draws a frame would already have arrived here.
        EXPECT_NEAR(half, start / 2, start * 0.05f) << draws << " draws a frame";
        for (int f = 0; f < 10; ++f) Frame(*d, draws);
        EXPECT_LT(Distance(d->cars[mover]->camera, d->slotCamera[2]), 1e-3f) << draws << " draws a frame";
        for (int f = 0; f < 5; ++f) Frame(*d, draws);
        EXPECT_LT(Distance(d->cars[mover]->camera, d->slotCamera[2]), 1e-3f) << "stays on its slot";
    }
}

TEST_F(DressUpCarDispTest, SlidesStayOnTheFloorAndTheCentreCarTurnsOnlyForVinylAndAero) {
    for (enGetPartsType type : {GET_PARTS_VINYL, GET_PARTS_WING}) {
        stDressUpCarParam p = Param();
        p.turnSpeed = 0.01f;
        cl2DMenuForCarDisp d(0, type, p, 0, 0);
        d.Change(+1);
        const float before = d.cars[0]->position.z;
        d.Update();
        EXPECT_EQ(d.cars[0]->position.z, before) << "sin 0: no move on the first Update";
        // Twice the length of a slide, so the step count must stop at 20 and the positions must
        // hold afterwards.
        for (int f = 0; f < 40; ++f) {
            d.Update();
            for (clCarMenu* c : d.cars) {
                EXPECT_GE(c->position.z, -10.0f);
                EXPECT_LE(c->position.z, 35.0f);
            }
        }
        EXPECT_EQ(d.cars[0]->slideStep, 20);
        EXPECT_GT(d.cars[0]->position.z, 25.0f) << "slid toward the centre";
        EXPECT_LT(d.cars[1]->position.z, 0.0f) << "slid out of it";
        // The turn takes car 2 from slot 2 to slot 0, both at the back.
        EXPECT_FLOAT_EQ(d.cars[2]->position.z, -10.0f) << "side to side: stays on the back line";
        const float yaw = d.cars[0]->yaw;
        d.Update();
        if (type == GET_PARTS_VINYL)
            EXPECT_NEAR(d.cars[0]->yaw - yaw, 0.01f, 1e-5f);
        else
            EXPECT_EQ(d.cars[0]->yaw, yaw);
    }
}

TEST_F(DressUpCarDispTest, LaunchDrivesTheCentreCarOffAndLeavesTheOthers) {
    auto d = Make();
    clCarMenu& centre = *d->cars[d->CarInSlot(1)];
    clCarMenu& side = *d->cars[d->CarInSlot(0)];
    // All three cars are marked decided, so what keeps the side car in place is its slot.
    for (clCarMenu* c : d->cars) c->decided = true;
    d->getMode = true;
    const clVector3f sideAt = side.position;
    side.LaunchCar();
    EXPECT_EQ(side.position.x, sideAt.x);
    EXPECT_EQ(side.spinSpeed, -0.03f);

    const clVector3f at = centre.position;
    centre.LaunchCar();
    d->Update();
    EXPECT_FLOAT_EQ(centre.spinSpeed, -0.1f);
    for (int f = 0; f < 25; ++f) {
        centre.LaunchCar();
        d->Update();
    }
    EXPECT_FLOAT_EQ(centre.spinSpeed, -0.3f);
    const float moved = std::hypot(centre.position.x - at.x, centre.position.z - at.z);
    EXPECT_GT(moved, 50.0f) << "drives off, ever faster";
    EXPECT_GT(centre.pitch, 2.5f);
    EXPECT_LT(centre.pitch, 3.0f);
    // Get mode: the centre camera closes 20 % of its way per Update.
    const float gap = Distance(d->slotCamera[1], d->getCamera);
    d->Update();
    // A gap of 10 would shrink to 8. The tolerance has a fixed part and a part that grows with the
    // gap.
    EXPECT_NEAR(Distance(d->slotCamera[1], d->getCamera), gap * 0.8f, 1e-3f + gap * 1e-3f);
}

TEST_F(DressUpCarDispTest, SharedServicesAreDeletedOnlyByTheirCreator) {
    {
        // The inner block destroys the display before the instances are looked up again.
        auto d = Make();
        EXPECT_TRUE(d->ownsLightControl);
        EXPECT_TRUE(d->ownsShadowManager);
        ASSERT_NE(clLightControl::getInstance(), nullptr);
        ASSERT_NE(clShadowManager::getInstance(), nullptr);
    }
    EXPECT_EQ(clLightControl::getInstance(), nullptr);
    EXPECT_EQ(clShadowManager::getInstance(), nullptr);

    // These live on the stack and are registered before the display is made, so it must use them
    // and never delete them.
    clLightControl lights;
    clShadowManager shadows(SHADOW_TYPE_0, 512, true);
    // A marker value: reading 0 at the end shows that the set was reset.
    lights.getSet(0).light[0].color[1][0] = 0.7f;
    {
        auto d = Make();
        EXPECT_FALSE(d->ownsLightControl);
        EXPECT_FALSE(d->ownsShadowManager);
        // The dress-up and nitro screens set the stage: one shadow, from above.
        nsDressUpParts::PrepareCarStage(*d);
        EXPECT_TRUE(shadows.IsLive(d->shadowHandle));
        // The stage takes one of eight shadow slots, and the display's end gives it back.
        EXPECT_EQ(nsTest::FreeShadowSlots(), 7);
    }
    EXPECT_EQ(clLightControl::getInstance(), &lights);
    EXPECT_EQ(clShadowManager::getInstance(), &shadows);
    EXPECT_EQ(nsTest::FreeShadowSlots(), 8);
    EXPECT_EQ(lights.getSet(0).light[0].color[1][0], 0.0f) << "a light control it did not create is reset";
}

TEST_F(DressUpCarDispTest, ThreeCarsStandInTheirSlotsOverTheirReflection) {
    auto d = Make();
    clLightControl* lc = clLightControl::getInstance();
    lc->getSet(lc->getCurrent()).lighting = 1;
    std::vector<uint8_t> px;
    for (int f = 0; f < 3; ++f) px = Picture([&] { Frame(*d, 1); });
    // GL rows: the cars stand above y 445, their reflections in 372..428.
    const int columns[3][2] = {{100, 500}, {600, 900}, {1000, 1300}};
    // Each slot has its own column range with a gap between, so one car's pixels are not counted
    // for its neighbour. Rows count from the bottom, which puts the reflection at the lower y.
    for (int slot = 0; slot < 3; ++slot) {
        const int x0 = columns[slot][0], x1 = columns[slot][1];
        EXPECT_GT(Changed(px, x0, 445, x1, 600), 2000) << "car in slot " << slot;
        int darker = 0;
        const int mirrored = Changed(px, x0, 372, x1, 428, &darker);
        EXPECT_GT(mirrored, 500) << "reflection under slot " << slot;
        EXPECT_GT(darker, mirrored / 2) << "the dark car at a fifth over the grey";
        // A fifth of the way from 128 to black is 25.6, so 28 leaves a little room for rounding.
        EXPECT_LE(MaxDeviation(px, x0, 372, x1, 428), 28) << "at most 20 % of the way to any colour";
        // More than a one-fifth blend could reach, so the car cannot have been drawn as faintly as
        // its reflection.
        EXPECT_GT(MaxDeviation(px, x0, 445, x1, 600), 60) << "the car itself is solid";
    }
    EXPECT_EQ(Changed(px, 0, 0, kW, 300), 0) << "nothing below the reflections";
}

}  // namespace
