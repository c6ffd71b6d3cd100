// One whole battle of two linked cabinets, each a child process in a network
// namespace of its own that runs the credit flow on its real link, game
// state, player database, screens and GL, its frames paced as the program
// paces them: the battle rule screen, then the battle flow with the entry list
// and the battle race, driven by the auto-pilot. Only the screens around the
// battle (attract, select menu, photo, continue) are scripted. A
// probe fiber, stepped by the frame loop after the entry list and the race,
// watches them; once each cabinet has seen the other's car drive, it ends its
// race by killing the race fiber, as the race tests' frame limit does. The
// two are kept in step by their link updates: a loaded machine draws one far
// slower than the other, and 120 of the fast one's updates would pass before
// the slow one's next status.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandRunner.h"
#include "common/FileCacheManager.h"
#include "engine/ekSPlay.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "network/PacedFrameLoop.h"
#include "race_draw/CarManager.h"
#include "race_draw/CarObject.h"
#include "race_draw/CarResourceManager.h"
#include "seq/RaceDriveFixture.h"
#include "seq/RaceScene.h"
#include "seq/SeqFlowMain.h"
#include "seq/SeqRaceSingle.h"
#include "seq/battle/BattleBed.h"
#include "seq/battle/FaceExchange.h"
#include "seq/battle/SeqGameRuleBattle.h"
#include "seq/entrylist/SeqWaitRivalCarAndEntryList.h"
#include "support/DataTree.h"
#include "system/FiberControl.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 44;
constexpr int kPhoto = nsFaceExchange::PHOTO_SIZE;
// A bound for a race in which the partner's car never moves.
constexpr int kRaceFrameCap = 60 * 120;
// How far the partner's car must have driven in the own scene, in the
// scene's units: about what a car covers in its first seconds from the start.
constexpr float kMoved = 300.0f;

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

unsigned char PhotoByte(int n) { return static_cast<unsigned char>(0x20 + n); }
int Car(int id) { return id + 2; }
int Stars(int id) { return 100 * id + 7; }

// FNV-1a, for comparing what the cabinets hold.
struct stHash {
    uint32_t h = 2166136261u;
    void add(long v) {
        for (int i = 0; i < 4; ++i) h = (h ^ uint8_t(v >> (8 * i))) * 16777619u;
    }
    void bytes(const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
    }
};

long SlotHash(clGhost& ghost) {
    stHash h;
    for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) h.bytes(ghost.GetExtract(k), 180);
    return long(h.h);
}

// The eleven entries as every cabinet must hold them. A cabinet's own entry
// is USER there and PCBID_n on the others: both count as a human.
long EntryHash(const clGame& game) {
    stHash h;
    for (const stGamePlayer& p : game.m_player) {
        const int kind = int(p.m_kind);
        const bool human = kind >= 1 && kind <= 5;
        h.add(human ? 1 : kind);
        if (kind == 0) continue;
        h.add(p.m_car);
        h.bytes(&p.m_parts, sizeof p.m_parts);
        h.add(p.m_stars);
        h.bytes(p.m_pin, sizeof p.m_pin);
        if (human) h.add(long(p.m_dummyId.m_number));
    }
    return long(h.h);
}

// The partner's photo as image 2327 + n: its byte when uniform, else -1.
long PhotoOf(int n) {
    std::vector<unsigned char> got(kPhoto);
    clImageResourceManager::getInstance()->getPixcamBuffer(2327 + n, got.data(), kPhoto);
    for (unsigned char b : got)
        if (b != got[0]) return -1;
    return got[0];
}

// A fiber slot outlives its fiber: the probe asks the slot, never the fiber.
bool Live(const stFiberControl* c) { return c && nsFiber::IsLive(c->state); }

// The cabinet of this child process, for the scripted screens and the probe.
struct stCabinet {
    int id = 0, n = 2, course = 1;
    std::string root;
    clNet* net = nullptr;
    nsTest::clBattleBed* bed = nullptr;
    nsTest::clPilotPad* pad = nullptr;
    clResultFile* res = nullptr;
    clFiber* race = nullptr;
    clSeqWaitRivalCarAndEntryListThread* list = nullptr;
    const stFiberControl* raceSlot = nullptr;
    const stFiberControl* listSlot = nullptr;
    int partner() const { return 1 - id; }
    clGame& game() const { return *bed->m_game; }
    std::string file(const std::string& name) const { return root + "/" + name; }
};
stCabinet* g_cab = nullptr;

// What a cabinet holds of the battle, under a prefix.
void PutBattle(const std::string& k) {
    clGame& game = g_cab->game();
    clResultFile& res = *g_cab->res;
    res.put(k + "mask", game.m_battlePcbBits);
    res.put(k + "leader", game.m_battleLeader);
    res.put(k + "course", int(game.m_course));
    res.put(k + "entries", EntryHash(game));
    res.put(k + "slots", SlotHash(*g_cab->bed->m_ghost));
    res.put(k + "ghosts", g_cab->bed->m_ghost->GetExtractSize());
    int share[2] = {};
    for (int s = 0; s < clGhost::EXTRACT_NUM; ++s) {
        const stGhostExtract* x = g_cab->bed->m_ghost->GetExtract(s);
        if (!x->IsFree() && x->m_pcb < 2) ++share[x->m_pcb];
    }
    res.put(k + "share0", share[0]);
    res.put(k + "share1", share[1]);
    res.put(k + "photo", PhotoOf(g_cab->partner()));
}

// Stepped by the frame loop after the entry list and the race (a later fiber
// slot), so it sees them and the link as they saw them in the same frame.
class clBattleProbe : public clFiber {
public:
    void Run(void*) {
        for (;;) {
            Look();
            Yield();
        }
    }

private:
    void Look() {
        stCabinet& c = *g_cab;
        clGame& game = c.game();
        ++m_frame;
        if (c.list && !Live(c.listSlot)) c.list = nullptr;
        if (c.list) {
            const int step = c.list->GetStep();
            if (m_listSeen < 0 && step == 3 && AllListed()) m_listSeen = m_frame;
            if (m_listHeld < 0 && step > 3) {
                m_listHeld = m_frame;
                c.res->put("list_hold", m_listSeen >= 0 ? m_listHeld - m_listSeen : -1);
            }
        }
        if (!c.race || !Live(c.raceSlot) || m_raceEnded) return;
        c.pad->Drive();
        const int scene = int(game.m_scene);
        if (!m_raceSeen && (scene == 21 || scene == 22)) {
            m_raceSeen = true;
            PutBattle("race_");
        }
        if (scene != 22) return;
        ++m_raceFrames;
        clRaceScene* scene3d = static_cast<clSeqRaceSingleThread*>(c.race)->GetScene();
        const clCarObject* own = scene3d->GetCarManager().GetCarObject(c.id);
        const clCarObject* other = scene3d->GetCarManager().GetCarObject(c.partner());
        if (own && other && other->m_entry == c.partner() && game.m_playState.eState == ek::EPlayState_Run) {
            if (!m_started) {
                m_started = true;
                m_own0 = own->m_matrix;
                m_other0 = other->m_matrix;
            }
            m_ownMoved = std::max(m_ownMoved, Distance(own->m_matrix, m_own0));
            m_otherMoved = std::max(m_otherMoved, Distance(other->m_matrix, m_other0));
            if (m_otherMoved >= kMoved && !m_told) {
                m_told = true;
                std::ofstream(c.file("moving" + std::to_string(c.id))) << 1;
            }
        }
        const bool bothMoving = Exists(c.file("moving0")) && Exists(c.file("moving1"));
        if (bothMoving || m_raceFrames >= kRaceFrameCap) {
            c.res->put("race_frames", m_raceFrames);
            c.res->put("own_moved", long(m_ownMoved));
            c.res->put("partner_moved", long(m_otherMoved));
            m_raceEnded = true;
            c.race->Kill();
        }
    }
    bool AllListed() const {
        const clGame& game = g_cab->game();
        for (int k = 0; k < 4; ++k) {
            const int state = g_cab->net->getJoinState(k);
            if ((game.m_battlePcbBits >> k & 1) && !(state >= 19 && state <= 21)) return false;
        }
        return true;
    }
    static float Distance(const clMatrix44f& a, const clMatrix44f& b) {
        const float dx = a[12] - b[12], dy = a[13] - b[13], dz = a[14] - b[14];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    int m_frame = 0, m_listSeen = -1, m_listHeld = -1, m_raceFrames = 0;
    bool m_raceSeen = false, m_started = false, m_told = false, m_raceEnded = false;
    clMatrix44f m_own0, m_other0;
    float m_ownMoved = 0.0f, m_otherMoved = 0.0f;
};

// The scripted screens around the battle, and the real ones wrapped to be watched.
int Attract() {
    g_cab->game().m_linkGroupAgree = g_cab->net->checkAgreeLinkGroupId();
    return 0;
}

// The player's choices; then the player takes the time the partner needs to
// enter the battle too.
int SelectMenu() {
    stCabinet& c = *g_cab;
    clGame& game = c.game();
    stGamePlayer* own = &game.m_player[c.id];
    clGame::SetStGamePlayerCarId(own, enGameCarId(Car(c.id)));
    clGame::SetStGamePlayerColor(own, c.id + 1);
    game.m_stars = own->m_stars = Stars(c.id);
    game.m_course = enGameCourseId(c.course);
    clNet& net = *c.net;
    auto both = [&] { return net.getFoundCount() == c.n && net.isBattleEntry(c.partner()); };
    // A sanitizer build sets its cabinets up at different speeds.
    for (int k = 0; k < (nsTest::SanitizerBuild() ? 3 : 1) && !both(); ++k) nsNetTest::UpdateUntil(net, both);
    c.res->put("entered", both());
    return 0;
}

int PhotoShot() {
    const std::vector<unsigned char> photo(kPhoto, PhotoByte(g_cab->id));
    clImageResourceManager::getInstance()->setPixcamBuffer(2326, photo.data(), kPhoto);
    return 0;
}

// A screen the battle path passes or must never reach: noted, code 0.
int Noted(const char* name) {
    g_cab->res->put(name, 1);
    return 0;
}

int RuleScreen() {
    const int code = SeqGameRuleBattle();
    clResultFile& res = *g_cab->res;
    res.put("rules_code", code);
    res.put("rules_latch", clApplication::getInstance()->m_link_force_error);
    res.put("rules_join", g_cab->net->getJoinState(g_cab->id));
    PutBattle("rules_");
    return code;
}

clFiber* RaceFiber() {
    g_cab->race = CreateSeqRaceBattle();
    g_cab->raceSlot = g_cab->race ? g_cab->race->getFiberControl() : nullptr;
    return g_cab->race;
}

clFiber* EntryList() {
    clFiber* list = CreateSeqWaitRivalCarAndEntryList();
    g_cab->list = static_cast<clSeqWaitRivalCarAndEntryListThread*>(list);
    g_cab->listSlot = list ? list->getFiberControl() : nullptr;
    if (!clApplication::getInstance()->CreateFiber<clBattleProbe>()) g_cab->res->put("no_probe", 1);
    return list;
}

int BattleFlow() {
    const int code = SeqFlowBattle();
    clResultFile& res = *g_cab->res;
    res.put("battle_code", code);
    // Read before the credit flow clears the link flags.
    res.put("battle_latch", clApplication::getInstance()->m_link_force_error);
    res.put("battle_cars_left", clCarResourceManager::getInstance() != nullptr);
    int running = 0;
    for (const stFiberControl& f : clApplication::getInstance()->m_fiber)
        running += f.state == nsFiber::STATE_WAIT || f.state == nsFiber::STATE_RUN;
    res.put("battle_running", running);
    return code;
}

void ScriptFlows() {
    nsSeqFlow::ResetSubFlows();
    nsSeqFlow::stSubFlows& f = nsSeqFlow::SubFlows();
    f.attract = &Attract;
    f.selectMenu = &SelectMenu;
    f.pixcamShot = &PhotoShot;
    f.continueWait = [] { return Noted("continue_wait"); };
    f.flowSingle = [](bool) { return Noted("single"); };
    f.continueScreen = [] { return Noted("continue_screen"); };
    f.gameRuleBattle = &RuleScreen;
    f.flowBattle = &BattleFlow;
    f.createRaceBattle = &RaceFiber;
    f.createEntryList = &EntryList;
}

// Keeps the link up until every cabinet has written its done file.
void Linger(clNet& net, const stCabinet& c) {
    std::ofstream(c.file("done" + std::to_string(c.id))) << 1;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(nsTest::SanitizerBuild() ? 360 : 120);
    auto all = [&] {
        for (int i = 0; i < c.n; ++i)
            if (!Exists(c.file("done" + std::to_string(i)))) return false;
        return true;
    };
    while (!all() && std::chrono::steady_clock::now() < end) {
        net.update();
        nsNetTest::clCabinetPace::Step();
        usleep(2000);
    }
}

// The sample tree the test wrote once, in the cabinet's own data folder: the
// link's site scripts are the cabinet's own files, everything else is linked.
bool LinkSampleTree(const std::string& tree, const std::string& dir) {
    namespace fs = boost::filesystem;
    boost::system::error_code ec;
    fs::create_directories(dir + "/data", ec);
    for (const fs::directory_entry& e : fs::directory_iterator(tree + "/data", ec)) {
        const std::string name = e.path().filename().string();
        if (name == "ifconfig.pl" || name == "pinger.pl" || name == "arping.sh") continue;
        fs::create_symlink(e.path(), dir + "/data/" + name, ec);
        if (ec) return false;
    }
    return !ec;
}

int Cabinet(int id, int n, int course, const std::string& root) {
    clResultFile res(root + "/cab" + std::to_string(id) + ".txt");
    // The flow is checked, not the pixels: the screen targets at half the
    // layout each way.
    nsTest::clBattleBed bed(2);
    if (!bed.Up(id, {}, [&] { return LinkSampleTree(root + "/tree", bed.m_dir.path()); })) return 3;
    {
        clFileCacheManager cache;
        // The player database the ghost opponents are chosen from.
        clGhostManager players;
        players.load();
        nsTest::stFakeJoyState joy;
        joy.buttons = 16;
        new clDebugJoyStick(std::make_unique<nsTest::clFakeJoyStickPort>(&joy));
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JOYPAD);
        nsTest::clPilotPad pad(&joy);
        nsNetTest::clPacedFrameLoop paced;
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!nsNetTest::Linked(net, n)) return 5;

        stCabinet cab;
        cab.id = id;
        cab.n = n;
        cab.course = course;
        cab.root = root;
        cab.net = &net;
        cab.bed = &bed;
        cab.pad = &pad;
        cab.res = &res;
        g_cab = &cab;
        ScriptFlows();
        // As the program's main flow runs its frames.
        bed.m_app->SetUseSyncSystems(true);
        clConfig::getInstance()->USE_SYNC_CONTROL = true;
        // The frame loop drops the page cache after every sequence: not on a shared machine.
        clCommandRunner::getInstance().setRecord(true, 0);
        const int code = SeqFlowApp();
        clCommandRunner::getInstance().setRecord(false);
        res.put("app_code", code);
        // The next frame loop's passes reap what the race left.
        bed.Step(3);
        res.put("live_after", bed.LiveFibers());
        Linger(net, cab);
        bed.KillAll();
        nsSeqFlow::ResetSubFlows();
        g_cab = nullptr;
        delete clInputDevice::getInstance();
        delete clDebugJoyStick::getInstance();
    }
    bed.Down();
    return 0;
}

long At(const std::map<std::string, long>& r, const std::string& key) {
    return r.count(key) ? r.at(key) : -999;
}

TEST(SeqFlowBattleNamespaceTest, TwoCabinetsAgreeMeetInTheEntryListAndRaceTheBattle) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    {
        nsTest::clGLTestContext probe;
        if (!probe.ok()) GTEST_SKIP() << "no X display: GL skipped";
    }
    constexpr int n = 2;
    const int courses[n] = {3, 1};  // the lower cabinet's course wins
    clNamespaceLab lab(n);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    std::string error;
    // No sound is played here, and no attract demo runs: their files only cost time.
    ASSERT_TRUE(nsTest::WriteDataTree(root.file("tree"), error,
                                      {"sound/bgm", "sound/banks", "sound/engine_banks", "atract/demo"}))
        << error;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, n);
    const std::string base = root.path();
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(n);
    for (int i = 0; i < n; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [=] { return Cabinet(i, n, courses[i], base); })));
    for (int i = 0; i < n; ++i) EXPECT_EQ(lab.wait(pids[i], 280), 0) << "cabinet " << i;
    nsNetTest::StopScripts(dirs);

    std::vector<std::map<std::string, long>> r;
    for (int i = 0; i < n; ++i)
        r.push_back(clResultFile(root.file("cab" + std::to_string(i) + ".txt")).read());
    for (int i = 0; i < n; ++i) {
        const auto& m = r[std::size_t(i)];
        std::string all;
        for (const auto& kv : m) all += kv.first + "=" + std::to_string(kv.second) + " ";
        SCOPED_TRACE("cabinet " + std::to_string(i) + ": " + all);
        ASSERT_EQ(At(m, "entered"), 1);
        // The rule screen agreed and left through the leaving state.
        EXPECT_EQ(At(m, "rules_code"), 0);
        EXPECT_EQ(At(m, "rules_latch"), 0);
        EXPECT_EQ(At(m, "rules_join"), 18);
        // The race starts with what the rule screen settled, the same on both.
        for (const char* k : {"rules_", "race_"}) {
            const std::string p = k;
            EXPECT_EQ(At(m, p + "mask"), 0x3) << p;
            EXPECT_EQ(At(m, p + "leader"), 0) << p;
            EXPECT_EQ(At(m, p + "course"), courses[0]) << p;
            EXPECT_EQ(At(m, p + "photo"), PhotoByte(1 - i)) << p;
            // Each cabinet's share of the seven opponents: 3 + 3 with two humans.
            EXPECT_EQ(At(m, p + "share0"), 3) << p;
            EXPECT_EQ(At(m, p + "share1"), 3) << p;
            EXPECT_EQ(At(m, p + "slots"), At(r[0], p + "slots")) << p;
            EXPECT_EQ(At(m, p + "entries"), At(r[0], p + "entries")) << p;
            EXPECT_EQ(At(m, p + "entries"), At(m, "rules_entries")) << p;
        }
        // The entry list held exactly 16 frames after both were seen in it.
        EXPECT_EQ(At(m, "list_hold"), 16);
        // Both cars drove in the own scene, then the race was ended.
        EXPECT_LT(At(m, "race_frames"), kRaceFrameCap);
        EXPECT_GE(At(m, "partner_moved"), long(kMoved));
        EXPECT_GT(At(m, "own_moved"), 0);
        // The battle flow ended cleanly: no code, no latch, its cars gone and
        // no fiber left running but the probe.
        EXPECT_EQ(At(m, "battle_code"), 0);
        EXPECT_EQ(At(m, "battle_latch"), 0);
        EXPECT_EQ(At(m, "battle_cars_left"), 0);
        EXPECT_EQ(At(m, "battle_running"), 1);
        EXPECT_EQ(At(m, "live_after"), 1);
        EXPECT_EQ(At(m, "app_code"), 0);
        EXPECT_EQ(At(m, "continue_screen"), 1);
        for (const char* never : {"continue_wait", "single", "no_probe"})
            EXPECT_EQ(At(m, never), -999) << never;
    }
}

}  // namespace
