// The environment sounds in a race: the race fiber places the course's
// emitters and removes them at its end, and the table racegame installs
// gives the manager the race it reads (scene, the own entry on the course
// line, the car's matrix), so the emitters start in their zones while the
// car drives. The sound library runs on its core without a device, so the
// emitters' key-ons succeed and their played flags show the zones entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/clAudioEnvSound.h"
#include "game/LineManager.h"
#include "mkdata/Sound3DConfig.h"
#include "seq/RaceDriveFixture.h"
#include "seq/RaceEnvSoundPeers.h"
#include "sound/LibHarness.h"
#include "sound/VoSound2_3D.h"

namespace {

using nsTest::stSeen;

class RaceEnvSoundPeersTest : public nsTest::clRaceDriveTest {
protected:
    void SetUp() override {
        nsTest::clRaceDriveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(klarCoreInitWithoutDevice());
        m_soundConfig = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
        ASSERT_EQ(voSound2Init(m_soundConfig.data(), m_soundConfig.size()), VOD_SOUND2_OK);
        m_3d = nsMkdata::Sound3DConfigBytes(nsMkdata::Game3DConfig());
        ASSERT_EQ(voSound2_3DInit(m_3d.data(), m_3d.size()), VOD_SOUND2_OK);
        clRaceEnvSoundPeers::Install();
        m_env = new nsAudio::clAudioEnvSound;
    }
    void TearDown() override {
        {
            // Voices are let go while the core steps blocks.
            nsSoundFixture::clBlockPump pump;
            delete m_env;
            if (_voSound2GetCvoSound2System()) voSound2KeyAllOffNonRelease();
        }
        nsAudio::clAudioEnvSoundPeers::set(nullptr);
        voSound2_3DQuit();
        voSound2Quit();
        nsTest::clRaceDriveTest::TearDown();
    }
    nsAudio::clAudioEnvSound* m_env = nullptr;
    std::string m_soundConfig, m_3d;
};

TEST_F(RaceEnvSoundPeersTest, TheRacePlacesTheEmittersAndTheyStartAlongTheCourse) {
    const nsAudio::clAudioEnvSoundPeers& peers = nsAudio::clAudioEnvSoundPeers::get();
    StartGame(1);
    EXPECT_FALSE(peers.hasLine());
    clFiber* race = CreateSeqRaceSingle();
    ASSERT_NE(race, nullptr);
    ASSERT_FALSE(m_env->GetEmitters().empty()) << "the race set the stage";
    const size_t emitters = m_env->GetEmitters().size();

    int racingFrames = 0, listenerOnLine = 0, headOk = 0;
    size_t mostPlayed = 0;
    const stSeen seen = RunRace(
        race, [](const stSeen& s, int) { return s.frames == 30 * 60; },
        [&] {
            m_env->Update();  // the frame loop's step after the sound tick
            if (static_cast<int>(m_game->m_scene) != 22 || !clLineManager::getInstance()) return;
            ++racingFrames;
            EXPECT_TRUE(peers.hasLine());
            EXPECT_EQ(peers.getScene(), 22);
            nsAudio::clAudioEnvSoundPeers::stTrack track;
            if (peers.getOwnTrack(track)) {
                const clLineManager::stPoint* p = clLineManager::getInstance()->GetPointData(m_game->m_pcbId);
                const VOS_SOUND2_3D_LISTENER& l = m_env->GetListener();
                if (l.vPos.x == p->pos.x && l.vPos.y == p->pos.y && l.vPos.z == p->pos.z) ++listenerOnLine;
                // The listener faces along the car: a unit head vector once the car has a matrix.
                const float n =
                    std::sqrt(l.vHead.x * l.vHead.x + l.vHead.y * l.vHead.y + l.vHead.z * l.vHead.z);
                if (std::fabs(n - 1.0f) < 1e-3f) ++headOk;
            }
            size_t played = 0;
            for (const nsAudio::clAudioEnvSoundData* e : m_env->GetEmitters()) played += e->IsPlayed();
            mostPlayed = std::max(mostPlayed, played);
        });
    ASSERT_TRUE(race->IsKilled()) << seen.frames;
    EXPECT_GT(racingFrames, 30 * 30);
    EXPECT_GT(listenerOnLine, racingFrames / 2) << "the listener follows the own entry on the course line";
    EXPECT_GT(headOk, racingFrames / 2);
    EXPECT_GT(mostPlayed, 1u) << "of " << emitters << " emitters, zones entered while driving";
    // The race's end removed them, and the course line is gone with the scene.
    EXPECT_TRUE(m_env->GetEmitters().empty());
    EXPECT_FALSE(peers.hasLine());
}

TEST_F(RaceEnvSoundPeersTest, WithoutAGameTheTableReadsAsNoRace) {
    const nsAudio::clAudioEnvSoundPeers& peers = nsAudio::clAudioEnvSoundPeers::get();
    m_game->m_attractDemo = true;
    m_game->m_timeUp = true;
    EXPECT_TRUE(peers.isAttractDemo());
    EXPECT_TRUE(peers.isTimeUp());
    m_game.reset();
    EXPECT_FALSE(peers.isAttractDemo());
    EXPECT_FALSE(peers.isRaceFinished());
    EXPECT_EQ(peers.getScene(), 0);
    EXPECT_EQ(peers.getSpeed(), 0.0f);
    nsAudio::clAudioEnvSoundPeers::stTrack track;
    EXPECT_FALSE(peers.getOwnTrack(track));
    float m[16];
    m[2] = 5;
    peers.getCarMatrix(m);
    EXPECT_EQ(m[2], 0.0f);
}

}  // namespace
