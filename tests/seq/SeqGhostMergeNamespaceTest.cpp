// Merge passes between headless cabinets, each in a network namespace of its
// own with its own store: the newest copy of every record ends up on every
// party member, a PIN registered twice keeps only its later record, and a
// lone cabinet gives up with result 7; four full stores keep the newest within
// the store limits. The cabinets send in turn by id, paced 10 frame units.
// Each cabinet runs on an injected game clock, and the cabinets of a run keep
// pace with each other, as a bank's do: a partner stalled by a loaded machine
// must not drop out of the party.
#include <gtest/gtest.h>
#include <signal.h>

#include <boost/filesystem.hpp>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/FileSaveSystemThread.h"
#include "common/FileSystem.h"
#include "common/Locale.h"
#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "network/CabinetPace.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/AppSystem.h"
#include "system/FiberManager.h"
#include "system/ProgramEntry.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 34;
constexpr long long SHARED_PIN = 500012345678LL;

// The cabinets' game clock: a fixed day, 2026-05-19 12:00, that runs on with
// the wall clock from the test program's start, so every run merges the
// same dates.
constexpr unsigned long long kClockBase = 1779192000ull;
const time_t g_clockStart = time(nullptr);
unsigned long long GameClock() {
    return kClockBase + static_cast<unsigned long long>(time(nullptr) - g_clockStart);
}
struct stInjectedGameClock {
    stInjectedGameClock() { clLocale::setSystemClock(&GameClock); }
    ~stInjectedGameClock() { clLocale::setSystemClock(nullptr); }
};

// Counted from the clock's fixed day, not from its reading: the two cabinets
// write their stores a second apart now and then, and the same record must
// carry the same date on both.
clDateTime DaysAgo(int days, int hours = 0) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    clDateTime::setDate(kClockBase, &y, &mo, &d, &h, &mi, &sec);
    clDateTime t(y, mo, d, h, mi, sec, 0, 0);
    t.addDay(-days, false, 0);
    t.addHour(-hours, false, 0);
    return t;
}

enum { STORE_SPREAD, STORE_EMPTY, STORE_SAME };

// What each cabinet holds before the pass.
void WriteStore(int id, int kind = STORE_SPREAD) {
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    if (kind == STORE_EMPTY) return;
    if (kind == STORE_SAME) {
        nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(8, 0, DaysAgo(1), 700000000008LL));
        return;
    }
    if (id == 0) {
        // The shared PIN's older record, a record only here, a guest also on cabinet 1.
        nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(1, 0, DaysAgo(3), SHARED_PIN));
        nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(3, 0, DaysAgo(1), 600000000003LL));
        nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(4, 0, DaysAgo(1, 2)), 2);
    } else if (id == 1) {
        nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(2, 1, DaysAgo(2), SHARED_PIN));
        nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(4, 0, DaysAgo(1, 2)), 2);
    }
}

bool Exists(const std::string& rel) {
    return std::ifstream("save0/" + rel).good() || std::ifstream("save1/" + rel).good();
}

// What a cabinet reports of its store after the pass.
void ReportSpread(clResultFile& res, const clGhostManager& db) {
    res.put("has_p1", db.has(clGhostId(clGhostId::PPL, 1, 0)));
    res.put("has_p2", db.has(clGhostId(clGhostId::PPL, 2, 1)));
    res.put("has_p3", db.has(clGhostId(clGhostId::PPL, 3, 0)));
    res.put("has_g4", db.has(clGhostId(clGhostId::NPL, 4, 0), enGameCourseId(2)));
    res.put("p1_file", Exists(nsGhostData::GetGhostFileName(clGhostId(clGhostId::PPL, 1, 0), 0)));
    res.put("p3_photo", Exists(nsGhostData::GetPhotoFileName(clGhostId(clGhostId::PPL, 3, 0), 0)));
}

using tdWriteStore = void (*)(int id);
using tdReport = void (*)(clResultFile& res, const clGhostManager& db);

void WriteSpread(int id) { WriteStore(id); }

int MergeCabinet(int id, int total, int linkWith, tdWriteStore write = WriteSpread,
                 tdReport report = ReportSpread) {
    const stInjectedGameClock clock;
    write(id);
    clResultFile res("result.txt");
    clAppSystem::create();
    int rc = 0;
    {
        clFileSaveSystemThread saver;
        clGhostManager db;
        db.load();
        clGame game;
        game.m_mergeIdleScreen = true;
        clNet net;
        net.applySettings({GROUP, id, total});
        if (!net.isAddressReady()) return 2;
        net.start();
        for (int f = 0; f < 4000 && net.getConnectCount() < linkWith; ++f) {
            net.update();
            usleep(3000);
            nsNetTest::clCabinetPace::Step();
        }
        res.put("linked", net.getConnectCount());
        clFiberManager manager;
        clSeqGhostMergeThread* merge = manager.CreateFiber<clSeqGhostMergeThread>();
        merge->m_mode = clSeqGhostMergeThread::MODE_BOOT;
        merge->Init();
        merge->m_start = true;
        int frames = 0, okRowFrames = 0, receivedPin = 0, receivedGuest = 0;
        const int own = id;
        // The turns as the fiber judges them, with the counts it has just read:
        // sends made while a lower partner had work, the fewest frames between
        // two sends, and frames of the own turn left with plan entries unvisited.
        int outOfTurn = 0, minGap = 1 << 20, lastSendFrame = -1, lastSent = 0, idleTurnFrames = 0;
        for (; frames < 20000 && !merge->m_done; ++frames) {
            manager.Run();
            if (merge->m_step == clSeqGhostMergeThread::STEP_TRANSFER && merge->m_transfer) {
                int planned[4] = {};
                for (const auto& kv : merge->m_plan)
                    if (!kv.second.skip && kv.second.need && kv.second.source >= 0 && kv.second.source < 4)
                        ++planned[kv.second.source];
                bool lowerBusy = false;
                for (int i = 0; i < own; ++i)
                    if (merge->m_party[i] &&
                        std::max(0, net.getMergeTargetSendCount(i)) <
                            std::min(std::max(0, net.getMergeTargetNeedSendCount(i)), planned[i]))
                        lowerBusy = true;
                if (merge->m_sent > lastSent) {
                    if (lowerBusy) ++outOfTurn;
                    if (lastSendFrame >= 0) minGap = std::min(minGap, frames - lastSendFrame);
                    lastSendFrame = frames;
                    lastSent = merge->m_sent;
                }
                if (!lowerBusy && merge->m_cursor != merge->m_plan.end()) ++idleTurnFrames;
            }
            net.update();
            game.Update();
            if (merge->m_screen[own] == 2 && merge->m_screen[(own + 1) % 4] == 3) ++okRowFrames;
            receivedPin = std::max(receivedPin, static_cast<int>(net.GetLocalTargetReceiveCounts()[0]));
            receivedGuest = std::max(receivedGuest, static_cast<int>(net.GetLocalTargetReceiveCounts()[1]));
            usleep(1500);
            nsNetTest::clCabinetPace::Step();
        }
        res.put("done", merge->m_done);
        res.put("result", merge->m_result);
        res.put("step", merge->m_step);
        res.put("sent", merge->m_sent);
        res.put("to_send", merge->m_toSend);
        res.put("frames", frames);
        res.put("ok_row_frames", okRowFrames);
        res.put("out_of_turn", outOfTurn);
        res.put("min_gap", minGap);
        res.put("idle_turn_frames", idleTurnFrames);
        res.put("clock_day", clDateTime().getDay());
        // Let the intake store what arrived: once every linked cabinet's send
        // queues are empty, this one's intake must stay idle for 60 frames.
        auto othersDrained = [&] {
            for (int j = 0; j < linkWith; ++j)
                if (j != id && !std::ifstream("../cab" + std::to_string(j) + "/drained").good()) return false;
            return true;
        };
        bool drained = false;
        for (int f = 0, idle = 0; f < 15000 && idle < 60; ++f) {
            net.update();
            game.Update();
            if (!drained && net.getSendTargetCount() == 0) {
                drained = true;
                std::ofstream("drained") << 1;
            }
            const bool quiet =
                game.m_mergeSlotsBusy <= 0 && game.m_mergeQueued <= 0 && !game.m_mergeReceiving;
            idle = drained && othersDrained() && quiet ? idle + 1 : 0;
            usleep(2000);
            nsNetTest::clCabinetPace::Step();
        }
        report(res, db);
        res.put("received_pin", receivedPin);
        res.put("received_guest", receivedGuest);
        res.put("pin_in_plan", merge->m_pinInPlan);
        res.put("guest_in_plan", merge->m_nonPinInPlan);
        // Stay linked until every cabinet has stored what it got.
        std::ofstream("stored") << 1;
        for (int f = 0; f < 1500; ++f) {
            net.update();
            usleep(3000);
            nsNetTest::clCabinetPace::Step();
            bool all = true;
            for (int k = 0; k < total; ++k)
                all = all && std::ifstream("../cab" + std::to_string(k) + "/stored").good();
            if (all) break;
        }
        merge->End();
        manager.Run();
    }
    clAppSystem::destroy();
    return rc;
}

}  // namespace

TEST(SeqGhostMergeNamespaceTest, ThreeCabinetsAtBootEndWithTheNewestOfEveryRecord) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(3);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 3);
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(3);
    for (int i = 0; i < 3; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [i] { return MergeCabinet(i, 3, 3); })));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lab.wait(pids[i], 150), 0);
    nsNetTest::StopScripts(dirs);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("cabinet " + std::to_string(i));
        auto r = clResultFile(dirs[i] + "/result.txt").read();
        auto at = [&](const char* k) { return r.count(k) ? r[k] : -999; };
        ASSERT_EQ(at("linked"), 3);
        EXPECT_EQ(at("clock_day"), 19);  // the pass ran on the injected game clock
        EXPECT_EQ(at("done"), 1);
        EXPECT_EQ(at("result"), 0);
        // The shared PIN keeps only its later record, everywhere.
        EXPECT_EQ(at("has_p1"), 0);
        EXPECT_EQ(at("p1_file"), 0);
        EXPECT_EQ(at("has_p2"), 1);
        EXPECT_EQ(at("has_p3"), 1);
        EXPECT_EQ(at("p3_photo"), 1);
        EXPECT_EQ(at("has_g4"), 1);
        // Cabinet 2 waits while 0 or 1 send; each record follows the previous
        // one at least 10 frame units after it left the queue.
        EXPECT_EQ(at("out_of_turn"), 0);
        if (at("sent") >= 2) {
            EXPECT_GE(at("min_gap"), 10);
        }
    }
    // Cabinet 2, with nothing of its own, runs through its plan in the frame
    // its turn comes.
    auto third = clResultFile(dirs[2] + "/result.txt").read();
    EXPECT_EQ(third["to_send"], 0);
    EXPECT_LE(third["idle_turn_frames"], 1);
    // Cabinet 2 got P2 and P3 (not the superseded P1), cabinet 0 P2, cabinet 1 P3.
    EXPECT_EQ(clResultFile(dirs[2] + "/result.txt").read()["received_pin"], 2);
    EXPECT_EQ(clResultFile(dirs[0] + "/result.txt").read()["received_pin"], 1);
    EXPECT_EQ(clResultFile(dirs[1] + "/result.txt").read()["received_pin"], 1);
}

namespace {

// Taken once before the cabinets start, so their shared records have equal dates.
clDateTime g_fullNow;

clDateTime MinutesAgo(int minutes) {
    clDateTime t = g_fullNow;
    t.addMinute(-minutes, false, 0);
    return t;
}

// Four full stores: 1001 distinct PIN records and 201 guest records of one
// course over the party, nearly all of them on every cabinet (so few need
// sending), the oldest of each kind on one cabinet only.
constexpr int BASE_PINS = 998, BASE_GUESTS = 198, FULL_COURSE = 3;
const clGhostId PIN_NEWEST(clGhostId::PPL, 1, 0), PIN_MIDDLE(clGhostId::PPL, 2, 2),
    PIN_OLDEST(clGhostId::PPL, 3, 1);
const clGhostId PIN_UPDATED(clGhostId::PPL, 1000, 3);  // a shared record cabinet 3 holds in a newer copy
const clGhostId GUEST_NEWEST(clGhostId::NPL, 10, 3), GUEST_MIDDLE(clGhostId::NPL, 11, 1),
    GUEST_OLDEST(clGhostId::NPL, 12, 0);

// The disk without its syncs, for a fixture that no power loss can touch:
// the save system syncs every file it writes, seconds for a full store.
class clUnsyncedDisk : public FileSystem::clDiskIO {
public:
    clUnsyncedDisk() { FileSystem::SetDiskIO(this); }
    ~clUnsyncedDisk() override { FileSystem::SetDiskIO(nullptr); }
    int fdatasync(int) override { return 0; }
    int fsync(int) override { return 0; }
    int startSync(int) override { return 0; }
    int finishSync(int) override { return 0; }
    void dropSync(int) override {}
};

// The shared records, written once and copied into each cabinet's save
// tree: PIN ones 20 days old and older, guests 2 days old and older, a
// minute apart. Their dates are equal everywhere, so none is sent, and they
// need no runs or photos.
void WriteSharedRecords(const std::string& dir, const std::vector<std::string>& cabinets) {
    namespace fs = boost::filesystem;
    {
        clUnsyncedDisk disk;
        fs::create_directories(dir);
        nsTest::clScopedCwd cwd(dir);
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        for (int n = 0; n < BASE_PINS; ++n)
            nsPlayerDbTree::WritePin(
                nsPlayerDbTree::MakePin(1000 + n, 3, MinutesAgo(20 * 1440 + n), 200000000000LL + n));
        for (int n = 0; n < BASE_GUESTS; ++n)
            nsPlayerDbTree::WriteNonPin(nsPlayerDbTree::MakeNonPin(5000 + n, 3, MinutesAgo(2 * 1440 + n)),
                                        FULL_COURSE);
    }
    for (const char* copy : {"/save0", "/save1"}) {
        const std::string from = dir + copy;
        for (fs::recursive_directory_iterator it(from), end; it != end; ++it) {
            const std::string rel = it->path().string().substr(from.size());
            const bool isDir = fs::is_directory(it->path());
            std::string bytes;
            if (!isDir) {
                std::ifstream in(it->path().string(), std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            for (const std::string& cabinet : cabinets) {
                if (isDir)
                    fs::create_directories(cabinet + copy + rel);
                else
                    std::ofstream(cabinet + copy + rel, std::ios::binary) << bytes;
            }
        }
    }
}

// What only some cabinets hold.
void WriteFullStore(int id) {
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    switch (id) {
        case 0:
            nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(1, 0, MinutesAgo(60), 300000000001LL));
            nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(12, 0, MinutesAgo(3 * 1440)),
                                                 FULL_COURSE);
            break;
        case 1:
            nsPlayerDbTree::WritePinWithFiles(
                nsPlayerDbTree::MakePin(3, 1, MinutesAgo(40 * 1440), 300000000003LL));
            nsPlayerDbTree::WriteNonPinWithFiles(
                nsPlayerDbTree::MakeNonPin(11, 1, MinutesAgo(2 * 1440 + 100)), FULL_COURSE);
            break;
        case 2:
            nsPlayerDbTree::WritePinWithFiles(
                nsPlayerDbTree::MakePin(2, 2, MinutesAgo(20 * 1440 + 500), 300000000002LL));
            break;
        case 3:
            // A newer copy of a shared record.
            nsPlayerDbTree::WritePin(nsPlayerDbTree::MakePin(1000, 3, MinutesAgo(30), 200000000000LL));
            nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(10, 3, MinutesAgo(60)),
                                                 FULL_COURSE);
            break;
    }
}

void ReportFull(clResultFile& res, const clGhostManager& db) {
    const enGameCourseId course = static_cast<enGameCourseId>(FULL_COURSE);
    res.put("pins", static_cast<long>(db.getPinPlayerSize()));
    res.put("guests", static_cast<long>(db.getNonPinPlayerSize(FULL_COURSE - 1)));
    res.put("has_pin_newest", db.has(PIN_NEWEST));
    res.put("has_pin_middle", db.has(PIN_MIDDLE));
    res.put("has_pin_oldest", db.has(PIN_OLDEST));
    res.put("has_guest_newest", db.has(GUEST_NEWEST, course));
    res.put("has_guest_middle", db.has(GUEST_MIDDLE, course));
    res.put("has_guest_oldest", db.has(GUEST_OLDEST, course));
    res.put("pin_newest_photo", Exists(nsGhostData::GetPhotoFileName(PIN_NEWEST, 0)));
    stGhostPinPlayerData updated;
    const int64_t dayAgo = nsPlayerDbTree::MakePin(1, 0, MinutesAgo(24 * 60)).m_history.m_date.key();
    res.put("updated_is_newer",
            db.searchById(PIN_UPDATED, updated) && updated.m_history.m_date.key() > dayAgo);
}

}  // namespace

TEST(SeqGhostMergeNamespaceTest, FourFullCabinetsAtBootKeepTheNewestWithinTheStoreLimits) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(4);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 4);
    const stInjectedGameClock clock;
    g_fullNow = clDateTime();
    WriteSharedRecords(root.file("shared"), dirs);
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(4);
    for (int i = 0; i < 4; ++i)
        pids.push_back(lab.spawn(
            i, dirs[i], pace.cabinet(i, [i] { return MergeCabinet(i, 4, 4, WriteFullStore, ReportFull); })));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lab.wait(pids[i], 180), 0);
    nsNetTest::StopScripts(dirs);
    // What each cabinet sends (the records only it holds, the newer shared
    // copy included) and receives; the oldest of each kind is never sent.
    const struct {
        int sent, receivedPin, receivedGuest;
    } want[4] = {{1, 2, 2}, {1, 3, 1}, {1, 2, 2}, {2, 2, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("cabinet " + std::to_string(i));
        auto r = clResultFile(dirs[i] + "/result.txt").read();
        auto at = [&](const char* k) { return r.count(k) ? r[k] : -999; };
        ASSERT_EQ(at("linked"), 4);
        EXPECT_EQ(at("done"), 1);
        EXPECT_EQ(at("result"), 0);
        // The plan counts 1000 PIN records and 200 guests of the course.
        EXPECT_EQ(at("pin_in_plan"), 1000);
        EXPECT_EQ(at("guest_in_plan"), 200);
        EXPECT_EQ(at("sent"), want[i].sent);
        // In turn by cabinet id; cabinet 3's two records at least 10 frame units apart.
        EXPECT_EQ(at("out_of_turn"), 0);
        if (want[i].sent >= 2) {
            EXPECT_GE(at("min_gap"), 10);
        }
        EXPECT_EQ(at("received_pin"), want[i].receivedPin);
        EXPECT_EQ(at("received_guest"), want[i].receivedGuest);
        // Every store ends full with the newest copies; the oldest are gone
        // where they were and arrived nowhere else.
        EXPECT_EQ(at("pins"), 1000);
        EXPECT_EQ(at("guests"), 200);
        EXPECT_EQ(at("has_pin_newest"), 1);
        EXPECT_EQ(at("has_pin_middle"), 1);
        EXPECT_EQ(at("has_pin_oldest"), 0);
        EXPECT_EQ(at("has_guest_newest"), 1);
        EXPECT_EQ(at("has_guest_middle"), 1);
        EXPECT_EQ(at("has_guest_oldest"), 0);
        EXPECT_EQ(at("pin_newest_photo"), 1);
        EXPECT_EQ(at("updated_is_newer"), 1);
    }
}

TEST(SeqGhostMergeNamespaceTest, ALoneCabinetEndsItsBootPassWithSeven) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(1);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::string dir = root.file("cab0");
    nsNetTest::MakeCabinetDir(dir);
    const pid_t pid = lab.spawn(0, dir, [] { return MergeCabinet(0, 2, 1); });
    EXPECT_EQ(lab.wait(pid, 60), 0);
    nsNetTest::StopScripts(dir);
    auto r = clResultFile(dir + "/result.txt").read();
    EXPECT_EQ(r["done"], 1);
    EXPECT_EQ(r["result"], 7);
    // 60 units, the polls, then 60 + 60 units with its own row OK and the others NG.
    EXPECT_GE(r["frames"], 180);
    EXPECT_LE(r["frames"], 480);
    EXPECT_GE(r["ok_row_frames"], 120);
}

namespace {

// How cabinet 1 of a scripted pair misbehaves once the pass reaches the step named below.
enum { PARTNER_HONEST, PARTNER_SWITCHED_OFF, PARTNER_ENDED, PARTNER_SILENT, PARTNER_GREEDY, PARTNER_STALLED };

int ScriptedCabinet(int id, int store, int partner) {
    const stInjectedGameClock clock;
    WriteStore(id, store);
    clResultFile res("result.txt");
    clAppSystem::create();
    {
        clFileSaveSystemThread saver;
        clGhostManager db;
        db.load();
        clGame game;
        game.m_mergeIdleScreen = true;
        clNet net;
        net.applySettings({GROUP, id, 2});
        if (!net.isAddressReady()) return 2;
        net.start();
        // Linked both ways before the pass, whose party is whoever is linked
        // when it decides: a cabinet counts its own session as up once it has
        // connected, before the other has taken it in, and the other refuses
        // it while it does not yet know this cabinet's address (the session
        // then ends, and the pass went on alone). The other's record (its
        // join priority) arriving shows that this cabinet took in the other's
        // session; the other's "linked" file after it, that the other took in
        // this one's.
        const int peer = 1 - id;
        net.setJoinPriority(100 + id);
        nsNetTest::UpdateUntil(
            net, [&] { return net.getConnectCount() == 2 && net.getJoinPriority(peer) == 100 + peer; });
        std::ofstream("linked") << 1;
        nsNetTest::UpdateUntil(
            net, [&] { return std::ifstream("../cab" + std::to_string(peer) + "/linked").good(); });
        clFiberManager manager;
        clSeqGhostMergeThread* merge = manager.CreateFiber<clSeqGhostMergeThread>();
        merge->m_mode = clSeqGhostMergeThread::MODE_BOOT;
        merge->Init();
        merge->m_start = true;
        bool running = true, killed = false;
        int frames = 0, result = -1;
        const int trigger = partner == PARTNER_SILENT    ? clSeqGhostMergeThread::STEP_PRE_DATA
                            : partner == PARTNER_STALLED ? clSeqGhostMergeThread::STEP_TRANSFER
                                                         : clSeqGhostMergeThread::STEP_LISTS;
        for (; frames < 12000; ++frames) {
            if (!killed && merge->m_done) break;
            if (id == 1 && partner != PARTNER_HONEST && partner != PARTNER_GREEDY && running &&
                merge->m_step == trigger) {
                running = false;
                if (partner == PARTNER_SWITCHED_OFF) {
                    // Switched off: the partner must not wait for its frames.
                    nsNetTest::clCabinetPace::Leave();
                    _exit(0);
                }
                if (partner == PARTNER_ENDED) {
                    merge->End();
                    merge->Kill();
                    killed = true;
                }
            }
            if (running || killed) manager.Run();
            // Cabinet 1's fiber stops at the transfer, still in the party:
            // cabinet 0 waits there, unbounded but for the boot pass's
            // overall limit, which frames of 60 units run down in seconds.
            if (id == 0 && partner == PARTNER_STALLED &&
                merge->m_step == clSeqGhostMergeThread::STEP_TRANSFER)
                clAppSystem::getInstance()->setFrameRate(1);
            // Cabinet 0 announces far more than it has to send: the turn still passes on.
            if (id == 0 && partner == PARTNER_GREEDY && merge->m_step == clSeqGhostMergeThread::STEP_TRANSFER)
                net.setMergeTargetNeedSendCount(1000000);
            net.update();
            game.Update();
            usleep(1500);
            nsNetTest::clCabinetPace::Step();
            if (!running && std::ifstream("../cab0/stored").good()) break;
        }
        if (!killed) result = merge->m_result;
        res.put("result", result);
        res.put("done", !killed && merge->m_done);
        res.put("frames", frames);
        // Let the intake store what arrived.
        for (int f = 0; f < 1000; ++f) {
            net.update();
            game.Update();
            if (f > 60 && game.m_mergeSlotsBusy <= 0 && game.m_mergeQueued <= 0 && !game.m_mergeReceiving)
                break;
            usleep(2000);
            nsNetTest::clCabinetPace::Step();
        }
        res.put("has_p2", db.has(clGhostId(clGhostId::PPL, 2, 1)));
        res.put("has_p3", db.has(clGhostId(clGhostId::PPL, 3, 0)));
        std::ofstream("stored") << 1;
        for (int f = 0; f < 1000; ++f) {
            net.update();
            usleep(2000);
            nsNetTest::clCabinetPace::Step();
            if (std::ifstream("../cab" + std::to_string(1 - id) + "/stored").good()) break;
        }
        if (!killed) {
            merge->End();
            manager.Run();
        }
        manager.Run();
    }
    clAppSystem::destroy();
    return 0;
}

}  // namespace

TEST(SeqGhostMergeNamespaceTest, ScriptedFaultsGiveTheirResults) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    const struct {
        const char* what;
        int store, partner, result, checked = 0;
    } cases[] = {
        {"a partner announcing more than its plan", STORE_SPREAD, PARTNER_GREEDY, 0, 1},
        {"no records anywhere", STORE_EMPTY, PARTNER_HONEST, 8},
        {"nothing to merge", STORE_SAME, PARTNER_HONEST, 10},
        {"a partner switched off", STORE_SPREAD, PARTNER_SWITCHED_OFF, 3},
        {"a partner whose fiber ended", STORE_SPREAD, PARTNER_ENDED, 4},
        {"a silent partner", STORE_SPREAD, PARTNER_SILENT, 5},
        {"the boot pass's overall limit", STORE_SPREAD, PARTNER_STALLED, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clNamespaceLab lab(2);
        ASSERT_TRUE(lab.ok());
        nsTest::clTempDir root;
        const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
        std::vector<pid_t> pids;
        nsNetTest::clCabinetPace pace(2);
        for (int i = 0; i < 2; ++i)
            pids.push_back(lab.spawn(
                i, dirs[i], pace.cabinet(i, [i, c] { return ScriptedCabinet(i, c.store, c.partner); })));
        for (int i = 0; i < 2; ++i) EXPECT_EQ(lab.wait(pids[i], 90), 0);
        nsNetTest::StopScripts(dirs);
        auto r = clResultFile(dirs[c.checked] + "/result.txt").read();
        EXPECT_EQ(r.count("result") ? r["result"] : -1, c.result);
        if (c.partner == PARTNER_GREEDY) {
            // Cabinet 1 had its turn: the pass ended, and cabinet 0 got its record.
            EXPECT_EQ(r["done"], 1);
            EXPECT_EQ(clResultFile(dirs[0] + "/result.txt").read()["has_p2"], 1);
        }
    }
}

namespace {

// Attract: cabinet 0 waits in 42; cabinet 1 enters attract later and joins at
// once; after the pass both wait in 42 until cabinet 0's scene turns to the
// title, and that pass, with nothing changed, ends with 9.
int AttractCabinet(int id) {
    const stInjectedGameClock clock;
    WriteStore(id);
    clResultFile res("result.txt");
    clAppSystem::create();
    {
        clFileSaveSystemThread saver;
        clGhostManager db;
        db.load();
        clGame game;
        game.m_mergeIdleScreen = true;
        clNet net;
        net.applySettings({GROUP, id, 2});
        if (!net.isAddressReady()) return 2;
        net.start();
        // Linked both ways: a first session the partner refused ended after
        // the connect count had been reached, and the pass went on alone.
        nsNetTest::UpdateUntil(net, [&] { return nsNetTest::PeersIn(net, 2); });
        // Cabinet 1 enters attract once cabinet 0 waits.
        for (int f = 0; id == 1 && f < 4000 && net.getMergeJoinState(0) != 42; ++f) {
            net.update();
            usleep(3000);
            nsNetTest::clCabinetPace::Step();
        }
        clFiberManager manager;
        clSeqGhostMergeThread* merge = manager.CreateFiber<clSeqGhostMergeThread>();
        merge->m_mode = clSeqGhostMergeThread::MODE_ATTRACT;
        merge->Init();
        merge->m_start = true;
        std::vector<int> results;
        int waited42 = 0, seen43 = -1, decided = -1;
        for (int f = 0; f < 20000; ++f) {
            manager.Run();
            net.update();
            game.Update();
            usleep(1500);
            nsNetTest::clCabinetPace::Step();
            // The frames at which the first pass's party decision (43) is seen
            // from the partner and taken here.
            if (results.empty() && seen43 < 0 && net.getMergeJoinState(1 - id) == 43) seen43 = f;
            if (results.empty() && decided < 0 && merge->m_party[1 - id]) decided = f;
            if (merge->m_result && (results.empty() || results.back() != merge->m_result))
                results.push_back(merge->m_result);
            if (results.size() == 1 && results[0] == 11 &&
                merge->m_step == clSeqGhostMergeThread::STEP_PARTY && net.getMergeJoinState(1 - id) == 42 &&
                ++waited42 == 120 && id == 0)
                game.m_scene = enGameScene(2);
            if (results.size() >= 2) break;
        }
        res.put("first", results.size() > 0 ? results[0] : -1);
        res.put("second", results.size() > 1 ? results[1] : -1);
        res.put("waited42", waited42 > 0);
        res.put("seen43", seen43);
        res.put("decided", decided);
        res.put("has_p2", db.has(clGhostId(clGhostId::PPL, 2, 1)));
        res.put("has_p3", db.has(clGhostId(clGhostId::PPL, 3, 0)));
        std::ofstream("stored") << 1;
        for (int f = 0; f < 2000; ++f) {
            net.update();
            usleep(2000);
            nsNetTest::clCabinetPace::Step();
            if (std::ifstream("../cab" + std::to_string(1 - id) + "/stored").good()) break;
        }
        merge->End();
        merge->Kill();
        manager.Run();
        manager.Run();
    }
    clAppSystem::destroy();
    return 0;
}

}  // namespace

TEST(SeqGhostMergeNamespaceTest, AttractPassesJoinOnEntryAndSkipWhenNothingChanged) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(2);
    for (int i = 0; i < 2; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [i] { return AttractCabinet(i); })));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(lab.wait(pids[i], 120), 0);
    nsNetTest::StopScripts(dirs);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("cabinet " + std::to_string(i));
        auto r = clResultFile(dirs[i] + "/result.txt").read();
        EXPECT_EQ(r["first"], 11);
        EXPECT_EQ(r["waited42"], 1);
        EXPECT_EQ(r["second"], 9);
        if (i == 0) {
            // Cabinet 0 waited in 42: it decides in the frame after it sees 43.
            EXPECT_GE(r["seen43"], 0);
            EXPECT_EQ(r["decided"] - r["seen43"], 1);
        }
        EXPECT_EQ(r["has_p2"], 1);
        EXPECT_EQ(r["has_p3"], 1);
    }
}

namespace {

// Attract with a partner switched off once the lists are exchanged: cabinet 0
// ends that pass with 3, keeps its fiber, and after 60 + 60 units is back in
// the party step of a new pass.
int AttractRecoveryCabinet(int id) {
    const stInjectedGameClock clock;
    WriteStore(id);
    clResultFile res("result.txt");
    clAppSystem::create();
    {
        clFileSaveSystemThread saver;
        clGhostManager db;
        db.load();
        clGame game;
        game.m_mergeIdleScreen = true;
        clNet net;
        net.applySettings({GROUP, id, 2});
        if (!net.isAddressReady()) return 2;
        net.start();
        // Linked both ways: a first session the partner refused ended after
        // the connect count had been reached, and the pass went on alone.
        nsNetTest::UpdateUntil(net, [&] { return nsNetTest::PeersIn(net, 2); });
        for (int f = 0; id == 1 && f < 4000 && net.getMergeJoinState(0) != 42; ++f) {
            net.update();
            usleep(3000);
            nsNetTest::clCabinetPace::Step();
        }
        clFiberManager manager;
        clSeqGhostMergeThread* merge = manager.CreateFiber<clSeqGhostMergeThread>();
        merge->m_mode = clSeqGhostMergeThread::MODE_ATTRACT;
        merge->Init();
        merge->m_start = true;
        int result = -1, failedAt = -1, againAt = -1;
        for (int f = 0; f < 12000 && againAt < 0; ++f) {
            manager.Run();
            if (id == 1 && merge->m_step == clSeqGhostMergeThread::STEP_LISTS) {
                nsNetTest::clCabinetPace::Leave();  // switched off: the partner runs on alone
                _exit(0);
            }
            if (failedAt < 0 && merge->m_result) {
                result = merge->m_result;
                failedAt = f;
            }
            if (failedAt >= 0 && !merge->m_result && merge->m_step == clSeqGhostMergeThread::STEP_PARTY)
                againAt = f;
            net.update();
            game.Update();
            usleep(1500);
            nsNetTest::clCabinetPace::Step();
        }
        res.put("result", result);
        res.put("recovery_frames", againAt < 0 ? -1 : againAt - failedAt);
        res.put("done", merge->m_done);
        merge->End();
        merge->Kill();
        manager.Run();
        manager.Run();
    }
    clAppSystem::destroy();
    return 0;
}

}  // namespace

TEST(SeqGhostMergeNamespaceTest, AnAttractPassRecoversFromAFaultAndStartsAgain) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(2);
    for (int i = 0; i < 2; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [i] { return AttractRecoveryCabinet(i); })));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(lab.wait(pids[i], 90), 0);
    nsNetTest::StopScripts(dirs);
    auto r = clResultFile(dirs[0] + "/result.txt").read();
    EXPECT_EQ(r["result"], clSeqGhostMergeThread::RESULT_PARTNER_GONE);
    EXPECT_EQ(r["done"], 0) << "an attract pass does not end its fiber";
    // Frame units of 1 at 60 frames per second: 60 + 60 of them, and the
    // frame in which the new pass begins.
    EXPECT_GE(r["recovery_frames"], 120);
    EXPECT_LE(r["recovery_frames"], 122);
}
