// The battle photo exchange between 2, 3 and 4 cabinets, each sending its own
// player's photo and up to seven ghosts' (as many as the seven ghost slots
// allow), with every record reaching the others one frame after it was
// published. Reports the frames the exchange takes; the screen gives up after
// 3600 passes, the bound to compare with.
#include <benchmark/benchmark.h>

#include <vector>

#include "seq/battle/FaceExchange.h"

namespace {

using namespace nsFaceExchange;

int ExchangeFrames(int cabinets, int photosEach, int* photos) {
    std::vector<std::vector<stPhotoSlot>> slots(static_cast<size_t>(cabinets),
                                                std::vector<stPhotoSlot>(SLOT_NUM));
    tdSlotOwners owners;
    owners.fill(-1);
    for (int n = 0; n < cabinets; ++n) owners[size_t(n)] = int8_t(n);
    // Ghost slots dealt round the cabinets while one still wants more.
    int wanted[CABINET_NUM] = {};
    for (int n = 0; n < cabinets; ++n) wanted[n] = photosEach - 1;
    for (int e = 4, n = 0, idle = 0; e < SLOT_NUM && idle < cabinets; n = (n + 1) % cabinets) {
        if (wanted[n] <= 0) {
            ++idle;
            continue;
        }
        idle = 0;
        owners[size_t(e++)] = int8_t(n);
        --wanted[n];
    }
    *photos = 0;
    for (int e = 0; e < SLOT_NUM; ++e)
        if (owners[size_t(e)] >= 0 && owners[size_t(e)] < cabinets) {
            slots[size_t(owners[size_t(e)])][size_t(e)].send = 1;
            ++*photos;
        }
    const uint8_t all = uint8_t((1u << cabinets) - 1);
    std::vector<clFaceExchange> ex;
    for (int n = 0; n < cabinets; ++n)
        ex.emplace_back(n, uint8_t(all & ~(1u << n)), slots[size_t(n)].data(), owners);
    std::vector<stFaceRecord> seen(static_cast<size_t>(cabinets));
    for (int n = 0; n < cabinets; ++n) {
        ex[size_t(n)].Start();
        seen[size_t(n)] = ex[size_t(n)].Record();
    }
    std::vector<bool> done(static_cast<size_t>(cabinets), false);
    for (int frame = 1; frame <= 3600; ++frame) {
        const std::vector<stFaceRecord> last = seen;
        bool finished = true;
        for (int n = 0; n < cabinets; ++n) {
            const stFaceRecord* peers[CABINET_NUM] = {};
            for (int p = 0; p < cabinets; ++p)
                if (p != n) peers[p] = &last[size_t(p)];
            if (!done[size_t(n)]) done[size_t(n)] = ex[size_t(n)].Pass(peers);
            seen[size_t(n)] = ex[size_t(n)].Record();
            finished = finished && done[size_t(n)];
        }
        if (finished) return frame;
    }
    return 3601;
}

void BM_PhotoExchange(benchmark::State& state) {
    const int cabinets = int(state.range(0)), photosEach = int(state.range(1));
    int frames = 0, photos = 0;
    for (auto _ : state) benchmark::DoNotOptimize(frames = ExchangeFrames(cabinets, photosEach, &photos));
    state.counters["frames"] = frames;
    state.counters["photos"] = photos;
    state.counters["share_of_limit"] = double(frames) / 3600.0;
}
BENCHMARK(BM_PhotoExchange)
    ->ArgsProduct({{2, 3, 4}, {1, 2, 4, 8}})
    ->ArgNames({"cabinets", "photos_each"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
