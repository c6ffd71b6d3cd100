// Two cabinets in network namespaces of their own, each with its real link
// object: the second takes the first one's date, and answers the first one's
// new PIN from its player database.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "common/DateTime.h"
#include "common/Locale.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "system/ProgramEntry.h"
#include "testmode/TestMode.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 36;
constexpr long kAhead = 5 * 3600;  // cabinet 0's clock runs 5 h ahead
constexpr long long kPin = 246813579024LL;

// Installed in cabinet 0 alone. The cabinets are separate processes, so cabinet 1 keeps the plain
// system time until it takes the date over the link.
unsigned long long AheadClock() { return static_cast<unsigned long long>(std::time(nullptr) + kAhead); }

// Signed distance of the game clock from the ahead clock: about 0 in cabinet 0, about -18000 in
// cabinet 1 before it adopts the date.
double SecondsFromAhead() {
    int y, mo, d, h, mi, s;
    clDateTime::setDate(AheadClock(), &y, &mo, &d, &h, &mi, &s);
    return clDateTime() - clDateTime(y, mo, d, h, mi, s, 0, 0);
}

// The program's full save tree in a cabinet directory.
void AddSaveTree(const std::string& root) {
    nsTest::clScopedCwd cwd(root);
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
}

// Body of one cabinet process, run in its own directory. It returns 2 when the link has no address
// and 0 otherwise, even if nothing was answered or adopted; the parent learns that from the keys
// in result.txt.
int Cabinet(int id, const std::string& peerDir) {
    if (id == 0) clLocale::setSystemClock(&AheadClock);
    clLocale locale;
    clTestMode store;
    store.m_pcbId = id + 1;
    clGhostManager db;
    if (id == 1) db.addPinPlayerData(nsPlayerDbTree::MakePin(3, 1, clDateTime(), kPin));
    clGame game;
    game.m_pcbId = id;
    game.m_scene = enGameScene(3);
    game.m_mergeIdleScreen = true;
    clNet net;
    net.applySettings({GROUP, id, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    net.setJoinState(game.m_scene);
    clResultFile res("result.txt");

    char pin[12];
    // Fills the digits from the last one back, as values 0 to 9 and not characters: pin[11] is 4,
    // pin[10] is 2, pin[0] is 2.
    long long digits = kPin;
    for (int i = 11; i >= 0; --i, digits /= 10) pin[i] = char(digits % 10);
    bool announced = false, answered = false, adopted = false;
    // 6000 frames of 5 ms bound the loop to about 30 s of sleep, well inside the parent's 90 s
    // wait.
    for (int frame = 0; frame < 6000; ++frame) {
        net.update();
        game.UpdateClockSync();
        game.UpdateNewPinCode();
        if (id == 0) {
            if (!announced && net.getFoundCount() == 2 && net.isConnect(1)) {
                game.SetNewPinCode(pin);
                announced = true;
            }
            // An answer counts when it carries the counter of the current announcement; a record
            // with another number is not taken for it.
            if (announced && !answered && net.getCheckNewPinCodeNum(1) == game.m_newPinCounter) {
                answered = true;
                res.put("answer", net.getCheckNewPinCode(1));
                std::ofstream("answered") << 1;
            }
        } else if (!adopted && std::abs(SecondsFromAhead()) < 5) {
            adopted = true;
            res.put("adopted_frame", frame);
        }
        // Cabinet 0 alone writes the marker file, so this exit serves cabinet 1, which stays until
        // the PIN is answered and its own date is adopted. Cabinet 0 leaves by the next line.
        if (std::ifstream(peerDir + "/answered").good() && (id == 0 ? answered : adopted)) break;
        if (id == 0 && answered) break;
        usleep(5000);
    }
    res.put("own_off", long(SecondsFromAhead()));
    res.put("done", 1);
    // Stay linked a little so the other side sees the last records.
    for (int i = 0; i < 100; ++i) {
        net.update();
        usleep(5000);
    }
    return 0;
}

}  // namespace

TEST(GameLinkNamespaceTest, DateAdoptedAndNewPinAnsweredAcrossTheLink) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    for (const auto& d : dirs) AddSaveTree(d);
    std::vector<pid_t> pids;
    for (int i = 0; i < 2; ++i) {
        const std::string peer = dirs[1 - i];
        pids.push_back(lab.spawn(i, dirs[i], [i, peer] { return Cabinet(i, peer); }));
    }
    int status[2];
    for (int i = 0; i < 2; ++i) status[i] = lab.wait(pids[i], 90);
    nsNetTest::StopScripts(dirs);
    const auto r0 = clResultFile(dirs[0] + "/result.txt").read();
    const auto r1 = clResultFile(dirs[1] + "/result.txt").read();
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 0);
    // Cabinet 1 stores the PIN cabinet 0 announces: taken.
    EXPECT_EQ(r0.count("answer") ? r0.at("answer") : -1, 1);
    EXPECT_EQ(r1.count("adopted_frame"), 1u);
    // Cabinet 0 is the lowest: its clock stays where it was.
    EXPECT_EQ(r0.count("own_off") ? r0.at("own_off") : -99, 0);
    EXPECT_EQ(r1.count("own_off") ? std::labs(r1.at("own_off")) <= 5 : false, true);
}
