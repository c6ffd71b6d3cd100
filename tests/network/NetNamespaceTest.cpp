// Cabinets in network namespaces of their own, each running a real link
// object with the real site scripts and root commands.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <fstream>
#include <random>

#include "CabinetPace.h"
#include "NetNamespaceLab.h"
#include "NetTestSupport.h"
#include "common/LanClient.h"
#include "common/LanSession.h"
#include "network/Net.h"
#include "network/Protocol.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 32;

// A frame of the cabinet's pace, where the test runs its cabinets paced.
void Frame(clNet& net) {
    net.update();
    usleep(5000);
    nsNetTest::clCabinetPace::Step();
}

// Runs `frames` updates at most, until `done` holds; the number it took.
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

// One cabinet of a four-cabinet group, up to the point where cabinet 3 goes
// silent, and then until the others have dropped it.
int FourCabinets(int id, const std::vector<std::string>& dirs) {
    clGame game;
    clResultFile res("result.txt");
    clNet net;
    net.applySettings({GROUP, id, 4});
    res.put("address", static_cast<long>(net.getAddress() & 0xFF));
    if (!net.isAddressReady()) return 2;
    net.start();
    net.setJoinCarId(10 + id);

    res.put("connect_frames", RunUntil(net, 4000, [&] { return net.getConnectCount() == 4; }));
    res.put("connect_count", net.getConnectCount());
    res.put("self_connected", net.isConnect(id));
    res.put("found", net.getFoundCount());

    auto agreed = [&] {
        for (int k = 0; k < 4; ++k)
            if (net.getJoinCarId(k) != 10 + k || net.getConnectMaster(k) != net.getMaster()) return false;
        return net.getMaster() < 4;
    };
    // The link check below drops every member not connected when it runs:
    // it waits for all four to be connected as well as agreed (a cabinet
    // starved on a loaded machine drops a session, which comes back), and the
    // bound is generous, since a run ends as soon as both hold.
    RunUntil(net, 12000, [&] { return agreed() && net.getConnectCount() == 4; });
    res.put("records", agreed());
    res.put("master", net.getMaster());

    net.finishLinkCheck();
    res.put("allow", net.getAllowFlag());
    Touch("phase2");
    if (id == 3) {
        RunUntil(net, 20000, [] { return false; });  // until the test takes it away
        return 0;
    }
    res.put("drop_frames",
            RunUntil(net, 8000, [&] { return !net.isConnect(3) && net.getConnectCount() == 3; }));
    res.put("after_drop_count", net.getConnectCount());
    res.put("found_frames", RunUntil(net, 1000, [&] { return net.getFoundCount() == 3; }));
    res.put("found_after", net.getFoundCount());
    // A vanished cabinet reads as defaults.
    char pin[12];
    net.getJoinPinCode(3, pin);
    res.put("car3_after", net.getJoinCarId(3));
    res.put("pin3_after", static_cast<uint8_t>(pin[0]));
    // Stay linked until the other two have seen the same.
    Touch("phase3");
    RunUntil(net, 4000, [&] {
        return Exists(dirs[0] + "/phase3") && Exists(dirs[1] + "/phase3") && Exists(dirs[2] + "/phase3");
    });
    return 0;
}

}  // namespace

TEST(NetNamespaceTest, FourCabinetsLinkElectAndDropASilentPeer) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(4);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 4);
    std::vector<pid_t> pids;
    // The three that stay must keep finding each other while they count the
    // silent one out; cabinet 3 runs its frames on after its cable is pulled.
    nsNetTest::clCabinetPace pace(4);
    for (int i = 0; i < 4; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [i, &dirs] { return FourCabinets(i, dirs); })));

    bool phase2 = false;
    for (int t = 0; t < 6000 && !phase2; ++t) {
        phase2 = true;
        for (const auto& d : dirs) phase2 = phase2 && Exists(d + "/phase2");
        if (!phase2) usleep(20000);
    }
    // Cabinet 3 goes silent: no close, no reset, just gone from the wire.
    lab.ip(3, {"link", "set", "eth0", "down"});
    int status[4];
    for (int i = 0; i < 3; ++i) status[i] = lab.wait(pids[i], 60);
    status[3] = lab.wait(pids[3], 0);
    nsNetTest::StopScripts(dirs[3]);
    ASSERT_TRUE(phase2) << "the cabinets did not all link";

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("cabinet " + std::to_string(i));
        const auto r = clResultFile(dirs[i] + "/result.txt").read();
        EXPECT_EQ(r.at("address"), 105 + i + 40);
        EXPECT_EQ(r.at("connect_count"), 4);
        EXPECT_EQ(r.at("self_connected"), 1);
        EXPECT_EQ(r.at("found"), 4);
        EXPECT_EQ(r.at("records"), 1);
        // Whichever cabinet won, every cabinet names the same one.
        EXPECT_EQ(r.at("master"), clResultFile(dirs[0] + "/result.txt").read().at("master"));
        EXPECT_EQ(r.at("allow"), 15);
        std::ifstream targets(dirs[i] + "/save0/ping-targets.txt");
        int lines = 0;
        for (std::string l; std::getline(targets, l);) lines += !l.empty();
        EXPECT_EQ(lines, 4);
        if (i == 3) continue;
        EXPECT_EQ(status[i], 0);
        EXPECT_EQ(r.at("after_drop_count"), 3);
        EXPECT_EQ(r.at("found_after"), 3);
        EXPECT_EQ(r.at("car3_after"), 0);
        // The ping script is what reported it.
        EXPECT_NE(nsTest::ReadFile(dirs[i] + "/save0/ping-reports.txt").find("192 168 32 148"),
                  std::string::npos);
        EXPECT_EQ(r.at("pin3_after"), 0xFF);
        // A host drops out of the found table within 150 updates of its last status.
        EXPECT_LE(r.at("drop_frames") + r.at("found_frames"), 150 + 8000);
        EXPECT_LE(r.at("found_frames"), 150);
    }
}

namespace {

int ConflictCabinet() {
    clGame game;
    clResultFile res("result.txt");
    clNet net;
    net.applySettings({GROUP, 0, 1});
    if (!net.isAddressReady()) return 2;
    net.enableConflict(true);
    net.startCheckConflict();
    res.put("frames", RunUntil(net, 6000, [&] { return net.isConflictIP(); }));
    res.put("conflict", net.isConflictIP());
    return 0;
}

}  // namespace

TEST(NetNamespaceTest, DuplicateAddressIsLatched) {
    std::string skip = nsNetTest::NamespaceSkipReason();
    if (skip.empty() && !nsNetTest::HaveTool("arping")) skip = "the duplicate-address test needs arping";
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    // The other machine already holds the address cabinet 0 of a one-cabinet group gets.
    ASSERT_TRUE(lab.ip(1, {"addr", "add", "192.168.32.115/24", "dev", "eth0"}));
    nsTest::clTempDir dir;
    nsNetTest::MakeCabinetDir(dir.path());
    const pid_t pid = lab.spawn(0, dir.path(), [] { return ConflictCabinet(); });
    EXPECT_EQ(lab.wait(pid, 60), 0);
    nsNetTest::StopScripts(dir.path());
    const auto r = clResultFile(dir.file("result.txt")).read();
    EXPECT_EQ(r.at("conflict"), 1);
    // Four checks in a row, 120 updates apart.
    EXPECT_GE(r.at("frames"), 480);
}

namespace {

// Multicasts one cabinet status a while from each of the given source addresses.
int StatusSender(const std::vector<std::pair<std::string, clProtocolStatusData>>& from) {
    std::vector<int> fds;
    for (const auto& f : from) {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in src{};
        src.sin_family = AF_INET;
        inet_pton(AF_INET, f.first.c_str(), &src.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0) return 3;
        setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &src.sin_addr, sizeof src.sin_addr);
        fds.push_back(fd);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(clNet::PORT);
    inet_pton(AF_INET, "225.0.0.1", &to.sin_addr);
    for (int round = 0; round < 100; ++round) {
        for (std::size_t i = 0; i < from.size(); ++i) {
            clProtocol<clProtocolStatusData> m(NET_MSG_STATUS);
            m.payload() = from[i].second;
            clLanBuffer q;
            q.prepareSend(m.frame(), clLanEndPoint(), static_cast<uint32_t>(round + 1));
            sendto(fds[i], q.data(), q.getLength(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
        usleep(30000);
    }
    for (int fd : fds) close(fd);
    return 0;
}

clProtocolStatusData Status(int pcbId) {
    clProtocolStatusData s;
    s.ttl = 120;
    s.group = GROUP;
    s.pcbId = static_cast<uint8_t>(pcbId);
    s.totalMachine = 2;
    s.allow = 15;
    return s;
}

int StatusListener() {
    clGame game;
    clResultFile res("result.txt");
    clNet net;
    net.applySettings({GROUP, 1, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    RunUntil(net, 500, [&] { return net.isFound(0); });
    RunUntil(net, 100, [] { return false; });  // the others had as long to show up
    for (int i = 0; i < 4; ++i) res.put("found" + std::to_string(i), net.isFound(i));
    res.put("slot0", net.getPcbId(0));
    return 0;
}

}  // namespace

TEST(NetNamespaceTest, StatusIsTakenOnlyFromTheAddressItsCabinetHas) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    for (const char* a : {"192.168.32.125/24", "192.168.32.130/24", "192.168.33.110/24"})
        ASSERT_TRUE(lab.ip(1, {"addr", "add", a, "dev", "eth0"}));
    nsTest::clTempDir dir;
    nsNetTest::MakeCabinetDir(dir.path());
    const pid_t listener = lab.spawn(0, dir.path(), [] { return StatusListener(); });
    const pid_t sender = lab.spawn(1, dir.path(), [] {
        // Cabinet 0 from its own address; cabinet 2 from one its id does not
        // give; cabinet 3 from outside the group's subnet.
        return StatusSender(
            {{"192.168.32.125", Status(0)}, {"192.168.32.130", Status(2)}, {"192.168.33.110", Status(3)}});
    });
    EXPECT_EQ(lab.wait(listener, 60), 0);
    EXPECT_EQ(lab.wait(sender, 10), 0);
    nsNetTest::StopScripts(dir.path());
    const auto r = clResultFile(dir.file("result.txt")).read();
    EXPECT_EQ(r.at("found0"), 1);
    EXPECT_EQ(r.at("slot0"), 0);
    EXPECT_EQ(r.at("found1"), 1);  // itself
    EXPECT_EQ(r.at("found2"), 0);
    EXPECT_EQ(r.at("found3"), 0);
}

namespace {

// What cabinet `id` publishes besides its record: a face and a ghost extract.
uint8_t BlockByte(int id, int i) { return static_cast<uint8_t>(id * 37 + i); }

bool HasBlocksOf(const clNet& net, int peer) {
    const stNetFaceData* face = net.getFaceData(peer);
    for (int i = 0; i < 1316; ++i)
        if (face->data[i] != BlockByte(peer, i)) return false;
    uint8_t extract[clNet::EXTRACT_DATA_LIMIT];
    if (!net.getExtract(peer, extract, 0, clNet::EXTRACT_DATA_LIMIT)) return false;
    for (int i = 0; i < clNet::EXTRACT_DATA_LIMIT; ++i)
        if (extract[i] != BlockByte(peer + 4, i)) return false;
    return net.getNextExtract(peer) == 5 + peer && net.getFacePoint(peer) == 700 + peer &&
           net.getJoinCarId(peer) == 10 + peer;
}

// One cabinet of a two-cabinet group that starts after `delayMs`, waits for
// the other's blocks, lives through cabinet 0 closing its connection to
// cabinet 1, and waits for the blocks again.
int BlockCabinet(int id, int group, int delayMs, const std::string& peerDir) {
    usleep(static_cast<useconds_t>(delayMs) * 1000);
    clGame game;
    clResultFile res("result.txt");
    clNet net;
    net.applySettings({group, id, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    stNetFaceData face;
    for (int i = 0; i < 1316; ++i) face.data[i] = BlockByte(id, i);
    net.setFaceData(face);
    uint8_t extract[clNet::EXTRACT_DATA_LIMIT];
    for (int i = 0; i < clNet::EXTRACT_DATA_LIMIT; ++i) extract[i] = BlockByte(id + 4, i);
    net.setExtract(extract, 0, clNet::EXTRACT_DATA_LIMIT);
    net.setNextExtract(5 + id);
    net.setFacePoint(700 + id);
    net.setJoinCarId(10 + id);
    const int peer = 1 - id;

    res.put("link_frames", RunUntil(net, 3000, [&] { return HasBlocksOf(net, peer); }));
    res.put("blocks", HasBlocksOf(net, peer));
    Touch("linked");
    RunUntil(net, 3000, [&] { return Exists(peerDir + "/linked"); });
    // The hiccup: one TCP connection closes; each side loses its session for a moment.
    if (id == 0) net.getClient()[1].stop();
    res.put("down_seen", RunUntil(net, 600, [&] { return !net.isConnect(peer); }) < 600);
    res.put("relink_frames", RunUntil(net, 3000, [&] { return HasBlocksOf(net, peer); }));
    res.put("blocks_after", HasBlocksOf(net, peer));
    Touch("done");
    RunUntil(net, 3000, [&] { return Exists(peerDir + "/done"); });
    return 0;
}

}  // namespace

// Faces and ghost extracts must reach the other cabinet whichever starts
// first, and come back after a connection drops, like the record does.
TEST(NetNamespaceTest, BlocksReachThePeerInAnyStartOrderAndAfterAHiccup) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    constexpr int PAIRS = 4;
    clNamespaceLab lab(2 * PAIRS);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    // Start delays of 0-2 s from a fixed seed: each pair starts in another order.
    std::mt19937 random(21);
    std::uniform_int_distribution<int> delay(0, 2000);
    std::vector<std::string> dirs;
    std::vector<int> delays;
    for (int i = 0; i < 2 * PAIRS; ++i) {
        dirs.push_back(root.file("cab" + std::to_string(i)));
        nsNetTest::MakeCabinetDir(dirs.back());
        delays.push_back(delay(random));
    }
    std::vector<pid_t> pids;
    for (int i = 0; i < 2 * PAIRS; ++i) {
        const int id = i % 2, group = 40 + i / 2;
        const std::string peerDir = dirs[i ^ 1];
        const int d = delays[i];
        pids.push_back(lab.spawn(i, dirs[i], [=] { return BlockCabinet(id, group, d, peerDir); }));
    }
    int status[2 * PAIRS];
    for (int i = 0; i < 2 * PAIRS; ++i) status[i] = lab.wait(pids[i], 90);
    for (int i = 0; i < 2 * PAIRS; ++i) {
        nsNetTest::StopScripts(dirs[i]);
        SCOPED_TRACE("pair " + std::to_string(i / 2) + " cabinet " + std::to_string(i % 2) + ", delays " +
                     std::to_string(delays[i & ~1]) + " and " + std::to_string(delays[i | 1]) + " ms");
        EXPECT_EQ(status[i], 0);
        const auto r = clResultFile(dirs[i] + "/result.txt").read();
        EXPECT_EQ(r.count("blocks") ? r.at("blocks") : -1, 1);
        EXPECT_EQ(r.count("down_seen") ? r.at("down_seen") : -1, 1);
        EXPECT_EQ(r.count("blocks_after") ? r.at("blocks_after") : -1, 1);
    }
}
