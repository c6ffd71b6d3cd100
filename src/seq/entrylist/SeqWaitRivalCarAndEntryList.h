// The entry list before every race: the eight entrants with their cars in 3D,
// icons, photos, badges and stars play in, the list holds until every cabinet
// of the battle group shows it, plays out and a shutter closes over it. The
// flow creates it suspended beside the race fiber and resumes it first.
#pragma once

#include <memory>

#include "common/DateTime.h"
#include "game/ghost/GhostId.h"
#include "system/Fiber.h"

struct stGamePlayer;

class clLampPack;
namespace nsSeqWaitRivalCarAndEntryList {
class cl2DMenuForCarDisp;
}

// Suspended; null without a free fiber slot.
clFiber* CreateSeqWaitRivalCarAndEntryList();
int SeqWaitRivalCarAndEntryList();

class clSeqWaitRivalCarAndEntryListThread : public clFiber {
public:
    // Frames of the steps that do not wait on anything.
    enum { HOLD_COUNTDOWN = 16, SHOW_FRAMES = 112 };
    static constexpr int ENTRANTS = 11;

    // One entrant of the ghost log's text list.
    struct stGhostPrintData {
        bool valid = false;
        stGamePlayer* player = nullptr;
        bool hasGhost = false;
        int db = 0;    // enGhostDB
        int type = 0;  // enGhostType
        clGhostId id;
        clDateTime date;
        int skill = 0;
    };

    clSeqWaitRivalCarAndEntryListThread();
    ~clSeqWaitRivalCarAndEntryListThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;
    const char* SeqName() const override { return "ENTRY LIST"; }

    // The step Run is in (1 start .. 8 end) and the frames it has taken;
    // read by tests between frames.
    int GetStep() const { return m_step; }
    int GetStepFrames() const { return m_stepFrames; }

    // Entries 0..10; ghost entrants take the chooser's slots in order.
    static void GetGhostData(stGhostPrintData* records);
    // The database dump and the text list of the entrants under save1/tmp/.
    static void WriteGhostLog();

    std::unique_ptr<nsSeqWaitRivalCarAndEntryList::cl2DMenuForCarDisp> m_menu;
    std::unique_ptr<clLampPack> m_lamps;
    int m_cueFrame1 = 0, m_cueFrame2 = 0;
    int m_endFrames = 0;
    unsigned char m_battleBits = 0;

private:
    void Step(int step);
    int m_step = 0;
    int m_stepFrames = 0;
};
