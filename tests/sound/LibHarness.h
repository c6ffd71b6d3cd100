// The sound library started on the core without device: blocks are stepped
// by the test, or by a pump thread while the library waits for a release.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "mkdata/SoundBank.h"
#include "sound/CvoSound2System.h"
#include "sound/VoSound2.h"
#include "sound/voSnd2.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSystem.h"

namespace nsSoundFixture {

// Steps core blocks on its own thread for as long as it lives.
class clBlockPump {
public:
    clBlockPump() : m_thread([this] {
        while (!m_stop) {
            klarCoreProcessBlock();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }) {}
    ~clBlockPump() {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class clLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(klarCoreInitWithoutDevice());
        _voSound2Srand(0);
        m_config = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
        ASSERT_EQ(voSound2Init(m_config.data(), m_config.size()), VOD_SOUND2_OK);
    }
    void TearDown() override { Quit(); }
    // Voices are let go while a pump steps the core; the core itself quits
    // with no block running.
    static voSINT32 Quit() {
        if (_voSound2GetCvoSound2System()) {
            clBlockPump pump;
            voSound2KeyAllOffNonRelease();
        }
        return voSound2Quit();
    }
    static void StopAll() {
        clBlockPump pump;
        voSound2KeyAllOffNonRelease();
    }
    // Registers a bank of the given tones; the image lives with the test.
    voSINT32 Bank(const std::vector<nsMkdata::stToneDesc>& tones, int32_t bankId = 1) {
        m_banks.push_back(nsMkdata::SoundBankBytes(bankId, tones));
        voSINT32 h = -1;
        EXPECT_EQ(voSound2BankRegister(m_banks.back().data(), m_banks.back().size(), &h), VOD_SOUND2_OK);
        return h;
    }
    static nsMkdata::stToneDesc Tone(double freq = 441, uint32_t frames = 22050) {
        nsMkdata::stToneDesc t;
        t.samples = nsMkdata::SineTone(freq, 22050, frames);
        return t;
    }
    static CvoSound2System& Sys() { return *_voSound2GetCvoSound2System(); }
    static VOS_SOUND2_VOICE_CH_PARAM& Chan(int ch) { return Sys().m_pVoiceCh->Ch(ch); }
    static int ChOf(voUINT32 id) { return Sys().m_pVoiceCh->SearchVoice(id); }
    // The volume the voice's generator last sent to its core voice.
    static float SentVol(voUINT32 id) {
        const int ch = ChOf(id);
        return ch < 0 ? -1.0f : _voSound2GetvoSnd2()->VGMgr().GetVG(ch)->GetVolume();
    }
    void Frames(int n, voUINT32 ms = 16) {
        for (int i = 0; i < n; ++i) {
            voSound2Main(ms);
            klarCoreProcessBlock();
        }
    }

    std::string m_config;
    std::vector<std::string> m_banks;
};

}  // namespace nsSoundFixture
