/*
 * Runs emitters from images built in memory and records which step each shot or child callback
 * falls in. An event is due by the time elapsed before the step, so step n stands for n times dt,
 * and the tests compare lists of step numbers. They cover delays and event times, repeats and
 * loops, the order of callbacks within a shot, and counts too large or too small to use as they
 * are.
 */
#include "particle/Emitter.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "XclFixtures.h"
#include "XclImage.h"

namespace {
using namespace nsTestXcl;

struct stCall {
    int step;
    bool child;
    int index;
};

// The static functions fit the emitter's plain callbacks and get the recorder back through the
// void pointer. Each call is stamped with the current step, so whoever drives the emitter must
// keep step up to date.
struct stRecorder {
    int step = 0;
    std::vector<stCall> calls;
    static void Child(int i, void* r) { static_cast<stRecorder*>(r)->add(true, i); }
    static void Shot(int i, void* r) { static_cast<stRecorder*>(r)->add(false, i); }
    void add(bool child, int i) { calls.push_back({step, child, i}); }
    // A step appears once per call, so two shots in step 0 give 0, 0.
    std::vector<int> steps() const {
        std::vector<int> s;
        for (const stCall& c : calls) s.push_back(c.step);
        return s;
    }
};

// Runs emitter `index` of the image for `steps` steps of dt.
stRecorder RunEmitter(const stImage& img, int steps, float dt, int index = 0, std::vector<int>* states = nullptr) {
    stRecorder r;
    clEmitter e;
    e.initialize(index, img.emitters(), img.h());
    e.setCreateTimmingData(&stRecorder::Child, &stRecorder::Shot, &r);
    // The recorder's own step is the loop counter, so a callback made inside exec sees the right
    // number.
    for (r.step = 0; r.step < steps; ++r.step) {
        e.exec(dt);
        // Read after exec, so entry n is the state that step n left behind.
        if (states) states->push_back(e.getState());
    }
    return r;
}

stXclbDesc One(const stXclbEmitter& e, int particles = 1) {
    stXclbDesc d;
    d.emitters.push_back(e);
    for (int i = 0; i < particles; ++i) d.particles.push_back(Particle());
    return d;
}

TEST(Emitter, SchedulesAsAuthored) {
    {
        SCOPED_TRACE("a delay of 0.5 waits two steps of 0.25; noWait does not");
        stXclbEmitter e = Emitter(2.0f);
        e.delay = 0.5f;
        e.eventCount = 0;
        std::vector<int> states;
        RunEmitter(stImage(One(e)), 3, 0.25f, 0, &states);
        EXPECT_EQ(states, (std::vector<int>{0, 0, 1}));
        e.noWait = true;
        e.eventCount = 1;
        // RunEmitter appends to the list, so the states of the first run have to go.
        states.clear();
        const stRecorder r = RunEmitter(stImage(One(e)), 3, 0.25f, 0, &states);
        EXPECT_EQ(states, (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(r.steps(), (std::vector<int>{2}));  // active at once, but it emits at E = delay
    }
    {
        SCOPED_TRACE("mode 0: four events over 2 s, one a step when due");
        stXclbEmitter e = Emitter(2.0f);
        e.eventCount = 4;
        // The events are due at 0, 0.5, 1 and 1.5 s, which are steps 0, 2, 4 and 6.
        EXPECT_EQ(RunEmitter(stImage(One(e)), 8, 0.25f).steps(), (std::vector<int>{0, 2, 4, 6}));
        // By step 1 the time is 1.5 s and the three remaining events are all due, yet only one
        // goes out, as a step never catches up on several.
        EXPECT_EQ(RunEmitter(stImage(One(e)), 2, 1.5f).steps(), (std::vector<int>{0, 1}));
    }
    {
        SCOPED_TRACE("mode 1: (0, 2 shots) at once, (50, 1 shot) at 0.5 s, not at half the life");
        stImage img(Mode1Desc());
        // The two shots at time 0 give the two zeros; 50 counts as 0.5 s, which at 0.25 s a step
        // is step 2.
        EXPECT_EQ(RunEmitter(img, 8, 0.25f).steps(), (std::vector<int>{0, 0, 2}));
    }
}

TEST(Emitter, CyclesByRepeatCountAndLoop) {
    const struct {
        int repeat;
        bool loop;
        int events;
        int finalState;
    } cases[] = {{0, false, 1, 2},  {1, false, 1, 2},  {3, false, 3, 2},
                 {0, true, 20, 1},  {2, true, 20, 1},  {-1, false, 20, 1},
                 {std::numeric_limits<int32_t>::min(), false, 20, 1}};
    // The 40 steps last 10 s, room for 20 cycles of 0.5 s with one event each, so 20 events means
    // the emitter never stopped. Repeat counts 0 and 1 both give a single cycle, negative ones run
    // on, and loop overrides the count.
    for (const auto& c : cases) {
        stXclbEmitter e = Emitter(0.5f);
        e.repeatCount = c.repeat;
        e.loop = c.loop;
        std::vector<int> states;
        const stRecorder r = RunEmitter(stImage(One(e)), 40, 0.25f, 0, &states);
        EXPECT_EQ(static_cast<int>(r.calls.size()), c.events) << "repeat " << c.repeat << " loop " << c.loop;
        // A restarted cycle starts waiting; a finished one stays finished.
        EXPECT_EQ(states.back() == 2, c.finalState == 2) << "repeat " << c.repeat;
    }
}

TEST(Emitter, ShotsCallBackChildrenThenParticles) {
    stXclbDesc d;
    d.emitters.push_back(Emitter());
    stXclbEmitter e = Emitter();
    e.shotCount = 2;
    e.particleList = {3, 5};
    e.emitChildren = true;
    e.childCount = 2;
    d.emitters.push_back(e);
    for (int i = 0; i < 6; ++i) d.particles.push_back(Particle());
    const stRecorder r = RunEmitter(stImage(d), 1, 0.1f, 1);
    std::vector<int> order;
    // Child indices are stored negated, so one list shows both the kind and the order of the
    // calls. Children 2 and 3 lie past the two emitters of this image, which does no harm here
    // because the callback only records the number.
    for (const stCall& c : r.calls) order.push_back(c.child ? -c.index : c.index);
    EXPECT_EQ(order, (std::vector<int>{-2, -3, 3, 5, -2, -3, 3, 5}));

    // Without callbacks the schedule still runs.
    clEmitter silent;
    stImage img(One(Emitter(0.5f)));
    silent.initialize(0, img.emitters(), img.h());
    silent.exec(0.25f);
    silent.exec(0.25f);
    EXPECT_EQ(silent.m_EmitDone, 1);
    EXPECT_EQ(silent.getState(), 2);
}

TEST(Emitter, DamagedCountsStayBounded) {
    for (int bound : {0, 1, -5}) {
        stXclbEmitter e = Emitter();
        e.randomShotCount = e.randomEventCount = true;
        // None of these bounds leaves a range to draw from, and the emitter falls back to one
        // event and one shot.
        e.shotCountBound = e.eventCountBound = bound;
        const stRecorder r = RunEmitter(stImage(One(e)), 10, 0.25f);
        EXPECT_EQ(r.calls.size(), 1u) << "bound " << bound;  // one event of one shot
    }
    stXclbEmitter e = Emitter();
    e.shotCount = 1000000;
    const stRecorder r = RunEmitter(stImage(One(e)), 1, 1.0f / 60);
    // The cap holds within a single step: of the million shots asked for, kMaxShots reach the
    // callback.
    EXPECT_EQ(r.calls.size(), static_cast<size_t>(clEmitter::kMaxShots));
    // A huge child count costs nothing when no child callback is registered.
    e.shotCount = 1;
    e.emitChildren = true;
    e.childCount = 0x7FFFFFFF;
    stImage img(One(e));
    clEmitter quiet;
    quiet.initialize(0, img.emitters(), img.h());
    stRecorder shots;
    // The two callbacks are independent: with the child one null, the shot is still reported.
    quiet.setCreateTimmingData(nullptr, &stRecorder::Shot, &shots);
    quiet.exec(0.1f);
    EXPECT_EQ(shots.calls.size(), 1u);
}

}  // namespace
