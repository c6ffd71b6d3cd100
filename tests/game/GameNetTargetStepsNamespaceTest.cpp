// A player's bundle built in steps (header, files opened one by one through
// the asynchronous save system, then sent) reaches a linked cabinet byte for
// byte as the one-step send builds it, for a PIN player and a guest; the
// steps refuse without a partner, without the record file and past the limit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/FileSaveSystemASync.h"
#include "game/ghost/GhostData.h"
#include "mkdata/PlayerDbTree.h"
#include "network/CabinetPace.h"
#include "network/Net.h"
#include "network/NetDispatchRig.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "system/ProgramEntry.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clRecordingPeers;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 39;
constexpr int kGuestCourse = 2;  // course id; index 1

using nsNetTest::UpdateUntil;

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Runs in a process of its own, so it leaves its results in result.txt for the test to check. The
// exit codes 2 and 3 mean that the setup failed: no address, or the player files could not be
// written.
int Sender(const std::string& peerDir) {
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    const clDateTime date(2026, 5, 1, 12, 0, 0, 0, 0);
    stGhostPinPlayerData pin = nsPlayerDbTree::MakePin(5, 0, date, 500000000005LL);
    stGhostNonPinPlayerData guest = nsPlayerDbTree::MakeNonPin(6, 0, date);
    stGhostPinPlayerData missing = nsPlayerDbTree::MakePin(9, 0, date, 500000000009LL);
    if (!nsPlayerDbTree::WritePinWithFiles(pin) || !nsPlayerDbTree::WriteNonPinWithFiles(guest, kGuestCourse))
        return 3;
    clResultFile res("result.txt");
    clNet net;
    net.applySettings({GROUP, 0, 2});
    if (!net.isAddressReady()) return 2;
    // Tried before the net is started, so there is no partner yet and the init must refuse.
    stNetGhostMerge alone;
    res.put("init_alone", net.sendTargetPplInit(&alone));
    net.start();
    res.put("linked", UpdateUntil(net, [&] { return nsNetTest::PeersIn(net, 2); }));

    // One step, then the same player in steps.
    res.put("pin_once", net.sendTarget(pin, 2, false, false, enGameCourseId(0)));
    stNetGhostMerge h;
    clFileSaveSystemASync record, photo, runs[4];
    bool opened = net.sendTargetPplInit(&h) && net.sendTargetPplGstOpen(pin, &h, record) &&
                  net.sendTargetPplFaceOpen(pin, &h, photo);
    // The call stands before `&& opened` so that all four runs are opened even if one fails.
    // Course ids 1 to 4 go to runs[0] to runs[3].
    for (int c = 1; c <= 4; ++c) opened = net.sendTargetPplTrailOpen(pin, enGameCourseId(c), &h, runs[c - 1]) && opened;
    res.put("pin_opened", opened);
    // Called straight after the opens with no update in between, so the send itself has to deal
    // with files that are still loading.
    res.put("pin_steps", net.sendTargetPplSend(pin, &h, record, photo, runs, 2, false));

    res.put("guest_once", net.sendTarget(kGuestCourse - 1, guest, 2, false));
    stNetGhostMerge g;
    clFileSaveSystemASync grecord, gphoto, grun;
    res.put("guest_opened", net.sendTargetNplInit(kGuestCourse - 1, &g) &&
                                net.sendTargetNplGstOpen(kGuestCourse - 1, guest, &g, grecord) &&
                                net.sendTargetNplFaceOpen(kGuestCourse - 1, guest, &g, gphoto) &&
                                net.sendTargetNplTrailOpen(kGuestCourse - 1, guest, &g, grun));
    // The last argument is true here, unlike in the other sends; the receiver still has to get the
    // same bytes as from the one-step send.
    res.put("guest_steps", net.sendTargetNplSend(kGuestCourse - 1, guest, &g, grecord, gphoto, grun, 2, true));

    // Refusals: nothing opened; a record that is not there; a record at the limit.
    stNetGhostMerge none;
    // Each refusal uses fresh file objects, so nothing loaded by an earlier step can take the
    // place of the absent file.
    clFileSaveSystemASync r0, p0, t0[4];
    res.put("send_unopened", net.sendTargetPplInit(&none) && net.sendTargetPplSend(pin, &none, r0, p0, t0, 2, false));
    stNetGhostMerge gone;
    clFileSaveSystemASync r1, p1, t1[4];
    net.sendTargetPplInit(&gone);
    res.put("open_missing", net.sendTargetPplGstOpen(missing, &gone, r1));
    res.put("send_missing", net.sendTargetPplSend(missing, &gone, r1, p1, t1, 2, false));
    {
        const std::string name = nsGhostData::GetGhostFileName(pin.GetId(), 0);
        // Overwrites the PIN player's own record with 2,097,152 bytes, so this case must stay
        // behind the sends that need the real record.
        nsPlayerDbTree::WriteRaw(name, std::string(0x200000, 'x'));
        stNetGhostMerge big;
        clFileSaveSystemASync r2, p2, t2[4];
        net.sendTargetPplInit(&big);
        net.sendTargetPplGstOpen(pin, &big, r2);
        res.put("send_oversized", net.sendTargetPplSend(pin, &big, r2, p2, t2, 2, false));
    }
    res.put("queued_after", UpdateUntil(net, [&] { return net.getSendTargetCount() == 0; }));
    // Keeps the net updated until the receiver has finished; returning earlier would take its
    // partner away while it is still checking.
    UpdateUntil(net, [&] { return Exists(peerDir + "/done"); });
    return 0;
}

int Receiver() {
    clResultFile res("result.txt");
    clRecordingPeers peers;
    // Installed before the net starts so that no bundle arrives unrecorded, and taken out again
    // before returning, because `peers` is a local object.
    clNetGamePeers::install(&peers);
    clNet net;
    net.applySettings({GROUP, 1, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    res.put("linked", UpdateUntil(net, [&] { return nsNetTest::PeersIn(net, 2); }));
    // The bundles arrive on the link's threads: read through copies.
    res.put("all", UpdateUntil(net, [&] { return peers.Merged().size() >= 4; }));
    const std::vector<clRecordingPeers::stMerged> m = peers.Merged();
    if (m.size() >= 4) {
        res.put("pin_same", m[0].bytes == m[1].bytes);
        // A bundle without files would be little more than the header, so the size shows that the
        // file contents travelled too.
        res.put("pin_files", m[0].bytes.size() > sizeof(stNetGhostMerge) + 100);
        res.put("pin_kind", m[1].pin);
        res.put("guest_same", m[2].bytes == m[3].bytes);  // the packed one arrives unpacked
        res.put("guest_files", m[2].bytes.size() > sizeof(stNetGhostMerge));
        res.put("guest_kind", m[3].bytes[5]);
        // No stray bytes behind a name: all 256 bytes of each name travel.
        bool clean = true;
        for (const auto& b : m) {
            // Copied into a struct because bytes in a vector need not be aligned for
            // stNetGhostMerge.
            stNetGhostMerge h;
            std::memcpy(&h, b.bytes.data(), sizeof h);
            for (const auto& name : h.names)
                for (std::size_t i = std::strlen(name); i < sizeof name; ++i) clean = clean && name[i] == 0;
        }
        res.put("names_clean", clean);

    }
    // Nothing refused arrives later.
    for (int f = 0; f < 200; ++f) net.update(), usleep(3000), nsNetTest::clCabinetPace::Step();
    res.put("merged", static_cast<long>(m.size()));
    std::ofstream("done") << 1;
    // Stays linked for a while after writing "done", so the sender can see the file with its
    // partner still there.
    for (int f = 0; f < 100; ++f) net.update(), usleep(3000), nsNetTest::clCabinetPace::Step();
    clNetGamePeers::install(nullptr);
    return 0;
}

TEST(GameNetTargetStepsNamespaceTest, BundlesInStepsMatchTheOneStepSendAndRefuseAsItDoes) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    // The bundles go to a partner the sender still finds: the cabinets keep
    // pace with each other, as a bank's do.
    nsNetTest::clCabinetPace pace(2);
    const pid_t rx = lab.spawn(1, dirs[1], pace.cabinet(1, [] { return Receiver(); }));
    // The sender gets the receiver's folder because it waits for the "done" file there. It
    // therefore ends only after the receiver's checks, which is why it is waited for first and
    // longer.
    const pid_t tx = lab.spawn(0, dirs[0], pace.cabinet(0, [&] { return Sender(dirs[1]); }));
    EXPECT_EQ(lab.wait(tx, 240), 0);
    EXPECT_EQ(lab.wait(rx, 60), 0);
    nsNetTest::StopScripts(dirs);
    auto s = clResultFile(dirs[0] + "/result.txt").read();
    auto r = clResultFile(dirs[1] + "/result.txt").read();
    // A key that was never written reads as -999. Reading it as 0 would make a child that died
    // early look like one whose sends were properly refused. The map is not const because
    // operator[] needs it so.
    auto at = [](std::map<std::string, long>& m, const char* k) { return m.count(k) ? m[k] : -999; };
    ASSERT_EQ(at(s, "linked"), 1);
    ASSERT_EQ(at(r, "linked"), 1);
    EXPECT_EQ(at(s, "init_alone"), 0);
    EXPECT_EQ(at(s, "pin_once"), 1);
    EXPECT_EQ(at(s, "pin_opened"), 1);
    EXPECT_EQ(at(s, "pin_steps"), 1);
    EXPECT_EQ(at(s, "guest_once"), 1);
    EXPECT_EQ(at(s, "guest_opened"), 1);
    EXPECT_EQ(at(s, "guest_steps"), 1);
    EXPECT_EQ(at(s, "send_unopened"), 0);
    EXPECT_EQ(at(s, "open_missing"), 0);
    EXPECT_EQ(at(s, "send_missing"), 0);
    EXPECT_EQ(at(s, "send_oversized"), 0);
    EXPECT_EQ(at(s, "queued_after"), 1);
    EXPECT_EQ(at(r, "all"), 1);
    EXPECT_EQ(at(r, "pin_same"), 1);
    EXPECT_EQ(at(r, "pin_files"), 1);
    EXPECT_EQ(at(r, "pin_kind"), 1);
    EXPECT_EQ(at(r, "guest_same"), 1);
    EXPECT_EQ(at(r, "guest_files"), 1);
    EXPECT_EQ(at(r, "guest_kind"), kGuestCourse - 1);
    EXPECT_EQ(at(r, "names_clean"), 1);
    EXPECT_EQ(at(r, "merged"), 4);
}

}  // namespace
