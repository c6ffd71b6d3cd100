/*
 * Shows a warning sign as a sprite animation and sounds beeps at set frames of it. SetSign picks
 * the sign's face and its group, and the group decides which animation section runs and which beep
 * times apply. Update compares the animation's frame with those times, using beepFrame to remember
 * how far the beeps have got, and then advances the animation.
 */
#include "race_console/Sign2D.h"

#include <algorithm>

#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleSound.h"

using nsRaceConsole::stReplace;

namespace {

const int kFile = 21, kFace = 665, kAtlas = 71;
const stReplace CAUTION_REPLACE_TABLE[] = {{666, 282}, {665, 265}};
const int sign_id[15] = {1, 271, 272, 273, 274, 267, 268, 269, 270, 265, 266, 275, 276, 277, 278};

enum emGroup { GROUP_NONE, GROUP_RED, GROUP_YELLOW, GROUP_BLUE, GROUP_EXCLAMATION };

emGroup GroupOf(int s) {
    if (s >= 1 && s <= 4) return GROUP_RED;
    if (s >= 5 && s <= 8) return GROUP_YELLOW;
    if (s == 9 || s == 10) return GROUP_BLUE;
    if (s == 11) return GROUP_EXCLAMATION;
    return GROUP_NONE;
}

}  // namespace

clSign2D::clSign2D() {
    anime = nsRaceConsole::NewAnime(kFile, 1, 0, 1);
    beepFrame = anime->getFrame();
    nsRaceConsole::ApplyUV(*anime, CAUTION_REPLACE_TABLE);
    nsRaceConsole::LoadImage(kAtlas);
    anime->loadSprite();
    nsRaceConsole::ReadParamInt("Sign2D", "sign_blue_frame", &blueFrame);
    nsRaceConsole::ReadParamInt("Sign2D", "sign_yellow_frame", &yellowFrame);
    nsRaceConsole::ReadParamInt("Sign2D", "sign_red_frame", &redFrame);
    nsRaceConsole::ReadParamInt("Sign2D", "sign_exclamation_frame", &exclamationFrame);
}

clSign2D::~clSign2D() {
    anime->freeSprite();
    nsRaceConsole::FreeImage(kAtlas);
}

void clSign2D::SetSign(int s) {
    // Keeps sign a valid index into sign_id. Signs 0 and 12 to 14 belong to no group and do not
    // beep. Setting the same sign again still restarts its animation and beeps.
    sign = std::min(std::max(s, 0), 14);
    switch (GroupOf(sign)) {
    case GROUP_RED: beepFrame = 0, anime->setAnime(4, 200, 98, 1); break;
    case GROUP_YELLOW: beepFrame = 0, anime->setAnime(4, 100, 98, 1); break;
    case GROUP_BLUE: beepFrame = 0, anime->setAnime(4, 0, 98, 1); break;
    case GROUP_EXCLAMATION: beepFrame = 0, anime->setAnime(6, 300, 60, 1); break;
    case GROUP_NONE: beepFrame = -1, anime->setAnime(2, 0, 1, 1); break;
    }
    anime->setImageReplaceUV(kFace, sign_id[sign]);
}

void clSign2D::Update() {
    long long beeps[6];  // settings from the file plus offsets: no int overflow
    int n = 0;
    switch (GroupOf(sign)) {
    case GROUP_RED:
        for (int d : {0, 20, 40, 60}) beeps[n++] = (long long)redFrame + d;
        break;
    case GROUP_YELLOW:
        for (int d : {0, 21, 42}) beeps[n++] = (long long)yellowFrame + d;
        break;
    case GROUP_BLUE: beeps[n++] = blueFrame; break;
    case GROUP_EXCLAMATION:
        for (int d : {0, 16, 31, 46, 61, 76}) beeps[n++] = (long long)exclamationFrame + d;
        break;
    case GROUP_NONE: break;
    }
    const int frame = anime->getFrame();
    for (int i = 0; i < n; ++i)
        if (frame >= beeps[i] && beeps[i] > beepFrame) {
            beepFrame = frame;
            if (beepFrame >= 0) nsRaceConsoleSound::OneshotPlay(37);
            break;
        }
    if (GroupOf(sign) == GROUP_EXCLAMATION && anime->isBound()) {
        anime->setAnime(4, 360, 30, 1);
        // Taking over the new section's frame keeps beep times up to that frame from sounding
        // again.
        beepFrame = anime->getFrame();
    }
    anime->update();
}
