// The attract demo's data files are outside input: whatever the recordings,
// the showcase, the break-object matrices and the cue list hold, loading them
// gives bounded lists (never more than the files hold) and the look-ups stay
// inside them.
//
// Input: chunks of one byte naming the file (its number modulo the list
// below), two bytes of length (little-endian) and that many bytes; a file
// not named is absent. A later chunk for the same file replaces it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "seq/attract/AttractDemoData.h"
#include "support/ScratchDir.h"

namespace {

const char* const kFiles[] = {
    "data/atract/slow_run/london/frame_param.bin",
    "data/atract/slow_run/london/player.bin",
    "data/atract/slow_run/london/atract_rival0.bin",
    "data/atract/slow_run/london/atract_rival1.bin",
    "data/atract/slow_run/london/atract_rival2.bin",
    "data/atract/slow_run/london/atract_rival3.bin",
    "data/atract/slow_run/london/atract_rival4.bin",
    "data/atract/slow_run/london/atract_rival5.bin",
    "data/atract/slow_run/london/atract_rival6.bin",
    "data/atract/slow_run/london/2dinfo_play.bin",
    "data/atract/slow_run/london/camera.bin",
    "data/atract/slow_run/london/camera_lon.bin",
    "data/atract/slow_run/london/tire_mat.bin",
    "data/atract/slow_run/tire_mat_sp.bin",
    "data/atract/product_player.bin",
    "data/atract/product_param.csv",
    "data/atract/break_object_mat/break_object_mat.bin",
    "data/atract/save_run/london/london.csv",
};
constexpr int kFileCount = int(sizeof kFiles / sizeof kFiles[0]);

bool InScratchDir() {
    char dir[] = "/tmp/rg-attractfuzz-XXXXXX";
    if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) return false;
    for (const char* d : {"data", "data/atract", "data/atract/slow_run", "data/atract/slow_run/london",
                          "data/atract/break_object_mat", "data/atract/save_run", "data/atract/save_run/london"})
        if (mkdir(d, 0755) != 0) return false;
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
    std::vector<std::string> files(kFileCount);
    std::vector<bool> present(kFileCount, false);
    for (size_t at = 0; at + 3 <= size;) {
        const int file = data[at] % kFileCount;
        const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        files[file].assign(reinterpret_cast<const char*>(data + at + 3), length);
        present[file] = true;
        at += 3 + length;
    }
    for (int i = 0; i < kFileCount; ++i) {
        std::remove(kFiles[i]);
        if (present[i]) Put(kFiles[i], files[i]);
    }

    clAttractDemoData d;
    if (!d.LoadAll("london")) return 0;
    // Nothing beyond what the recordings hold, whatever the window says.
    if (d.playerRun.disp.size() > size || d.cameraRun.size() > size || d.hudRun.play.size() > size) std::abort();
    for (const auto& list : d.breakObjectMats)
        if (list.size() > size) std::abort();
    ek::SInfoCarDisp disp = DefaultCarDisp();
    for (int k = -1; k <= clAttractDemoData::kDemoCars; ++k) d.ApplyWheels(disp, k);
    clMatrix44f m;
    for (int i = -1; i <= clAttractDemoData::kBreakObjects; ++i)
        for (int f : {-5, 0, 1, d.product.breakLastFrame, 1 << 30}) (void)d.BreakObjectMat(i, f, &m);
    (void)d.Playable();
    (void)d.ShowcasePlayable();
    const int n = static_cast<int>(d.playerRun.disp.size());
    if (n > 0) {
        nsAttractSlow::SlowMoitonBody(disp, d.playerRun.disp, n - 1, float(n) - 0.5f);
        ek::SInfoCarEffect e{};
        nsAttractSlow::SlowEffect(e, d.playerRun.effect, 0, 0.5f);
    }
    if (!d.cameraRun.empty()) nsAttractSlow::SlowMotionCameraMat(m, d.cameraRun, 0, 0.25f);
    return 0;
}
