// Two cabinets in network namespaces of their own, each with a real link
// object: target lists, record bundles (merge and stack), merge values, the
// title sync, a join, the clock hand-over between them, raw hostile frames
// the honest cabinet takes without harm (an honest bundle still goes through
// after them), and a list asked of a cabinet that leaves.
#include <signal.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "CabinetPace.h"
#include "NetDispatchRig.h"
#include "NetNamespaceLab.h"
#include "NetTestSupport.h"
#include "common/ClockStore.h"
#include "common/DateTime.h"
#include "common/FileSaveSystem.h"
#include "common/Gzip.h"
#include "common/Locale.h"
#include "game/MergeBundle.h"
#include "game/MergeBundleCases.h"
#include "network/Net.h"
#include "network/Protocol.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clRecordingPeers;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 33;

void Frame(clNet& net) {
    net.update();
    usleep(4000);
    nsNetTest::clCabinetPace::Step();
}
template <class Pred>
int RunUntil(clNet& net, int frames, Pred done) {
    int n = 0;
    while (!done() && n < frames) {
        Frame(net);
        ++n;
    }
    return n;
}
void Touch(const std::string& path) { std::ofstream(path) << "1\n"; }
bool Exists(const std::string& path) { return std::ifstream(path).good(); }
// Both cabinets reached `phase`.
void Meet(clNet& net, const std::string& peerDir, const std::string& phase) {
    Touch(phase);
    RunUntil(net, 3000, [&] { return Exists(peerDir + "/" + phase); });
}

std::vector<uint8_t> Filler(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 13 + seed);
    b[0] = b[1] = b[2] = b[3] = 0xFF;
    return b;
}
std::vector<uint8_t> Bytes(const std::vector<char>& b) { return std::vector<uint8_t>(b.begin(), b.end()); }
stNetGhostId Id(uint32_t n) {
    stNetGhostId id;
    id.type = 1;
    id.number = n;
    return id;
}

// Linked both ways: a cabinet counts its own session to the other as up once
// it has connected, before the other has taken it in (which it refuses while
// it does not yet know this cabinet's address, so that what went out on it is
// lost). The other's record (its join priority `peerPriority`) arriving shows
// that this cabinet took in the other's session; the Meet after this, that
// the other took in this one's.
bool Linked(clNet& net, int peerPriority) {
    const int peer = 1 - net.getPcbId();
    return RunUntil(net, 4000, [&] {
               return net.getConnectCount() == 2 && net.getJoinPriority(peer) == peerPriority;
           }) < 4000;
}

// Updates until cabinet 0's queues are empty: how many it took.
int Drain(clNet& net) {
    return RunUntil(net, 3000, [&] { return net.getSendTargetCount() == 0; });
}

// Frames as a hostile cabinet writes them, over this cabinet's own session to
// cabinet 1; `hop` is what the frame carries when it arrives.
void Raw(clNet& net, clLanBuffer& frame, uint16_t hop = 1) {
    frame.setU16(clLanBuffer::OFS_HOP, static_cast<uint16_t>(hop - 1));
    clMutexLock lock(net.getMutex());
    net.getClient()[1].write(frame);
}
void RawChunk(clNet& net, int32_t offset, int32_t total, int32_t length, const uint8_t* bytes = nullptr) {
    clProtocol<clProtocolTargetData> m(NET_MSG_TARGET_DATA);
    m.payload().id = Id(20);
    m.payload().offset = offset;
    m.payload().total = total;
    m.payload().length = length;
    if (bytes)
        std::memcpy(m.payload().data, bytes, static_cast<std::size_t>(std::max(0, std::min(length, 1300))));
    Raw(net, m.frame());
}

// The hostile frames: damaged chunks, a gzip stream that inflates to 64 MiB,
// an oversized page, unsound times and a full join mask.
void SendHostileFrames(clNet& net) {
    const std::vector<uint8_t> fill = Filler(1300, 20);
    for (int32_t length : {-1, 0, 1301}) RawChunk(net, 0, 100, length, fill.data());
    RawChunk(net, 0, 3000, 1300, fill.data());
    RawChunk(net, 2600, 3000, 400, fill.data());  // a gap after 1300 received
    RawChunk(net, 0, 0, 10, fill.data());
    RawChunk(net, 0, 0x7FFFFFFF, 1300, fill.data());
    RunUntil(net, 5, [] { return false; });
    std::string bomb;
    {
        std::istringstream in(std::string(64u << 20, '\0'));
        std::ostringstream out;
        Gzip(in, out);
        bomb = out.str();
    }
    const int32_t total = static_cast<int32_t>(bomb.size());
    for (int32_t at = 0; at < total; at += 1300) {
        RawChunk(net, at, total, std::min(1300, total - at),
                 reinterpret_cast<const uint8_t*>(bomb.data()) + at);
        Frame(net);
    }
    clProtocol<clProtocolTargetListData> page(NET_MSG_TARGET_LIST);
    page.payload().count = 200;
    Raw(net, page.frame());
    for (int which = 0; which < 3; ++which) {
        clProtocol<clProtocolTimeSyncData> time(NET_MSG_TIME_SYNC);
        clProtocolTimeSyncData& t = time.payload();
        t.hasTime = 1;
        t.year = 2037;
        t.month = which == 0 ? 13 : 4;
        t.day = which == 1 ? 31 : 30;
        t.hour = 20;
        t.stamp = which == 2 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
        Raw(net, time.frame(), 3);
    }
    clProtocol<clProtocolJoinRequestData> join(NET_MSG_JOIN_REQUEST);
    join.payload().mask = 0xFF;
    Raw(net, join.frame());
}

int Sender(const std::string& peerDir) {
    clResultFile res("result.txt");
    clRecordingPeers peers;
    for (int i = 0; i < 9; ++i) {
        stNetTargetEntry e;
        e.kind = 0;
        e.judge[0] = static_cast<uint8_t>(i + 1);
        peers.list.push_back(e);
    }
    clNetGamePeers::install(&peers);
    clNet net;
    net.applySettings({GROUP, 0, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    net.setJoinPriority(200);
    res.put("linked", Linked(net, 100));
    net.setPlay(true);
    net.sendJoinEnable(true);

    // Target lists: 9 entries go in pages of 4, 4 and 1, then the end page.
    net.setTargetList();
    Meet(net, peerDir, "lists");
    net.sendTargetListRequest(1);
    std::vector<int> steps;
    RunUntil(net, 2000, [&] {
        const int s = net.GetTargetListSendCount(1);
        if (steps.empty() || steps.back() != s) steps.push_back(s);
        return steps.size() > 1 && net.hasTargetList(1);
    });
    std::string seq;
    for (int s : steps) seq += std::to_string(s) + ",";
    res.put("list_steps_ok", seq == "-2,0,4,8,9,-2,");
    res.put("peer_list_complete", net.GetTargetListRecvEnd(1));
    res.put("peer_list_size", net.GetTargetListRecvCount(1));

    // Merge values.
    net.resetMergePreData();
    net.setMergePreHasGhost(true);
    res.put("pre_sent", net.sendMergePreData(1));
    res.put("pre_self", net.sendMergePreData(0));
    res.put("pause_self", net.sendMergePause(0));

    // Bundles: 1300 bytes and 1301 bytes uncompressed, a PIN bundle packed, a
    // PIN bundle for the stack; 2 MiB is refused.
    net.setPlay(false);
    RunUntil(net, 30, [] { return false; });
    Meet(net, peerDir, "bundles");
    res.put("mask_self_only", net.sendTargetBundle(Id(1), Filler(100, 1), 1, false, false));
    res.put("queued_self_only", net.getSendTargetCount());
    res.put("send1300", net.sendTargetBundle(Id(2), Filler(1300, 2), 3, false, false));
    res.put("send1301", net.sendTargetBundle(Id(3), Filler(1301, 3), 2, false, false));
    res.put("send_gzip", net.sendTargetBundle(Id(7), Bytes(nsMergeTest::FullPin()), 2, true, false));
    res.put("refused_2mib", !net.sendTargetBundle(Id(4), Filler(0x200000, 4), 2, false, false));
    res.put("drain_small", Drain(net));
    res.put("send_stack", net.sendTargetBundle(Id(7), Bytes(nsMergeTest::FullPin(9)), 2, false, true));
    Drain(net);
    Meet(net, peerDir, "stacked");
    // Stack bundles a peer must not get written: bad names, another player's
    // record, damaged sizes; one at a time, as the other cabinet takes them.
    int hostile = 0;
    for (const auto& bad : nsMergeTest::BadBundles()) {
        if (!bad.pin || bad.size >= 0) continue;
        hostile += net.sendTargetBundle(Id(8), Bytes(bad.bytes), 2, false, true);
        Drain(net);
        RunUntil(net, 10, [] { return false; });
    }
    res.put("hostile_sent", hostile);
    Meet(net, peerDir, "hostile_done");
    // Chunks per update: up to 8 while idle, 1 while playing.
    net.sendTargetBundle(Id(5), Filler(40 * 1300, 5), 2, false, false);
    res.put("idle_updates", Drain(net));
    net.setPlay(true);
    RunUntil(net, 30, [] { return false; });
    net.sendTargetBundle(Id(6), Filler(40 * 1300, 6), 2, false, false);
    res.put("playing_updates", Drain(net));
    // A transfer cut by a disconnect starts again from 0 once the cabinet is back.
    net.sendTargetBundle(Id(9), Filler(40 * 1300, 9), 2, false, false);
    RunUntil(net, 10, [] { return false; });
    net.getClient()[1].stop();
    res.put("cut_seen", RunUntil(net, 600, [&] { return !net.isConnect(1); }) < 600);
    res.put("restart_updates", Drain(net));

    // Title sync and a join with the other cabinet.
    net.sendTitleSync(true);
    Meet(net, peerDir, "join");
    net.sendJoinSelectEnd(0b0011);
    res.put("join_count", net.getJoinCount());
    res.put("join_first", net.getJoinList().empty() ? -1 : net.getJoinList()[0]);

    // The clock hand-over: a date beyond what the wire carries goes out clamped.
    Meet(net, peerDir, "clock");
    res.put("master", net.getMaster());
    net.sendSyncTime(clDateTime(2040, 5, 1, 24, 30, 0, 0, 0));
    Meet(net, peerDir, "raw");
    SendHostileFrames(net);
    Meet(net, peerDir, "raw_done");
    // After them an honest packed bundle still goes through.
    net.sendTargetBundle(Id(10), Filler(3000, 12), 2, true, false);
    Drain(net);
    Meet(net, peerDir, "done");
    // A list asked of a cabinet that leaves instead of answering counts as complete.
    RunUntil(net, 3000, [&] { return Exists(peerDir + "/quiet"); });
    res.put("ask_gone", net.sendTargetListRequest(1));
    res.put("asked_open", !net.GetTargetListRecvEnd(1));
    Touch("asked");
    res.put("gone_complete", RunUntil(net, 3000, [&] { return net.GetTargetListRecvEnd(1); }) < 3000);
    res.put("gone_pages", net.GetTargetListRecvCount(1));
    clNetGamePeers::install(nullptr);
    return 0;
}

// Every file under `dir` with its bytes.
std::string TreeListing(const std::string& dir) {
    std::string out;
    boost::system::error_code ec;
    for (boost::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (boost::filesystem::is_regular_file(it->path()))
            out += it->path().string() + "\n" + nsTest::ReadFile(it->path().string()) + "\n";
    return out;
}

// 2037-05-01 20:00 UTC: the receiver's game clock, near the clamped date it is handed.
unsigned long long Clock2037() { return 2124820800ull; }

class clRecordedClock : public clClockStore {
public:
    int offset[7] = {};
    int wanted[7] = {};
    clDateTime setTime{2026, 1, 1, 0, 0, 0, 0, 0};
    int* getClockOffset() override { return offset; }
    int* getClockWanted() override { return wanted; }
    clDateTime* getClockSetTime() override { return &setTime; }
    int SaveClockDifference() override { return 0; }
};

int Receiver(const std::string& peerDir) {
    clResultFile res("result.txt");
    for (const char* s : {"save0", "save1"})
        for (const char* d : {"ghost/player/pinplayer", "ghost/camera", "ghost/trail"})
            boost::filesystem::create_directories(std::string(s) + "/" + d);
    clRecordingPeers peers;
    peers.check = &nsMergeBundle::Check;
    clNetGamePeers::install(&peers);
    clNet net;
    net.applySettings({GROUP, 1, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    net.setJoinPriority(100);
    res.put("linked", Linked(net, 200));
    net.setPlay(true);
    net.sendJoinEnable(true);

    // An empty list: the end page goes at once.
    net.setTargetList();
    Meet(net, peerDir, "lists");
    net.sendTargetListRequest(0);
    res.put("list_frames", RunUntil(net, 2000, [&] { return net.hasTargetList(0); }));
    res.put("list_size", net.GetTargetListRecvCount(0));
    const auto& list = net.GetTargetList(0);
    res.put("list_order_ok", list.size() == 9 && list.at(0).judge[0] == 1 && list.at(8).judge[0] == 9);
    RunUntil(net, 1000, [&] { return net.hasMergePreData(0); });
    res.put("pre_has", net.getMergePreHasGhost(0));
    res.put("pre_received", net.hasMergePreData(0));

    Meet(net, peerDir, "bundles");
    // Each sender has one stack: the last bundle that arrived, the honest one.
    RunUntil(net, 3000, [&] { return peers.Merged().size() >= 3 && net.getTargetStackSize() == 1; });
    const auto merged = peers.Merged();
    res.put("merged", static_cast<long>(merged.size()));
    if (merged.size() >= 3) {
        res.put("b1300", merged[0].bytes == Filler(1300, 2));
        res.put("b1301", merged[1].bytes == Filler(1301, 3));
        // The record dates its mates when it is made: compare the header and the size.
        const std::vector<uint8_t> pin = Bytes(nsMergeTest::FullPin());
        const std::vector<uint8_t>& got = merged[2].bytes;
        res.put("b_gzip",
                got.size() == pin.size() && std::equal(pin.begin(), pin.begin() + 1576, got.begin()));
    }
    // The stack waits for the store-allowed flag and the switch.
    RunUntil(net, 20, [] { return false; });
    res.put("stack_waiting", net.getTargetStackSize());
    peers.storeAllowed = true;
    RunUntil(net, 20, [] { return false; });
    res.put("stack_waiting_switch_off", net.getTargetStackSize());
    net.enableUpdateTargetStack(true);
    RunUntil(net, 100, [&] { return !peers.added.empty(); });
    const std::string record = nsGhostData::GetGhostFileName(clGhostId(clGhostId::PPL, 9, 1), 0);
    res.put("stack_added", peers.added.size() == 1 && peers.added[0] == record);
    clFileSaveSystem f;
    res.put("stack_file", f.open(record, "rb"));
    res.put("counts_pin", net.GetLocalTargetReceiveCounts()[0]);
    Meet(net, peerDir, "stacked");
    while (!Exists(peerDir + "/hostile_done")) Frame(net);
    RunUntil(net, 50, [] { return false; });
    Meet(net, peerDir, "hostile_done");
    res.put("hostile_added", static_cast<long>(peers.added.size()) - 1);
    res.put("outside_tree", Exists("../x") || Exists("x") || Exists("save0/x"));
    res.put("other_player",
            Exists("save0/" + nsGhostData::GetGhostFileName(clGhostId(clGhostId::PPL, 8, 1), 0)));

    Meet(net, peerDir, "join");
    const std::vector<uint8_t> cut = Filler(40 * 1300, 9);
    const auto restartedWhole = [&] {
        const auto m = peers.Merged();
        return !m.empty() && m.back().bytes == cut;
    };
    RunUntil(net, 2000, restartedWhole);
    res.put("restarted_whole", restartedWhole());
    res.put("title", RunUntil(net, 500, [&] { return net.isTitleSync(); }) < 500);
    res.put("demo_count", net.getDemoLoopCount());
    RunUntil(net, 500, [&] { return net.isJoinRequest(); });
    net.startJoinPlay();
    res.put("join_count", net.getJoinCount());
    res.put("join_first", net.getJoinList().empty() ? -1 : net.getJoinList()[0]);

    clLocale locale;
    clRecordedClock store;
    clLocale::setClockStore(&store);
    clLocale::setSystemClock(&Clock2037);
    Meet(net, peerDir, "clock");
    res.put("time_taken", RunUntil(net, 1000, [&] { return net.hasSyncTime(); }) < 1000);
    net.setSyncTime();
    res.put("time_year", store.wanted[0]);
    res.put("time_month", store.wanted[1]);
    res.put("time_day", store.wanted[2]);
    res.put("time_hour", store.wanted[3]);
    res.put("time_minute", store.wanted[4]);

    // The hostile frames change nothing but the failure count; the data tree
    // and a canary stay as they were, and the link stays up.
    std::ofstream("canary.txt") << "canary\n";
    const std::string tree = TreeListing("data");
    const std::size_t mergedBefore = peers.Merged().size();
    const int32_t failuresBefore = net.GetLocalTargetReceiveCounts()[2];
    store.wanted[0] = 0;
    Meet(net, peerDir, "raw");
    RunUntil(net, 3000, [&] { return Exists(peerDir + "/raw_done"); });
    RunUntil(net, 3000, [&] { return net.GetLocalTargetReceiveCounts()[2] > failuresBefore; });
    RunUntil(net, 50, [] { return false; });
    res.put("raw_failures", net.GetLocalTargetReceiveCounts()[2] - failuresBefore);
    res.put("raw_merged", static_cast<long>(peers.Merged().size() - mergedBefore));
    res.put("raw_time", net.hasSyncTime());
    net.setSyncTime();
    res.put("raw_clock", store.wanted[0]);
    res.put("raw_canary", nsTest::ReadFile("canary.txt") == "canary\n");
    res.put("raw_tree", TreeListing("data") == tree && !tree.empty());
    res.put("raw_linked", net.getConnectCount());
    Meet(net, peerDir, "raw_done");
    const std::vector<uint8_t> after = Filler(3000, 12);
    const auto tookAfter = [&] {
        const auto m = peers.Merged();
        return !m.empty() && m.back().bytes == after;
    };
    RunUntil(net, 2000, tookAfter);
    res.put("after_hostile_merged", tookAfter());
    Meet(net, peerDir, "done");
    // No more updates: a list asked now is never served, and the cabinet
    // leaves (the sender must not wait for its frames to see that).
    nsNetTest::clCabinetPace::Leave();
    Touch("quiet");
    for (int i = 0; i < 3000 && !Exists(peerDir + "/asked"); ++i) usleep(4000);
    clLocale::setSystemClock(nullptr);
    clLocale::setClockStore(nullptr);
    clNetGamePeers::install(nullptr);
    return 0;
}

}  // namespace

TEST(NetTransferNamespaceTest, TwoCabinetsExchangeListsBundlesValuesAndAJoin) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    // The cabinets keep pace with each other, as a bank's do: the sender packs
    // its 64 MiB stream within one frame, and the receiver must still find it.
    nsNetTest::clCabinetPace pace(2);
    const pid_t a = lab.spawn(0, dirs[0], pace.cabinet(0, [&] { return Sender(dirs[1]); }));
    const pid_t b = lab.spawn(1, dirs[1], pace.cabinet(1, [&] { return Receiver(dirs[0]); }));
    EXPECT_EQ(lab.wait(a, 120), 0);
    EXPECT_EQ(lab.wait(b, 60), 0);
    nsNetTest::StopScripts(dirs);
    if (std::getenv("RG_SHOW"))
        std::cout << nsTest::ReadFile(dirs[0] + "/result.txt") << nsTest::ReadFile(dirs[1] + "/result.txt");
    auto s = clResultFile(dirs[0] + "/result.txt").read();
    auto r = clResultFile(dirs[1] + "/result.txt").read();
    auto at = [](std::map<std::string, long>& m, const char* k) { return m.count(k) ? m[k] : -999; };
    ASSERT_EQ(at(s, "linked"), 1);
    ASSERT_EQ(at(r, "linked"), 1);

    EXPECT_EQ(at(s, "list_steps_ok"), 1);
    EXPECT_EQ(at(s, "peer_list_complete"), 1);
    EXPECT_EQ(at(s, "peer_list_size"), 0);
    EXPECT_EQ(at(r, "list_size"), 9);
    EXPECT_EQ(at(r, "list_order_ok"), 1);

    EXPECT_EQ(at(s, "pre_sent"), 1);
    EXPECT_EQ(at(s, "pre_self"), 0);
    EXPECT_EQ(at(s, "pause_self"), 0);
    EXPECT_EQ(at(r, "pre_has"), 1);
    EXPECT_EQ(at(r, "pre_received"), 1);

    EXPECT_EQ(at(s, "mask_self_only"), 1);
    EXPECT_EQ(at(s, "queued_self_only"), 0);
    EXPECT_EQ(at(s, "send1300"), 1);
    EXPECT_EQ(at(s, "send1301"), 1);
    EXPECT_EQ(at(s, "send_gzip"), 1);
    EXPECT_EQ(at(s, "refused_2mib"), 1);
    EXPECT_GE(at(r, "merged"), 3);
    EXPECT_EQ(at(r, "b1300"), 1);
    EXPECT_EQ(at(r, "b1301"), 1);
    EXPECT_EQ(at(r, "b_gzip"), 1);
    EXPECT_EQ(at(r, "counts_pin"), 1);  // the packed PIN bundle; the small ones are not PIN bundles

    EXPECT_EQ(at(r, "stack_waiting"), 1);
    EXPECT_EQ(at(r, "stack_waiting_switch_off"), 1);
    EXPECT_EQ(at(r, "stack_added"), 1);
    EXPECT_EQ(at(r, "stack_file"), 1);
    EXPECT_GE(at(s, "hostile_sent"), 10);
    EXPECT_EQ(at(r, "hostile_added"), 0);
    EXPECT_EQ(at(r, "outside_tree"), 0);
    EXPECT_EQ(at(r, "other_player"), 0);

    // 40 chunks: at 8 an update while idle, at 1 while playing. An update on
    // a loaded machine may find the socket not yet writable, so idle allows
    // some slack, still far below the playing rate.
    EXPECT_GE(at(s, "idle_updates"), 5);
    EXPECT_LE(at(s, "idle_updates"), 20);
    EXPECT_GE(at(s, "playing_updates"), 39);

    EXPECT_EQ(at(s, "cut_seen"), 1);
    // 300 passes at one pass an update while playing, then 40 chunks.
    EXPECT_GE(at(s, "restart_updates"), 300);
    EXPECT_LT(at(s, "restart_updates"), 3000);
    EXPECT_EQ(at(r, "restarted_whole"), 1);
    EXPECT_EQ(at(r, "title"), 1);
    EXPECT_EQ(at(r, "demo_count"), 1);
    // Priorities 200 (cabinet 0) and 100 (cabinet 1): cabinet 1 leads on both.
    EXPECT_EQ(at(s, "join_count"), 2);
    EXPECT_EQ(at(s, "join_first"), 1);
    EXPECT_EQ(at(r, "join_count"), 2);
    EXPECT_EQ(at(r, "join_first"), 1);

    // 2040-05-01 24:30 left the master as 2037-05-01 23:30.
    EXPECT_EQ(at(s, "master"), 0);
    EXPECT_EQ(at(r, "time_taken"), 1);
    EXPECT_EQ(at(r, "time_year"), 2037);
    EXPECT_EQ(at(r, "time_month"), 5);
    EXPECT_EQ(at(r, "time_day"), 1);
    EXPECT_EQ(at(r, "time_hour"), 23);
    EXPECT_EQ(at(r, "time_minute"), 30);

    // The hostile frames: only the 64 MiB stream counts, as one failure.
    EXPECT_EQ(at(r, "raw_failures"), 1);
    EXPECT_EQ(at(r, "raw_merged"), 0);
    EXPECT_EQ(at(r, "raw_time"), 0);
    EXPECT_EQ(at(r, "raw_clock"), 0);
    EXPECT_EQ(at(r, "raw_canary"), 1);
    EXPECT_EQ(at(r, "raw_tree"), 1);
    EXPECT_EQ(at(r, "raw_linked"), 2);
    EXPECT_EQ(at(r, "after_hostile_merged"), 1);
    // The list asked of a cabinet that then left: complete, with no page.
    EXPECT_EQ(at(s, "ask_gone"), 1);
    EXPECT_EQ(at(s, "asked_open"), 1);
    EXPECT_EQ(at(s, "gone_complete"), 1);
    EXPECT_EQ(at(s, "gone_pages"), 0);
}

namespace {

std::string JoinCabinet(int id, const std::vector<std::string>& dirs, clResultFile& res) {
    clNet net;
    net.applySettings({GROUP + 1, id, 4});
    if (!net.isAddressReady()) return "no address";
    net.start();
    net.setJoinPriority(id == 2 ? 100 : 200);
    auto all = [&](const char* phase) {
        for (const auto& d : dirs)
            if (!Exists(d + "/" + phase)) return false;
        return true;
    };
    auto peer = [&](int k, const char* phase) { return Exists(dirs[k] + "/" + phase); };
    RunUntil(net, 8000, [&] { return net.getConnectCount() == 4 && net.getMaster() < 4; });
    RunUntil(net, 300, [] { return false; });  // the master's record settles everywhere
    Touch("linked");
    RunUntil(net, 9000, [&] { return all("linked"); });
    // Cabinet 2 multicasts a test-mode triple: the higher cabinet takes it,
    // the lower ones keep theirs and answer with them.
    if (id == 2) {
        clProtocol<clProtocolTestModeData> m(NET_MSG_TEST_MODE);
        m.payload() = {1, 2, 7};
        clMutexLock lock(net.getMutex());
        net.getUdp().write(m.frame());
    }
    // The higher cabinet waits until the triple has come; the lower ones
    // give it the time it takes on an idle machine and must still keep theirs.
    uint8_t triple[3];
    RunUntil(net, id == 3 ? 6000 : 100, [&] {
        net.getTestModeSync(triple);
        return id == 3 && triple[1] == 2;
    });
    net.getTestModeSync(triple);
    res.put("triple_owner", triple[1]);
    res.put("triple_value", triple[2]);
    std::string seq;
    auto note = [&] {
        const std::string s = std::to_string(net.getJoinSelect());
        if (seq.empty() || seq.back() != s[0]) seq += s;
    };
    auto run = [&](int frames, std::function<bool()> done) {
        return RunUntil(net, frames, [&] {
            note();
            return done();
        });
    };
    if (id == 2) net.sendJoinSelectRequest();
    run(6000, [&] { return net.getJoinSelect() == 2; });
    // 3 asks, then 1, while 2 selects.
    if (id == 3) net.sendJoinSelectRequest();
    if (id == 1) run(6000, [&] { return (net.getOwnGameData().joinSelectRequests & 0x08) != 0; });
    if (id == 1) net.sendJoinSelectRequest();
    run(6000, [&] { return (net.getOwnGameData().joinSelectRequests & 0x0A) == 0x0A; });
    Touch("queued");
    run(9000, [&] { return all("queued"); });
    if (id == 2) net.sendJoinSelectEnd(-1);
    run(6000, [&] { return net.getJoinSelect() == 1; });
    // Cabinet 1 ends its turn once everyone has seen it: a turn ended at once
    // can pass between two updates of a cabinet the machine holds back.
    Touch("first");
    run(9000, [&] { return all("first"); });
    // Cabinet 1 chooses only cabinet 2: no join, no request, the list reset.
    if (id == 1) {
        net.sendJoinSelectEnd(0b0100);
        res.put("single_count", net.getJoinCount());
    }
    run(6000, [&] { return net.getJoinSelect() == 3; });
    res.put("request_after_single", net.isJoinRequest());
    Touch("third");
    run(9000, [&] { return all("third"); });
    // Cabinet 3 chooses 0, 2 and itself.
    if (id == 3) net.sendJoinSelectEnd(0b1101);
    if (id == 0 || id == 2) {
        run(6000, [&] { return net.isJoinRequest(); });
        net.startJoinPlay();
    }
    run(6000, [&] { return net.getJoinSelect() == 4; });
    std::string list;
    for (int k : net.getJoinList()) list += std::to_string(k);
    res.put("list_203", list == "203");
    res.put("list_empty", list.empty());
    Touch("done");
    run(9000, [&] { return all("done"); });
    (void)peer;
    return seq;
}

}  // namespace

TEST(NetTransferNamespaceTest, TheMasterServesJoinSelectionsLowestCabinetFirst) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(4);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 4);
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(4);
    for (int i = 0; i < 4; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [i, &dirs] {
            clResultFile res("result.txt");
            const std::string seq = JoinCabinet(i, dirs, res);
            std::ofstream("seq.txt") << seq;
            return 0;
        })));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lab.wait(pids[i], 240), 0);
    nsNetTest::StopScripts(dirs);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("cabinet " + std::to_string(i));
        auto r = clResultFile(dirs[i] + "/result.txt").read();
        // Every cabinet sees 2 select, then 1, then 3, then nobody.
        EXPECT_NE(nsTest::ReadFile(dirs[i] + "/seq.txt").find("2134"), std::string::npos)
            << nsTest::ReadFile(dirs[i] + "/seq.txt");
        EXPECT_EQ(r["request_after_single"], 0);
        if (i == 3) {
            EXPECT_EQ(r["triple_owner"], 2);
            EXPECT_EQ(r["triple_value"], 7);
        } else if (i < 2) {
            EXPECT_EQ(r["triple_owner"], 4);
            EXPECT_EQ(r["triple_value"], 0);
        }
        if (i == 1) {
            EXPECT_EQ(r["single_count"], 0);
            EXPECT_EQ(r["list_empty"], 1);
        } else {
            // Priorities 200, 100 and 200 for cabinets 0, 2 and 3.
            EXPECT_EQ(r["list_203"], 1);
        }
    }
}
