// The operator's store and the cabinet's settings are outside input: the
// test-mode files (saved intact, as the save system frames them, but holding
// anything), config.csv and platform.csv are read into settings and counters
// within their ranges, and the store's own steps run on whatever was read.
//
// Input: chunks of one byte naming the file (its number modulo the list
// below), two bytes of length (little-endian) and the file's contents; a file
// not named is absent.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Config.h"
#include "common/FileSaveSystem.h"
#include "common/Locale.h"
#include "game/CarParts.h"
#include "support/ScratchDir.h"
#include "system/KickbackSetting.h"
#include "system/PlatformSetting.h"
#include "system/SystemR5Setting.h"
#include "testmode/TestMode.h"
#include "testmode/TestModePeers.h"

namespace {

const char* const kStore[] = {
    "testmode/bookkeeping1.bin",   "testmode/bookkeeping2.bin",       "testmode/bookkeeping3.bin",
    "testmode/bookkeeping4.bin",   "testmode/bookkeeping5.bin",       "testmode/bookkeeping6.bin",
    "testmode/bookkeeping7.bin",   "testmode/camera_error.bin",       "testmode/camset.bin",
    "testmode/clock_difference.bin", "testmode/coin.bin",             "testmode/coin_param.bin",
    "testmode/dummy_ghost_id.bin", "testmode/other_param.bin",        "testmode/power_time.bin",
    "testmode/sound_param.bin",    "testmode/testmode_game_options.bin", "testmode/testmode_if_initialize.bin",
    "testmode/testmode_sound_test.bin",
};
constexpr int kStoreCount = int(sizeof kStore / sizeof kStore[0]);
const char* const kConfig = "data/csv/config.csv";
const char* const kPlatform = "data/csv/platform.csv";

// Nothing of the sound layer or the coin unit here.
struct stQuietPeers : clTestModePeers {
    void SNDSetBgmVolume(int) override {}
    void SNDSetSeVolume(int) override {}
    void SNDSetEngineVolume(int) override {}
    void SNDSetVoiceVolume(int) override {}
    void SNDSetMasterVolume(int, bool) override {}
    void SNDSetAttractVolume(int, bool) override {}
};

bool InScratchDir() {
    char dir[] = "/tmp/rg-storefuzz-XXXXXX";
    if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) return false;
    for (const char* d : {"save0", "save1", "save0/testmode", "save1/testmode", "save0/tmp", "save1/tmp", "data",
                          "data/csv"})
        if (mkdir(d, 0755) != 0) return false;
    static stQuietPeers peers;
    clTestModePeers::set(&peers);
    return true;
}

void Put(const char* path, const std::string& bytes) {
    FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = InScratchDir();
    if (!ready) std::abort();
    static clLocale locale;
    constexpr int kFiles = kStoreCount + 2;
    std::vector<std::string> files(kFiles);
    std::vector<bool> present(kFiles, false);
    for (size_t at = 0; at + 3 <= size;) {
        const int file = data[at] % kFiles;
        const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        files[file].assign(reinterpret_cast<const char*>(data + at + 3), length);
        present[file] = true;
        at += 3 + length;
    }
    for (int i = 0; i < kStoreCount; ++i) {
        for (const char* copy : {"save0/", "save1/"}) std::remove((std::string(copy) + kStore[i]).c_str());
        if (present[i] &&
            !clFileSaveSystem::writeWithRetry(kStore[i], files[i].data(), static_cast<unsigned>(files[i].size())))
            std::abort();
    }
    std::remove(kConfig);
    std::remove(kPlatform);
    if (present[kStoreCount]) Put(kConfig, files[kStoreCount]);
    if (present[kStoreCount + 1]) Put(kPlatform, files[kStoreCount + 1]);

    {
        clConfig config;
        (void)nsSystemR5Setting::Load(kConfig);
        (void)nsKickbackSetting::Load(kConfig);
        (void)nsPlatformSetting::Load(kPlatform);
        clTestMode store;
        // Counting on from what was read, as a play does.
        stCarParts parts;
        parts.m_aero = parts.m_fin = parts.m_wing = 2;
        parts.m_bonnet = 4;
        store.SetBookKeeping5SetParam(parts);
        store.SetBookKeeping6Wheel(5);
        store.SetBookKeeping6Sticker(9);
        store.SetBookKeeping7SetParam(enGameCarId(3));
        (void)store.SaveCoin();
    }
    return 0;
}
