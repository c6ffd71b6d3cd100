/*
 * Runs the two finish banners. Each object loads its sprites when built and frees them when
 * destroyed; in between, a Goal call starts the animation that Update and Draw carry on. The
 * position banner reads the place from the game inside Goal, so the result must be set before that
 * call.
 */
#include "race_console/RaceFinish.h"

#include <algorithm>

#include "game/Game.h"
#include "race_console/ConsoleCommon.h"

using nsRaceConsole::stReplace;

namespace {

const stReplace FINISH_REPLACE_TABLE[] = {{1295, 344}, {1593, 345}};
const int finish_pos[8] = {123, 124, 125, 126, 127, 128, 129, 130};
const int finish_pos_add[8] = {277, 278, 279, 280, 281, 282, 283, 284};
const int finish_pos_blur[8] = {391, 392, 393, 394, 395, 396, 397, 398};

void Stereo(clSpriteAnime& a, float z) {
    a.setStereoVisualZ(z);
    a.setLayer(nsSpriteLayer::LAYER_FREE);
}

// Takes or frees all 24 images at once, because the place is unknown until Goal; each true call
// needs its matching false call.
void Images(bool take) {
    for (int i = 0; i < 8; ++i)
        for (int id : {finish_pos[i], finish_pos_add[i], finish_pos_blur[i]})
            take ? nsRaceConsole::LoadImage(id) : nsRaceConsole::FreeImage(id);
}

}  // namespace

clRaceFinish::clRaceFinish() {
    anime = nsRaceConsole::NewAnime(17, 2, 0, 0);
    nsRaceConsole::ApplyUV(*anime, FINISH_REPLACE_TABLE);
    anime->loadSprite();
}

clRaceFinish::~clRaceFinish() { anime->freeSprite(); }

void clRaceFinish::SetStereoVisualZ(float z) { Stereo(*anime, z); }

clRaceFinishPosition::clRaceFinishPosition() {
    anime = nsRaceConsole::NewAnime(18, 2, 0, 0);
    Images(true);
    anime->setImageReplaceUV(1295, 344);
    anime->loadSprite();
}

clRaceFinishPosition::~clRaceFinishPosition() {
    anime->freeSprite();
    Images(false);
}

void clRaceFinishPosition::Goal() {
    const clGame* g = clGame::getInstance();
    const int r = std::min(std::max(g ? int(g->m_playResult.nPlace) : 0, 0), 7);
    if (r > 0) {
        // Places count from 0: with r = 2, image 124 gives way to 125, 278 to 279 and 392 to 393.
        // Place 0, also used when there is no game object, has its own stretch starting at 300.
        anime->setAnime(4, 0, 100, 1);
        anime->setImageReplace(124, finish_pos[r]);
        anime->setImageReplace(278, finish_pos_add[r]);
        anime->setImageReplace(392, finish_pos_blur[r]);
    } else {
        anime->setAnime(4, 300, 100, 1);
        anime->setImageReplace(123, finish_pos[0]);
        anime->setImageReplace(277, finish_pos_add[0]);
        anime->setImageReplace(391, finish_pos_blur[0]);
    }
}

void clRaceFinishPosition::SetStereoVisualZ(float z) { Stereo(*anime, z); }
