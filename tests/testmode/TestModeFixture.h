// Test set-up of the store: a private cabinet directory as the working
// directory, a game clock on a system clock the test moves, the locale
// singleton, and a recorder of the store's calls into sound, coin and game.
#pragma once

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "common/FileSaveSystem.h"
#include "common/Locale.h"
#include "support/TestSupport.h"
#include "testmode/TestMode.h"
#include "testmode/TestModePeers.h"

namespace nsTestModeTest {

// One variable for the whole test process; SetUp puts it back to the same start time, so a test
// that moves it does not disturb the next.
inline unsigned long long g_systemSeconds = 0;
inline unsigned long long SystemClock() { return g_systemSeconds; }

// timegm takes the fields as UTC, so the machine's time zone has no effect. 2011 and June go in as
// 111 and 5.
inline unsigned long long Epoch(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return static_cast<unsigned long long>(timegm(&t));
}

// Writes each value low byte first on any host. The unsigned cast keeps the bit pattern: 45 gives
// 2d 00 00 00 and -1 gives four ff bytes.
inline std::string Ints(std::initializer_list<int32_t> values) {
    std::string s;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    return s;
}

// Copies the bit pattern instead of converting the number, so NaN, infinities and fractions reach
// the payload intact.
inline std::string Floats(std::initializer_list<float> values) {
    std::string s;
    for (float f : values) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        s += Ints({static_cast<int32_t>(bits)});
    }
    return s;
}

// Reverses Ints for one value; offset + 4 must not pass the end of s. Without the unsigned char
// step a byte from 0x80 up could spread its sign over the higher bytes.
inline int32_t IntAt(const std::string& s, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(s[offset + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

struct stPeerRecorder : clTestModePeers {
    std::vector<std::string> calls;
    int coin = 0, serviceOnly = 0;
    bool pinPlay = false;
    // A negative b means no second argument: Add("Bgm", 10) records "Bgm(10)", Add("setCost", 0,
    // 2) records "setCost(0,2)".
    void Add(const std::string& name, long a, long b = -1) {
        calls.push_back(name + "(" + std::to_string(a) + (b >= 0 ? "," + std::to_string(b) : "") + ")");
    }
    void SNDSetBgmVolume(int v) override { Add("Bgm", v); }
    void SNDSetSeVolume(int v) override { Add("Se", v); }
    void SNDSetEngineVolume(int v) override { Add("Engine", v); }
    void SNDSetVoiceVolume(int v) override { Add("Voice", v); }
    void SNDSetMasterVolume(int v, bool apply) override { Add("Master", v, apply); }
    void SNDSetAttractVolume(int v, bool apply) override { Add("Attract", v, apply); }
    void setCost(int which, int credits) override { Add("setCost", which, credits); }
    void setFreePlay(bool on) override { Add("setFreePlay", on); }
    // Queries answer from fields a test may set and are not recorded, so calls holds commands
    // only.
    int getCoin(int) override { return coin; }
    int getServiceOnly(int) override { return serviceOnly; }
    void clearTotal(int slot) override { Add("clearTotal", slot); }
    bool isPinPlay() override { return pinPlay; }
};

class clStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = boost::filesystem;
        if (makeSaveDirs())
            for (const char* d : {"save0/testmode", "save1/testmode"}) fs::create_directories(m_dir.file(d));
        // Save names are relative, so this must come before a store or put touches a file.
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        g_systemSeconds = Epoch(2011, 6, 15, 12, 0, 45);
        clLocale::setSystemClock(SystemClock);
        clTestModePeers::set(&m_peers);
    }
    void TearDown() override {
        // The store goes first, while its peers, clock and directory are still in place.
        m_store.reset();
        clTestModePeers::set(nullptr);
        clLocale::setSystemClock(nullptr);
        m_cwd.reset();
    }
    virtual bool makeSaveDirs() const { return true; }

    clTestMode& start() {
        // Destroying a store clears the registered instance, so the old one must be gone before
        // the new one is built. References from an earlier start() dangle afterwards.
        m_store.reset();
        m_store.reset(new clTestMode);
        return *m_store;
    }
    // A payload through the save system, as a good earlier save left it.
    static void put(const std::string& name, const std::string& payload) {
        // A failed ASSERT leaves only this helper: the test is marked failed but carries on.
        ASSERT_TRUE(
            clFileSaveSystem::writeWithRetry(name, payload.data(), static_cast<unsigned>(payload.size())));
    }
    static std::string get(const std::string& name) {
        clFileSaveSystem f(name, "rb");
        if (!f.isOpen()) return "<missing>";
        std::string s(4096, '\0');
        // Cuts the buffer to the bytes read; payloads over 4096 bytes come back shortened.
        s.resize(f.read(&s[0], 1, static_cast<unsigned>(s.size())));
        return s;
    }
    static void advance(long long seconds) { g_systemSeconds += seconds; }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    clLocale m_locale;
    stPeerRecorder m_peers;
    std::unique_ptr<clTestMode> m_store;
};

}  // namespace nsTestModeTest
