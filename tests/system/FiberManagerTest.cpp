#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include "system/FiberManager.h"
#include "system/KXJVDeviceLogger.h"

using namespace nsFiber;

namespace {
// Shared by the test sequences; plain (not atomic) on purpose: only one thread
// may touch it at a time.
struct stScript {
    std::vector<int> order;
    std::atomic<int> inside{0};
    std::atomic<int> clashes{0};
    void enter() {
        if (inside.fetch_add(1) != 0) ++clashes;
    }
    void leave() { --inside; }
};

// What a test sequence did; kept outside the object, which is gone once reaped.
struct stProbe {
    int steps = 0;
    int killAt = -1;
    bool afterKill = false;
    bool ranOnMain = true;
    bool destroyed = false;
    bool destroyedOnMain = false;
};

// Runs `frames` steps (forever when negative), logging its id each step.
class clSeqCounter : public clFiber {
public:
    clSeqCounter(stScript* s, int id, int frames, stProbe* probe)
        : m_script(s), m_id(id), m_frames(frames), m_p(probe) {}
    ~clSeqCounter() override {
        m_p->destroyed = true;
        m_p->destroyedOnMain = clAppSystem::getInstance()->isMainThread();
    }
    void Run(void*) {
        m_p->ranOnMain = clAppSystem::getInstance()->isMainThread();
        for (int i = 0; m_frames < 0 || i < m_frames; ++i) {
            m_script->enter();
            m_script->order.push_back(m_id);
            ++m_p->steps;
            if (i == m_p->killAt) {
                m_script->leave();
                Kill();
                m_p->afterKill = true;
            }
            m_script->leave();
            Yield();
        }
        ++m_p->steps;
    }

private:
    stScript* m_script;
    int m_id;
    int m_frames;
    stProbe* m_p;
};

// A sequence as large as a slot allows.
class clSeqLarge : public clFiber {
public:
    void Run(void*) { block[sizeof block - 1] = 1; }
    unsigned char block[FIBER_STORAGE_SIZE - 64];
};

class FiberManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clAppSystem::create();
        manager.reset(new clFiberManager);
    }
    void TearDown() override {
        manager.reset();
        EXPECT_EQ(clFiberManager::getOverlapCount(), 0);
        EXPECT_EQ(script.clashes, 0);
        clAppSystem::destroy();
    }
    int state(int slot) const { return manager->m_fiber[slot].state; }
    clSeqCounter* start(int id, int frames) {
        return manager->CreateFiber<clSeqCounter>(&script, id, frames, &probe[id]);
    }

    stProbe probe[32];

    std::unique_ptr<clFiberManager> manager;
    stScript script;
};
}  // namespace

TEST_F(FiberManagerTest, SixteenFibersSteppedOneAtATimeInSlotOrder) {
    std::vector<clSeqCounter*> f;
    for (int i = 0; i < FIBER_MAX; ++i) {
        f.push_back(start(i, -1));
        ASSERT_NE(f.back(), nullptr);
        EXPECT_EQ(f.back()->getFiberControl(), &manager->m_fiber[i]);
    }
    EXPECT_EQ(manager->SearchFiberControl(), -1);
    EXPECT_EQ(manager->GetMember(), FIBER_MAX);
    EXPECT_EQ(start(31, -1), nullptr);

    // Stray wake-ups on every slot condition must not let a second thread run.
    std::atomic<bool> stop{false};
    std::thread stray([&] {
        while (!stop)
            for (stFiberControl& c : manager->m_fiber) pthread_cond_broadcast(&c.condition);
    });
    const int passes = 30;
    for (int p = 0; p < passes; ++p) manager->Run();
    stop = true;
    stray.join();

    ASSERT_EQ(script.order.size(), static_cast<size_t>(passes * FIBER_MAX));
    for (size_t i = 0; i < script.order.size(); ++i)
        ASSERT_EQ(script.order[i], static_cast<int>(i % FIBER_MAX));
    for (clSeqCounter* c : f) {
        EXPECT_EQ(c->getFiberControl()->state, STATE_RUN);
    }
    for (int i = 0; i < FIBER_MAX; ++i) {
        EXPECT_EQ(probe[i].steps, passes);
        EXPECT_FALSE(probe[i].ranOnMain);
    }
}

// A fiber ending in pass n is marked in n+1 and reaped (slot free) in n+2.
TEST_F(FiberManagerTest, EndedFiberReapedTwoPassesLater) {
    clSeqCounter* f = start(0, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(state(0), STATE_WAIT);
    manager->Run();  // first step, up to the first Yield
    EXPECT_EQ(state(0), STATE_RUN);
    manager->Run();  // n: Run returns
    EXPECT_EQ(state(0), STATE_FINISH);
    EXPECT_TRUE(f->IsKilled());
    EXPECT_EQ(probe[0].steps, 2);
    manager->Run();  // n+1
    EXPECT_EQ(state(0), STATE_DESTRUCT);
    EXPECT_FALSE(probe[0].destroyed);
    manager->Run();  // n+2
    EXPECT_EQ(state(0), STATE_FREE);
    EXPECT_TRUE(probe[0].destroyed);
    EXPECT_TRUE(probe[0].destroyedOnMain);
    EXPECT_TRUE(f->IsKilled());  // a free slot reads as killed
    EXPECT_EQ(manager->SearchFiberControl(), 0);
    EXPECT_EQ(manager->GetMember(), 0);
}

TEST_F(FiberManagerTest, KillFromMainNeverReturnsIntoTheFiber) {
    clSeqCounter* f = start(0, -1);
    manager->Run();
    manager->Run();
    ASSERT_EQ(probe[0].steps, 2);
    f->Kill();
    EXPECT_EQ(state(0), STATE_FINISH);
    EXPECT_TRUE(manager->m_fiber[0].kill);
    EXPECT_TRUE(f->IsKilled());
    manager->Run();
    EXPECT_EQ(state(0), STATE_DESTRUCT);
    manager->Run();
    EXPECT_EQ(state(0), STATE_FREE);
    EXPECT_TRUE(probe[0].destroyed);
    EXPECT_EQ(probe[0].steps, 2);  // woken only to end
}

TEST_F(FiberManagerTest, KillFromTheFiberItself) {
    probe[0].killAt = 1;
    start(0, -1);
    start(1, -1);
    manager->Run();
    manager->Run();  // f kills itself; g is still stepped in this pass
    EXPECT_EQ(state(0), STATE_FINISH);
    EXPECT_FALSE(manager->m_fiber[0].kill);
    EXPECT_FALSE(probe[0].afterKill);
    EXPECT_EQ(probe[1].steps, 2);
    manager->Run();
    manager->Run();
    EXPECT_EQ(state(0), STATE_FREE);
    EXPECT_TRUE(probe[0].destroyed);
    EXPECT_EQ(probe[0].steps, 2);
    EXPECT_EQ(probe[1].steps, 4);
}

TEST_F(FiberManagerTest, StartedFiberCannotBeKilledUntilSuspended) {
    clSeqCounter* f = start(0, -1);
    f->Kill();
    EXPECT_EQ(state(0), STATE_WAIT);
    EXPECT_FALSE(f->IsKilled());
    EXPECT_TRUE(f->Suspend());
    EXPECT_EQ(manager->m_fiber[0].save_state, STATE_WAIT);
    manager->Run();
    EXPECT_EQ(probe[0].steps, 0);
    f->Kill();
    EXPECT_EQ(state(0), STATE_FINISH);
    manager->Run();
    manager->Run();
    EXPECT_EQ(state(0), STATE_FREE);
    EXPECT_TRUE(probe[0].destroyed);
    EXPECT_EQ(probe[0].steps, 0);  // killed before its first step: Run never started
}

TEST_F(FiberManagerTest, SuspendAndResume) {
    clSeqCounter* f = start(0, -1);
    EXPECT_TRUE(f->Suspend());  // while 'W'
    EXPECT_FALSE(f->Suspend());
    manager->Run();
    EXPECT_EQ(probe[0].steps, 0);
    EXPECT_TRUE(f->Resume());
    EXPECT_EQ(state(0), STATE_RUN);
    EXPECT_FALSE(f->Resume());
    manager->Run();  // its first step
    EXPECT_EQ(probe[0].steps, 1);
    EXPECT_TRUE(f->Suspend());
    EXPECT_EQ(manager->m_fiber[0].save_state, STATE_RUN);
    manager->Run();
    manager->Run();
    EXPECT_EQ(probe[0].steps, 1);
    EXPECT_FALSE(f->IsKilled());
    f->Resume();
    manager->Run();
    EXPECT_EQ(probe[0].steps, 2);
}

// KillAll from a fiber kills the slots before its own, then itself; later
// slots are not visited and keep running.
TEST_F(FiberManagerTest, KillAllFromMainAndFromAFiber) {
    for (int id : {0, 1, 2, 3}) start(id, -1);
    manager->Run();

    class clSeqKillAll : public clFiber {
    public:
        explicit clSeqKillAll(clFiberManager* m) : m_manager(m) {}
        void Run(void*) {
            m_manager->KillAll();
            after = true;
        }
        bool after = false;
        clFiberManager* m_manager;
    };
    // Slot 4 kills 0..3 (all 'R'), then itself; 5 comes after it.
    clSeqKillAll* k = manager->CreateFiber<clSeqKillAll>(manager.get());
    clSeqCounter* later = start(5, -1);
    k->Suspend();
    k->Resume();
    manager->Run();
    for (int s : {0, 1, 2, 3, 4}) EXPECT_EQ(state(s), STATE_FINISH) << s;
    EXPECT_FALSE(k->after);
    EXPECT_EQ(state(5), STATE_RUN);
    EXPECT_EQ(probe[5].steps, 1);
    for (int id : {0, 1, 2, 3}) EXPECT_EQ(probe[id].steps, 2) << id;

    // From the main thread: running and suspended fibers die, a started one stays.
    later->Suspend();
    clSeqCounter* fresh = start(6, -1);
    manager->KillAll();
    EXPECT_EQ(state(5), STATE_FINISH);
    EXPECT_EQ(fresh->getFiberControl()->state, STATE_WAIT);
    manager->Run();
    manager->Run();
    EXPECT_EQ(manager->GetMember(), 1);
}

TEST_F(FiberManagerTest, StartHandshakeParksTheThreadBeforeItsFirstStep) {
    clSeqCounter* f = start(0, -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(probe[0].steps, 0);
    EXPECT_NE(manager->m_fiber[0].thread, pthread_t{});
    EXPECT_EQ(manager->m_fiber[0].arg, nullptr);
    EXPECT_FALSE(manager->m_fiber[0].kill);
    manager->Run();
    EXPECT_EQ(probe[0].steps, 1);
    EXPECT_EQ(f->getFiberControl(), &manager->m_fiber[0]);
}

// A fiber may start another; one in a later slot is stepped in the same pass.
TEST_F(FiberManagerTest, FiberStartsAFiberInTheSamePass) {
    class clSeqParent : public clFiber {
    public:
        clSeqParent(clFiberManager* m, stScript* s, stProbe* p) : m_manager(m), m_script(s), m_probe(p) {}
        void Run(void*) {
            child = m_manager->CreateFiber<clSeqCounter>(m_script, 7, -1, m_probe);
            Yield();
        }
        clSeqCounter* child = nullptr;
        clFiberManager* m_manager;
        stScript* m_script;
        stProbe* m_probe;
    };
    clSeqParent* p = manager->CreateFiber<clSeqParent>(manager.get(), &script, &probe[7]);
    manager->Run();
    ASSERT_NE(p->child, nullptr);
    EXPECT_EQ(probe[7].steps, 1);
}

TEST_F(FiberManagerTest, DrawEntriesOfReapedFibersAreCleared) {
    clSeqCounter* a = start(0, 0);
    clSeqCounter* b = start(1, -1);
    manager->m_draw_fiber[1] = a;
    manager->m_draw_fiber[2] = b;
    manager->Run();  // a ends
    EXPECT_EQ(manager->m_draw_fiber[1], a);
    manager->Run();
    manager->Run();
    EXPECT_EQ(manager->m_draw_fiber[1], nullptr);
    EXPECT_EQ(manager->m_draw_fiber[2], b);
}

TEST_F(FiberManagerTest, ClassesUpToTheSlotSizeFitAndTeardownReapsLiveFibers) {
    clSeqLarge* big = manager->CreateFiber<clSeqLarge>();
    ASSERT_NE(big, nullptr);
    start(1, -1);
    clSeqCounter* s = start(2, -1);
    manager->Run();
    s->Suspend();
    start(3, -1);
    manager.reset();  // running, suspended and never-stepped fibers
    for (int id : {1, 2, 3}) EXPECT_TRUE(probe[id].destroyed) << id;
    EXPECT_EQ(probe[3].steps, 0);
}

// The device log names the sequence that starts and the one that is reaped.
TEST_F(FiberManagerTest, DeviceLogNamesStartingAndEndingSequences) {
    nsTest::clTempDir dir;
    clKXJVDeviceLogger logger(dir.path());
    auto lastLine = [&] {
        logger.AddR5JVIOError({"probe", 0, 0});
        return logger.getDrawLines().front().text;
    };
    start(0, 0);
    std::string line = lastLine();
    EXPECT_NE(line.find("clSeqCounter"), std::string::npos) << line;
    EXPECT_NE(line.find("::construct]"), std::string::npos) << line;
    for (int i = 0; i < 3; ++i) manager->Run();
    EXPECT_EQ(state(0), STATE_FREE);
    line = lastLine();
    EXPECT_NE(line.find("clSeqCounter"), std::string::npos) << line;
    EXPECT_NE(line.find("::destruct]"), std::string::npos) << line;
}
