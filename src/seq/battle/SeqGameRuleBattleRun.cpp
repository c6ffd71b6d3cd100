// The set-up exchange behind the battle rule pages. Every step polls the
// values the cabinets publish once a frame; no message is awaited as such.
// A wait that lasts too long, or a partner that disappears, raises the
// application's link-failure latch and the frame loop ends the screen.
#include <algorithm>
#include <cstring>
#include <functional>

#include "common/FileCacheManager.h"
#include "common/SeqCache.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "network/Net.h"
#include "seq/SeqFlowShared.h"
#include "seq/battle/BattleSetup.h"
#include "seq/battle/SeqGameRuleBattlePimpl.h"
#include "seq/select/SelectCommon.h"
#include "system/AppSystem.h"
#include "system/Application.h"

using namespace nsBattleSetup;
using nsSeqGameRuleBattle::pixcam;

namespace {

// Run moves a cabinet through 16, 17 and 18 in that order. Each test names one value, so a wait
// whose partners may already be a step ahead has to name both states.
constexpr int kJoinEntry = 15, kJoinAgreed = 16, kJoinSettled = 17, kJoinLeave = 18;
// A cabinet sends at most its own photo and those of seven ghosts, 8 * 45 = 360 chunks, which
// leaves ten passes for each.
constexpr int kPhotoPassLimit = 3600;  // passes, whatever the frame rate

// Falls back to 60 so that the limits built on it, a number of seconds times this rate, do not
// become zero.
int FrameRate() {
    const clAppSystem* s = clAppSystem::getInstance();
    return s && s->getFrameRate() > 0 ? s->getFrameRate() : 60;
}

// Only raises the latch and returns; the caller carries on until the screen is ended from outside,
// and setting the latch again changes nothing.
void Fail() {
    if (clApplication* app = clApplication::getInstance()) app->m_link_force_error = true;
}

bool Member(uint8_t mask, int n) { return (mask >> n) & 1u; }

void PublishBlock(clNet& net, clGhost* ghost) {
    uint8_t block[BLOCK_SIZE];
    for (int k = 0; k < BLOCK_RECORDS; ++k) {
        const stGhostExtract cleared;
        std::memcpy(block + 180 * k, ghost ? ghost->GetExtract(k) : &cleared, 180);
    }
    net.setExtract(block, 0, BLOCK_SIZE);
}

// A car of an entry into the file cache, as the race will build it.
void CacheCar(stGamePlayer* p, enGameCourseId course, bool nitro) {
    clCarConstructParam param;
    param.SetCarId(clGame::GetStGamePlayerCarId(p));
    param.SetParts(*clGame::GetStGamePlayerParts(p));
    param.SetScreenEnv(true);
    param.SetStageId(course);
    param.SetNitro(nitro);
    nsSeqCache::EntryCarCache(param, false, -1);
}

}  // namespace

// Takes the set-up through numbered steps in a fixed order, each using what the former settled:
// group, players, course, seed, ghosts, photos. Partners are seen only through the values they
// publish, so this cabinet keeps publishing while it waits, and the polling loops yield so that
// the pages go on. State shared with the pages is in stPimpl.
void clSeqGameRuleBattleThread::Run(void*) {
    stPimpl& s = *m_pimpl;
    clApplication* app = clApplication::getInstance();
    clGame* game = clGame::getInstance();
    clNet* net = clNet::getInstance();
    clGhost* ghost = clGhost::getInstance();
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    const int rate = FrameRate();
    const int own = net ? std::min(std::max(net->getPcbId(), 0), CABINET_NUM - 1) : 0;
    const int ownEntry = game ? std::min(std::max(int(game->m_pcbId), 0), clGame::kPlayerNum - 1) : 0;
    auto frames = [&](int n, const std::function<void()>& publish) {
        for (int i = 0; i < n; ++i) {
            if (publish) publish();
            Yield();
        }
    };

    // 1.
    frames(10, nullptr);

    // 2. Agreement: the cabinets in the battle entry that have reached these pages.
    uint8_t mask = 0;
    int leader = own;
    for (;;) {
        int counted = 0, agreed = 0, lowest = -1;
        for (int n = 0; net && n < CABINET_NUM; ++n) {
            // A battle entry that never reaches these pages is not waited for.
            if (!net->CheckFound(n) || !net->isBattleEntry(n) || net->isBattleEntryStalled(n, rate)) continue;
            ++counted;
            if (lowest < 0) lowest = n;
            // A cabinet seen once in state 15 or 16 stays in the mask while the others are
            // awaited; step 4 then watches whether it is lost.
            if (net->isJoinState(n, kJoinEntry) || net->isJoinState(n, kJoinAgreed)) {
                ++agreed;
                mask = uint8_t(mask | (1u << n));
            }
        }
        if (counted == 0) {
            leader = own;
            mask = 0;
            break;
        }
        leader = lowest;
        // With cabinets 1 and 3 entered and only 3 on these pages, counted is 2 and agreed 1, so
        // the loop yields; leader is the lowest counted, 1.
        if (agreed == counted) break;
        Yield();
    }

    // 3.
    s.membersSettled = true;
    auto ownFrame = [&] { return game ? game->m_photoFrame[ownEntry] : 0; };
    auto publishMask = [&] {
        if (!net) return;
        net->setBattlePcbBit(mask);
        net->setBattlePcbBitOld(mask);
        net->setCameraFrame(ownFrame());
    };
    if (game) {
        game->m_battlePcbBits = game->m_battlePcbBitsOld = mask;
        game->m_battleLeader = leader;
    }
    publishMask();
    nsSeqSelect::SetJoinState(kJoinAgreed);
    frames(4, publishMask);

    // 4. Readiness.
    auto publishReady = [&] {
        if (net) {
            net->setJoinGhostRandomSeed(s.seed);
            net->setFacePoint(ghost ? ghost->GetDefaultFacePoint() : 0);
        }
        publishMask();
    };
    // lost counts steps in a row and falls back to 0 when all are seen; at 60 steps a second the
    // failure comes on the 241st. total fails the wait after 420 seconds. linger has reached at
    // most 20 when everyone is ready, so at least ten more sends follow, and thirty if nobody had
    // to be waited for.
    for (int lost = 0, total = 0, linger = 0;;) {
        publishReady();
        bool anyLost = false;
        int count = 0, ready = 0;
        for (int n = 0; net && n < CABINET_NUM; ++n) {
            if (!Member(mask, n)) continue;
            ++count;
            if (n != own) {
                if (game) game->m_photoFrame[n] = PartnerFrame(net->getCameraFrame(n));
                if (!net->CheckFound(n) || !net->isFound(n) || net->getConnectError(n)) {
                    anyLost = true;
                    break;
                }
            }
            // A partner may have gone on to 17 already and must still count as ready.
            if (net->isJoinState(n, kJoinAgreed) || net->isJoinState(n, kJoinSettled)) ++ready;
        }
        lost = anyLost ? lost + 1 : 0;
        if (lost > 4 * rate) Fail();
        if (!anyLost && ready == count) {
            while (linger < 30) {
                Yield();
                publishReady();
                ++linger;
            }
            break;
        }
        Yield();
        if (++total > 420 * rate) Fail();
        if (linger < 20) ++linger;
    }

    // 5.
    nsSeqSelect::SetJoinState(kJoinSettled);
    if (net) net->setBattleEntry(false);
    frames(4, nullptr);

    // 6. The final group: everyone that counts this cabinet in.
    uint8_t group = 0;
    // Joins the masks of the cabinets that include this one. For own = 1 and masks 3, 3, 4, 0, the
    // third and fourth lack bit 1 and are left out, so the group is 3.
    for (int n = 0; net && n < CABINET_NUM; ++n) {
        const int published = net->getBattlePcbBit(n);
        if (published & (1 << own)) group = uint8_t(group | (published & 0x0F));
    }
    mask = group;
    if (game) game->m_battlePcbBits = game->m_battlePcbBitsOld = group;
    auto publishFinal = [&] {
        if (!net) return;
        net->setBattlePcbBit(group);
        net->setBattlePcbBitOld(group);
    };
    frames(4, publishFinal);
    if (game)
        for (int n = 0; n < CABINET_NUM; ++n) game->m_battleMember[n] = Member(group, n);

    if (game) {
        // 7. Ghost entries from the cleared slots.
        for (int k = 0; k < BLOCK_RECORDS; ++k) {
            stGamePlayer* p = &game->m_player[k + 4];
            if (ghost) ghost->GetExtractGameHeader(k, p);
            clGame::SetStGamePlayer(p, GAME_PLAYER_GHOST);
        }
        // 8. The partners' players.
        for (int n = 0; net && n < CABINET_NUM; ++n) {
            if (!Member(group, n) || n == own) continue;
            stPartner v;
            v.car = net->getJoinCarId(n);
            v.parts[0] = net->getJoinBodyColorId(n);
            v.parts[1] = net->getJoinVinylId(n);
            v.parts[2] = net->getJoinAeroId(n);
            v.parts[3] = net->getJoinFinId(n);
            v.parts[4] = net->getJoinWingId(n);
            v.parts[5] = net->getJoinBonnetId(n);
            v.parts[6] = net->getJoinWheelId(n);
            net->getJoinPinCode(n, v.pin);
            v.dummyId = net->getDummyGhostId(n);
            v.star = net->getJoinStar(n);
            StorePartner(&game->m_player[n], n, v);
        }
        // 9. Course vote.
        int votes[CABINET_NUM] = {};
        for (int n = 0; n < CABINET_NUM; ++n)
            votes[n] = n == own ? int(game->m_course) : net ? net->getCourse(n) : 0;
        // The result replaces the local choice before the sound, the stage and the cars below are
        // worked out from it. The sound index is one less than the course number.
        game->m_course = RaceCourse(group, votes, game->m_course);
        if (net) net->setRaceSound(game->GetRaceSound(int(game->m_course) - 1));
    }

    // 10. The course and the human cars into the cache.
    if (cache) cache->stop();
    frames(2, nullptr);
    const enGameCourseId course = game ? game->m_course : enGameCourseId(1);
    nsSeqCache::EntryStageCache(course, -1);
    frames(1, nullptr);
    for (int e = 0; game && e < CABINET_NUM; ++e) {
        stGamePlayer* p = &game->m_player[e];
        if (clGame::GetStGamePlayer(p) == 0) continue;
        CacheCar(p, course, game->CheckUsePin(e));
        frames(1, nullptr);
    }
    if (cache) cache->loadWait(-1);
    frames(1, nullptr);
    if (cache) cache->startLoad(clFileCacheManager::SPLIT_256K);

    // 11. One seed for the whole group, then this cabinet's own choice.
    int facePoint = 0;
    // The loop stops at the lowest member, whose seed and face point the whole group then uses:
    // group 10 (binary 1010) takes those of cabinet 1. The seed has to be set before OptionBattle
    // makes its choice.
    for (int n = 0; n < CABINET_NUM; ++n) {
        if (!Member(group, n)) continue;
        if (net && ghost) {
            ghost->SetRandom(unsigned(net->getJoinGhostRandomSeed(n)));
            facePoint = net->getFacePoint(n);
            ghost->SetDefaultFacePoint(facePoint);
        }
        break;
    }
    if (ghost) ghost->OptionBattle();

    // 12. The ghost blocks.
    auto publishReadyFlag = [&] {
        if (net) net->setNextExtract(1);
    };
    for (int waited = 0;;) {
        // Block first, flag second, so a partner that reads 1 finds this choice already published.
        // Both are repeated until every member, this cabinet included, shows 1.
        if (net) PublishBlock(*net, ghost);
        publishReadyFlag();
        bool all = true;
        for (int n = 0; net && n < CABINET_NUM; ++n)
            if (Member(group, n) && net->getNextExtract(n) != 1) all = false;
        if (all) break;
        Yield();
        if (++waited > 60 * rate) Fail();
    }
    if (cache) cache->stop();
    // Only the flag is renewed from here on: the block stays as sent, so a slower partner still
    // reads this cabinet's choice and not the merged list.
    frames(1, publishReadyFlag);

    // 13. Nobody left or joined since the group was settled.
    if (game && net) {
        bool present[CABINET_NUM];
        int published[CABINET_NUM];
        for (int n = 0; n < CABINET_NUM; ++n) {
            present[n] = net->CheckFound(n);
            published[n] = net->getBattlePcbBit(n);
        }
        if (GroupChanged(own, game->m_battlePcbBits, game->m_battleMember, present, published)) Fail();
        for (int n = 0; n < CABINET_NUM; ++n) game->m_battleMember[n] = Member(game->m_battlePcbBits, n);
    }

    // 14. The same seven ghosts on every cabinet.
    if (game && ghost) {
        int humans = 0;
        game->GetBattleNumber(&humans);
        stGhostExtract blocks[CABINET_NUM][BLOCK_RECORDS];
        for (int n = 0; n < CABINET_NUM; ++n) {
            if (!Member(group, n)) continue;
            uint8_t bytes[BLOCK_SIZE] = {};
            // A block that cannot be read leaves default records in place, so MergeBlocks still
            // gets a full table.
            if (!net || !net->getExtract(n, bytes, 0, BLOCK_SIZE)) continue;
            for (int k = 0; k < BLOCK_RECORDS; ++k) std::memcpy(&blocks[n][k], bytes + 180 * k, 180);
        }
        // Works from the published blocks, the own one too, and the shared face point, so that the
        // cabinets merge equal input.
        MergeBlocks(*ghost, group, humans, facePoint, blocks);
    }

    // 15. The race set-up and the ghosts' cars.
    frames(10, publishReadyFlag);
    if (game) game->SetSConfigPlay(false);
    if (cache) cache->stop();
    frames(2, publishReadyFlag);
    for (int e = 4; game && e < clGame::kPlayerNum; ++e) {
        stGamePlayer* p = &game->m_player[e];
        if (clGame::GetStGamePlayer(p) == 0) continue;
        CacheCar(p, course, game->CheckUsePin(e));
        frames(1, publishReadyFlag);
    }
    // The race's first frame draws every entrant's marker with its camera frame.
    nsSeqFlow::EntryRivalFrameCache(-1);
    if (cache) cache->loadWait(-1);
    frames(1, publishReadyFlag);
    if (cache) cache->stop();
    // Each cabinet published its own race sound in step 9; the leader's is used so that the group
    // agrees.
    if (game && net) game->SetRaceSound(int(game->m_course) - 1, net->getRaceSound(game->m_battleLeader));
    // Draw fills the photo slots when it sees this flag; the ten steps after it give Draw time
    // before ExchangePhotos loads its first chunk.
    s.preparePhotos = true;
    frames(10, publishReadyFlag);
    if (cache) cache->startLoad(clFileCacheManager::SPLIT_256K);
    frames(1, publishReadyFlag);

    // 16.
    if (game && game->m_mode == GAME_MODE_BATTLE && net) ExchangePhotos();

    // 17.
    s.membersSettled = true;
    if (cache)
        while (const int waiting = cache->getLoadWaitCount()) frames(std::max(waiting / 2, 1), nullptr);

    // 18. Until the title page loops.
    for (int waited = 0; !(s.page == 0 && (s.phase == 3 || s.phase == 8));) {
        // Phases 3 and 8 are the loops of the first and second title; the yields in here are what
        // drive the pages towards them.
        frames(1, publishReadyFlag);
        if (++waited > 30 * rate) Fail();
    }

    // 19. Everyone ready to leave.
    nsSeqSelect::SetJoinState(kJoinLeave);
    // Step 20 must not start early: leaving runs the destructor, which empties this cabinet's face
    // record, and a partner still in its photo exchange would miss the closing 255.
    for (int waited = 0;;) {
        publishReadyFlag();
        bool all = true;
        for (int n = 0; net && n < CABINET_NUM; ++n)
            if (Member(group, n) && !net->isJoinState(n, kJoinLeave)) all = false;
        if (all) break;
        Yield();
        if (++waited > 30 * rate) Fail();
    }

    // 20. Out together.
    s.titleHold = false;
    for (int waited = 0; !(s.done && s.pageEnd);) {
        frames(1, publishReadyFlag);
        if (++waited > 30 * rate) Fail();
    }

    // 21.
    if (app) app->m_next_seq = 0;
}

// Runs clFaceExchange over the link until it reports the end or the pass limit is hit. Needs clNet
// and clGame to exist, which Run tests before the call. Chunks go straight into pixcam, so the
// received flags there are the result.
void clSeqGameRuleBattleThread::ExchangePhotos() {
    stPimpl& s = *m_pimpl;
    clNet* net = clNet::getInstance();
    clGame* game = clGame::getInstance();
    clGhost* ghost = clGhost::getInstance();
    const int own = std::min(std::max(net->getPcbId(), 0), CABINET_NUM - 1);
    // Who may fill each slot: a cabinet its own player, and the ghosts it chose.
    nsFaceExchange::tdSlotOwners owners;
    owners.fill(-1);
    for (int n = 0; n < CABINET_NUM; ++n) owners[size_t(n)] = int8_t(n);
    for (int e = 4; e < nsFaceExchange::SLOT_NUM && ghost; ++e) {
        const stGhostExtract* x = ghost->GetExtract(e - 4);
        if (x && !x->IsFree() && x->m_pcb < CABINET_NUM && x->m_db != GHOST_DB_DEFAULT)
            owners[size_t(e)] = int8_t(x->m_pcb);
    }
    // Group 11 (binary 1011) with own = 1 gives 9, cabinets 0 and 3. With nobody else in the group
    // the mask is 0 and the exchange runs through without waiting.
    const uint8_t targets = uint8_t(game->m_battlePcbBits & ~(1u << own) & 0x0F);
    nsFaceExchange::clFaceExchange exchange(own, targets, pixcam, owners);
    exchange.Start();
    stNetFaceData bytes;
    auto publish = [&] {
        s.face = exchange.Record();
        nsFaceExchange::Pack(s.face, &bytes);
        net->setFaceData(bytes);
        net->setNextExtract(1);
    };
    // Sends the first chunk four times before any record is read, which gives partners time to
    // replace their empty ones.
    for (int i = 0; i < 4; ++i) {
        publish();
        Yield();
    }
    for (s.photoPasses = 0;;) {
        if (++s.photoPasses > kPhotoPassLimit) {
            // A receiver that stopped answering: only complete photos count.
            Fail();
            break;
        }
        nsFaceExchange::stFaceRecord records[CABINET_NUM];
        const nsFaceExchange::stFaceRecord* peers[CABINET_NUM] = {};
        for (int p = 0; p < CABINET_NUM; ++p) {
            if (p == own || !net->CheckFound(p)) continue;
            if (const stNetFaceData* d = net->getFaceData(p)) {
                nsFaceExchange::Unpack(*d, &records[p]);
                peers[p] = &records[p];
            }
        }
        const bool finished = exchange.Pass(peers);
        // Also sent in the finishing pass, so partners still see the closing record they wait for.
        publish();
        s.copiedChunks = exchange.CopiedChunks();
        s.refusedChunks = exchange.RefusedChunks();
        if (finished) break;
        Yield();
    }
}
