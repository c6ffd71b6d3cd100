// Frames per second one link object takes in: race packets, game-data records
// and statuses from a known cabinet, as the UDP session hands them over, with
// the per-frame update between batches. Root commands are recorded, not run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <fstream>

#include "common/CommandRunner.h"
#include "common/LanClient.h"
#include "common/LanSession.h"
#include "network/Net.h"
#include "network/Protocol.h"

namespace {

void BM_LinkFrames(benchmark::State& state) {
    namespace fs = boost::filesystem;
    const fs::path dir = fs::temp_directory_path() / fs::unique_path("racegame-bench-%%%%-%%%%");
    fs::create_directories(dir / "save0/tmp");
    fs::create_directories(dir / "save1/tmp");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    std::ofstream("save0/ifconfig.txt") << "2 192 168 32 126 255 255 255 0 2 0 0 0 0 1 1\n";
    clCommandRunner::getInstance().setRecord(true, 0);
    {
        clNet net;
        net.applySettings({32, 1, 2});
        // A stopped UDP session still says what it is; what it writes goes nowhere.
        clLanClient udpHost(5);
        udpHost.start();
        while (!udpHost.isRunningService()) usleep(1000);
        clLanSession& udp = udpHost[4];
        udp.setListenAddress(0x7F000001ul, 0);
        udp.startUdp();
        while (!udp.isRun()) usleep(1000);
        udp.stop();
        while (!udp.isStop()) usleep(1000);

        clProtocol<clProtocolRaceData> race(NET_MSG_RACE_DATA);
        clProtocol<clProtocolGameData> game(NET_MSG_GAME_DATA);
        game.payload().flags0 = 0x0F;
        clProtocol<clProtocolStatusData> status(NET_MSG_STATUS);
        status.payload().group = 32;
        status.payload().pcbId = 1;
        status.payload().totalMachine = 2;
        clLanBuffer* frames[3] = {&race.frame(), &game.frame(), &status.frame()};
        for (clLanBuffer* f : frames) f->setEndPoint(clLanEndPoint(0xC0A8207E, 50765));  // own address
        clLanBuffer rx;
        int64_t n = 0;
        for (auto _ : state) {
            for (int i = 0; i < 60; ++i) {
                const clLanBuffer& f = *frames[i % 3];
                std::memcpy(rx.data(), f.data(), f.getLength());
                net.receive(udp, rx);
            }
            net.update();
            n += 60;
        }
        state.SetItemsProcessed(n);
    }
    clCommandRunner::getInstance().setRecord(false);
    clCommandRunner::getInstance().takeRecords();
    fs::current_path(old);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_LinkFrames);
BENCHMARK_MAIN();
