// The sound device of a test that starts the game (in this process or as a
// child in a work folder): a PulseAudio null sink of the test's own, an ALSA
// configuration in the folder whose "surround51" goes through ALSA's file
// plug-in into a capture file on its way to that sink and whose "default"
// control is the sink's mixer, and the output plug-in copied in as
// ./pcmdrv.dll. ALSA_CONFIG_PATH is set in this process (a child inherits it).
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "support/TestSupport.h"

namespace nsTest {

class clGameSound {
public:
    // Empty reason: ready. Otherwise why not (the caller skips).
    std::string setUp(const std::string& dir) {
        if (!std::getenv("RG_PULSE_SERVER")) return "PulseAudio is not running (tests/env/20-pulse.sh)";
        m_sink = "rggame" + std::to_string(getpid()) + "_" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        const stRunResult r = Run({"/usr/bin/pactl", "load-module", "module-null-sink", "sink_name=" + m_sink});
        if (r.status != 0) return "cannot load a null sink: " + r.err;
        m_module = r.out;
        while (!m_module.empty() && (m_module.back() == '\n' || m_module.back() == '\r')) m_module.pop_back();
        m_capture = dir + "/capture.raw";
        m_conf = dir + "/asound.conf";
        WriteFile(m_conf, "pcm.rgsink { type pulse device \"" + m_sink + "\" handle_underrun false }\n" +
                              "pcm.surround51 { type file slave.pcm \"rgsink\" file \"" + m_capture +
                              "\" format \"raw\" }\n" + "ctl.default { type pulse device \"" + m_sink + "\" }\n");
        WriteFile(dir + "/pcmdrv.dll", ReadFile(BinDir() + "/src/pcmdrv/libpcmdrv.so"));
        const char* old = std::getenv("ALSA_CONFIG_PATH");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        setenv("ALSA_CONFIG_PATH", m_conf.c_str(), 1);
        return "";
    }
    ~clGameSound() {
        if (!m_module.empty()) Run({"/usr/bin/pactl", "unload-module", m_module});
        if (m_conf.empty()) return;
        if (m_hadOld)
            setenv("ALSA_CONFIG_PATH", m_old.c_str(), 1);
        else
            unsetenv("ALSA_CONFIG_PATH");
    }
    // The 6-channel 32-bit capture so far.
    std::string capture() const { return ReadFile(m_capture); }
    const std::string& capturePath() const { return m_capture; }

private:
    std::string m_sink, m_module, m_capture, m_conf, m_old;
    bool m_hadOld = false;
};

}  // namespace nsTest
