/*
 * Runs the rule pages and the result screen as fibers that leave 0 in m_next_seq when they end. A
 * page plays its animation in, holds it for 180 frames, does the link work that belongs to it and
 * waits for the animation to finish. On page 1 the ghost table passes from cabinet to cabinet in
 * turn. Page 2 fills l_slots in its constructor, swaps them with the group in ExchangePhotos and
 * stores what arrived in its destructor, so the slots must last until the page is destroyed.
 */
#include "seq/battle/SeqGameRulePages.h"

#include <cstring>

#include "common/ImageResourceManager.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "network/Net.h"
#include "race_console/RaceFinish.h"
#include "seq/battle/FaceExchange.h"
#include "seq/select/SelectCommon.h"
#include "seq/util/menu/game_rule/GameRule2D.h"
#include "system/Application.h"
#include "system/InputDevice.h"
#include "system/LampPack.h"

using namespace nsFaceExchange;

namespace {

constexpr int kJoinRules = 17;
constexpr int kPageFiles[3] = {134, 136, 137};
constexpr int kCourseBackgrounds[4] = {891, 795, 375, 374};  // Chicago, London, San Francisco, New York
constexpr int kRecordSize = 180;
// Records cross the link as raw bytes, record i at offset i * 180, so cabinets must agree on this
// size or the records after the first would be read from the wrong place.
static_assert(sizeof(stGhostExtract) == kRecordSize, "ghost record layout on the link");
constexpr int kTableSize = kRecordSize * clGhost::EXTRACT_NUM;
constexpr int kOwnPhoto = 2326, kEntryPhoto = 2327;

// One table for the file, used by whichever photo page exists.
stPhotoSlot l_slots[SLOT_NUM];

bool Battle() {
    const clGame* g = clGame::getInstance();
    return g && g->m_mode == GAME_MODE_BATTLE;
}

// The result serves as an array index and as a shift count, so a missing net or an index outside
// the cabinets becomes 0.
int OwnIndex() {
    const clNet* net = clNet::getInstance();
    const int own = net ? net->getPcbId() : 0;
    return own >= 0 && own < CABINET_NUM ? own : 0;
}

void PublishTable(clNet& net, clGhost& ghost) {
    uint8_t table[kTableSize];
    for (int i = 0; i < clGhost::EXTRACT_NUM; ++i)
        std::memcpy(table + i * kRecordSize, ghost.GetExtract(i), kRecordSize);
    net.setExtract(table, 0, kTableSize);
}

}  // namespace

bool nsSeqGameRulePages::RelayedRecordValid(const stGhostExtract& r, uint8_t groupMask) {
    // The range test comes first because the owner is then used as a shift count. With groupMask
    // 0b0101 owners 0 and 2 pass and owner 1 is refused.
    return r.m_pcb < CABINET_NUM && (groupMask & (1u << r.m_pcb)) && r.m_db >= GHOST_DB_PIN &&
           r.m_db <= GHOST_DB_DEFAULT && r.m_car >= 1 && r.m_car <= 8;
}

struct clSeqGameRulePageThread::stPimpl {
    int page = 1;
    std::unique_ptr<cl2DAnimeBase> widget;
    std::unique_ptr<clLampPack> lamps;
    // Set once in the constructor; it decides whether Run exchanges photos and whether the
    // destructor stores them.
    bool photos = false;  // page 2 in a battle
};

// The page must be 1 to 3, since page - 1 indexes the file table here and the name table in
// SeqName.
clSeqGameRulePageThread::clSeqGameRulePageThread(int page) : m_pimpl(std::make_unique<stPimpl>()) {
    stPimpl& p = *m_pimpl;
    p.page = page;
    if (page == 1)
        p.widget = std::make_unique<clGameRule1_2D>();
    else if (page == 2)
        p.widget = std::make_unique<clGameRule2_2D>();
    else
        p.widget = std::make_unique<clGameRule3_2D>();
    p.widget->anime->setAnime(kPageFiles[page - 1], 4, 0, 35, 1);
    if (page == 1) {
        if (clImageResourceManager* images = clImageResourceManager::getInstance())
            for (int id : kCourseBackgrounds) images->load(id, false);
        const clGame* g = clGame::getInstance();
        const int course = g ? int(g->m_course) : 1;
        // Course 3, for example, shows image 375 wherever the animation uses 891. A course outside
        // 1 to 4 leaves the animation's own image in place.
        if (course >= 1 && course <= 4) p.widget->anime->setImageReplace(kCourseBackgrounds[0], kCourseBackgrounds[course - 1]);
    }
    p.lamps = std::make_unique<clLampPack>();
    p.lamps->SetType(clLampPack::TYPE_GAME_MENU);
    p.lamps->requestSwitch3D = true;
    if (page == 2 && Battle()) {
        p.photos = true;
        clGhost* ghost = clGhost::getInstance();
        if (ghost) ghost->ExtractFaceLoad();
        const clImageResourceManager* images = clImageResourceManager::getInstance();
        const int own = OwnIndex();
        for (int e = 0; e < SLOT_NUM; ++e) {
            stPhotoSlot& s = l_slots[e];
            // The slots outlive the page, so flags from an earlier visit must be cleared, even
            // when no image manager is there to fill them.
            s.send = s.received = 0;
            if (!images) continue;
            if (e == own) {
                s.send = images->getPixcamBuffer(kOwnPhoto, s.pixels, PHOTO_SIZE) ? 1 : 0;
            } else if (e >= 4 && ghost) {
                // Slots from 4 on stand for the ghost records, slot 5 for record 1. A cabinet
                // sends the photo of a ghost it owns itself, unless the ghost comes from the
                // default database.
                const stGhostExtract* x = ghost->GetExtract(e - 4);
                if (x && !x->IsFree() && x->m_pcb == own && x->m_db != GHOST_DB_DEFAULT)
                    s.send = images->getPixcamBuffer(kEntryPhoto + e, s.pixels, PHOTO_SIZE) ? 1 : 0;
            }
        }
    }
}

// Photos that arrived go into the entry images, slot 5 into 2327 + 5 = 2332. Slots without the
// received flag leave their image as it was.
clSeqGameRulePageThread::~clSeqGameRulePageThread() {
    stPimpl& p = *m_pimpl;
    if (p.photos)
        if (clImageResourceManager* images = clImageResourceManager::getInstance())
            for (int e = 0; e < SLOT_NUM; ++e)
                if (l_slots[e].received) images->setPixcamBuffer(kEntryPhoto + e, l_slots[e].pixels, PHOTO_SIZE);
    p.lamps.reset();
    p.widget.reset();
}

const char* clSeqGameRulePageThread::SeqName() const {
    static const char* const kNames[3] = {"RULE PAGE 1", "RULE PAGE 2", "RULE PAGE 3"};
    return kNames[m_pimpl->page - 1];
}

// One frame of the page. The waits in Run, Relay and ExchangePhotos go through here, so the
// animation, the lamps and the join state are kept up while the link work is pending.
void clSeqGameRulePageThread::Yield() {
    m_pimpl->widget->Update();
    m_pimpl->lamps->Update();
    nsSeqSelect::SetJoinState(kJoinRules);
    clFiber::Yield();
}

void clSeqGameRulePageThread::Draw() { m_pimpl->widget->Draw(); }

// A turn counter runs from 0 to the group size. With three cabinets, place 0 chooses and publishes
// 1, place 1 sees 1, chooses and publishes 2, and place 2 publishes 3, which ends the loop on each
// cabinet that reads it.
void clSeqGameRulePageThread::Relay() {
    clGame* game = clGame::getInstance();
    clNet* net = clNet::getInstance();
    clGhost* ghost = clGhost::getInstance();
    if (!game || !net || !ghost) return;
    int count = 0;
    const int place = game->GetBattleNumber(&count);
    const uint8_t group = game->m_battlePcbBits;
    int counter = 0;
    // Makes this cabinet's choice on top of the table now held in clGhost, then publishes the next
    // turn number, the face point and the table, with no yield in between.
    auto choose = [&] {
        ghost->ExtractExec(-1);
        net->setNextExtract(counter + 1);
        net->setFacePoint(ghost->GetDefaultFacePoint());
        PublishTable(*net, *ghost);
    };
    // Nobody else primes the relay: the first cabinet of the group chooses at once.
    if (place == 0 && count > 0) choose();
    while (counter < count) {
        for (int k = 0; k < CABINET_NUM; ++k) {
            // The own cabinet is not skipped: the counter moves only by numbers read here, so the
            // last cabinet leaves the loop by reading back its own.
            if (!(group & (1u << k))) continue;
            const int next = net->getNextExtract(k);
            // A number already reached is ignored, so a table is taken over once and an older one
            // cannot overwrite a newer one.
            if (counter >= next) continue;
            counter = next;
            uint8_t table[kTableSize];
            // If the table cannot be read, the local one stays, but the turn still advances.
            if (net->getExtract(k, table, 0, kTableSize))
                for (int i = 0; i < clGhost::EXTRACT_NUM; ++i) {
                    stGhostExtract r;
                    std::memcpy(&r, table + i * kRecordSize, kRecordSize);
                    *ghost->GetExtract(i) = nsSeqGameRulePages::RelayedRecordValid(r, group) ? r : stGhostExtract();
                }
            ghost->SetDefaultFacePoint(net->getFacePoint(k));
            // The choice must follow the copy above, so that it starts from what the cabinets
            // before this one have chosen.
            if (counter == place) choose();
        }
        Yield();
    }
}

void clSeqGameRulePageThread::ExchangePhotos() {
    clNet* net = clNet::getInstance();
    const clGame* game = clGame::getInstance();
    const clGhost* ghost = clGhost::getInstance();
    if (!net || !game) return;
    const int own = OwnIndex();
    tdSlotOwners owners;
    owners.fill(-1);
    // A cabinet owns the slot of its own index. Ghost slots go to the cabinet named in the record,
    // so record 1 with m_pcb 2 gives owners[5] = 2; the rest keep -1.
    for (int n = 0; n < CABINET_NUM; ++n) owners[size_t(n)] = int8_t(n);
    for (int e = 4; e < SLOT_NUM && ghost; ++e) {
        const stGhostExtract* x = const_cast<clGhost*>(ghost)->GetExtract(e - 4);
        if (x && !x->IsFree() && x->m_pcb < CABINET_NUM && x->m_db != GHOST_DB_DEFAULT) owners[size_t(e)] = int8_t(x->m_pcb);
    }
    // The exclusive or takes this cabinet out of its own peer mask: own 1 and bits 0b0111 give
    // 0b0101. It relies on the own bit being set in the group.
    clFaceExchange exchange(own, uint8_t(game->m_battlePcbBits ^ (1u << own)), l_slots, owners);
    stNetFaceData bytes;
    exchange.Start();
    Pack(exchange.Record(), &bytes);
    // The starting record goes out a frame before the first pass, so the peers have something to
    // read.
    net->setFaceData(bytes);
    Yield();
    // The bound ends the exchange after 3600 frames, a minute at 60 frames per second, even if a
    // peer never completes. Photos received by then are still stored.
    for (int pass = 0; pass < 3600; ++pass) {
        stFaceRecord records[CABINET_NUM];
        // A null entry tells the exchange that there is nothing from that cabinet in this pass: it
        // is this one, it is not allowed, or it has no face data.
        const stFaceRecord* peers[CABINET_NUM] = {};
        for (int k = 0; k < CABINET_NUM; ++k) {
            if (k == own || !net->isAllow(k)) continue;
            if (const stNetFaceData* d = net->getFaceData(k)) {
                Unpack(*d, &records[k]);
                peers[k] = &records[k];
            }
        }
        const bool done = exchange.Pass(peers);
        // Published even when the pass reports the end, because the peers may still need the final
        // record to finish their own side.
        Pack(exchange.Record(), &bytes);
        net->setFaceData(bytes);
        if (done) break;
        Yield();
    }
}

void clSeqGameRulePageThread::Run(void*) {
    stPimpl& p = *m_pimpl;
    cl2DAnimeBase& w = *p.widget;
    if (p.page == 1) nsSeqSelect::Oneshot(183);
    if (p.page == 3) nsSeqSelect::Oneshot(185);
    while (!nsSeqSelect::Ended(*w.anime)) Yield();
    w.AppearFirst();
    for (int i = 0; i < 180; ++i) Yield();
    if (p.page == 1) {
        // Page 1 decides before the relay, so its closing animation runs while the turns go round.
        // Page 2 decides after the exchange and stays up until the photos are through.
        w.Decide();
        Relay();
    } else if (p.page == 2 && p.photos) {
        ExchangePhotos();
        w.Decide();
    } else {
        w.Decide();
    }
    while (!nsSeqSelect::Ended(*w.anime)) Yield();
    if (p.page == 1)
        for (int i = 0; i < 30; ++i) Yield();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

clSeqResultThread::clSeqResultThread() : m_finish(std::make_unique<clRaceFinish>()) {}
// Defined here because the header only declares clRaceFinish, and the unique_ptr needs the
// complete type to delete it.
clSeqResultThread::~clSeqResultThread() = default;

void clSeqResultThread::Run(void*) {
    for (;;) {
        const clInputDevice* input = clInputDevice::getInstance();
        if (input && input->getTrigger(2, 255)) break;
        m_finish->Update();
        clFiber::Yield();
    }
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

void clSeqResultThread::Draw() {
    clGame::DrawPrint(30, 30, "[3-11] Result", 6, 3);
    m_finish->Draw();
}

namespace {
template <class T>
int RunScreen() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<T>() : 0;
}
}  // namespace

int SeqGameRule1() { return RunScreen<clSeqGameRule1Thread>(); }
int SeqGameRule2() { return RunScreen<clSeqGameRule2Thread>(); }
int SeqGameRule3() { return RunScreen<clSeqGameRule3Thread>(); }
int SeqResult() { return RunScreen<clSeqResultThread>(); }
