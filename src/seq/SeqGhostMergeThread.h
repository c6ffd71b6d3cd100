// clSeqGhostMergeThread: spreads the player database over the cabinets of a
// link group. The cabinets of a merge party exchange summaries of their
// stores, compute the same plan, delete superseded PIN records and send, in
// turn by cabinet id, the records only they hold to those that lack them.
// Mode 1 runs one pass at boot and draws the merge screen (SeqGhostMergeDraw.cpp); mode 2 runs passes
// in the background of attract until the creator ends and kills it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/ghost/GhostId.h"
#include "game/ghost/GhostPlayerData.h"
#include "network/ProtocolTarget.h"
#include "system/Fiber.h"

class clSeqGhostMergeThread : public clFiber {
public:
    enum { MODE_BOOT = 1, MODE_ATTRACT = 2 };
    enum {
        RESULT_NONE = 0,
        RESULT_TIME_OUT = 1,
        RESULT_PARTNER_GONE = 3,
        RESULT_PARTNER_LEFT = 4,
        RESULT_SYNC_TIME_OUT = 5,
        RESULT_ALONE = 7,
        RESULT_NO_RECORDS = 8,
        RESULT_UNCHANGED = 9,
        RESULT_NOTHING = 10,
        RESULT_COMPLETED = 11,
    };
    enum {
        STEP_IDLE = 0,
        STEP_PARTY = 1,
        STEP_PRE_DATA = 2,
        STEP_LISTS = 7,
        STEP_JUDGE = 8,
        STEP_TRANSFER = 9,
        STEP_STACK = 10,
        STEP_AFT_DATA = 11,
    };
    static constexpr int PIN_LIMIT = 1000;
    static constexpr int NON_PIN_LIMIT = 200;

    clSeqGhostMergeThread();
    ~clSeqGhostMergeThread() override;

    void Run(void*);
    void Draw() override;
    // Prepares a pass for the mode; mode 0 does nothing.
    void Init();
    // Publishes merge join state 28, clears the game's merging flag and sets the done flag.
    void End();
    // Removes merge_setting.csv from both save copies and the link's pre-data.
    static void ClearMergeSetting();

    // The real-time clock the time slices read, in seconds (tests put their own here).
    using tdClock = double (*)();
    static void setClock(tdClock clock);

    // Steps of a pass; each leaves its outcome in m_result.
    void DecideParty();
    void DecideParty_Attract();
    void SyncPreData();
    void SyncTargetList();
    // Fills the working tables from the link's target lists.
    void JudgeMergeTarget();
    void MergeTarget();
    void WaitStack();
    void SyncAftData();

    // --- fields the creators use ---
    int m_mode = 0;
    bool m_start = false;
    bool m_done = false;  // the ended flag
    int m_state[8] = {};  // link status[4], then merge status[4]

    // --- pass state ---
    int m_step = STEP_IDLE;
    int m_result = RESULT_NONE;
    bool m_timerActive = false;
    float m_timer = 0;
    float m_dispTimer = 0;
    bool m_partyCheck = false;
    double m_lastYield = 0;
    bool m_rejoin = false;
    int m_screen[4] = {};
    int m_message = 0;
    bool m_transfer = false;
    bool m_party[4] = {};
    float m_countdown = 0;
    bool m_remembered[4] = {};
    int64_t m_rememberedDate[4] = {};

    // --- working tables ---
    struct clSortId {
        int course;  // -1 PIN record, else the course index
        clGhostId id;
        bool operator<(const clSortId& o) const {
            if (course != o.course) return course < o.course;
            return id < o.id;
        }
    };
    struct stSort {
        int cabinet;
        int64_t date;  // the play history's date key
    };
    struct clSortPin {
        char pin[12];
        bool operator<(const clSortPin& o) const {
            for (int i = 0; i < 12; ++i)
                if (pin[i] != o.pin[i])
                    return static_cast<signed char>(pin[i]) < static_cast<signed char>(o.pin[i]);
            return false;
        }
    };
    struct stPinSortData {
        clGhostId id;
        int64_t date;
    };
    struct clSortCourceDateId {
        int course;
        int64_t date;
        clGhostId id;
        bool operator<(const clSortCourceDateId& o) const {
            if (course != o.course) return course < o.course;
            if (date != o.date) return date > o.date;  // newest first
            return id < o.id;
        }
    };
    struct stTrans {
        int source;
        int need;  // bit i: cabinet i lacks it
        bool skip;
    };
    std::multimap<clSortId, stSort> m_index;
    std::multimap<clSortPin, stPinSortData> m_pinIndex;
    std::vector<clGhostId> m_stale;
    std::map<clSortCourceDateId, stTrans> m_plan;
    bool m_work = false;
    int m_toSend = 0;
    int m_pinInPlan = 0;
    int m_nonPinInPlan = 0;
    int m_pinSent = 0;
    int m_nonPinSent = 0;
    int m_sent = 0;
    std::map<clSortCourceDateId, stTrans>::iterator m_cursor;
    float m_pace = 0;

    // The judgement over lists given directly (the link's lists in a pass).
    void Judge(const std::map<int, stNetTargetEntry>* lists[4], int ownId, bool* party);

private:
    void InitMerge();
    void InitBoot();
    void InitAttract();
    void DrawStateTitle();
    void DrawState();
    void DrawMessage();
    void DrawTime();
    void DrawDecideParty();
    void DrawSyncTargetList();
    void DrawMergeTarget();
    void RunBoot();
    void RunAttract();
    void EndMerge();
    void Yield();
    void Wait(float units);
    bool TimerYield();
    void ResetYieldTimer();
    void Standard();
    void CheckTimeOut();
    void CheckParty();
    void SyncJoinState(int state, bool unlimited);
    bool InRange(int state) const;
    bool WaitData(bool pre);
    void SendRecord(const clSortCourceDateId& key, const stTrans& t);
    void PublishLinkCounts();
    static int64_t StoreDate();
    static bool StoreHasRecords();

    stGhostPinPlayerData m_pinScratch;
    stGhostNonPinPlayerData m_nonPinScratch;
    int m_judgeOwnId = 0;
};
