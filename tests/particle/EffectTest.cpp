/*
 * Steps effects by hand and checks their state after each Exec. Requests such as playing, pausing
 * or ending are only recorded when made, and the next Exec acts on them, so the number of Exec
 * calls between a request and its check is part of what is tested. Other tests cover the pool of
 * particle objects under one emitter, the world matrix, and effects whose file could not be read.
 */
#include "particle/Effect.h"

#include <gtest/gtest.h>

#include <fstream>

#include "XclFixtures.h"
#include "XclImage.h"
#include "support/TestSupport.h"

namespace {
using namespace nsTestXcl;

// A looping emitter that shoots one particle a second.
stXclbDesc Looping() {
    stXclbDesc d;
    stXclbEmitter e = Emitter(1.0f);
    e.loop = true;
    d.emitters.push_back(e);
    d.particles.push_back(Particle(5.0f));
    return d;
}

struct stFiles {
    nsTest::clTempDir dir;
    clFileManager files;
    std::string write(const std::string& name, const stXclbDesc& d) {
        const std::string p = dir.file(name);
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before its path is returned.
        std::ofstream(p, std::ios::binary) << WriteXclb(d);
        return p;
    }
};

TEST(Effect, PlayStates) {
    stFiles f;
    const std::string path = f.write("loop.xclb", Looping());
    {
        SCOPED_TRACE("a request before the first step plays on that step");
        clEffect e(path.c_str());
        EXPECT_EQ(e.m_State, clEffect::STATE_BUILT);
        e.requestPlaying();
        e.Exec(0.1f);
        EXPECT_TRUE(e.isPlaying());
        EXPECT_TRUE(e.m_Started);
    }
    {
        SCOPED_TRACE("without one it waits ready; play() before the first step only asks");
        clEffect e(path.c_str());
        e.play();
        EXPECT_EQ(e.m_State, clEffect::STATE_BUILT);
        e.Exec(0.1f);
        EXPECT_TRUE(e.isPlaying());  // the emitters were initialised first
        clEffect idle(path.c_str());
        idle.Exec(0.1f);
        idle.Exec(0.1f);
        EXPECT_TRUE(idle.isReady());
    }
    {
        SCOPED_TRACE("an end request finishes in the same step");
        clEffect e(path.c_str());
        e.requestPlaying();
        e.Exec(0.1f);
        e.m_EndRequest = true;
        e.Exec(0.1f);
        EXPECT_TRUE(e.isFinish());
        EXPECT_FALSE(e.m_Started);
    }
    {
        SCOPED_TRACE("a pause holds the emitters; lifting it resumes them a step later");
        clEffect e(path.c_str());
        e.requestPlaying();
        e.Exec(0.1f);
        e.Exec(0.1f);
        clEmitter& em = *e.m_EmitterList[0]->m_pEmitter;
        const float elapsed = em.m_Elapsed;
        // The elapsed time stands still for three steps: the one that enters the pause, the one
        // spent in it and the one that returns to playing. Only the fourth moves it on.
        e.setPause(true);
        e.Exec(0.1f);
        EXPECT_TRUE(e.isPause());
        e.Exec(0.1f);
        EXPECT_EQ(em.m_Elapsed, elapsed);
        e.setPause(false);
        e.Exec(0.1f);
        EXPECT_TRUE(e.isPlaying());
        EXPECT_EQ(em.m_Elapsed, elapsed);
        e.Exec(0.1f);
        EXPECT_GT(em.m_Elapsed, elapsed);
    }
}

TEST(Effect, ParticleObjectsAreCappedAndReusedInTheOrderTheyFreed) {
    stXclbDesc d;
    stXclbEmitter e = Emitter(100.0f);
    e.eventCount = 0;  // the test starts the particles itself
    d.emitters.push_back(e);
    d.particles.push_back(Particle(100.0f));
    stImage img(d);
    clEmitterObject o(0, img.h(), nullptr, 0);
    // Keeps the pointers in their initial free order, because the creations below empty the free
    // list and the reuse check needs to know each object.
    std::vector<clParticleObject*> all(o.m_FreeList.begin(), o.m_FreeList.end());
    ASSERT_EQ(all.size(), 256u);
    // One request more than the 256 objects; the last finds the free list empty and adds nothing.
    for (int i = 0; i < 257; ++i) o.CreateParticleObject(0);
    EXPECT_EQ(o.m_ActiveList.size(), 256u);
    EXPECT_TRUE(o.m_FreeList.empty());
    // Object 10 dies a step before object 3, so the order of freeing differs from the order of
    // index. The two creations below must then take 10 first and 3 second, which leaves 3 at the
    // back of the active list.
    all[10]->particle()->m_State = clParticle::STATE_DEAD;
    o.Exec(0.01f);
    all[3]->particle()->m_State = clParticle::STATE_DEAD;
    o.Exec(0.01f);
    EXPECT_EQ(o.m_ActiveList.size(), 254u);
    o.CreateParticleObject(0);
    o.CreateParticleObject(0);
    EXPECT_EQ(o.m_ActiveList.back(), all[3]);
    EXPECT_EQ(*std::prev(o.m_ActiveList.end(), 2), all[10]);
    EXPECT_TRUE(o.m_FreeList.empty());
}

TEST(Effect, WorldMatrixIsTheBaseRotationAtTheBasePosition) {
    stFiles f;
    clEffect e(f.write("loop.xclb", Looping()).c_str());
    // A quarter turn in radians, so the cosines come out as 0 and the sines as 1 and -1, within
    // the tolerance below. The middle axis stays as it was.
    e.setBaseRotate(1.5707964f);
    e.setBaseTrans(10, 0, 0);
    clMatrix44f moved;
    moved.m[12] = 99;  // the base position replaces any translation handed in
    e.SetWorldMatrix(moved);
    const float want[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 10, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(e.GetWorldMatrix()[i], want[i], 1e-6f) << i;
    EXPECT_EQ(e.m_EmitterList[0]->m_EmitterWorld.m, e.GetWorldMatrix().m);
}

TEST(Effect, AnUnreadFileGivesAnEffectThatEndsOncePlayed) {
    stFiles f;
    for (const char* path : {"/no/such/file.xclb", "", static_cast<const char*>(nullptr)}) {
        clEffect e(path);
        EXPECT_EQ(e.emitterCount(), 0u);
        EXPECT_EQ(e.batchKey(nullptr), nullptr);
        e.Exec(0.1f);
        EXPECT_TRUE(e.isReady());
        // With no emitters to wait for, the effect still goes through its states one at a time:
        // two steps after the request it is ending, and the third finishes it.
        e.requestPlaying();
        e.Exec(0.1f);
        e.Exec(0.1f);
        EXPECT_EQ(e.m_State, clEffect::STATE_ENDING);
        e.Exec(0.1f);
        EXPECT_TRUE(e.isFinish());
    }
}

}  // namespace
