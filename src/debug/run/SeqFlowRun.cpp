#include "debug/run/SeqFlowRun.h"

#include "common/Fader.h"
#include "debug/DebugScreen.h"
#include "debug/run/SeqRaceRunSingle.h"
#include "debug/run/SeqRunSelect.h"
#include "debug/run/SeqWaitBattle.h"
#include "debug/run/SeqWaitRivalCar.h"
#include "game/Game.h"
#include "network/Net.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "system/Graphics.h"
#include "system/Kickback.h"
#include "system/SystemR5.h"

namespace {

void SetScene(int scene) {
    clGame::getInstance()->m_scene = static_cast<enGameScene>(scene);
    if (clNet* net = clNet::getInstance()) net->setJoinState(scene);
}

// The steering drive is powered only on the cabinet's I/O.
void SteeringPower(clKickback* drive, bool on) {
    if (!clSystemR5::sm_jamma_flag || !drive) return;
    if (on)
        drive->onPower();
    else
        drive->waitOffPower();
}

}  // namespace

const stRunScreens& DefaultRunScreens() {
    static const stRunScreens screens = {&SeqRunSelect, &SeqWaitRivalCar, &SeqWaitBattle, &SeqRaceRunSingle,
                                         &SeqRaceRunBattle};
    return screens;
}

int SeqFlowRun() { return SeqFlowRun(DefaultRunScreens()); }

int SeqFlowRun(const stRunScreens& screens) {
    clKickback* drive = clKickback::getInstance();
    clSwitch3DDispObject* menu3d = clMenuObjectManager::GetSwitch3DDispObject();
    clGame* game = clGame::getInstance();
    // No attract loop runs before this loop to keep the link-group agreement
    // (a credit's flow keeps what the attract's last frame left): taken here
    // as the attract's common fiber takes it, or the frame loop's battle-entry
    // watchdog takes the battle entry back 81 ticks after the program's start
    // and no battle forms.
    if (const clNet* net = clNet::getInstance())
        game->m_linkGroupAgree = net->checkAgreeLinkGroupId();
    else
        game->m_linkGroupAgree = true;
    for (;;) {
        game->m_mode = GAME_MODE_SINGLE;
        game->ClearEntryCar(true);
        if (clNet* net = clNet::getInstance()) {
            net->setPlay(true);
            net->setSingle(false);
            net->setBattleEntry(false);
        }
        game->m_battlePcbBits = 0;
        game->m_battlePcbBitsOld = 0;
        if (clNet* net = clNet::getInstance()) {
            net->setBattlePcbBit(0);
            net->setBattlePcbBitOld(0);
        }

        // Without a fiber slot the frame loop returns 0 at once: stop, rather
        // than loop without frames.
        int r = screens.runSelect();
        if (r == nsDebugScreen::NO_SLOT) return 0;
        if (r != 0) return r;

        if (game->m_mode == GAME_MODE_BATTLE) {
            SetScene(15);
            r = screens.waitRivalCar();
            if (clGraphics* g = clGraphics::getInstance())
                if (clFader* f = g->getFader()) f->setFade(1, 1, 0, true);
            if (r == nsDebugScreen::NO_SLOT) return 0;
            if (r != 0) return r;
            r = screens.waitBattle();
            if (r == nsDebugScreen::NO_SLOT) return 0;
            if (r != 0) continue;
            SteeringPower(drive, true);
            r = screens.raceBattle();
        } else {
            SteeringPower(drive, true);
            r = screens.raceSingle();
        }
        SteeringPower(drive, false);
        if (r == nsDebugScreen::NO_SLOT) return 0;
        if (menu3d) menu3d->SetScene(0);
    }
}
