/*
 * Passes each taken player slot's car records from the game to the scene, marking the car hidden
 * when the game has no display record for it.
 */
#include "seq/RaceCarFeed.h"

#include "game/Game.h"
#include "seq/RaceScene.h"

void nsRaceCarFeed::Feed(clRaceScene& scene, const clGame& game) {
    for (int e = 0; e < clGame::kPlayerNum; ++e) {
        if (clGame::GetStGamePlayer(&game.m_player[e]) == GAME_PLAYER_NONE) continue;
        ek::SInfoCarDisp disp{};
        // Identity matrices give the scene defined values even when the getter below reports no
        // record.
        disp.mBody.identity();
        for (int w = 0; w < 4; ++w) {
            disp.mWheel[w].identity();
            disp.mTire[w].identity();
        }
        disp.bVisible = 1;
        ek::SInfoCarEffect effect{};
        if (!game.m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(e), &disp)) disp.bVisible = 0;
        if (!game.m_carParam.GetSInfoCarEffect(static_cast<enGameEntry>(e), &effect))
            effect = ek::SInfoCarEffect{};
        scene.SetCarParam(e, disp, effect);
    }
}
