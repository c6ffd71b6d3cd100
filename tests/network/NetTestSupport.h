// Helpers of the link tests: a cabinet working directory (save tree, site
// scripts) that is the current directory while a test runs, with root
// commands recorded instead of run.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandRunner.h"
#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "network/CabinetPace.h"
#include "network/Net.h"
#include "support/TestSupport.h"

namespace nsNetTest {

// A cabinet's frame (60 Hz). A cabinet keeps a peer found while the peer's
// status, sent every 30 of the peer's link updates, comes within 120 of its
// own: a test cabinet whose frames count out a peer's time (a wait the peer
// holds, a latency in frames) takes frames of this length, where at a
// millisecond a frame a peer held back a tenth of a second beside load
// counted as gone or late.
constexpr useconds_t kCabinetFrameMicros = 16667;

// One update of a waiting cabinet's link: a frame of the cabinet's pace.
inline void UpdateStep(clNet& net) {
    net.update();
    usleep(3000);
    clCabinetPace::Step();
}
// Updates the link until `done` holds or a generous wall-clock deadline (a
// sanitizer build on a busy machine starts its link slowly).
template <class Pred>
bool UpdateUntil(clNet& net, Pred done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done() && std::chrono::steady_clock::now() < end) UpdateStep(net);
    return done();
}

// `n` linked cabinets, every peer's record come in; Linked waits for them
// and ends the link check. A cabinet counts its own session up once
// connected, before the peer has taken it in, and a peer that has not yet
// found this cabinet refuses it: beside load the refusal came seconds later,
// after the test had gone on. A peer's record comes on the peer's own
// session, which it opens only once it has found this cabinet (the record
// reads as defaults, master 4, until it has come, and while this cabinet's
// own session is down).
inline bool PeersIn(const clNet& net, int n) {
    if (net.getConnectCount() < n) return false;
    for (int j = 0; j < n; ++j)
        if (j != net.getPcbId() && net.getConnectMaster(j) >= 4) return false;
    return true;
}
inline bool Linked(clNet& net, int n) {
    if (!UpdateUntil(net, [&] { return PeersIn(net, n); })) return false;
    net.finishLinkCheck();
    return true;
}

// Marks cabinet `id`'s set-up done (the file `prefix` + id) and waits until
// all `n` cabinets' are (false after 180 s). A cabinet with no set-up of its
// own starts its link first and passes it here, updated while it waits: its
// link check's wait starts once the others are up (a peer still writing its
// tree or opening GL, a minute and more beside load in a sanitizer build,
// would outlast that wait), and the others' links come up to one already
// running, as the tests' cabinets always found it.
inline bool AllUp(const std::string& prefix, int id, int n, clNet* net = nullptr) {
    std::ofstream(prefix + std::to_string(id)) << 1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    for (;;) {
        int up = 0;
        for (int i = 0; i < n; ++i) up += std::ifstream(prefix + std::to_string(i)).good();
        if (up == n) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        if (net)
            UpdateStep(*net);
        else
            usleep(10000);
    }
}

inline void MakeCabinetDir(const std::string& root) {
    for (const char* d : {"save0/tmp", "save1/tmp"}) boost::filesystem::create_directories(root + "/" + d);
    std::string error;
    if (!nsMkdata::Write("site/scripts", root, error)) ADD_FAILURE() << error;
}

// Cabinet directories cab0..cab<count-1> under `root`, each made as above.
inline std::vector<std::string> MakeCabinetDirs(const nsTest::clTempDir& root, int count) {
    std::vector<std::string> dirs;
    for (int i = 0; i < count; ++i) {
        dirs.push_back(root.file("cab" + std::to_string(i)));
        MakeCabinetDir(dirs.back());
    }
    return dirs;
}

// What ifconfig.pl prints for an interface.
inline std::string InterfaceLine(int a, int b, int c, int d, const int mac[6]) {
    std::string s = "2 " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                    std::to_string(d) + " 255 255 255 0";
    for (int i = 0; i < 6; ++i) s += " " + std::to_string(mac[i]);
    return s + " 1\n";
}

class clCabinetDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeCabinetDir(m_dir.path());
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        clCommandRunner::getInstance().setRecord(true, 0);
        clCommandRunner::getInstance().takeRecords();
    }
    void TearDown() override {
        clCommandRunner::getInstance().setRecord(false);
        clCommandRunner::getInstance().takeRecords();
        m_cwd.reset();
    }
    std::string file(const std::string& rel) const { return m_dir.file(rel); }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
};

}  // namespace nsNetTest
