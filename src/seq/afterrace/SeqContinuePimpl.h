// The continue screen's private record, shared by its screen and save files.
#pragma once

#include <memory>

#include "game/ghost/GhostPlayerData.h"
#include "seq/afterrace/ContinueCarDisp.h"
#include "seq/afterrace/ContinueCount.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/util/menu/common/CommonBG.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/TimeCount.h"
#include "system/LampPack.h"

struct clSeqContinueThread::stPimpl {
    float fadeOutTime = 0;       // seconds
    float musicFadeOutTime = 0;  // milliseconds
    int creditSnapshot = 0;
    bool possible = false;
    float secondTimer = 0;
    int seconds = 15;
    bool skipped = false;
    std::unique_ptr<nsContinue::cl2DMenuForCarDisp> carDisp;
    std::unique_ptr<clCommonBG> background;
    std::unique_ptr<clContinueCount> count;
    std::unique_ptr<clCreditConsole> credit;
    std::unique_ptr<clLampPack> lamps;
    bool continueChosen = false;
    stGhostPinPlayerData work;
    std::unique_ptr<clTimeCount> countdown;

    // The save's values, taken once when it starts.
    bool photoUse = false, pinPlay = false, registered = false, timeUp = false, continued = false,
         photoTaken = false;
    clGhostId keep;  // the record being saved: never pruned to make room
};
