/*
 * Shows the remaining time by swapping digit images in one sprite, and turns that sprite over to
 * the time-up animation. SetTime writes the digits, TimeUp starts the animation and raises a flag,
 * and Update uses the flag to move on to a second animation range.
 */
#include "race_console/TimeUpCount.h"

#include "race_console/ConsoleCommon.h"

using nsRaceConsole::stReplace;

namespace {

const int kFile = 35, kAtlas = 70;
const int kHundreds = 136, kTens = 137, kUnits = 138;
const int kBlank = 1;

const stReplace TIME_REPLACE_TABLE[] = {
    {179, 132}, {235, 149}, {136, 154}, {137, 155}, {138, 156}, {297, 150}, {295, 151}, {296, 152},
    {294, 153}, {403, 176}, {827, 177}, {680, 180}, {236, 178}, {180, 174}, {567, 179}, {495, 175},
};
const int img_uv_id[10] = {154, 155, 156, 157, 158, 159, 160, 161, 162, 163};

}  // namespace

clTimeUpCount::clTimeUpCount() {
    anime = nsRaceConsole::NewAnime(kFile, 4, 0, 60);
    nsRaceConsole::ApplyUV(*anime, TIME_REPLACE_TABLE);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    nsRaceConsole::LoadImage(kAtlas);
}

clTimeUpCount::~clTimeUpCount() {
    anime->freeSprite();
    nsRaceConsole::FreeImage(kAtlas);
}

void clTimeUpCount::SetTime(int t) {
    if (t < 0) t = 0;
    // The modulo keeps the hundreds index within 0..9, so 1234 shows as 234.
    if (t >= 100) {
        anime->setImageReplaceUV(kHundreds, img_uv_id[(t % 1000) / 100]);
        anime->setImageReplaceUV(kTens, img_uv_id[(t % 100) / 10]);
        anime->setImageReplaceUV(kUnits, img_uv_id[t % 10]);
    } else if (t == 99) {
        // The hundreds place is blanked here and the lower branches leave it alone, so a countdown
        // must pass through 99, and through 9 for the tens.
        anime->setImageReplaceUV(kHundreds, kBlank);
        anime->setImageReplaceUV(kTens, img_uv_id[9]);
        anime->setImageReplaceUV(kUnits, img_uv_id[9]);
    } else if (t >= 10) {
        anime->setImageReplaceUV(kTens, img_uv_id[(t % 100) / 10]);
        anime->setImageReplaceUV(kUnits, img_uv_id[t % 10]);
    } else if (t == 9) {
        anime->setImageReplaceUV(kTens, kBlank);
        anime->setImageReplaceUV(kUnits, img_uv_id[9]);
    } else {
        anime->setImageReplaceUV(kUnits, img_uv_id[t]);
    }
}

void clTimeUpCount::TimeUp() {
    timeUp = true;
    anime->setAnime(4, 200, 40, 1);
}

void clTimeUpCount::SetAnime(ANM mode, int start, int count) {
    anime->setAnime(mode, start, count, 1);
    // Replaces the LAYER_CENTER set by the constructor; nothing here sets it back.
    anime->setLayer(nsSpriteLayer::LAYER_BG);
}

void clTimeUpCount::Update() {
    // timeUp stays set, so this range is requested again whenever isBound reports true.
    if (timeUp && anime->isBound()) anime->setAnime(6, 240, 60, 1);
    anime->update();
}
