// Battles of two to four headless races joined by the project's hub on
// 127.0.0.1: the handshake, the linked cars, the delay estimate, damaged
// packets, a stalled partner and the common goal list.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

namespace {

int FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

std::string Line(const std::string& out, const std::string& head) {
    std::istringstream in(out);
    std::string l;
    while (std::getline(in, l))
        if (l.rfind(head, 0) == 0) return l;
    return "";
}

int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

// Runs the hub and one racerun per listed cabinet; every run is bounded.
std::vector<nsTest::stRunResult> Battle(const std::vector<int>& pcbs, int mask,
                                        std::vector<std::string> hubArgs,
                                        const std::vector<std::string>& runArgs, int frames = 60 * 200,
                                        const std::string& program = "/tools/racerun/racerun") {
    const std::string bin = nsTest::BinDir();
    const int port = FreeUdpPort();
    std::vector<std::string> hub = {bin + "/tools/racehub/racehub", "--port", std::to_string(port),
                                    "--seconds", "40"};
    hub.insert(hub.end(), hubArgs.begin(), hubArgs.end());
    auto h = std::async(std::launch::async, [hub] { return nsTest::Run(hub); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::future<nsTest::stRunResult>> runs;
    for (int p : pcbs) {
        std::vector<std::string> a = {bin + program, "1",
                                      "--link",      "127.0.0.1:" + std::to_string(port),
                                      "--pcb",       std::to_string(p),
                                      "--cabinets",  std::to_string(mask),
                                      "--frames",    std::to_string(frames),
                                      "--kmh",       std::to_string(260 - 5 * p)};
        a.insert(a.end(), runArgs.begin(), runArgs.end());
        runs.push_back(std::async(std::launch::async, [a] { return nsTest::Run(a); }));
    }
    std::vector<nsTest::stRunResult> out;
    for (auto& r : runs) out.push_back(r.get());
    h.wait();
    return out;
}

void ExpectCommonFinish(const std::vector<nsTest::stRunResult>& r, int cabinets) {
    ASSERT_EQ(static_cast<int>(r.size()), cabinets);
    const std::string goals = Line(r[0].out, "goals");
    ASSERT_FALSE(goals.empty()) << r[0].out << r[0].err;
    for (const auto& x : r) {
        EXPECT_EQ(x.status, 0) << x.err;
        EXPECT_EQ(Line(x.out, "goals"), goals) << x.out;
        EXPECT_NE(Line(x.out, "end Goal"), "") << x.out;
        EXPECT_NE(Line(x.out, "link").find("finite=1"), std::string::npos) << x.out;
        // Every partner's car was shown beside the own one.
        EXPECT_EQ(Count(Line(x.out, "t= 20"), " L"), cabinets - 1) << x.out;
    }
    // Every player finished, so every cabinet's list holds them all in the same places.
    for (int g = 0; g < cabinets; ++g)
        EXPECT_EQ(goals.find(" " + std::to_string(g) + ":") != std::string::npos, true);
}

// The hub replays the previous battle's last packets to a cabinet starting
// anew: alone they never complete its handshake.
TEST(ekBattle, ThePreviousRacesPacketsDoNotCompleteTheHandshake) {
    const std::string bin = nsTest::BinDir();
    const int port = FreeUdpPort();
    auto h = std::async(std::launch::async, [&] {
        return nsTest::Run({bin + "/tools/racehub/racehub", "--port", std::to_string(port), "--seconds", "40",
                            "--idle", "3", "--replay"});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto run = [&](int pcb, int frames) {
        return nsTest::Run({bin + "/tools/racerun/racerun", "1", "--link",
                            "127.0.0.1:" + std::to_string(port), "--pcb", std::to_string(pcb), "--cabinets",
                            "3", "--frames", std::to_string(frames)});
    };
    auto a = std::async(std::launch::async, run, 0, 900);
    auto b = std::async(std::launch::async, run, 1, 900);
    const nsTest::stRunResult first = a.get();
    b.get();
    EXPECT_NE(Line(first.out, "link").find("linked=1"), std::string::npos) << first.out;
    // The partner does not come back; its last packet is all cabinet 0 hears.
    const nsTest::stRunResult second = run(0, 240);
    EXPECT_NE(Line(second.out, "link").find("waiting=240"), std::string::npos) << second.out;
    h.wait();
}

TEST(ekBattle, TwoThreeAndFourCabinetsAgreeOnTheGoalList) {
    ExpectCommonFinish(Battle({0, 1}, 0x3, {}, {}), 2);
    ExpectCommonFinish(Battle({0, 1, 2}, 0x7, {}, {}), 3);
    ExpectCommonFinish(Battle({0, 1, 2, 3}, 0xF, {}, {}), 4);
}

// The fork course set: every cabinet near the centre of the road, so the
// leader's side takes the right branch of the early fork; the fork 245 m
// before the goal goes by the seed's low bit (even: left) on every cabinet.
TEST(ekBattle, OnTheForkEveryCabinetTakesTheSameBranches) {
    const std::vector<std::pair<std::vector<int>, int>> fields = {
        {{0, 1}, 0x3}, {{0, 1, 2}, 0x7}, {{0, 1, 2, 3}, 0xF}};
    for (const auto& f : fields) {
        const int n = static_cast<int>(f.first.size());
        SCOPED_TRACE(n);
        const auto r = Battle(f.first, f.second, {}, {}, 60 * 200, "/tests/engine/racerun_fork");
        ExpectCommonFinish(r, n);
        for (const auto& x : r) EXPECT_EQ(Line(x.out, "path"), "path 1 4 5 6") << x.out;
    }
}

// Odometers by grid on a per-second line: "odo=" for the own car, and each
// " Xg=place/odo" entry (R own rival, L linked car, M linked target).
std::map<std::string, float> Odos(const std::string& line) {
    std::map<std::string, float> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        const size_t eq = w.find('='), slash = w.find('/');
        if (w.size() > 1 && std::isupper(static_cast<unsigned char>(w[0])) && std::isdigit(w[1]) &&
            eq != std::string::npos && slash != std::string::npos)
            out[w.substr(0, eq)] = std::stof(w.substr(slash + 1));
    }
    return out;
}

// Three cabinets, two of them with two CPU rivals each: every cabinet shows the
// partners' cars and targets where their own cabinets have them.
TEST(ekBattle, LinkedCarsAndLinkedTargetsAppearWhereTheirCabinetsHaveThem) {
    const auto r = Battle({0, 1, 2}, 0x7, {}, {"--rivals", "0,2,2"});
    ExpectCommonFinish(r, 3);
    for (const char* t : {"t= 20", "t= 60"}) {
        SCOPED_TRACE(t);
        // Where each car is on the cabinet that drives it, by grid.
        std::map<std::string, float> truth;
        for (int p = 0; p < 3; ++p) {
            const std::string l = Line(r[p].out, t);
            const size_t at = l.find("odo=");
            ASSERT_NE(at, std::string::npos) << r[p].out;
            truth[std::to_string(p)] = std::stof(l.substr(at + 4));
            for (const auto& e : Odos(l))
                if (e.first[0] == 'R') truth[e.first.substr(1)] = e.second;
        }
        EXPECT_EQ(Count(Line(r[0].out, t), " M"), 4) << r[0].out;
        for (int p = 0; p < 3; ++p)
            for (const auto& e : Odos(Line(r[p].out, t))) {
                if (e.first[0] != 'L' && e.first[0] != 'M') continue;
                ASSERT_EQ(truth.count(e.first.substr(1)), 1u) << e.first;
                EXPECT_NEAR(e.second, truth[e.first.substr(1)], 1.0f) << "cabinet " << p << " " << e.first;
            }
    }
}

TEST(ekBattle, APartnerThatNeverAnswersKeepsTheRaceWaiting) {
    const auto r = Battle({0}, 0x3, {}, {}, 240);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].status, 0);
    EXPECT_NE(Line(r[0].out, "link").find("waiting=240"), std::string::npos) << r[0].out;
    // The race stands: the car stays on the grid and the state does not move.
    EXPECT_NE(Line(r[0].out, "t=  4").find("CountDown speed=   0.0 km/h odo=     10.0"), std::string::npos)
        << r[0].out;
    EXPECT_EQ(Count(r[0].out, "Link Waiting"), 4);
}

TEST(ekBattle, TheDelayEstimateFollowsHalfTheRoundTrip) {
    // Three frames each way: a round trip of about seven frames.
    const auto r = Battle({0, 1}, 0x3, {"--delay", "3"}, {"--lag", "3"});
    for (const auto& x : r) {
        const std::string l = Line(x.out, "link");
        const size_t at = l.find("delay");
        ASSERT_NE(at, std::string::npos) << x.out;
        const float d = std::stof(l.substr(l.find('=', at) + 1));
        EXPECT_GT(d, 2.8f) << l;
        EXPECT_LT(d, 4.2f) << l;
    }
}

TEST(ekBattle, DamagedPacketsAreRefusedAndTheRaceGoesOn) {
    ExpectCommonFinish(
        Battle({0, 1}, 0x3, {"--drop", "1:7", "--corrupt", "0:11", "--wild", "1:13", "--dup", "0:5"}, {}), 2);
    ExpectCommonFinish(Battle({0, 1}, 0x3, {"--corrupt", "1:3", "--fixsum"}, {}), 2);
}

TEST(ekBattle, AStalledPartnerPicksUpAgain) {
    ExpectCommonFinish(Battle({0, 1}, 0x3, {"--stall", "1:1200:30"}, {}), 2);
}

}  // namespace
