// A private ALSA set-up per test: a PulseAudio null sink of the test's own
// (so parallel tests do not share a "Master"), the cabinet's device name
// captured to a file on its way to that sink, and the card's mixer on it.
#pragma once

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "pcmdrv/PcmdrvInterface.h"
#include "support/TestSupport.h"

namespace nsPcmdrvTest {

// The card the tests open: the sound server's mixer of the test's own sink.
constexpr const char* kCard = "rgcard";

inline std::string PluginPath() { return nsTest::BinDir() + "/src/pcmdrv/libpcmdrv.so"; }
inline std::string FlakyPath() { return nsTest::BinDir() + "/tests/pcmdrv/libasound_module_pcm_flaky.so"; }

class clAlsaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("RG_PULSE_SERVER"))
            GTEST_SKIP() << "PulseAudio is not running (tests/env/20-pulse.sh)";
        // Unique even when a process id comes round again within one server's life.
        m_sink = "rgtest" + std::to_string(getpid()) + "_" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        const nsTest::stRunResult r =
            nsTest::Run({"/usr/bin/pactl", "load-module", "module-null-sink", "sink_name=" + m_sink});
        ASSERT_EQ(r.status, 0) << r.err;
        m_module = r.out;
        while (!m_module.empty() && (m_module.back() == '\n' || m_module.back() == '\r')) m_module.pop_back();
        m_capture = m_dir.file("capture.raw");
        // The card is a name of the test's own: while the sound server runs, its
        // ALSA hook replaces "default" with the server's default sink.
        nsTest::WriteFile(m_dir.file("asound.conf"),
                          "</usr/share/alsa/alsa.conf>\n"
                          "ctl." +
                              std::string(kCard) + " { type pulse device \"" + m_sink + "\" }\n" +
                              "pcm.rgsink { type pulse device \"" + m_sink + "\" handle_underrun false }\n" +
                              "pcm.!surround51 { type file slave.pcm \"rgsink\" file \"" + m_capture +
                              "\" format \"raw\" }\n" + "pcm_type.flaky { lib \"" + FlakyPath() + "\" }\n" +
                              "pcm.flaky { type flaky }\n");
        // Read by ALSA when it first loads its configuration in this process.
        setenv("ALSA_CONFIG_PATH", m_dir.file("asound.conf").c_str(), 1);
    }
    void TearDown() override {
        if (!m_module.empty()) nsTest::Run({"/usr/bin/pactl", "unload-module", m_module});
    }

    // The playback volume of a simple mixer element of the test's card, read
    // afresh (-1 when there is no such element).
    long ReadVolume(const char* element) {
        snd_mixer_t* m = nullptr;
        long v = -1;
        if (snd_mixer_open(&m, 0) < 0) return -1;
        if (snd_mixer_attach(m, kCard) == 0 && snd_mixer_selem_register(m, nullptr, nullptr) == 0 &&
            snd_mixer_load(m) == 0) {
            snd_mixer_selem_id_t* id;
            snd_mixer_selem_id_alloca(&id);
            snd_mixer_selem_id_set_name(id, element);
            if (snd_mixer_elem_t* e = snd_mixer_find_selem(m, id))
                snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &v);
        }
        snd_mixer_close(m);
        return v;
    }

    // The sound server applies mixer changes asynchronously: poll for the value.
    long AwaitVolume(const char* element, long expect) {
        long v = ReadVolume(element);
        for (int i = 0; i < 400 && v != expect; ++i) {
            usleep(5000);
            v = ReadVolume(element);
        }
        return v;
    }

    nsTest::clTempDir m_dir;
    std::string m_sink, m_module, m_capture;
};

// The plug-in loaded directly, its seven exports resolved.
struct stPlugin {
    void* handle = nullptr;
    tdPcmdrvInit init = nullptr;
    tdPcmdrvTerm term = nullptr;
    tdPcmdrvWait wait = nullptr;
    tdPcmdrvStart start = nullptr;
    tdPcmdrvWrite write = nullptr;
    tdPcmdrvMixup mixup = nullptr;
    tdPcmdrvMixsts mixsts = nullptr;

    bool Load() {
        handle = dlopen(PluginPath().c_str(), RTLD_NOW);
        if (!handle) return false;
        init = reinterpret_cast<tdPcmdrvInit>(dlsym(handle, "pcmdrv_init"));
        term = reinterpret_cast<tdPcmdrvTerm>(dlsym(handle, "pcmdrv_term"));
        wait = reinterpret_cast<tdPcmdrvWait>(dlsym(handle, "pcmdrv_wait"));
        start = reinterpret_cast<tdPcmdrvStart>(dlsym(handle, "pcmdrv_start"));
        write = reinterpret_cast<tdPcmdrvWrite>(dlsym(handle, "pcmdrv_write"));
        mixup = reinterpret_cast<tdPcmdrvMixup>(dlsym(handle, "pcmdrv_mixup"));
        mixsts = reinterpret_cast<tdPcmdrvMixsts>(dlsym(handle, "pcmdrv_mixsts"));
        return init && term && wait && start && write && mixup && mixsts;
    }
};

}  // namespace nsPcmdrvTest
