// The JVS exchange against the simulated board: one request and its answer
// compared with the time its bytes take on a 115200 baud line, and the CPU
// time of the 60 Hz callback's step.
#include <benchmark/benchmark.h>

#include <cstring>

#include "jvssim/JvsBoardSim.h"
#include "system/SystemR5.h"
#include "system/SystemR5Setting.h"
#include "system/r5Jvio.h"

namespace {

// Ten bits a byte (start, eight data, stop): 10 / 115200 s = 86.806 us.
constexpr double BYTE_MICROS_115200 = 86.806;

// Starts the simulated board, points the driver at its device and steps the connection until it
// reports 0. The caller keeps sim alive for as long as it exchanges with it.
bool Connect(clJvsBoardSim& sim) {
    if (!sim.start()) return false;
    r5JvioSetDevicePath(sim.devicePath().c_str());
    char text[512] = {};
    if (r5JvioInit("R", text, sizeof text) != 1) return false;
    // The step limit ends the loop even if the connection never completes. Mode and answer count
    // are read before the step, since the step can change the mode and an answer may arrive during
    // it.
    for (int i = 0; i < 3000; ++i) {
        const int mode = r5jvio_info.con_mode;
        const long before = sim.answers();
        if (r5JvioConnection(text, sizeof text) == 0) break;
        if (mode == 4 || mode == 11 || mode == 13 || mode == 15) sim.waitAnswers(before + 1, 100);
    }
    for (auto kv :
         {std::make_pair('P', 2), std::make_pair('B', 64), std::make_pair('C', 2), std::make_pair('A', 8),
          std::make_pair('G', 32), std::make_pair('O', 4), std::make_pair('W', 64)})
        r5JvioSetFuncIo(1, kv.first, kv.second);
    // Leaving the loop does not prove success, as the limit may have run out; the status decides.
    return r5jvio_data[0].status == 1;
}

void BM_ExchangeAgainstWireTime(benchmark::State& state) {
    clJvsBoardSim sim;
    if (!Connect(sim)) {
        state.SkipWithError("no connection");
        return;
    }
    long ok = 0, wireBytes = 0;
    for (auto _ : state) {
        // Counted before sending, so an answer that arrives before the wait begins still satisfies
        // it.
        const long before = sim.answers();
        r5JvioTxVsync(1);
        sim.waitAnswers(before + 1, 100);
        if (r5JvioAckTxVsync() == 1) ++ok;
        // Overwritten on each pass, so the wire counters describe the last exchange: 50 bytes sent
        // and received would give about 4340 us.
        wireBytes = r5jvio_info.txed_ix + r5jvio_info.rxed_ix;
    }
    state.counters["wire_us"] = static_cast<double>(wireBytes) * BYTE_MICROS_115200;
    state.counters["wire_bytes"] = static_cast<double>(wireBytes);
    // Averaged over the iterations: 1 means that every exchange was acknowledged, and a lower
    // value shows the share that was.
    state.counters["ok"] = benchmark::Counter(static_cast<double>(ok), benchmark::Counter::kAvgIterations);
    r5JvioEnd();
}
BENCHMARK(BM_ExchangeAgainstWireTime)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CallbackStep(benchmark::State& state) {
    clJvsBoardSim sim;
    if (!sim.start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    stSystemR5Setting s;
    s.device_path = sim.devicePath();
    // The device path has to be in the settings before init, which connects through them.
    nsSystemR5Setting::Set(s);
    if (!clSystemR5::init(true, false)) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        sim.waitAnswers(sim.answers(), 100);
        state.ResumeTiming();
        const long before = sim.answers();
        clSystemR5::execSystemR5Step2(true);
        // The wait for the board's answer is kept out of the timing, yet it has to happen so that
        // the next step does not begin with this exchange still under way.
        state.PauseTiming();
        sim.waitAnswers(before + 1, 100);
        state.ResumeTiming();
    }
    clSystemR5::final();
}
BENCHMARK(BM_CallbackStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
