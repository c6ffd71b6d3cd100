/*
 * Feeds the conflict checker ARP results as files in the test's directory and compares its answers
 * and the files it writes. One test passes single files to checkFile(); the other runs whole
 * periods of update() and watches when the answer latches.
 */
#include "NetTestSupport.h"
#include "network/IPConflictChecker.h"

namespace {
// The checker is handed a pointer to this array, so it has to outlive every checker made here.
const int MAC[6] = {0x02, 0xAB, 0x00, 0x10, 0xFE, 0x01};
}

class IPConflictCheckerTest : public nsNetTest::clCabinetDirTest {
protected:
    std::unique_ptr<clIPConflictChecker> make() {
        return std::make_unique<clIPConflictChecker>(
            true, [] { return std::string("192.168.32.126"); }, [] { return MAC; });
    }
    // Runs n checks (120 updates each); the latched answer after each.
    std::vector<bool> checks(clIPConflictChecker& c, int n) {
        std::vector<bool> out;
        for (int i = 0; i < n; ++i) {
            for (int u = 0; u < 120; ++u) c.update();
            out.push_back(c.isConflict());
        }
        return out;
    }
};

TEST_F(IPConflictCheckerTest, ResultFilesAreRead) {
    auto c = make();
    // The first line decides whether the file counts: "not a mac" there gives no conflict although
    // a foreign address follows. After a valid first line, a differing address on the second is
    // enough.
    struct {
        const char* text;
        bool conflict;
    } cases[] = {
        {"02:ab:00:10:fe:01\n", false},
        {"02:AB:00:10:FE:01\n", false},
        {"02:ab:00:10:fe:02\n", true},
        {"02:ab:00:10:fe:01\n0a:0b:0c:0d:0e:0f\n", true},
        {"not a mac\n0a:0b:0c:0d:0e:0f\n", false},
        {"02:ab:00:10:fe\n", false},
        {"02:ab:00:10:fe:01:07\n", false},
        {"x", false},
        {"", false},
    };
    for (const auto& k : cases) {
        nsTest::WriteFile(file("save0/tmp/arping.txt"), k.text);
        EXPECT_EQ(c->checkFile("./save0/tmp/arping.txt"), k.conflict) << k.text;
    }
    EXPECT_FALSE(c->checkFile("./save0/tmp/missing.txt"));
}

TEST_F(IPConflictCheckerTest, AnswerLatchesAtTheFourthCheckInARow) {
    auto c = make();
    EXPECT_EQ(nsTest::ReadFile(file("save0/tmp/arp_use.txt")), "1\n");
    c->reset(0, true);
    EXPECT_EQ(nsTest::ReadFile(file("save1/tmp/arp_ip.txt")), "192.168.32.126\n");
    nsTest::WriteFile(file("save1/tmp/arping.txt"), "0a:0b:0c:0d:0e:0f\n");
    // No game object: nothing counts.
    EXPECT_EQ(checks(*c, 5), std::vector<bool>(5, false));
    clGame game;
    // The five checks without a game left no count behind; otherwise the first of these four would
    // already be true. The latch falls at 4 * 120 = 480 updates.
    EXPECT_EQ(checks(*c, 4), (std::vector<bool>{false, false, false, true}));
    c->stop();
    EXPECT_FALSE(c->isConflict());
    EXPECT_EQ(nsTest::ReadFile(file("save0/tmp/arp_use.txt")), "0\n");
}
