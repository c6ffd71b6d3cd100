/*
 * Merges the ghost records of up to four linked cabinets, running as a fiber. A pass settles the
 * party, exchanges pre-data and record lists, judges from the lists who lacks what, and sends the
 * records cabinet by cabinet. Cabinets keep in step through a published join state, which
 * SyncJoinState sets and then awaits from the partners. m_result is the common stop signal: a step
 * that fails sets it, and callers test it before going on. Boot mode makes one pass, while attract
 * mode repeats its passes.
 */
#include "seq/SeqGhostMergeThread.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "common/FileSaveSystem.h"
#include "common/FileSaveSystemASyncRemove.h"
#include "common/Log.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "system/AppSystem.h"
#include "system/Application.h"

namespace {

// Lies just below the ranges InRange accepts for a running pass, 29..40 at boot and 41..52 in the
// attract, so a partner that publishes it counts as having left.
constexpr int STATE_NONE = 28;
// Limits are used up by Factor() on each turn of a waiting loop: 3600 lasts 3600 turns at a factor
// of 1 and 1800 at a factor of 2.
constexpr float SYNC_LIMIT = 3600.0f;
constexpr float BOOT_LIMIT = 18000.0f;
constexpr int SEARCH_STEP = 100;

double SystemClock() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
std::atomic<clSeqGhostMergeThread::tdClock> g_clock{nullptr};
double Now() {
    // Loaded once, so that the pointer tested is also the pointer called, even if setClock runs in
    // between.
    const clSeqGhostMergeThread::tdClock c = g_clock.load();
    return c ? c() : SystemClock();
}

// The amount timers lose per turn. The fallback of 1 keeps them running without an app system,
// where 0 would make the waits endless.
float Factor() {
    const clAppSystem* a = clAppSystem::getInstance();
    return a ? a->getFramePer() : 1.0f;
}
clNet* Net() { return clNet::getInstance(); }
int OwnId() { return Net() ? Net()->getPcbId() : 0; }
bool Linked(int i) { return Net() && Net()->isAllow(i) && Net()->isConnect(i); }
int JoinState(int i) { return Net() ? Net()->getMergeJoinState(i) : 0; }
void Publish(int state) {
    if (clNet* n = Net()) n->setMergeJoinState(state);
}
void SetMerging(bool on) {
    if (clGame* g = clGame::getInstance()) g->m_mergeRunning = on;
}
void SetTestLock(bool on) {
    if (clApplication* a = clApplication::getInstance()) a->m_no_error_check = on;
}

bool PinDigits(const tdPinCode& pin) {
    for (const auto& d : pin)
        if (d < 0 || d > 9) return false;
    return true;
}

}  // namespace

void clSeqGhostMergeThread::setClock(tdClock clock) { g_clock = clock; }

clSeqGhostMergeThread::clSeqGhostMergeThread() : m_cursor(m_plan.end()) { m_lastYield = Now(); }

// Partners judge this cabinet by its published state, so that state is withdrawn before the object
// goes.
clSeqGhostMergeThread::~clSeqGhostMergeThread() {
    Publish(STATE_NONE);
    SetMerging(false);
    m_done = true;
}

// --- shared rules ---------------------------------------------------------------

void clSeqGhostMergeThread::PublishLinkCounts() {
    clNet* net = Net();
    clGhostManager* store = clGhostManager::getInstance();
    if (!net) return;
    const int32_t* received = net->GetLocalTargetReceiveCounts();
    int pinStore = 0, nonPinStore = 0;
    if (store) {
        pinStore = static_cast<int>(store->getPinPlayerSize());
        for (int c = 0; c < 4; ++c) nonPinStore += static_cast<int>(store->getNonPinPlayerSize(c));
    }
    net->SetMergeDispTargetCounts(m_pinSent, received[0], pinStore, m_nonPinSent, received[1], nonPinStore);
}

// The class gives up its fiber only here, so during the transfer the counts that DrawState reads
// are refreshed at every yield.
void clSeqGhostMergeThread::Yield() {
    if (m_step == STEP_TRANSFER) PublishLinkCounts();
    clFiber::Yield();
}

// Yields at least once, even for 0 units, because the test follows the yield; at a factor of 1, 60
// units take 60 yields. Neither the timer nor the party is checked meanwhile.
void clSeqGhostMergeThread::Wait(float units) {
    do {
        units -= Factor();
        Yield();
    } while (units > 0);
}

void clSeqGhostMergeThread::ResetYieldTimer() { m_lastYield = Now(); }

// Yields only once the time budget since m_lastYield is used up, so long loops can call it for
// every item. The clock is read again after the yield, or the time spent away would be charged to
// the next slice. True tells the caller that other code has run in between.
bool clSeqGhostMergeThread::TimerYield() {
    const double budget = m_mode == MODE_ATTRACT ? 1.0 / 120.0 : 0.015;
    const double now = Now();
    if (now - m_lastYield < budget) return false;
    Yield();
    m_lastYield = Now();
    return true;
}

// Within this class only RunBoot arms the timer, so attract passes are not ended here. A result
// that is already set is kept.
void clSeqGhostMergeThread::CheckTimeOut() {
    if (m_result || !m_timerActive) return;
    m_timer -= Factor();
    if (m_timer > 0) {
        m_dispTimer = m_timer;
        return;
    }
    m_timer = m_dispTimer = 0;
    m_result = RESULT_TIME_OUT;
}

bool clSeqGhostMergeThread::InRange(int state) const {
    if (m_mode == MODE_BOOT) return state >= 29 && state <= 40;
    if (m_mode == MODE_ATTRACT) return state >= 41 && state <= 52;
    return state == STATE_NONE;
}

// A partner is lost when its link is gone or when its published state is outside this mode's
// range; the first loss found is the one recorded. m_partyCheck must stay false until the party is
// settled, since m_party is still being filled before that.
void clSeqGhostMergeThread::CheckParty() {
    if (m_result || !m_partyCheck) return;
    const int own = OwnId();
    for (int i = 0; i < 4; ++i) {
        if (!m_party[i] || i == own) continue;
        if (!Linked(i)) {
            m_result = RESULT_PARTNER_GONE;
            return;
        }
        if (!InRange(JoinState(i))) {
            m_result = RESULT_PARTNER_LEFT;
            return;
        }
    }
}

// The timer comes first, so a time-out wins when a partner is lost in the same turn.
void clSeqGhostMergeThread::Standard() {
    CheckTimeOut();
    CheckParty();
}

// Partners must show exactly this state; a later one does not count. `unlimited` lifts only the
// limit of this wait, while the pass timer and the party check can still end it.
void clSeqGhostMergeThread::SyncJoinState(int state, bool unlimited) {
    Publish(state);
    float limit = SYNC_LIMIT;
    const int own = OwnId();
    for (;;) {
        if (!unlimited) {
            limit -= Factor();
            if (limit <= 0) {
                m_result = RESULT_SYNC_TIME_OUT;
                return;
            }
        }
        bool all = true;
        for (int i = 0; i < 4; ++i)
            if (m_party[i] && i != own && JoinState(i) != state) all = false;
        if (all) {
            // Holds the agreed state for 60 more units, so a partner that looks a little later
            // still finds it before this cabinet publishes its next one.
            Wait(60);
            return;
        }
        Standard();
        if (m_result) return;
        Yield();
    }
}

// --- life ------------------------------------------------------------------------

int64_t clSeqGhostMergeThread::StoreDate() {
    const clGhostManager* store = clGhostManager::getInstance();
    if (!store) return clDateTime().getTimeCount();
    return std::max(store->getPinDataListDate().getTimeCount(),
                    store->getNonPinDataListDate().getTimeCount());
}

bool clSeqGhostMergeThread::StoreHasRecords() {
    const clGhostManager* store = clGhostManager::getInstance();
    if (!store) return false;
    if (store->getPinPlayerSize() > 0) return true;
    for (int c = 0; c < 4; ++c)
        if (store->getNonPinPlayerSize(c) > 0) return true;
    return false;
}

namespace {
clDateTime Later(const clGhostManager* store) {
    if (!store) return clDateTime();
    const clDateTime a = store->getPinDataListDate(), b = store->getNonPinDataListDate();
    return a < b ? b : a;
}
}  // namespace

// Puts the pass back to its start. The remembered dates are left alone, because SyncPreData
// compares them in the next attract pass.
void clSeqGhostMergeThread::InitMerge() {
    m_step = STEP_IDLE;
    m_result = RESULT_NONE;
    m_timerActive = m_partyCheck = m_transfer = false;
    m_toSend = m_pinInPlan = m_nonPinInPlan = m_pinSent = m_nonPinSent = m_sent = 0;
    for (int& s : m_screen) s = 0;
    m_message = 0;
    m_dispTimer = 0;
    if (clNet* net = Net()) {
        net->resetMergePreData();
        net->resetMergeAftData();
        // The pre-data that SyncPreData exchanges is filled here, so it describes the store as it
        // was when the pass was set up.
        net->setMergePreHasGhost(StoreHasRecords());
        net->setMergePreLastTime(Later(clGhostManager::getInstance()));
        net->setTargetList();
        net->setMergeJoinState(STATE_NONE);
        // -1 means that no transfer is under way. MergeTarget raises negative counts of a partner
        // to 0, so such a partner is not given a turn.
        net->setMergeTargetSendCount(-1);
        net->setMergeTargetNeedSendCount(-1);
        net->ResetLocalTargetReceiveCounts();
    }
    SetMerging(false);
}

void clSeqGhostMergeThread::InitBoot() { InitMerge(); }

void clSeqGhostMergeThread::InitAttract() {
    InitMerge();
    // Makes the first pass look for a partner that is already waiting in state 42.
    m_rejoin = true;
}

void clSeqGhostMergeThread::Init() {
    // Any other mode leaves m_done and the merge data untouched.
    if (m_mode != MODE_BOOT && m_mode != MODE_ATTRACT) return;
    m_done = false;
    if (m_mode == MODE_ATTRACT)
        InitAttract();
    else
        InitBoot();
}

void clSeqGhostMergeThread::End() {
    Publish(STATE_NONE);
    SetMerging(false);
    m_done = true;
}

void clSeqGhostMergeThread::ClearMergeSetting() {
    clFileSaveSystem::remove("merge_setting.csv");
    if (clNet* net = Net()) net->resetMergePreData();
}

void clSeqGhostMergeThread::Run(void*) {
    while (!m_start) Yield();
    if (m_mode == MODE_BOOT) {
        RunBoot();
        return;
    }
    if (m_mode == MODE_ATTRACT) {
        // RunAttract comes back only when WaitStack ends with a result. The next call finds that
        // result still set and goes straight to the recovery. While m_done is set, the loop yields
        // before calling again.
        for (;;) {
            RunAttract();
            if (!m_done) Yield();
            while (m_done) Yield();
        }
    }
    for (;;) Yield();
}

// Withdraws from the merge as End does, and also clears the send counts and the test lock. Leaving
// STEP_TRANSFER stops Yield from publishing counts.
void clSeqGhostMergeThread::EndMerge() {
    m_done = true;
    m_step = STEP_IDLE;
    Publish(STATE_NONE);
    if (clNet* net = Net()) {
        net->setMergeTargetSendCount(-1);
        net->setMergeTargetNeedSendCount(-1);
        net->ResetLocalTargetReceiveCounts();
    }
    SetMerging(false);
    m_transfer = false;
    SetTestLock(false);
}

// The party check begins once the party is known. The timer, the warning and the test lock begin
// only after the pre-data has shown that there are records to merge. EndMerge runs whatever the
// result, so the lock is released after a failure too.
void clSeqGhostMergeThread::RunBoot() {
    DecideParty();
    if (!m_result) {
        m_partyCheck = true;
        SyncPreData();
    }
    if (!m_result) {
        m_timer = BOOT_LIMIT;
        m_timerActive = true;
        SetTestLock(true);
        m_message = 2;
        SyncTargetList();
        if (!m_result) JudgeMergeTarget();
        if (!m_result) MergeTarget();
    }
    // One line per boot: what an operator reads of the link group's merge.
    nsLog::Info("merge", "boot pass ended with %d: %d of %d records sent", m_result, m_sent, m_toSend);
    EndMerge();
}

// A completed pass also sets a result, so success and failure both reach the recovery below, where
// InitMerge clears it.
void clSeqGhostMergeThread::RunAttract() {
    for (;;) {
        if (!m_result) {
            DecideParty_Attract();
            if (!m_result) {
                m_partyCheck = true;
                SyncPreData();
            }
            if (!m_result) SyncTargetList();
            if (!m_result) JudgeMergeTarget();
            if (!m_result) {
                SetMerging(true);
                MergeTarget();
                SetMerging(false);
            }
            if (!m_result) {
                WaitStack();
                if (m_result) return;
            }
            if (!m_result) {
                SyncAftData();
                if (!m_result) m_result = RESULT_COMPLETED;
            }
        }
        // Recovery, then a new pass.
        Wait(60);
        // The waits on either side leave first the old state and then STATE_NONE published for 60
        // units each, which gives the partners time to see that the pass is over.
        InitMerge();
        Wait(60);
    }
}

// --- party and synchronisation ------------------------------------------------------

void clSeqGhostMergeThread::DecideParty() {
    m_step = STEP_PARTY;
    for (bool& p : m_party) p = false;
    Publish(30);
    Wait(60);
    for (int& s : m_screen) s = 1;
    // Runs for at most 299 turns, as the countdown falls before it is tested. It ends sooner when
    // a linked cabinet already shows 31, or when no linked cabinet shows a state other than 30.
    for (int countdown = 300;;) {
        if (--countdown <= 0) break;
        bool going = false, decided = false;
        for (int i = 0; i < 4; ++i) {
            if (!Linked(i)) {
                m_screen[i] = 3;
                continue;
            }
            const int s = JoinState(i);
            if (s == 30) {
                m_party[i] = true;
                m_screen[i] = 2;
            } else if (s == 31) {
                decided = true;
            } else {
                going = true;
            }
        }
        if (decided || !going) break;
        Yield();
    }
    int members = 0;
    // Membership is judged afresh from link and state, so a cabinet that unlinked or moved on to
    // 31 during the countdown counts as it stands now.
    for (int i = 0; i < 4; ++i) {
        const int s = JoinState(i);
        m_party[i] = Linked(i) && (s == 30 || s == 31);
        m_screen[i] = m_party[i] ? 2 : 3;
        members += m_party[i];
    }
    m_message = 0;
    m_dispTimer = 0;
    Wait(60);
    // 31 replaces 30 only after another 60 units; a partner still in its countdown takes it as the
    // sign to stop waiting.
    Publish(31);
    Wait(60);
    // The own cabinet is among the members, so fewer than 2 means there is no partner.
    if (members < 2) m_result = RESULT_ALONE;
}

// Waits without a limit until a partner turns up. The first cabinet sits at 42; one that arrives
// later finds it in the rejoin look, decides at once and publishes 43, and that 43 releases the
// first.
void clSeqGhostMergeThread::DecideParty_Attract() {
    m_step = STEP_PARTY;
    for (bool& p : m_party) p = false;
    const int own = OwnId();
    bool decide = false;
    for (;;) {
        if (m_rejoin) {
            m_rejoin = false;
            for (int i = 0; i < 4; ++i)
                if (i != own && Linked(i) && JoinState(i) == 42) decide = true;
            if (decide) break;
        }
        Publish(42);
        clGame* game = clGame::getInstance();
        int scene = game ? static_cast<int>(game->m_scene) : 0;
        for (int& s : m_screen) s = 1;
        for (;;) {
            for (int i = 0; i < 4; ++i) {
                if (i == own) {
                    m_screen[i] = 2;
                    continue;
                }
                const int s = JoinState(i);
                if (Linked(i) && (s == 42 || s == 43))
                    m_screen[i] = 2;
                else if (!Linked(i))
                    m_screen[i] = 3;
                if (Linked(i) && s == 43) decide = true;
            }
            if (decide) break;
            const int now = game ? static_cast<int>(game->m_scene) : 0;
            if (now != scene) {
                scene = now;
                // A change into scene 2 repeats the look for a partner at 42. Two cabinets that
                // began waiting together would otherwise both stay at 42, each waiting for the
                // other's 43.
                if (now == 2) m_rejoin = true;
            }
            if (m_rejoin) break;
            Yield();
        }
        if (decide) break;
    }
    int members = 0;
    for (int i = 0; i < 4; ++i) {
        const int s = JoinState(i);
        m_party[i] = i == own || (Linked(i) && (s == 42 || s == 43));
        m_screen[i] = m_party[i] ? 2 : 3;
        members += m_party[i];
    }
    Publish(43);
    Wait(60);
    if (members < 2) m_result = RESULT_ALONE;
}

// Polls until the data of all partners is in, under a limit of its own. Completeness is tested
// before the party, so a partner that leaves in the turn the last data arrives no longer fails the
// wait.
bool clSeqGhostMergeThread::WaitData(bool pre) {
    clNet* net = Net();
    const int own = OwnId();
    float limit = SYNC_LIMIT;
    for (;;) {
        limit -= Factor();
        if (limit <= 0) {
            m_result = RESULT_SYNC_TIME_OUT;
            return false;
        }
        bool all = true;
        for (int i = 0; i < 4; ++i)
            if (m_party[i] && i != own && !(pre ? net->hasMergePreData(i) : net->hasMergeAftData(i)))
                all = false;
        if (all) return true;
        if (m_result) return false;
        CheckParty();
        if (m_result) return false;
        Yield();
    }
}

void clSeqGhostMergeThread::SyncPreData() {
    m_step = STEP_PRE_DATA;
    clNet* net = Net();
    if (!net) {
        m_result = RESULT_PARTNER_GONE;
        return;
    }
    const int own = OwnId();
    for (int i = 0; i < 4; ++i)
        if (m_party[i] && i != own) net->sendMergePreData(i);
    if (!WaitData(true)) return;
    SyncJoinState(m_mode == MODE_ATTRACT ? 44 : 32, false);
    // One member with records is enough to go on, and the own cabinet counts as well.
    bool any = false;
    for (int i = 0; i < 4; ++i)
        if (m_party[i] && net->getMergePreHasGhost(i)) any = true;
    if (!any) {
        m_result = RESULT_NO_RECORDS;
        return;
    }
    if (m_mode == MODE_ATTRACT) {
        // The pass ends as unchanged only if every member's date equals the one kept by the last
        // SyncAftData. One differing date, or one member not yet remembered, lets it continue.
        bool same = true;
        for (int i = 0; i < 4; ++i)
            if (m_party[i] &&
                (!m_remembered[i] || net->getMergePreLastTime(i).getTimeCount() != m_rememberedDate[i]))
                same = false;
        if (same) m_result = RESULT_UNCHANGED;
    }
}

void clSeqGhostMergeThread::SyncTargetList() {
    m_step = STEP_LISTS;
    clNet* net = Net();
    const int own = OwnId();
    int partners = 0;
    for (int i = 0; i < 4; ++i) partners += m_party[i] && i != own;
    const int size = net->GetTargetListSize();
    net->setMergeTargetSendCount(0);
    // The full list goes to each partner, so 2 partners and 150 entries make 300.
    net->setMergeTargetNeedSendCount(partners * size);
    // The own cabinet is asked too, because the loop below requires a list from every member.
    for (int i = 0; i < 4; ++i)
        if (m_party[i]) net->sendTargetListRequest(i);
    // One array holds both sets, indexed by cabinet: entries 0..3 for the link and 4..7 for the
    // merge.
    int* linkStatus = m_state;
    int* mergeStatus = m_state + 4;
    for (;;) {
        if (!m_result) Standard();
        if (m_result) break;
        int sum = 0;
        bool done = true;
        for (int i = 0; i < 4; ++i) {
            if (!m_party[i]) {
                mergeStatus[i] = 0;
                continue;
            }
            bool member = true;
            if (i != own) {
                int sent = net->GetTargetListSendCount(i);
                // -1 counts as nothing sent and -2 as the whole list, so neither marker enters the
                // sum as a negative number.
                if (sent == -1) sent = 0;
                if (sent == -2) sent = size;
                sum += sent;
                if (sent != size) member = false;
            }
            if (!net->hasTargetList(i)) member = false;
            done = done && member;
            mergeStatus[i] = member ? 2 : 1;
        }
        net->setMergeTargetSendCount(sum);
        if (done) {
            SyncJoinState(m_mode == MODE_ATTRACT ? 47 : 35, false);
            return;
        }
        Yield();
    }
    // Reached only with a result set. Lost partners are marked 3, and the remaining members by
    // whether their list arrived.
    for (int i = 0; i < 4; ++i) {
        if (!m_party[i]) {
            mergeStatus[i] = 0;
        } else if (!Linked(i) || !InRange(JoinState(i))) {
            mergeStatus[i] = 3;
        } else {
            linkStatus[i] = 2;
            mergeStatus[i] = net->hasTargetList(i) ? 2 : 3;
        }
    }
}

// Waits until the game reports no merge slot busy and nothing queued, so that the store date read
// next by SyncAftData is the one after the merge. The yield comes before the look, so at least one
// turn passes.
void clSeqGhostMergeThread::WaitStack() {
    m_step = STEP_STACK;
    for (;;) {
        Standard();
        if (m_result) return;
        Yield();
        const clGame* game = clGame::getInstance();
        if (!game || (game->m_mergeSlotsBusy <= 0 && game->m_mergeQueued <= 0)) break;
    }
    SyncJoinState(50, true);
}

void clSeqGhostMergeThread::SyncAftData() {
    m_step = STEP_AFT_DATA;
    clNet* net = Net();
    const int own = OwnId();
    net->setMergeAftLastTime(Later(clGhostManager::getInstance()));
    for (int i = 0; i < 4; ++i)
        if (m_party[i] && i != own) net->sendMergeAftData(i);
    if (!WaitData(false)) return;
    for (int i = 0; i < 4; ++i)
        if (m_party[i]) {
            m_remembered[i] = true;
            // Kept for the comparison in the next SyncPreData; reached only when the data of all
            // partners has arrived.
            m_rememberedDate[i] = net->getMergeAftLastTime(i).getTimeCount();
        }
    SyncJoinState(51, false);
}

// --- judgement ---------------------------------------------------------------------

void clSeqGhostMergeThread::Judge(const std::map<int, stNetTargetEntry>* lists[4], int ownId, bool* party) {
    // The lists become m_index, by course and id, and m_pinIndex, by PIN; from these come m_stale
    // and m_plan. All four are cleared first, since a judgement stopped midway leaves them partly
    // filled.
    m_judgeOwnId = ownId;
    ResetYieldTimer();
    m_index.clear();
    m_pinIndex.clear();
    m_plan.clear();
    m_stale.clear();
    // Called once per item, but the checks run only after a real yield. True means that Judge must
    // return with the plan unfinished; JudgeMergeTarget then stops on m_result before using it.
    auto slice = [&] {
        if (TimerYield()) {
            Standard();
            return m_result != 0;
        }
        return false;
    };
    // Gather, in cabinet order, only entries that are what they say.
    for (int i = 0; i < 4; ++i) {
        if (!lists[i]) continue;
        for (const auto& kv : *lists[i]) {
            if (slice()) return;
            stMergeJudgeData judge;
            // Reads sizeof judge bytes from the entry, so stNetTargetEntry must be at least as
            // large as stMergeJudgeData.
            std::memcpy(static_cast<void*>(&judge), &kv.second, sizeof judge);
            if (judge.m_kind == 0) {
                m_pinScratch.Init(judge);
                const clGhostId& id = m_pinScratch.GetId();
                if (id.m_type != clGhostId::PPL) continue;
                const int64_t date = m_pinScratch.m_history.m_date.key();
                // Course -1 marks records with a PIN, which lets them share one index with courses
                // 0..3.
                m_index.insert({{-1, id}, {i, date}});
                // Without this test, records whose PIN is not made of digits could fall into one
                // group and supersede each other.
                if (PinDigits(m_pinScratch.m_pin)) {
                    clSortPin pin;
                    for (int k = 0; k < 12; ++k)
                        pin.pin[k] = static_cast<char>(static_cast<int8_t>(m_pinScratch.m_pin[k]));
                    m_pinIndex.insert({pin, {id, date}});
                }
            } else if (judge.m_kind == 1) {
                if (judge.m_course < 0 || judge.m_course > 3) continue;
                m_nonPinScratch.Init(judge);
                const clGhostId& id = m_nonPinScratch.GetId();
                if (id.m_type != clGhostId::NPL) continue;
                m_index.insert({{judge.m_course, id}, {i, m_nonPinScratch.m_history.m_date.key()}});
            }
        }
    }
    // Superseded PIN records: every id of a PIN group but the newest.
    for (auto it = m_pinIndex.begin(); it != m_pinIndex.end();) {
        auto end = m_pinIndex.upper_bound(it->first);
        auto newest = it;
        for (auto e = it; e != end; ++e) {
            if (slice()) return;
            // Only a strictly later date replaces the newest, so the first entry wins a tie. With
            // ids A of date 5 and B of date 9 under one PIN, A becomes stale, while copies of B on
            // other cabinets stay because they share its id.
            if (e->second.date > newest->second.date) newest = e;
        }
        std::vector<clGhostId> group;
        for (auto e = it; e != end; ++e)
            if (e->second.id != newest->second.id &&
                std::find(group.begin(), group.end(), e->second.id) == group.end())
                group.push_back(e->second.id);
        m_stale.insert(m_stale.end(), group.begin(), group.end());
        it = end;
    }
    // The plan: the newest copy of each record, and who lacks it.
    m_work = !m_stale.empty();
    for (auto it = m_index.begin(); it != m_index.end();) {
        auto end = m_index.upper_bound(it->first);
        const clSortId key = it->first;
        // A superseded PIN record gets no plan entry, so nobody sends it on.
        if (key.course == -1 && std::find(m_stale.begin(), m_stale.end(), key.id) != m_stale.end()) {
            it = end;
            continue;
        }
        // Copies dated 9 on cabinets 0 and 2 and dated 5 on cabinet 1 give source 0 and holders
        // binary 101. With all four in the party, need becomes binary 1010, cabinets 1 and 3.
        // Among equally new copies the first gathered is the source.
        int source = -1, holders = 0;
        int64_t date = 0;
        for (auto e = it; e != end; ++e) {
            if (slice()) return;
            if (source < 0 || e->second.date > date) {
                source = e->second.cabinet;
                date = e->second.date;
                holders = 1 << source;
            } else if (e->second.date == date) {
                holders |= 1 << e->second.cabinet;
            }
        }
        int need = 0;
        for (int i = 0; i < 4; ++i)
            if (party[i] && i != source && !((holders >> i) & 1)) need |= 1 << i;
        // Entries that nobody needs are kept as well, and still count toward the limits and totals
        // below.
        m_plan[{key.course, date, key.id}] = {source, need, false};
        if (need) m_work = true;
        it = end;
    }
    // Limits and counts.
    m_toSend = m_pinInPlan = m_nonPinInPlan = 0;
    // One counter for records with a PIN in slot 0, then courses 0..3 in slots 1..4.
    int perCourse[5] = {};
    for (auto& kv : m_plan) {
        const int slot = kv.first.course + 1;
        const int limit = kv.first.course == -1 ? PIN_LIMIT : NON_PIN_LIMIT;
        // Entries past the limit, in the plan's key order, stay in the map marked skip and are
        // neither counted nor sent.
        if (perCourse[slot] >= limit) {
            kv.second.skip = true;
            continue;
        }
        ++perCourse[slot];
        if (kv.first.course == -1)
            ++m_pinInPlan;
        else
            ++m_nonPinInPlan;
        if (kv.second.source == ownId && kv.second.need) ++m_toSend;
    }
}

void clSeqGhostMergeThread::JudgeMergeTarget() {
    m_step = STEP_JUDGE;
    clNet* net = Net();
    const std::map<int, stNetTargetEntry>* lists[4] = {};
    for (int i = 0; i < 4; ++i) lists[i] = &net->GetTargetList(i);
    // Keys 0..n-1 of what each cabinet delivered.
    std::map<int, stNetTargetEntry> trimmed[4];
    for (int i = 0; i < 4; ++i) {
        const int n = net->GetTargetListRecvCount(i);
        for (const auto& kv : *lists[i])
            if (kv.first >= 0 && kv.first < n) trimmed[i].insert(kv);
        // Judge reads through these pointers, so the trimmed copies must live until it returns.
        lists[i] = &trimmed[i];
    }
    Judge(lists, OwnId(), m_party);
    if (m_result) return;
    net->setMergeTargetSendCount(0);
    net->setMergeTargetNeedSendCount(m_toSend);
    // Gives the announced need time to reach the partners, who use it in MergeTarget to tell whose
    // turn it is.
    Wait(60);
    // m_work covers the whole party, so a cabinet with nothing to send still goes on while another
    // has records to pass.
    if (!m_work) m_result = RESULT_NOTHING;
}

// --- transfer ----------------------------------------------------------------------

void clSeqGhostMergeThread::SendRecord(const clSortCourceDateId& key, const stTrans& t) {
    clGhostManager* store = clGhostManager::getInstance();
    clNet* net = Net();
    if (!store || !net) return;
    stGhostSplitSearchTmp tmp;
    const bool pin = key.course == -1;
    // The search runs in pieces with a chance to yield after each; the guard ends it after 100000
    // pieces if m_end is never set.
    for (int guard = 0; !tmp.m_end && guard < 100000; ++guard) {
        if (pin)
            store->splitSearchById(tmp, key.id, m_pinScratch, SEARCH_STEP);
        else
            store->splitSearchById(tmp, key.id, enGameCourseId(key.course + 1), m_nonPinScratch, SEARCH_STEP);
        TimerYield();
    }
    // Deleted meanwhile: counted as sent, a later pass sends it.
    if (!tmp.m_find) return;
    Yield();
    if (pin)
        net->sendTarget(m_pinScratch, t.need, false, false, enGameCourseId(0));
    else
        net->sendTarget(key.course, m_nonPinScratch, t.need, false);
}

void clSeqGhostMergeThread::MergeTarget() {
    m_step = STEP_TRANSFER;
    clNet* net = Net();
    clGhostManager* store = clGhostManager::getInstance();
    // Judge has rebuilt the plan, and a cursor into its old entries would no longer be valid.
    m_cursor = m_plan.begin();
    m_sent = 0;
    m_pace = 0;
    net->setMergeTargetSendCount(0);
    m_transfer = true;
    const int own = OwnId();

    // The own superseded records go first.
    for (const clGhostId& id : m_stale) {
        Standard();
        if (m_result) return;
        Yield();
        if (!store) continue;
        stGhostSplitSearchTmp tmp;
        for (int guard = 0; !tmp.m_end && guard < 100000; ++guard) {
            store->splitSearchById(tmp, id, m_pinScratch, SEARCH_STEP);
            TimerYield();
        }
        // A stale id that this store does not hold needs no removal.
        if (!tmp.m_find) continue;
        Yield();
        std::vector<std::string> files;
        store->remove(&files, id, -1);
        std::vector<std::unique_ptr<clFileSaveSystemASyncRemove>> removals;
        for (const std::string& f : files) removals.emplace_back(new clFileSaveSystemASyncRemove(f));
        for (;;) {
            bool all = true;
            // Sync stands before the && so that it is called for every removal; the other way
            // round, one unfinished file would keep the later ones from being polled.
            for (auto& r : removals) all = r->Sync() && all;
            if (all) break;
            Yield();
        }
    }
    // Published only after the own removals are done, so no cabinet starts sending while a partner
    // is still deleting.
    SyncJoinState(m_mode == MODE_ATTRACT ? 48 : 36, true);
    if (m_result) return;

    // Sending, in turn by cabinet id.
    for (;;) {
        Standard();
        if (m_result) return;
        Yield();
        ResetYieldTimer();
        // A cabinet leaves once its own part is through and nothing is outstanding, even while
        // later partners still send; the unlimited sync at the end waits for them.
        if (m_cursor == m_plan.end() && net->getSendTargetCount() == 0) break;
        // A partner has work while what it sent is below what it announced
        // and below what the plan gives it as source.
        int planned[4] = {};
        for (const auto& kv : m_plan)
            if (!kv.second.skip && kv.second.need && kv.second.source >= 0 && kv.second.source < 4)
                ++planned[kv.second.source];
        int turn = -1;
        // The lowest cabinet with work left has the turn: if 0 is done and 1 has sent 3 of 8, then
        // 1 sends and 2 waits.
        for (int i = 0; i < 4 && turn < 0; ++i) {
            if (!m_party[i]) continue;
            if (i == own) {
                if (m_cursor != m_plan.end()) turn = i;
                continue;
            }
            const int sent = std::max(0, net->getMergeTargetSendCount(i));
            const int need = std::max(0, net->getMergeTargetNeedSendCount(i));
            if (sent < std::min(need, planned[i])) turn = i;
        }
        if (turn != own) continue;
        // One record at a time: the next is not looked for until the previous send target is gone.
        if (net->getSendTargetCount() != 0) continue;
        m_pace -= Factor();
        if (m_pace > 0) continue;
        // After a send the pace is 10, so at a factor of 1 the next record goes on the tenth free
        // turn. Resetting to 0 keeps an overshoot from shortening the next pause.
        m_pace = 0;
        while (m_cursor != m_plan.end() &&
               !(m_cursor->second.source == own && m_cursor->second.need && !m_cursor->second.skip))
            ++m_cursor;
        if (m_cursor == m_plan.end()) continue;
        const auto entry = *m_cursor;
        ++m_cursor;
        SendRecord(entry.first, entry.second);
        m_pace += 10;
        // Counted even if SendRecord did not find the record. Otherwise the count would stay below
        // the announced need and the partners would go on seeing this cabinet's turn.
        ++m_sent;
        if (entry.first.course == -1)
            ++m_pinSent;
        else
            ++m_nonPinSent;
        net->setMergeTargetSendCount(m_sent);
    }
    // The party and the timer are checked for 179 more turns before the end state is published.
    for (int f = 0; f < 179; ++f) {
        Standard();
        if (m_result) return;
        Yield();
    }
    SyncJoinState(m_mode == MODE_ATTRACT ? 49 : 37, true);
}
