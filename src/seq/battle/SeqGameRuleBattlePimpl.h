// The battle rule screen's private state, shared by the page step on the
// fiber, the set-up exchange and Draw on the main thread (which never run at
// the same time).
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "race_console/star/NewDrawStar.h"
#include "seq/battle/FaceExchange.h"
#include "seq/battle/SeqGameRuleBattle.h"
#include "seq/battle/WaitRivalCarDisp.h"
#include "seq/util/menu/common/CommonBG.h"
#include "system/LampPack.h"

struct clSeqGameRuleBattleThread::stPimpl {
    std::unique_ptr<clCommonBG> background;
    std::unique_ptr<clSpriteAnime> title, title2;
    std::unique_ptr<nsSeqWaitRivalCar::cl2DMenuForCarDisp> car;
    std::unique_ptr<cl2DAnimeBase> pages[3];  // page n at n - 1
    std::unique_ptr<clLampPack> lamps;
    int page = 1;  // 1..3 the rule page shown, 0 the title page
    int pageCountdown = 180;
    int phase = 0;
    int seed = 0;
    int subPhase = 0;
    int titleLoops = 0;
    bool titleHold = true;
    bool membersSettled = false;
    bool pageEnd = false;
    bool done = false;
    bool preparePhotos = false;
    bool photosReady = false;
    bool savedStereo = false;
    nsFaceExchange::stFaceRecord face;
    std::unique_ptr<clNewDrawStar> star;
    // What the exchange counted, for the screen's tests and benchmarks.
    int photoPasses = 0;
    int copiedChunks = 0, refusedChunks = 0;
};
