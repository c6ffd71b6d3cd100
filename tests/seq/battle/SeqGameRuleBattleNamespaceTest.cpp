// The battle set-up between linked cabinets, each a child process in a
// network namespace of its own running the real rule screen over its real
// link object: the group, the leader and the voted course agree, the
// partners' players are taken over, the ghost slots chosen from each
// cabinet's player database are byte-identical with the table's shares, a
// default player that two members offer is taken once, every photo crosses
// in 45 chunks, and the cabinets then meet in the entry list. A hostile
// member publishes crafted values and records; the honest cabinets bound or
// refuse them, still agree, and, as the kernel's own trace of their opens
// shows, open no file outside their trees and the system's read-only places.
// A partner killed during readiness, one that stops acknowledging photo
// chunks, one that never leaves, one that changes its group after the ghost
// blocks and one that never reaches the entry list each raise the
// link-failure latch, and the frame loop's link check then ends the screen
// with 26.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostIdNet.h"
#include "game/ghost/GhostManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "network/Protocol.h"
#include "seq/battle/BattleBed.h"
#include "seq/battle/FaceExchange.h"
#include "seq/battle/SeqGameRuleBattle.h"
#include "seq/battle/SeqGameRuleBattlePimpl.h"
#include "seq/entrylist/SeqWaitRivalCarAndEntryList.h"
#include "support/FileOpenTrace.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;
using nsNetTest::Linked;
using nsNetTest::UpdateUntil;

namespace {

constexpr int GROUP = 41;
constexpr int kPhoto = nsFaceExchange::PHOTO_SIZE;

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The photo of entry n: every byte 0x20 + n.
unsigned char PhotoByte(int n) { return static_cast<unsigned char>(0x20 + n); }

// The ghost path a hostile member sends, filled up with x to the end of its
// field and without a terminator. However far a faulty reader takes it, the
// file it names is all x.
constexpr char kHostilePath[] = "../../x";
std::vector<std::string> HostileNames() { return {"x", std::string(stGhostExtract::PATH_SIZE - 6, 'x')}; }
bool HostileName(const std::string& name) {
    return !name.empty() && name.find_first_not_of('x') == std::string::npos;
}

// The course each honest cabinet chose, and its car.
int Course(int id, const std::vector<int>& courses) { return courses[std::size_t(id)]; }
int Car(int id) { return id + 2; }
int Stars(int id) { return 100 * id + 7; }

void PublishEntry(clNet& net, clGame& game, int id, int course) {
    game.m_scene = enGameScene(15);
    net.setJoinState(15);
    net.setBattleEntry(true);
    net.setPlay(true);
    net.setCourse(course);
    net.setJoinCarId(Car(id));
    net.setJoinBodyColorId(id + 1);
    net.setJoinVinylId(1);
    net.setJoinAeroId(1);
    net.setJoinFinId(1);
    net.setJoinWingId(1);
    net.setJoinBonnetId(1);
    net.setJoinWheelId(1);
    net.setJoinStar(Stars(id));
    char pin[12];
    for (int d = 0; d < 12; ++d) pin[d] = char((id + d) % 10);
    net.setJoinPinCode(pin);
    net.setDummyGhostId(ToNetGhostId(clGhostId(clGhostId::DMY, 10 + id, id + 1)));
}

using nsTest::clBattleBed;

// The sample tree the fixture wrote once; every cabinet links it into its own folder.
clBattleBed::stSampleTree g_sampleTree;

// Keeps the link up until every cabinet has written its done file.
void Linger(clNet& net, const std::string& root, int n) {
    std::ofstream(root + "/done" + std::to_string(net.getPcbId())) << 1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto all = [&] {
        for (int i = 0; i < n; ++i)
            if (!Exists(root + "/done" + std::to_string(i))) return false;
        return true;
    };
    while (!all() && std::chrono::steady_clock::now() < end) {
        net.update();
        usleep(2000);
    }
}

// FNV-1a over the seven ghost slots; with `takenOnly`, a free slot counts by
// its owner byte alone: clearing leaves its id and photo frame as the
// cabinet's own choice had them, and a free slot is known by its owner.
long SlotHash(clGhost& ghost, bool takenOnly = false) {
    uint32_t h = 2166136261u;
    for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
        const stGhostExtract* x = ghost.GetExtract(k);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(x);
        for (int i = 0; i < (takenOnly && x->IsFree() ? 1 : 180); ++i) h = (h ^ p[i]) * 16777619u;
    }
    return long(h);
}

// Faults an otherwise honest cabinet can show; with one in the group every
// cabinet stops at its link-failure latch. NEVER_LEAVES holds the first rule
// page, so the title page never comes round and the cabinet never publishes
// the leaving state.
enum emFault { NO_FAULT, FROZEN_ACKS, NEVER_LEAVES };
// What the member beside the honest cabinets does: publishes crafted values
// and records, claims a battle entry in single play (a record whose state
// flags contradict each other), or claims a battle entry from a screen it
// never leaves.
enum emHostile { HOSTILE_CRAFTED, HOSTILE_CONTRADICTORY, HOSTILE_STALLED };
// The honest cabinets wait for this many partners' battle entries (all when negative).
int g_honestCount = -1;
// The car id only the independent record writer's records carry.
constexpr int kRawCarId = 77;
// The honest cabinets' frame period in microseconds (0: as fast as they go;
// each cabinet sets 5 ms). The link counts in its own updates: a partner's
// time to live (120 updates), the link check's 5 seconds and the stalled
// entry's minute. A cabinet looping unpaced counts one long frame of its
// partner (a load, a process the machine starves) in hundreds of updates and
// drops it within a second, where a cabinet ticking at its frame rate waits
// seconds. At 5 ms a partner may stall for about two seconds.
int g_framePeriodUs = 0;

// Sleeps out the rest of the frame period; a frame that overran starts the
// next period at once, without catching up.
class clFramePacer {
public:
    explicit clFramePacer(int periodUs) : m_period(periodUs), m_next(std::chrono::steady_clock::now()) {}
    void wait() {
        if (m_period.count() <= 0) {
            usleep(500);
            return;
        }
        m_next += m_period;
        const auto now = std::chrono::steady_clock::now();
        if (m_next > now)
            std::this_thread::sleep_until(m_next);
        else
            m_next = now;
    }

private:
    std::chrono::microseconds m_period;
    std::chrono::steady_clock::time_point m_next;
};

// The entry list after the rule screen: the frame on which every member of
// the group shows 19..21, and the frame on which the hold ends.
void MeetInTheEntryList(clBattleBed& bed, clNet& net, clResultFile& res) {
    clGame& game = *bed.m_game;
    bed.m_app->m_next_seq = -1;
    auto* list = bed.m_app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>();
    if (!list) return;
    auto allListed = [&] {
        for (int k = 0; k < 4; ++k)
            if ((game.m_battlePcbBits >> k & 1) && !(net.getJoinState(k) >= 19 && net.getJoinState(k) <= 21))
                return false;
        return true;
    };
    int frame = 0, seen = -1, held = -1;
    clFramePacer pacer(g_framePeriodUs);
    for (; bed.LiveFibers() > 0 && frame < 3000; ++frame) {
        bed.Step();
        // The list looks at the link as the last update left it, as this does.
        if (seen < 0 && list->GetStep() == 3 && allListed()) seen = frame;
        if (held < 0 && list->GetStep() > 3) held = frame;
        net.update();
        pacer.wait();
    }
    res.put("list_frames", frame);
    res.put("list_code", bed.m_app->m_next_seq);
    res.put("list_hold", seen >= 0 && held >= 0 ? held - seen : -1);
    res.put("list_latch", bed.m_app->m_link_force_error);
    bed.KillAll();
}

// linkCheck runs the frame loop's link check after every frame, as the
// application does.
int HonestCabinet(int id, int n, const std::vector<int>& courses, const std::string& root, emFault fault,
                  bool stopAtLatch, int rate, bool linkCheck) {
    clResultFile res(root + "/cab" + std::to_string(id) + ".txt");
    clBattleBed bed;
    if (!bed.UpLinked(id, g_sampleTree)) return 3;
    // The cabinet's own tree, for the check of the files it opens.
    if (char* cwd = getcwd(nullptr, 0)) {
        std::ofstream(root + "/tree" + std::to_string(id)) << cwd;
        free(cwd);
    }
    {
        // The player database: the default players, with their runs and photos.
        clGhostManager players;
        players.load();
        clAppSystem::getInstance()->setFrameRate(rate);
        clGame& game = *bed.m_game;
        game.m_mode = GAME_MODE_BATTLE;
        // As the game flow leaves it for a battle, so the link check's
        // battle-entry watchdog lets the entries stand.
        if (g_honestCount >= 0) game.m_linkGroupAgree = true;
        game.m_course = enGameCourseId(Course(id, courses));
        stGamePlayer& own = game.m_player[id];
        clGame::SetStGamePlayer(&own, GAME_PLAYER_OWN);
        clGame::SetStGamePlayerCarId(&own, enGameCarId(Car(id)));
        own.m_stars = Stars(id);
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!Linked(net, n)) return 5;
        PublishEntry(net, game, id, Course(id, courses));
        auto arrived = [&] {
            for (int j = 0; j < (g_honestCount >= 0 ? g_honestCount : n); ++j)
                if (j != id && !net.isBattleEntry(j)) return false;
            return net.getFoundCount() == n;
        };
        res.put("arrived", UpdateUntil(net, arrived));
        bed.m_app->m_next_seq = -1;
        // The own photo (image 2326 is the own entry's 2327 + id); the others blank.
        clImageResourceManager* images = clImageResourceManager::getInstance();
        const std::vector<unsigned char> photo(kPhoto, PhotoByte(id)), blank(kPhoto, 0);
        for (int e = 0; e < 4; ++e)
            if (e != id) images->setPixcamBuffer(2327 + e, blank.data(), kPhoto);
        images->setPixcamBuffer(2326, photo.data(), kPhoto);

        auto* f = bed.m_app->CreateFiber<clSeqGameRuleBattleThread>();
        if (!f) return 4;
        const clSeqGameRuleBattleThread::stPimpl* s = f->m_pimpl.get();
        int frames = 0, passes = 0, copied = 0, refused = 0;
        bool photosReady = false, acksFrozen = false;
        int leftAt = -1, latchAt = -1, endedAt = -1;
        uint8_t frozen[4] = {};
        clFramePacer pacer(g_framePeriodUs);
        while (bed.LiveFibers() > 0 && frames < 16000) {
            if (fault == NEVER_LEAVES) f->m_pimpl->pageCountdown = 180;
            if (s->preparePhotos) f->Draw();
            photosReady = photosReady || s->photosReady;
            passes = s->photoPasses;
            copied = s->copiedChunks;
            refused = s->refusedChunks;
            bed.Step();
            if (linkCheck) bed.m_app->NetConnectionError(nullptr);
            if (bed.m_app->m_link_force_error && latchAt < 0) latchAt = frames;
            if (bed.m_app->m_next_seq == 26 && endedAt < 0) endedAt = frames;
            if (stopAtLatch && latchAt >= 0 && (!linkCheck || endedAt >= 0 || frames > latchAt + 10)) break;
            // The scene changes with the join state; the link shows it after its update.
            if (leftAt < 0 && int(game.m_scene) == 18) leftAt = frames;
            if (fault == FROZEN_ACKS && s->photoPasses > 0) {
                // The acknowledgements of the exchange's first pass, for ever.
                nsFaceExchange::stFaceRecord r;
                nsFaceExchange::Unpack(*net.getFaceData(id), &r);
                if (!acksFrozen) std::memcpy(frozen, r.ack, sizeof frozen), acksFrozen = true;
                std::memcpy(r.ack, frozen, sizeof frozen);
                stNetFaceData bytes;
                nsFaceExchange::Pack(r, &bytes);
                net.setFaceData(bytes);
            }
            net.update();
            ++frames;
            pacer.wait();
        }
        res.put("passes_end", s->photoPasses);
        res.put("raw_records_taken", n > 0 && net.getJoinCarId(n - 1) == kRawCarId);
        res.put("left_at", leftAt);
        res.put("latch_at", latchAt);
        res.put("ended_at", endedAt);
        int received = 0;
        for (const auto& slot : nsSeqGameRuleBattle::pixcam) received += slot.received;
        res.put("received", received);
        bed.KillAll();  // the ended screen goes: its destructor installs the photos
        res.put("frames", frames);
        const int code = bed.m_app->m_next_seq;
        res.put("code", code);
        res.put("latch", bed.m_app->m_link_force_error);
        res.put("mask", game.m_battlePcbBits);
        res.put("leader", game.m_battleLeader);
        res.put("course", int(game.m_course));
        res.put("join", net.getJoinState(id));
        res.put("photos_ready", photosReady);
        res.put("passes", passes);
        res.put("copied", copied);
        res.put("refused", refused);
        res.put("slots", SlotHash(*bed.m_ghost));
        res.put("taken_slots", SlotHash(*bed.m_ghost, true));
        res.put("ghosts", bed.m_ghost->GetExtractSize());
        // Each owner's share of the merged slots, and the default players by
        // skill: taken (at most once each) and offered in the members' blocks.
        int share[4] = {}, taken[10] = {}, offeredBy[10] = {};
        for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
            const stGhostExtract* x = bed.m_ghost->GetExtract(k);
            if (x->IsFree()) continue;
            if (x->m_pcb < 4) ++share[x->m_pcb];
            if (x->m_db == GHOST_DB_DEFAULT && x->m_skill >= 0 && x->m_skill < 10) ++taken[x->m_skill];
        }
        for (int m = 0; m < 4; ++m) {
            uint8_t bytes[clGhost::EXTRACT_NUM * 180];
            if (!(game.m_battlePcbBits >> m & 1) || !net.getExtract(m, bytes, 0, int(sizeof bytes))) continue;
            bool offered[10] = {};
            for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
                stGhostExtract x;
                std::memcpy(&x, bytes + 180 * k, 180);
                if (!x.IsFree() && x.m_db == GHOST_DB_DEFAULT && x.m_skill >= 0 && x.m_skill < 10)
                    offered[x.m_skill] = true;
            }
            for (int s = 0; s < 10; ++s) offeredBy[s] += offered[s];
        }
        int twice = 0, offeredTwiceTaken = 0;
        for (int s = 0; s < 10; ++s) {
            twice += taken[s] > 1;
            offeredTwiceTaken += taken[s] > 0 && offeredBy[s] > 1;
        }
        for (int m = 0; m < 4; ++m) res.put("share" + std::to_string(m), share[m]);
        res.put("default_twice", twice);
        res.put("default_offered_twice", offeredTwiceTaken);
        for (int e = 0; e < 4; ++e) {
            const std::string k = "e" + std::to_string(e) + "_";
            const stGamePlayer& p = game.m_player[e];
            res.put(k + "kind", int(p.m_kind));
            res.put(k + "car", int(p.m_car));
            res.put(k + "colour", p.m_parts.m_bodyColor);
            res.put(k + "stars", p.m_stars);
            res.put(k + "pin", p.m_pin[0] * 10 + p.m_pin[11]);
            res.put(k + "dummy", p.m_dummyId.m_number);
            res.put(k + "frame", game.m_photoFrame[e]);
            std::vector<unsigned char> got(kPhoto);
            images->getPixcamBuffer(2327 + e, got.data(), kPhoto);
            bool uniform = true;
            for (unsigned char b : got) uniform = uniform && b == got[0];
            res.put(k + "photo", uniform ? got[0] : -1);
        }
        if (!stopAtLatch && code == 0) MeetInTheEntryList(bed, net, res);
        Linger(net, root, n);
    }
    bed.Down();
    return 0;
}

// A member that plays along with cabinet 0's join states and masks but
// publishes crafted values: votes 255, car 150, photo frame 99, 65535 stars,
// a ghost block of foreign owners, bad sources and cars and unterminated
// paths, and face records no receiver may copy.
int HostileCabinet(int id, int n, const std::string& root) {
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    // The honest cabinets set a whole game up first, which a sanitizer build
    // on a busy machine stretches past one link wait.
    bool linked = false;
    for (int k = 0; k < 3 && !linked; ++k) linked = Linked(net, n);
    if (!linked) return 5;
    PublishEntry(net, game, id, 255);
    net.setJoinCarId(150);
    net.setJoinStar(65535);
    net.setCameraFrame(99);
    uint8_t block[1260];
    for (int k = 0; k < 7; ++k) {
        stGhostExtract r;
        r.m_pcb = uint8_t(k == 0 ? 7 : id);
        r.m_db = enGhostDB(k == 1 ? 9 : 1);
        r.m_car = k == 2 ? 0 : k == 3 ? 12 : k >= 4 ? 0 : 3;
        r.m_id = clGhostId(clGhostId::PPL, 500 + k, id + 1);
        std::memcpy(r.m_trail, kHostilePath, sizeof kHostilePath - 1);
        std::memset(r.m_trail + sizeof kHostilePath - 1, 'x', sizeof r.m_trail - (sizeof kHostilePath - 1));
        std::memset(r.m_photo, '/', sizeof r.m_photo);
        std::memcpy(block + 180 * k, &r, 180);
    }
    net.setExtract(block, 0, sizeof block);
    net.setNextExtract(1);
    nsFaceExchange::stFaceRecord crafted[4];
    crafted[0].slot = int8_t(200);
    crafted[0].length = 1300;
    crafted[1].slot = 1;
    crafted[1].length = 5000;
    crafted[2].slot = 2;
    crafted[2].offset = 57000;
    crafted[2].length = 1300;
    crafted[3].slot = 2;
    crafted[3].length = 1300;
    for (auto& c : crafted) {
        c.receivers = 0x0F;
        std::memset(c.data, 0xEE, sizeof c.data);
    }
    crafted[3].receivers = uint8_t(1u << id);  // a mask without any receiver
    int frame = 0, exchangeStart = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    while (std::chrono::steady_clock::now() < end) {
        bool all = true;
        for (int i = 0; i < n; ++i)
            if (i != id && !Exists(root + "/done" + std::to_string(i))) all = false;
        if (all) break;
        net.setJoinState(net.getJoinState(0) > 0 ? net.getJoinState(0) : 15);
        net.setBattlePcbBit(net.getBattlePcbBit(0));
        net.setBattlePcbBitOld(net.getBattlePcbBit(0));
        // Crafted chunks while the others exchange, then "all sent" once each
        // of them has taken one (acknowledged a sequence of this member's):
        // a loaded machine can start one honest exchange a second or more
        // after the other, and the others cannot end theirs before "all sent".
        nsFaceExchange::stFaceRecord them[4];
        bool allTook = true;
        for (int p = 0; p < n; ++p) {
            if (p == id) continue;
            if (net.getFaceData(p)) nsFaceExchange::Unpack(*net.getFaceData(p), &them[p]);
            allTook = allTook && them[p].ack[id] != 0;
        }
        if (exchangeStart < 0 && them[0].sequence != 0) exchangeStart = frame;
        nsFaceExchange::stFaceRecord r = crafted[(frame / 3) % 4];
        r.sequence = uint8_t(frame / 3 % 100 + 1);
        if (exchangeStart >= 0 && frame > exchangeStart + 300 && allTook) {
            r = nsFaceExchange::stFaceRecord();
            r.sequence = 255;
        }
        for (int p = 0; p < 4; ++p) r.ack[p] = p != id ? them[p].sequence : 0;
        stNetFaceData bytes;
        nsFaceExchange::Pack(r, &bytes);
        net.setFaceData(bytes);
        net.update();
        ++frame;
        usleep(1000);
    }
    std::ofstream(root + "/done" + std::to_string(id)) << 1;
    return 0;
}

// A record writer of its own: game-data frames built byte by byte, written
// on TCP connections of its own to the other cabinets' link ports.
class clRecordWriter {
public:
    ~clRecordWriter() {
        for (int fd : m_fd)
            if (fd >= 0) close(fd);
    }
    void write(int to, int n, const clProtocolGameData& record) {
        int& fd = m_fd[to];
        if (fd < 0) {
            fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(clNet::PORT);
            a.sin_addr.s_addr = htonl((192u << 24) | (168u << 16) | (unsigned(GROUP) << 8) | unsigned(105 + to + 10 * n));
            if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                close(fd);
                fd = -1;
                return;
            }
        }
        clProtocol<clProtocolGameData> m(NET_MSG_GAME_DATA);
        m.payload() = record;
        clLanBuffer q;
        q.prepareSend(m.frame(), clLanEndPoint(), 1);
        if (::send(fd, q.data(), q.getLength(), MSG_NOSIGNAL) != ssize_t(q.getLength())) {
            close(fd);
            fd = -1;
        }
    }

private:
    int m_fd[4] = {-1, -1, -1, -1};
};

// A member that blocks the battle's member count, publishing nothing else:
// its battle entry in single play (also as records of an independent
// writer), or from the attract's join state for ever.
int BlockingCabinet(int id, int n, const std::string& root, emHostile kind) {
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    bool linked = false;
    for (int k = 0; k < 3 && !linked; ++k) linked = Linked(net, n);
    if (!linked) return 5;
    net.setPlay(true);
    net.setBattleEntry(true);
    if (kind == HOSTILE_CONTRADICTORY) {
        net.setJoinState(15);
        net.setSingle(true);  // the record's first byte: 0xbf
    } else {
        net.setSingle(false);
        net.setJoinState(2);  // and there it stays
    }
    clRecordWriter writer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    for (int frame = 0; std::chrono::steady_clock::now() < end; ++frame) {
        bool all = true;
        for (int i = 0; i < n; ++i)
            if (i != id && !Exists(root + "/done" + std::to_string(i))) all = false;
        if (all) break;
        net.update();
        if (kind == HOSTILE_CONTRADICTORY && frame % 10 == 0) {
            clProtocolGameData r = net.getOwnGameData();
            r.flags0 = 0xBF;  // sent to all, playing, single play, battle entry
            r.carId = kRawCarId;
            for (int i = 0; i < n; ++i)
                if (i != id) writer.write(i, n, r);
        }
        usleep(1000);
    }
    std::ofstream(root + "/done" + std::to_string(id)) << 1;
    return 0;
}

// Runs the screen, with the frame loop's link check after every frame as in
// the application, until it ends with 26, noting the frame on which the link
// first showed partner 1 lost, the latch and the end.
int ReadinessCabinet(int id, int n, const std::string& root) {
    clResultFile res(root + "/cab" + std::to_string(id) + ".txt");
    clBattleBed bed;
    if (!bed.UpLinked(id, g_sampleTree)) return 3;
    {
        clAppSystem::getInstance()->setFrameRate(10);  // 4 s are 40 frames
        clGame& game = *bed.m_game;
        game.m_mode = GAME_MODE_BATTLE;
        game.m_course = enGameCourseId(1);
        clGame::SetStGamePlayer(&game.m_player[id], GAME_PLAYER_OWN);
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!Linked(net, n)) return 5;
        // As the title screen leaves it: a partner whose connection drops is no longer present.
        net.SetCheckNewConnect(true);
        PublishEntry(net, game, id, 1);
        // The screen counts a partner only once its new-connection check has
        // passed, which a loaded machine can leave pending for a while.
        res.put("arrived", UpdateUntil(net, [&] {
                    return net.isBattleEntry(1) && net.CheckFound(1) && net.getFoundCount() == n;
                }));
        bed.m_app->m_next_seq = -1;
        auto* f = bed.m_app->CreateFiber<clSeqGameRuleBattleThread>();
        if (!f) return 4;
        int frame = 0, lost = -1, latch = -1, ended = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (ended < 0 && std::chrono::steady_clock::now() < end) {
            bed.Step();
            ++frame;
            if (bed.m_app->m_link_force_error && latch < 0) latch = frame;
            bed.m_app->NetConnectionError(nullptr);
            if (bed.m_app->m_next_seq == 26) ended = frame;
            net.update();
            // The stretch in which the partner stays lost: a partner missed for
            // a moment before the kill restarts the screen's count as well.
            const bool gone = !net.CheckFound(1) || !net.isFound(1) || net.getConnectError(1);
            if (latch < 0) lost = gone ? (lost < 0 ? frame : lost) : -1;
            usleep(2000);
        }
        bed.Step(3);
        res.put("lost", lost);
        res.put("latch", latch);
        res.put("ended", ended);
        res.put("killed", bed.LiveFibers() == 0);
        res.put("join", net.getJoinState(id));
        res.put("mask", game.m_battlePcbBits);
    }
    bed.Down();
    return 0;
}

// Cabinet 0 in the entry list of a battle with cabinet 1, which stays linked
// and playing but never leaves the rule screen's leaving state: the list holds
// for 30 s of frames, then the frame loop's link check ends it with 26.
int ListWaitCabinet(int id, int n, const std::string& root) {
    clResultFile res(root + "/cab" + std::to_string(id) + ".txt");
    clBattleBed bed;
    if (!bed.UpLinked(id, g_sampleTree)) return 3;
    {
        clAppSystem::getInstance()->setFrameRate(10);  // 30 s are 300 frames
        clGame& game = *bed.m_game;
        game.m_mode = GAME_MODE_BATTLE;
        game.m_battlePcbBits = game.m_battlePcbBitsOld = 0x3;
        game.m_battleMember[0] = game.m_battleMember[1] = true;
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!Linked(net, n)) return 5;
        PublishEntry(net, game, id, 1);
        res.put("arrived", UpdateUntil(net, [&] { return net.isJoinState(1, 18) && net.isPlay(1); }));
        bed.m_app->m_next_seq = -1;
        auto* list = bed.m_app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>();
        if (!list) return 4;
        int frame = 0, held = -1, latch = -1, ended = -1, step = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (ended < 0 && std::chrono::steady_clock::now() < end) {
            bed.Step();
            bed.m_app->NetConnectionError(nullptr);
            if (held < 0 && list->GetStep() == 3) held = frame;
            if (latch < 0 && bed.m_app->m_link_force_error) latch = frame, step = list->GetStep();
            if (bed.m_app->m_next_seq == 26) ended = frame;
            net.update();
            ++frame;
            usleep(nsNetTest::kCabinetFrameMicros);
        }
        bed.Step(3);
        res.put("held", held);
        res.put("latch", latch);
        res.put("latch_step", step);
        res.put("ended", ended);
        res.put("killed", bed.LiveFibers() == 0);
        std::ofstream(root + "/done" + std::to_string(id)) << 1;
    }
    bed.Down();
    return 0;
}

// Plays along with cabinet 0 as a member (its join states and masks, a
// cleared ghost block) until cabinet 0 shows its ghost block ready, then
// publishes a group of its own with its ready flag.
int GroupChangeCabinet(int id, int n, const std::string& root) {
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    bool linked = false;
    for (int k = 0; k < 3 && !linked; ++k) linked = Linked(net, n);
    if (!linked) return 5;
    PublishEntry(net, game, id, 1);
    const uint8_t cleared[1260] = {};
    net.setExtract(cleared, 0, sizeof cleared);
    bool changed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!Exists(root + "/done0") && std::chrono::steady_clock::now() < end) {
        net.setJoinState(net.getJoinState(0) > 0 ? net.getJoinState(0) : 15);
        changed = changed || net.getNextExtract(0) == 1;
        const int mask = changed ? 1 << id : net.getBattlePcbBit(0);
        net.setBattlePcbBit(mask);
        net.setBattlePcbBitOld(mask);
        if (changed) net.setNextExtract(1);
        net.update();
        usleep(2000);
    }
    std::ofstream(root + "/done" + std::to_string(id)) << 1;
    return changed ? 0 : 6;
}

// Plays along as a member that reached the leaving state and stays there.
int StuckLeavingCabinet(int id, int n, const std::string& root) {
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    bool linked = false;
    for (int k = 0; k < 3 && !linked; ++k) linked = Linked(net, n);
    if (!linked) return 5;
    PublishEntry(net, game, id, 1);
    net.setJoinState(18);
    net.setBattleEntry(false);
    net.setBattlePcbBit(0x3);
    net.setBattlePcbBitOld(0x3);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!Exists(root + "/done0") && std::chrono::steady_clock::now() < end) {
        net.update();
        usleep(2000);
    }
    return 0;
}

// Enters the battle, stays in the entry state while cabinet 0 waits for its
// readiness, and is killed.
int KilledCabinet(int id, int n) {
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!Linked(net, n)) return 5;
    PublishEntry(net, game, id, 2);
    if (!UpdateUntil(net, [&] { return net.isJoinState(0, 16); })) return 6;
    for (int i = 0; i < 100; ++i) {
        net.setBattlePcbBit(net.getBattlePcbBit(0));
        net.update();
        usleep(2000);
    }
    raise(SIGKILL);
    return 0;
}

// What the honest cabinets opened, with the folders they ran in.
struct stOpens {
    std::string error;
    std::vector<std::vector<nsTest::clFileOpenTrace::stOpen>> files;
    std::vector<std::string> trees;
    std::string results;                   // the folder of the cabinets' result files
    std::vector<std::string> hostileMade;  // files of the hostile name that appeared
};

class SeqGameRuleBattleNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = nsNetTest::NamespaceSkipReason();
        if (!skip.empty()) GTEST_SKIP() << skip;
        nsTest::clGLTestContext probe;
        if (!probe.ok()) GTEST_SKIP() << "no X display: GL skipped";
        std::string error;
        ASSERT_TRUE(clBattleBed::WriteSampleTree(m_sample.path(), &g_sampleTree, error)) << error;
    }
    nsTest::clTempDir m_sample;
    // Honest cabinets 0..honest-1 vote `courses`; a hostile one follows when asked.
    // Cabinet 1 shows `fault`. With `opens`, the honest cabinets' opens are traced.
    std::vector<std::map<std::string, long>> Run(const std::vector<int>& courses, bool hostile,
                                                 emFault fault = NO_FAULT, int rate = 60,
                                                 stOpens* opens = nullptr, emHostile kind = HOSTILE_CRAFTED) {
        const int honest = int(courses.size());
        const int n = honest + (hostile ? 1 : 0);
        clNamespaceLab lab(n);
        EXPECT_TRUE(lab.ok());
        nsTest::clTempDir root;
        const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, n);
        const std::string base = root.path();
        // A traced cabinet's tree goes two levels below its folder, so the
        // hostile "../../x" from the tree, or from a folder in it, names bait
        // files of this test, which a faulty cabinet would then really open.
        const bool traced = opens != nullptr;
        if (traced)
            for (int i = 0; i < honest; ++i) {
                boost::filesystem::create_directories(dirs[i] + "/run");
                for (const std::string& d : {dirs[i], dirs[i] + "/run"})
                    for (const std::string& name : HostileNames()) std::ofstream(d + "/" + name) << "bait";
            }
        // Started before the first fork, so it sees the cabinets' first opens.
        std::unique_ptr<nsTest::clFileOpenTrace> trace;
        if (traced) trace = std::make_unique<nsTest::clFileOpenTrace>();
        std::vector<pid_t> pids;
        for (int i = 0; i < honest; ++i)
            pids.push_back(lab.spawn(i, dirs[i], [=] {
                if (traced) setenv("TMPDIR", (dirs[i] + "/run").c_str(), 1);
                // Cabinet 1 shows the fault; cabinet 0 ends through the frame loop's link check.
                // Beside a blocking member every honest cabinet runs the frame
                // loop's link check, on paced frames.
                // Every honest cabinet paces its frames: unpaced, one starved for a
                // second on a loaded machine is dropped by the others, or ends its
                // exchange before a slower member's chunks come.
                if (kind != HOSTILE_CRAFTED) g_honestCount = honest;
                g_framePeriodUs = 5000;
                return HonestCabinet(i, n, courses, base, i == 1 ? fault : NO_FAULT, fault != NO_FAULT, rate,
                                     (i == 0 && fault != NO_FAULT) || kind != HOSTILE_CRAFTED);
            }));
        if (hostile)
            pids.push_back(lab.spawn(honest, dirs[honest], [=] {
                return kind == HOSTILE_CRAFTED ? HostileCabinet(honest, n, base)
                                               : BlockingCabinet(honest, n, base, kind);
            }));
        for (std::size_t i = 0; i < pids.size(); ++i) EXPECT_EQ(lab.wait(pids[i], 280), 0) << "cabinet " << i;
        nsNetTest::StopScripts(dirs);
        if (traced) {
            trace->stop();
            opens->error = trace->error();
            opens->results = boost::filesystem::canonical(base).string();
            for (int i = 0; i < honest; ++i) {
                opens->files.push_back(trace->opened(pids[std::size_t(i)]));
                std::ifstream tree(root.file("tree" + std::to_string(i)));
                opens->trees.emplace_back();
                std::getline(tree, opens->trees.back());
                // Made by other means than an open (a folder, a link, a rename).
                for (const std::string& d : {dirs[i], dirs[i] + "/run"})
                    for (const auto& e : boost::filesystem::directory_iterator(d)) {
                        const std::string name = e.path().filename().string();
                        const auto baits = HostileNames();
                        if (HostileName(name) && std::find(baits.begin(), baits.end(), name) == baits.end())
                            opens->hostileMade.push_back(e.path().string());
                    }
            }
        }
        std::vector<std::map<std::string, long>> out;
        for (int i = 0; i < honest; ++i)
            out.push_back(clResultFile(root.file("cab" + std::to_string(i) + ".txt")).read());
        return out;
    }
};

long At(const std::map<std::string, long>& r, const std::string& key) {
    return r.count(key) ? r.at(key) : -999;
}

struct stHonestCase {
    const char* what;
    std::vector<int> courses;
    int course;
    std::vector<int> shares;  // the ghosts each member gives, in cabinet order
};

// Every honest cabinet agrees on everything, then meets the others in the
// entry list.
void ExpectAgreement(const stHonestCase& c, const std::vector<std::map<std::string, long>>& r) {
    const int n = int(c.courses.size());
    ASSERT_EQ(int(r.size()), n) << c.what;
    for (int i = 0; i < n; ++i) {
        const auto& m = r[std::size_t(i)];
        SCOPED_TRACE(std::string(c.what) + ", cabinet " + std::to_string(i));
        ASSERT_EQ(At(m, "arrived"), 1);
        EXPECT_EQ(At(m, "code"), 0);
        EXPECT_EQ(At(m, "latch"), 0);
        EXPECT_EQ(At(m, "mask"), (1 << n) - 1);
        EXPECT_EQ(At(m, "leader"), 0);
        EXPECT_EQ(At(m, "course"), c.course);
        EXPECT_EQ(At(m, "join"), 18);
        EXPECT_EQ(At(m, "slots"), At(r[0], "slots")) << "byte-identical ghost slots";
        int ghosts = 0;
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(At(m, "share" + std::to_string(j)), c.shares[std::size_t(j)]) << "member " << j;
            ghosts += c.shares[std::size_t(j)];
        }
        EXPECT_EQ(At(m, "ghosts"), ghosts);
        // The members choose from the same seed and the same default players,
        // so a later member offers again what an earlier one gave.
        EXPECT_GT(At(m, "default_offered_twice"), 0);
        EXPECT_EQ(At(m, "default_twice"), 0) << "a default player offered twice is taken once";
        // One photo from each other cabinet, 45 chunks each.
        EXPECT_EQ(At(m, "copied"), 45 * (n - 1));
        EXPECT_EQ(At(m, "refused"), 0);
        EXPECT_EQ(At(m, "received"), n - 1);
        for (int e = 0; e < n; ++e) {
            const std::string k = "e" + std::to_string(e) + "_";
            EXPECT_EQ(At(m, k + "car"), Car(e)) << e;
            EXPECT_EQ(At(m, k + "stars"), Stars(e)) << e;
            if (e == i) continue;
            EXPECT_EQ(At(m, k + "kind"), 2 + e) << e;
            EXPECT_EQ(At(m, k + "colour"), e + 1) << e;
            EXPECT_EQ(At(m, k + "pin"), e % 10 * 10 + (e + 11) % 10) << e;
            EXPECT_EQ(At(m, k + "dummy"), 10 + e) << e;
            EXPECT_EQ(At(m, k + "photo"), PhotoByte(e)) << e;
        }
        // They meet in the entry list: its hold ends 16 frames after all are in it.
        EXPECT_EQ(At(m, "list_code"), 0);
        EXPECT_EQ(At(m, "list_latch"), 0);
        EXPECT_EQ(At(m, "list_hold"), 16);
    }
}

// One case a test, so that the runs can go side by side.
TEST_F(SeqGameRuleBattleNamespaceTest, TwoHonestCabinetsAgreeOnEverything) {
    const stHonestCase c{"two cabinets, two courses: the lower cabinet's", {3, 1}, 3, {3, 3}};
    ExpectAgreement(c, Run(c.courses, false));
}

TEST_F(SeqGameRuleBattleNamespaceTest, ThreeHonestCabinetsAgreeOnEverything) {
    const stHonestCase c{"three cabinets, two votes against one", {4, 1, 1}, 1, {2, 2, 1}};
    ExpectAgreement(c, Run(c.courses, false));
}

TEST_F(SeqGameRuleBattleNamespaceTest, FourHonestCabinetsAgreeOnEverything) {
    const stHonestCase c{"four cabinets, two votes against one each", {2, 4, 2, 1}, 2, {1, 1, 1, 1}};
    ExpectAgreement(c, Run(c.courses, false));
}

TEST_F(SeqGameRuleBattleNamespaceTest, APartnerKilledDuringReadinessEndsTheScreenWith26AfterFourSeconds) {
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    const std::string base = root.path();
    const pid_t honest = lab.spawn(0, dirs[0], [=] { return ReadinessCabinet(0, 2, base); });
    const pid_t killed = lab.spawn(1, dirs[1], [=] { return KilledCabinet(1, 2); });
    EXPECT_EQ(lab.wait(killed, 120), 128 + SIGKILL);
    EXPECT_EQ(lab.wait(honest, 120), 0);
    nsNetTest::StopScripts(dirs);
    const auto r = clResultFile(root.file("cab0.txt")).read();
    ASSERT_EQ(At(r, "arrived"), 1);
    EXPECT_EQ(At(r, "mask"), 0x3);
    EXPECT_EQ(At(r, "join"), 16) << "still waiting for readiness";
    ASSERT_GT(At(r, "lost"), 0);
    // 4 s at 10 frames a second after the frame from which it stayed lost,
    // before the link check's own 5 s; 26 on the latch's frame.
    const long after = At(r, "latch") - At(r, "lost");
    EXPECT_GE(after, 40);
    EXPECT_LE(after, 43);
    EXPECT_EQ(At(r, "ended"), At(r, "latch"));
    EXPECT_EQ(At(r, "killed"), 1);
}

TEST_F(SeqGameRuleBattleNamespaceTest, AReceiverThatStopsAcknowledgingEndsTheExchangeAfter3600Passes) {
    const auto r = Run({1, 1}, false, FROZEN_ACKS);
    ASSERT_EQ(r.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const auto& m = r[std::size_t(i)];
        SCOPED_TRACE("cabinet " + std::to_string(i));
        ASSERT_EQ(At(m, "arrived"), 1);
        EXPECT_EQ(At(m, "latch"), 1);
        EXPECT_EQ(At(m, "passes_end"), 3601);
    }
    EXPECT_EQ(At(r[0], "code"), 26);
    EXPECT_EQ(At(r[0], "ended_at"), At(r[0], "latch_at"));
    // Cabinet 0 took cabinet 1's whole photo; cabinet 1 never had all of 0's.
    EXPECT_EQ(At(r[0], "received"), 1);
    EXPECT_EQ(At(r[0], "e1_photo"), PhotoByte(1));
    EXPECT_EQ(At(r[1], "received"), 0);
    EXPECT_EQ(At(r[1], "e0_photo"), 0);
}

TEST_F(SeqGameRuleBattleNamespaceTest, APartnerThatNeverLeavesEndsTheScreenWith26AfterThirtySeconds) {
    // 30 s at 10 frames a second. Cabinet 1's title page never comes round,
    // so it never publishes the leaving state and its own limit runs too.
    const auto r = Run({1, 1}, false, NEVER_LEAVES, 10);
    ASSERT_EQ(r.size(), 2u);
    const auto& m = r[0];
    ASSERT_EQ(At(m, "arrived"), 1);
    EXPECT_EQ(At(m, "latch"), 1);
    EXPECT_EQ(At(m, "join"), 18);
    ASSERT_GE(At(m, "left_at"), 0);
    const long waited = At(m, "latch_at") - At(m, "left_at");
    EXPECT_GE(waited, 300);
    EXPECT_LE(waited, 302);
    EXPECT_EQ(At(m, "code"), 26);
    EXPECT_EQ(At(m, "ended_at"), At(m, "latch_at"));
    EXPECT_EQ(At(r[1], "latch"), 1);
    EXPECT_EQ(At(r[1], "join"), 17);
    EXPECT_EQ(At(r[1], "left_at"), -1);
}

TEST_F(SeqGameRuleBattleNamespaceTest, APartnerThatNeverReachesTheEntryListEndsItWith26AfterThirtySeconds) {
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    const std::string base = root.path();
    const pid_t waiting = lab.spawn(0, dirs[0], [=] { return ListWaitCabinet(0, 2, base); });
    const pid_t stuck = lab.spawn(1, dirs[1], [=] { return StuckLeavingCabinet(1, 2, base); });
    EXPECT_EQ(lab.wait(waiting, 300), 0);
    EXPECT_EQ(lab.wait(stuck, 300), 0);
    nsNetTest::StopScripts(dirs);
    const auto r = clResultFile(root.file("cab0.txt")).read();
    ASSERT_EQ(At(r, "arrived"), 1);
    ASSERT_GE(At(r, "held"), 0);
    EXPECT_EQ(At(r, "latch_step"), 3) << "still holding";
    const long waited = At(r, "latch") - At(r, "held");
    EXPECT_GE(waited, 300);
    EXPECT_LE(waited, 302);
    // The partner stays linked and playing, so only the latch ends the list.
    EXPECT_EQ(At(r, "ended"), At(r, "latch"));
    EXPECT_EQ(At(r, "killed"), 1);
}

TEST_F(SeqGameRuleBattleNamespaceTest, AGroupChangeAfterTheGhostBlocksEndsTheScreenWith26) {
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    const std::string base = root.path();
    const pid_t honest = lab.spawn(0, dirs[0], [=] {
        return HonestCabinet(0, 2, {1, 1}, base, NO_FAULT, true, 60, true);
    });
    const pid_t changer = lab.spawn(1, dirs[1], [=] { return GroupChangeCabinet(1, 2, base); });
    EXPECT_EQ(lab.wait(honest, 120), 0);
    EXPECT_EQ(lab.wait(changer, 120), 0);
    nsNetTest::StopScripts(dirs);
    const auto r = clResultFile(root.file("cab0.txt")).read();
    ASSERT_EQ(At(r, "arrived"), 1);
    EXPECT_EQ(At(r, "mask"), 0x3) << "settled before the change";
    EXPECT_EQ(At(r, "latch"), 1);
    EXPECT_EQ(At(r, "code"), 26);
    EXPECT_EQ(At(r, "ended_at"), At(r, "latch_at"));
    // Seen before the race set-up: no photo was prepared or exchanged.
    EXPECT_EQ(At(r, "photos_ready"), 0);
    EXPECT_EQ(At(r, "passes"), 0);
}

bool Under(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// Where Mesa keeps its shader cache, found as the driver finds it.
std::string ShaderCache() {
    if (const char* d = std::getenv("MESA_SHADER_CACHE_DIR")) return d;
    if (const char* d = std::getenv("XDG_CACHE_HOME")) return std::string(d) + "/mesa_shader_cache";
    const char* home = std::getenv("HOME");
    if (!home)
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    return home ? std::string(home) + "/.cache/mesa_shader_cache" : std::string("/nonexistent");
}

// Where honest cabinet `id` of `n` may open files and folders: its data tree
// and save folders, its working folder itself as a folder, its result files
// and the others' done files, the namespace it joins, and the read-only places
// of the system (/usr with the libraries and the GL driver, /etc) with the
// driver's shader cache. /proc, /sys and /dev are not traced.
bool Allowed(const nsTest::clFileOpenTrace::stOpen& o, const std::string& tree, const std::string& results,
             int id, int n) {
    for (const char* d : {"/data", "/save0", "/save1"})
        if (Under(o.path, tree + d)) return true;
    if (o.folder && o.path == tree) return true;
    std::vector<std::string> files = {"cab" + std::to_string(id) + ".txt", "tree" + std::to_string(id)};
    for (int k = 0; k < n; ++k) files.push_back("done" + std::to_string(k));
    for (const std::string& f : files)
        if (!o.folder && o.path == results + "/" + f) return true;
    for (const std::string& d :
         {std::string("/run/netns"), std::string("/usr"), std::string("/etc"), ShaderCache()})
        if (Under(o.path, d)) return true;
    return false;
}

// The trace saw each honest cabinet read its tree, and nothing else of the
// machine's files but the allowed places; nothing of the hostile name was
// opened or made.
void ExpectOpensOnlyItsOwnTrees(const stOpens& opens, int n) {
    ASSERT_EQ(opens.error, "");
    for (std::size_t i = 0; i < opens.files.size(); ++i) {
        SCOPED_TRACE("cabinet " + std::to_string(i) + " in " + opens.trees[i]);
        ASSERT_FALSE(opens.trees[i].empty());
        bool config = false;
        for (const auto& o : opens.files[i]) {
            config = config || o.path == opens.trees[i] + "/data/csv/config.csv";
            EXPECT_TRUE(Allowed(o, opens.trees[i], opens.results, int(i), n)) << o.path;
            EXPECT_FALSE(HostileName(o.path.substr(o.path.rfind('/') + 1))) << o.path;
        }
        EXPECT_TRUE(config) << "the trace missed the cabinet's configuration";
    }
    EXPECT_EQ(opens.hostileMade, std::vector<std::string>());
}

TEST_F(SeqGameRuleBattleNamespaceTest, AHostileMemberIsBoundedAndRefused) {
    stOpens opens;
    const auto r = Run({3, 1}, true, NO_FAULT, 60, &opens);
    ExpectOpensOnlyItsOwnTrees(opens, 3);
    ASSERT_EQ(r.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const auto& m = r[std::size_t(i)];
        SCOPED_TRACE("cabinet " + std::to_string(i));
        ASSERT_EQ(At(m, "arrived"), 1);
        EXPECT_TRUE(At(m, "code") == 0 || At(m, "latch") == 1);
        EXPECT_EQ(At(m, "mask"), 0x7);
        // 255 is not counted: the honest tie goes to cabinet 0.
        EXPECT_EQ(At(m, "course"), 3);
        // The refused share leaves free a slot that each cabinet's own choice
        // had filled: the same slots are taken, with the same bytes.
        EXPECT_EQ(At(m, "taken_slots"), At(r[0], "taken_slots"));
        // Three humans: two ghosts from each honest cabinet, none of the hostile block.
        EXPECT_EQ(At(m, "share0"), 2);
        EXPECT_EQ(At(m, "share1"), 2);
        EXPECT_EQ(At(m, "share2"), 0) << "no record of the hostile block is taken";
        EXPECT_EQ(At(m, "ghosts"), 4);
        EXPECT_EQ(At(m, "e2_car"), 1);
        EXPECT_EQ(At(m, "e2_stars"), 9999);
        EXPECT_GE(At(m, "e2_frame"), 0);
        EXPECT_LE(At(m, "e2_frame"), 10);
        EXPECT_EQ(At(m, "e2_photo"), 0) << "nothing of the hostile chunks is installed";
        EXPECT_GT(At(m, "refused"), 0);
        EXPECT_EQ(At(m, "copied"), 45);
        EXPECT_EQ(At(m, "e" + std::to_string(1 - i) + "_photo"), PhotoByte(1 - i));
    }
}

// One broken or hostile member does not deny the others their battle: a
// record claiming a battle entry in single play is taken as single play, and
// a battle entry that never reaches the rules is dropped after a minute of
// link updates; the two honest cabinets agree on everything, meet in the
// entry list, and the frame loop's link check never ends their battle.
TEST_F(SeqGameRuleBattleNamespaceTest, AMemberInSinglePlayClaimingABattleEntryDoesNotBlockTheBattle) {
    const stHonestCase c{"two honest cabinets beside a contradictory record", {3, 1}, 3, {3, 3}};
    const auto r = Run(c.courses, true, NO_FAULT, 60, nullptr, HOSTILE_CONTRADICTORY);
    ExpectAgreement(c, r);
    for (const auto& m : r) EXPECT_EQ(At(m, "raw_records_taken"), 1) << "the independent writer's records arrived";
}

TEST_F(SeqGameRuleBattleNamespaceTest, ABattleEntryThatNeverAdvancesDoesNotBlockTheBattle) {
    const stHonestCase c{"two honest cabinets beside a battle entry from the attract", {3, 1}, 3, {3, 3}};
    ExpectAgreement(c, Run(c.courses, true, NO_FAULT, 60, nullptr, HOSTILE_STALLED));
}

}  // namespace
