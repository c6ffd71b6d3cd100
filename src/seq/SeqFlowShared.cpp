/*
 * Gathers single steps that several flows need: copying an id into its network form, resetting
 * flags on the attract object, freeing or caching pictures, and choosing numbers for dummy ghosts.
 * No state is kept between calls. Functions that work on a singleton fetch it at call time and do
 * nothing, or return 0 or false, when it is absent. The attract hooks run the other way: they
 * place pointers to local functions in nsGameHooks, through which the attract state can be reached
 * from there.
 */
#include "seq/SeqFlowShared.h"

#include <algorithm>

#include "game/Game.h"
#include "game/ghost/GhostId.h"
#include "seq/AtractGame.h"
#include "system/GameHooks.h"

stNetGhostId nsSeqFlow::NetGhostId(const clGhostId& id) {
    stNetGhostId out;
    out.type = id.m_type;
    out.number = id.m_number;
    out.pcbId = id.m_pcbid;
    return out;
}

int nsSeqFlow::OwnEntry() {
    const clGame* game = clGame::getInstance();
    if (!game) return 0;
    return game->m_pcbId >= 0 && game->m_pcbId <= 10 ? game->m_pcbId : 0;
}

void nsSeqFlow::SetAttractTestModeEntry() {
    if (clAtractGame* atract = clAtractGame::getInstance()) {
        atract->m_bgId = 1;
        atract->m_waitReturn = false;
    }
}

void nsSeqFlow::ClearAttractRunning() {
    if (clAtractGame* atract = clAtractGame::getInstance()) atract->m_attractRun = false;
}

void nsSeqFlow::ClearAttractWaitReturn() {
    if (clAtractGame* atract = clAtractGame::getInstance()) atract->m_waitReturn = false;
}

#include "common/Bound.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/SeqCache.h"

void nsSeqFlow::EntryRivalFrameCache(int key) {
    const clGame* game = clGame::getInstance();
    if (!game) return;
    for (int e = 0; e < clGame::kPlayerNum; ++e) {
        if (clGame::GetStGamePlayer(&game->m_player[e]) == 0) continue;
        // The stored frame number is clamped to 0..10 before the lookup, so -1 is read as 0 and 14
        // as 10.
        const int frame =
            game->GetCamFrameImageId(e, std::min(std::max(int(game->m_photoFrame[e]), 0), 10), 1);
        if (frame <= 1) continue;  // no frame, or the blank picture
        const nsSeqCache::stCacheRow row{1, frame, nullptr};
        nsSeqCache::EntryRows(&row, 1, key);
    }
}

void nsSeqFlow::FreeImageGroup(int group) {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!images) return;
    for (int id = IMAGE_FILE_COUNT - 1; id >= 0; --id) {
        const clImageResourceManager::stFileData* row = images->getFileData(id);
        if (row && static_cast<int>(row->sceneId) == group) images->free(id, true);
    }
}

uint32_t nsSeqFlow::SerialCabinetNumber(const std::string& serial) {
    // The remainder is taken at every digit, so the value stays below 1000000000 and a serial of
    // any length cannot overflow: 123456789012 ends as 456789012.
    uint64_t value = 0;
    for (char c : serial)
        if (c >= '0' && c <= '9') value = (value * 10 + static_cast<uint64_t>(c - '0')) % 1000000000ull;
    return static_cast<uint32_t>(value);
}

clGhostId nsSeqFlow::NextDummyGhostId(uint32_t stored, uint32_t base, uint32_t cabinet,
                                      bool (*used)(const clGhostId&, void*), void* context, uint32_t* next) {
    constexpr uint32_t kRange = 10000;
    const uint32_t limit = base + kRange;
    uint32_t n = stored >= base && stored < limit ? stored : base;
    clGhostId candidate(clGhostId::DMY, 0, cabinet);
    for (uint32_t tries = 0; tries < kRange; ++tries) {
        // The cut to 999999 applies to the id alone; n itself goes on counting within the range.
        const uint32_t number = n > 999999u ? 999999u : n;
        // Wraps at the end of the range: with base 5000, 14999 is followed by 5000. As n moves on
        // before the candidate is tested, the number handed back through next is the one after the
        // returned id.
        if (++n >= limit) n = base;
        candidate = clGhostId(clGhostId::DMY, static_cast<int>(number), static_cast<int>(cabinet));
        if (!used || !used(candidate, context)) break;
    }
    if (next) *next = n;
    return candidate;
}

nsSeqFlow::emBattleOffer nsSeqFlow::BattleEntryOffer(bool lost, bool agree, int found, int* miss) {
    constexpr int kMissLimit = 50;
    if (lost) return OFFER_OFF;
    // Misses 1 to 50 keep the entry and the 51st withdraws it. The count goes back to 0 only on an
    // agreed play that finds two or more cabinets.
    if (!agree) return ++*miss > kMissLimit ? OFFER_OFF : OFFER_KEEP;
    if (found >= 2) {
        *miss = 0;
        return OFFER_ON;
    }
    return OFFER_OFF;
}

bool nsSeqFlow::ContinueImpossible(int coinError, bool serviceError, int credits, int cost) {
    // Credits equal to the cost still allow a continue, whatever the error flags say.
    return (coinError == 1 || serviceError) && credits < cost;
}

namespace {
bool AttractStartReady() {
    const clAtractGame* atract = clAtractGame::getInstance();
    return atract && atract->m_startCheck;
}
void ClearAttractLoop() {
    if (clAtractGame* atract = clAtractGame::getInstance()) atract->m_loopCount = 0;
}
}  // namespace

void nsSeqFlow::InstallAttractHooks(bool on) {
    nsGameHooks::pIsAttractStartReady = on ? &AttractStartReady : nullptr;
    nsGameHooks::pClearAttractLoop = on ? &ClearAttractLoop : nullptr;
}
