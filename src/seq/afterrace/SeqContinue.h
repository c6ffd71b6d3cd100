// The continue screen after every race: a countdown from 15, the credits
// still needed, and a continue by coins or (with enough credits or free play)
// by the accelerator or NITRO. Either way it fades out and then stores the
// player's record, run and photo and hands the record to the linked cabinets.
// The decision goes back through clGame: m_continuePlay, m_courseRaced,
// m_continueCount, m_pinEntryDone and m_pinAccepted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ghost/GhostPlayerData.h"
#include "system/Fiber.h"

class clCommonBG;
class clContinueCount;
class clCreditConsole;
class clLampPack;
class clTimeCount;

namespace nsContinue {
class cl2DMenuForCarDisp;
}

class clSeqContinueThread : public clFiber {
public:
    static constexpr int kPhotoImage = 2326;
    static constexpr int kPhotoBytes = 57600;
    // A recorded run is far below this (48 + 4N + 48M bytes within the
    // engine's limits); anything larger is not a run of this game.
    static constexpr long kRunBytesMax = 4L << 20;
    // Rounds of making room after a write failed for lack of space.
    static constexpr int kPruneRounds = 4;

    clSeqContinueThread();
    ~clSeqContinueThread() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    void InitContinueAnime();
    void DecideContinueAnime();

    // The save at the end of the screen; the store part runs in one call,
    // then a PIN play keeps the screen up for 90 frames.
    void SaveGhost();
    // The store part alone: true when the PIN record was handed to the link.
    bool SaveGhostFiles();
    void SetupPinGhost(stGhostPinPlayerData* record, bool store);
    // Writes the own photo as the save file `name`; false when nothing was stored.
    bool SaveCameraData(const std::string& name);
    // The race's run, gzipped, as the save file `name`; false when nothing was stored.
    bool SaveTrailData(const std::string& name);

    // A new id for a PIN registered after this race, and for a guest record
    // of the course (1..4).
    clGhostId NewPinId();
    clGhostId NewNonPinId(int course);

    // Credits still needed for a continue (0 when the cost is 0 or below).
    static int Needed();
    // A continue can be bought now without more coins.
    static bool Possible();

    bool ContinueChosen() const;
    int Seconds() const;
    const stGhostPinPlayerData& WorkRecord() const;

    struct stPimpl;

private:
    // Writes bytes as a save file; on ENOSPC or EDQUOT makes room and tries
    // again, at most kPruneRounds times. keep: the record being saved.
    bool WriteSaveFile(const std::string& name, const std::vector<char>& bytes);
    void FrameStep();
    void FrameSteps(int n);
    void FadeWait();
    void Continue();
    bool Skipped() const;

    std::unique_ptr<stPimpl> m_pimpl;
};

int SeqContinue();

namespace nsContinueSave {
// The cabinet number of new PIN records: the platform serial number read as
// the dummy ids read it.
uint32_t CabinetNumber();
}  // namespace nsContinueSave
