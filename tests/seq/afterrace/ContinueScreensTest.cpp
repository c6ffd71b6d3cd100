// The continue screen's countdown and credit rules, the continue wait and the
// game over, run through the frame loop on GL with the widgets' sample data.
#include <gtest/gtest.h>

#include <vector>

#include "common/Fader.h"
#include "common/FileSaveSystem.h"
#include "game/ghost/GhostIdNet.h"
#include "network/Net.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/afterrace/SeqContinueWait.h"
#include "seq/afterrace/SeqGameOver.h"
#include "seq/entry/PinScreenFixture.h"
#include "system/Coin.h"
#include "system/Graphics.h"
#include "system/InputDeviceKey.h"

namespace {

constexpr int kAccel = 2;

class ContinueScreensTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clCoin* coin = clCoin::getInstance();
        coin->clear();
        coin->setFreePlay(false);
        coin->setCost(COIN_COST_CONTINUE, 2);
        m_game->m_course = enGameCourseId(2);
        m_game->m_pinChoice = 1;
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_KEY);
    }
    void TearDown() override {
        clAppSystem* sys = clAppSystem::getInstance();
        if (sys) sys->setFrameRate(60);
        clPinScreenTest::TearDown();
    }
    template <class T>
    T* Start() {
        T* f = m_app->CreateFiber<T>();
        EXPECT_NE(f, nullptr);
        if (f) m_app->RegisterDrawFiber(f);
        return f;
    }
    // Frames until the fiber ends, with a callback before each.
    template <class Fn>
    int RunUntilEnd(Fn each, int limit = 20000) {
        int frames = 0;
        for (; frames < limit && LiveFibers() > 0; ++frames) {
            each(frames);
            m_app->Run();
            clInputDevice::getInstance()->m_pinkey->m_trigger = 0;
        }
        return frames;
    }
    void Press(uint32_t bits) { clInputDevice::getInstance()->m_key->m_trigger = bits; }
};

TEST_F(ContinueScreensTest, IdleTimeRunsOutWithTicksFiveToZeroAtBothFrameRates) {
    for (int rate : {60, 30}) {
        SCOPED_TRACE(rate);
        clAppSystem::getInstance()->setFrameRate(rate);
        nsAudio::nsSNDCallLog::Clear();
        clSeqContinueThread* f = Start<clSeqContinueThread>();
        ASSERT_NE(f, nullptr);
        const int frames = RunUntilEnd([](int) {});
        EXPECT_FALSE(m_game->m_continuePlay);
        EXPECT_EQ(m_game->m_continueCount, 0);
        EXPECT_EQ(Played(37), 6);
        EXPECT_EQ(Played(222), 1);
        EXPECT_EQ(Played(3), 0);
        // 16 s of countdown and 30 frames (and the fades where a fader
        // draws): the same time at 30 fps.
        EXPECT_GE(frames, 16 * rate);
        EXPECT_LE(frames, 19 * rate + 40);
    }
}

TEST_F(ContinueScreensTest, CreditsAndButtons) {
    const struct {
        const char* name;
        int cost, credits;
        bool freePlay;
        int coinAt, pressAt;  // frames into the screen, -1 never
        bool continued;
        int creditsAfter;
        int needed;  // shown at the start
    } cases[] = {
        {"free play, accelerator", 2, 0, true, -1, 90, true, 0, 2},
        {"cost 2, 1 credit, one coin", 2, 1, false, 90, -1, true, 0, 1},
        {"cost 2, 1 credit, accelerator alone", 2, 1, false, -1, 90, false, 1, 1},
        {"enough credits, accelerator", 2, 2, false, -1, 90, true, 0, 2},
        {"cost 0: a free continue", 0, 0, false, -1, 90, true, 0, 0},
        {"cost 12", 12, 0, false, -1, -1, false, 0, 12},
    };
    for (int rate : {60, 30})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate) + " fps");
            clAppSystem::getInstance()->setFrameRate(rate);
            clCoin* coin = clCoin::getInstance();
            coin->clear();
            coin->setServiceOnly(0, 0);
            coin->setFreePlay(c.freePlay);
            coin->setCost(COIN_COST_CONTINUE, c.cost);
            if (c.credits) coin->addService(0, c.credits);
            m_game->m_continuePlay = false;
            m_game->m_continueCount = 0;
            m_game->m_courseRaced[1] = false;
            m_game->m_pinEntryDone = true;
            EXPECT_EQ(clSeqContinueThread::Needed(), c.needed);
            ASSERT_NE(Start<clSeqContinueThread>(), nullptr);
            RunUntilEnd([&](int frame) {
                // The same moment of the screen at either rate.
                if (c.coinAt >= 0 && frame == c.coinAt * rate / 60) coin->addService(0, 1);
                Press(c.pressAt >= 0 && frame == c.pressAt * rate / 60 ? kAccel : 0);
            });
            Press(0);
            EXPECT_EQ(m_game->m_continuePlay, c.continued);
            EXPECT_EQ(m_game->m_continueCount, c.continued ? 1 : 0);
            EXPECT_EQ(m_game->m_courseRaced[1], c.continued);
            EXPECT_EQ(m_game->m_pinEntryDone, !c.continued);
            EXPECT_EQ(coin->getCoin(0), c.creditsAfter);
        }
}

// A continue takes the continue's cost, never the game's: the two differ.
TEST_F(ContinueScreensTest, AContinueTakesTheContinueCostNotTheGameCost) {
    const struct {
        const char* name;
        bool freePlay;
        int continueCost, gameCost, credits;
        int creditsAfter;
    } cases[] = {
        {"continue 1, game 2", false, 1, 2, 3, 2},
        {"free play", true, 1, 2, 3, 3},
        {"continue 2, game 1", false, 2, 1, 2, 0},  // leaves no credit to the next test
    };
    const int gameCost = clCoin::getInstance()->getCost(COIN_COST_GAME);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clCoin* coin = clCoin::getInstance();
        coin->clear();
        coin->setServiceOnly(0, 0);
        coin->setFreePlay(c.freePlay);
        coin->setCost(COIN_COST_CONTINUE, c.continueCost);
        coin->setCost(COIN_COST_GAME, c.gameCost);
        coin->addService(0, c.credits);
        m_game->m_continuePlay = false;
        ASSERT_NE(Start<clSeqContinueThread>(), nullptr);
        RunUntilEnd([&](int frame) { Press(frame == 90 ? kAccel : 0); });
        Press(0);
        EXPECT_TRUE(m_game->m_continuePlay);
        EXPECT_EQ(coin->getCoin(0), c.creditsAfter);
    }
    clCoin::getInstance()->setCost(COIN_COST_GAME, gameCost);
}

TEST_F(ContinueScreensTest, ACoinShortOfTheCostRestartsTheCountdownAt30) {
    clSeqContinueThread* f = Start<clSeqContinueThread>();
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 200; ++i) m_app->Run();
    const int before = f->Seconds();
    EXPECT_LT(before, 15);
    clCoin::getInstance()->addService(0, 1);
    m_app->Run();
    EXPECT_EQ(f->Seconds(), 30);
    EXPECT_EQ(clSeqContinueThread::Needed(), 1);
    EXPECT_FALSE(m_game->m_continuePlay);
    // The second coin reaches the cost: a continue without a button.
    clCoin::getInstance()->addService(0, 1);
    RunUntilEnd([](int) {});
    EXPECT_TRUE(m_game->m_continuePlay);
}

TEST_F(ContinueScreensTest, TheSkipFlagDrawsNothingAndSavesAtOnce) {
    m_game->m_continueOption = true;
    m_game->m_continuePlay = true;
    m_game->m_courseRaced[1] = true;
    ASSERT_NE(Start<clSeqContinueThread>(), nullptr);
    const int frames = RunUntilEnd([](int) {});
    EXPECT_LE(frames, 3);
    EXPECT_FALSE(m_game->m_continuePlay);
    EXPECT_FALSE(m_game->m_courseRaced[1]);
    // A guest's finished play with the photo allowed leaves its last play.
    stGhostLastPlayData last;
    EXPECT_TRUE(last.Load("ghost/player/last/LST-0-000000_London.gst"));
}

TEST_F(ContinueScreensTest, TheContinueWaitEndsAtOnceWithNobodyBusy) {
    ASSERT_NE(Start<clSeqContinueWaitThread>(), nullptr);
    const int frames = RunUntilEnd([](int) {});
    EXPECT_EQ(Played(190), 1);
    EXPECT_LE(frames, 140);  // at most the two fades of a second
    EXPECT_EQ(clSeqContinueWaitThread::CountGroup(0xF).members, 0);
}

TEST_F(ContinueScreensTest, TheGameOverResetsTheEntryAndTellsTheLink) {
    clNet net;  // this cabinet's own slot of the link, not started
    for (int rate : {60, 30}) {
        SCOPED_TRACE(rate);
        clAppSystem::getInstance()->setFrameRate(rate);
        int8_t pin[12] = {5, 6, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1};
        clGame::SetStGamePlayerPinCode(&m_game->m_player[0], pin);
        clGame::SetDummyGhostId(&m_game->m_player[0], clGhostId(clGhostId::DMY, 77, 3));
        m_game->m_mergeIdleScreen = false;
        net.setJoinState(17);
        net.setJoinPinCode(reinterpret_cast<const char*>(pin));
        net.setDummyGhostId(ToNetGhostId(clGhostId(clGhostId::DMY, 77, 3)));
        net.setPlay(true);
        net.setSingle(true);
        clSeqGameOverThead* f = Start<clSeqGameOverThead>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(int(m_game->m_scene), 30);
        EXPECT_EQ(int(m_game->m_player[0].m_pin[0]), -1);
        EXPECT_EQ(m_game->m_player[0].m_dummyId, clGhostId(clGhostId::DMY, 0, 0));
        bool closingSeen = false;
        const int frames = RunUntilEnd([&](int) {
            closingSeen = closingSeen || f->ClosingShown();
            // No intake of merged records while the pictures show.
            if (closingSeen) {
                EXPECT_FALSE(m_game->m_mergeIdleScreen);
            }
        });
        EXPECT_TRUE(closingSeen);
        EXPECT_TRUE(m_game->m_mergeIdleScreen);
        // What the linked cabinets read of this one.
        EXPECT_EQ(int(net.getOwnGameData().joinState), 30);
        char pinOnLink[12];
        net.getJoinPinCode(0, pinOnLink);
        for (char d : pinOnLink) EXPECT_EQ(int(d), -1);
        EXPECT_EQ(FromNetGhostId(net.getDummyGhostId(0)), clGhostId(clGhostId::DMY, 0, 0));
        EXPECT_FALSE(net.isPlay(0));
        EXPECT_FALSE(net.isSingle(0));
        // 2 holds of a second (and 4 fades of 0.625 s where a fader draws).
        EXPECT_GE(frames, rate * 2);
        EXPECT_LE(frames, rate * 5);
    }
}

// The same bed with the frame loop's graphics object, for its real fader
// under Xvfb.
class ContinueScreensFaderTest : public ContinueScreensTest {
protected:
    void SetUp() override {
        ContinueScreensTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_graphics.reset(new clGraphics);
    }
    void TearDown() override {
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        m_graphics.reset();
        ContinueScreensTest::TearDown();
    }
    clFader& TheFader() { return *m_graphics->getFader(); }

    std::unique_ptr<clGraphics> m_graphics;
};

// The fader's level after each frame, split into runs of one direction: what
// the screen shows and for how long.
struct stFadeRun {
    int dir;  // +1 clearing, 0 held, -1 covering
    int frames;
    bool closing;  // the closing picture shown in the run's first frame
};

TEST_F(ContinueScreensFaderTest, TheGameOverFadesEachPictureInAndOutAroundASecond) {
    for (int rate : {60, 30}) {
        SCOPED_TRACE(rate);
        clAppSystem::getInstance()->setFrameRate(rate);
        TheFader().setFade(0, 0, 0, true);
        clSeqGameOverThead* f = Start<clSeqGameOverThead>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(TheFader().getFade(), 1.0f) << "cleared at once when built";
        std::vector<stFadeRun> runs;
        float last = 0.0f;  // the first fade starts from black
        for (int frame = 0; frame < 1000 && LiveFibers() > 0; ++frame) {
            m_app->Run();
            const bool closing = f && LiveFibers() > 0 && f->ClosingShown();
            TheFader().update();
            const float now = TheFader().getFade();
            const int dir = now > last ? 1 : (now < last ? -1 : 0);
            last = now;
            if (LiveFibers() == 0) break;
            if (runs.empty() || runs.back().dir != dir)
                runs.push_back({dir, 1, closing});
            else
                ++runs.back().frames;
        }
        ASSERT_EQ(LiveFibers(), 0);
        for (int i = 0; i < 3; ++i) m_app->Run();  // the slot reaped
        EXPECT_EQ(TheFader().getFade(), 1.0f) << "cleared at once when destroyed";
        // Each picture: in over 0.625 s, held a second, out over 0.625 s; the
        // closing picture only once the screen is black.
        ASSERT_EQ(runs.size(), 6u);
        const double frameSeconds = 1.0 / rate;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const int phase = i % 3;
            EXPECT_EQ(runs[i].dir, phase == 0 ? 1 : (phase == 1 ? 0 : -1));
            EXPECT_EQ(runs[i].closing, i >= 3);
            // A fade's last step may land a float ulp short of its target.
            const double seconds = runs[i].frames * frameSeconds;
            EXPECT_NEAR(seconds, phase == 1 ? 1.0 : 0.625, frameSeconds + 1e-9);
        }
    }
}

}  // namespace
