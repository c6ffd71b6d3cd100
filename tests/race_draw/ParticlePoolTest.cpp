// The fixed particle pool: its search from the cursor (N - 1 slots), the
// record copied with age 0, the shared default outside the slots, the
// default step and a callback in its place.
#include <gtest/gtest.h>

#include <vector>

#include "common/Random.h"
#include "race_draw/ParticleManager.h"

namespace {

using tdPool = clParticleManager<stParticleObject, 4>;

// The age stays as Reset leaves it: Add stores 0 in the slot itself, and tests that step a record
// directly set the age first.
stParticleObject Live(float x) {
    stParticleObject p;
    p.Reset();
    p.position = clVector3f(x, 0, 0);
    return p;
}

// A slot is taken while its age is 0 or more and free when it is negative.
int LiveCount(const tdPool& pool) {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += pool.GetParticle(i).age >= 0;
    return n;
}

TEST(ParticlePool, AddLooksAtNMinusOneSlotsFromTheCursor) {
    tdPool pool;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(pool.Add(Live(static_cast<float>(i)))) << i;
    EXPECT_FALSE(pool.Add(Live(9)));
    // The fourth Add left the cursor on slot 3. The refused one looked at slots 3, 0 and 1 and
    // stopped with the cursor on 2.
    ASSERT_EQ(pool.GetCursor(), 2);
    // The one free slot is the one just behind the cursor: not examined.
    pool.GetParticle(1).age = -1;
    // From cursor 2 the search sees slots 2, 3 and 0, all taken, and ends on 1 without having
    // looked at it.
    EXPECT_FALSE(pool.Add(Live(9)));
    EXPECT_EQ(LiveCount(pool), 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pool.GetParticle(i).position.x, static_cast<float>(i));
    // The failed search moved the cursor on to slot 1, which the next one finds.
    EXPECT_EQ(pool.GetCursor(), 1);
    EXPECT_TRUE(pool.Add(Live(7)));
    EXPECT_EQ(pool.GetParticle(1).position.x, 7.0f);
    EXPECT_EQ(pool.GetCursor(), 1);
}

TEST(ParticlePool, FullPoolRefusesAndKeepsItsRecords) {
    tdPool pool;
    for (int i = 0; i < 4; ++i) pool.GetParticle(i).age = 3, pool.GetParticle(i).position.x = static_cast<float>(i);
    EXPECT_FALSE(pool.Add(Live(9)));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pool.GetParticle(i).age, 3);
        EXPECT_EQ(pool.GetParticle(i).position.x, static_cast<float>(i));
    }
    // A refused Add still moves the cursor, so it has to wrap to remain a valid index.
    EXPECT_GE(pool.GetCursor(), 0);
    EXPECT_LT(pool.GetCursor(), 4);
}

TEST(ParticlePool, AddStoresAgeZeroAndWrapsToSlotZero) {
    tdPool pool;
    stParticleObject p = Live(1);
    // The caller's age must not reach the slot: copied as it is, -1 would leave the slot free, and
    // 77 would make the particle start old.
    p.age = -1;
    ASSERT_TRUE(pool.Add(p));
    EXPECT_EQ(pool.GetParticle(0).age, 0);
    p.age = 77;
    ASSERT_TRUE(pool.Add(p));
    ASSERT_TRUE(pool.Add(p));
    EXPECT_EQ(pool.GetParticle(1).age, 0);
    EXPECT_EQ(pool.GetCursor(), 2);
    // Slots 1 and 2 die; slot 0 is the next one found after wrapping past 3.
    pool.GetParticle(0).age = -1;
    // Age 5 keeps slots 1 and 2 taken, so only 0 and 3 are free. The search from cursor 2 passes
    // slot 2 and finds 3; the next starts on 3 and wraps to 0.
    pool.GetParticle(1).age = pool.GetParticle(2).age = 5;
    ASSERT_TRUE(pool.Add(p));  // slot 3
    EXPECT_EQ(pool.GetCursor(), 3);
    ASSERT_TRUE(pool.Add(Live(4)));
    EXPECT_EQ(pool.GetCursor(), 0);
    EXPECT_EQ(pool.GetParticle(0).position.x, 4.0f);
}

TEST(ParticlePool, OutsideTheSlotsIsTheSharedDefault) {
    tdPool pool;
    ASSERT_TRUE(pool.Add(Live(1)));
    const stParticleObject& a = pool.GetParticle(-1);
    const stParticleObject& b = pool.GetParticle(4);
    // Both ends give the same object. Its negative age makes it look like a free slot, so a caller
    // with a bad index still gets a valid reference.
    EXPECT_EQ(&a, &b);
    EXPECT_LT(a.age, 0);
    EXPECT_EQ(a.callback, nullptr);
    EXPECT_EQ(pool.GetParticle(0).position.x, 1.0f);
}

void Fade(stParticleObject* p) {
    p->position.y += 10;
    // Update raises the age before the callback runs. From age 0 the third call sees 3 and frees
    // the particle, with y moved by 3 * 10 = 30.
    if (p->age >= 3) p->age = -1;
}

TEST(ParticlePool, DefaultStepAndCallback) {
    struct stCase {
        const char* name;
        float alphaSpeed;
        stParticleObject::tdCallback callback;
        int liveAfterFrames;  // frames stepped until it was freed, 0 = never within 5
    };
    // Counted from an alpha of 1, a speed of -0.25 reaches 0 on frame 4, which still lives, and
    // goes below it on frame 5. The callback row's speed of -1 would free the particle on frame 2
    // if the default step ran, so ending on frame 3 shows that it did not.
    const std::vector<stCase> cases = {
        {"alpha below 0 frees, not alpha at 0", -0.25f, nullptr, 5},
        {"no alpha speed never frees itself", 0.0f, nullptr, 0},
        {"a callback replaces the default step", -1.0f, &Fade, 3},
    };
    for (const stCase& c : cases) {
        stParticleObject p = Live(0);
        p.age = 0;
        p.velocity = clVector3f(1, 0, 0);
        p.colorSpeed = clColor4f(0, 0, 0, c.alphaSpeed);
        p.callback = c.callback;
        int freedAt = 0;
        for (int f = 1; f <= 5 && !freedAt; ++f) {
            p.Update();
            if (p.age < 0) freedAt = f;
        }
        EXPECT_EQ(freedAt, c.liveAfterFrames) << c.name;
        if (c.callback) {
            EXPECT_EQ(p.position.x, 0.0f) << c.name << ": the default motion did not run";
            EXPECT_EQ(p.position.y, 30.0f) << c.name;
        }
    }
    // At alpha exactly 0 the particle lives on.
    stParticleObject q = Live(0);
    q.age = 0;
    // 0.5 and -0.5 are exact in binary, so the sum is exactly 0 and tests the limit itself.
    q.color.a = 0.5f;
    q.colorSpeed.a = -0.5f;
    q.Update();
    EXPECT_EQ(q.color.a, 0.0f);
    EXPECT_EQ(q.age, 1);
}

void Keep(stParticleObject* p) { p->position.x += 1; }

TEST(ParticlePool, FreeWordsPassThroughUnderACallback) {
    clParticleManager<stParticleObject, 8> pool;
    stParticleObject p = Live(0);
    // Under a callback the speed fields and param are plain storage for it. The default step would
    // add the speeds to rotation, scale and colour.
    p.rotationSpeed = clVector3f(11, 12, 13);
    p.scaleSpeed = clVector3f(21, 22, 23);
    p.colorSpeed = clColor4f(31, 32, 33, 34);
    p.param = 41;
    p.callback = &Keep;
    ASSERT_TRUE(pool.Add(p));
    for (int i = 0; i < 3; ++i) pool.UpdateAll();
    const stParticleObject& s = pool.GetParticle(0);
    EXPECT_EQ(s.rotationSpeed, clVector3f(11, 12, 13));
    EXPECT_EQ(s.scaleSpeed, clVector3f(21, 22, 23));
    EXPECT_EQ(s.colorSpeed, clColor4f(31, 32, 33, 34));
    EXPECT_EQ(s.param, 41.0f);
    // Still zero after three updates despite the rotation speed, while x has grown by 1 for each
    // call of Keep.
    EXPECT_EQ(s.rotation, clVector3f());
    EXPECT_EQ(s.position.x, 3.0f);
}

TEST(ParticlePool, SeededDrawsRepeat) {
    std::vector<int> first, second;
    Rand::Seed(1234);
    for (int i = 0; i < 8; ++i) first.push_back(Rand::Get(0, 200));
    // Seeding again must restart the sequence; otherwise the second list would hold draws 9 to 16.
    Rand::Seed(1234);
    for (int i = 0; i < 8; ++i) second.push_back(Rand::Get(0, 200));
    EXPECT_EQ(first, second);
}

}  // namespace
