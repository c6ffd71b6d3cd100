/*
 * Shows the race position as a number and a suffix, by remapping sprite slots to the images of one
 * of eight places. There are two pairs of slots: the old pair carries the resting or outgoing
 * place, the new pair the incoming one during a change. Positions count from 0 and are clamped to
 * 0..7. The constructor loads two atlases beside the sprite, and the destructor gives them back.
 */
#include "race_console/PixcamPos.h"

#include <algorithm>

#include "game/Game.h"
#include "race_console/ConsoleCommon.h"

using nsRaceConsole::stReplace;

namespace {

const int kFile = 30, kAtlas = 70, kFrameAtlas = 73;
const int kOldNumber = 67, kOldSuffix = 228, kNewNumber = 66, kNewSuffix = 227;
const int kPhotoSpot = 401, kPhoto = 2326, kFrame = 492, kFrameImage = 1268;

const stReplace POS_REPLACE_TABLE[] = {
    {179, 132}, {67, 134},  {149, 125}, {401, 199}, {492, 198}, {228, 142}, {232, 126},
    {231, 127}, {233, 128}, {229, 129}, {234, 130}, {230, 131}, {227, 141}, {66, 133},
};
// Indexed by place: place 2 takes number 135 here and suffix 143 from add_id.
const int uv_id[8] = {133, 134, 135, 136, 137, 138, 139, 140};
const int add_id[8] = {141, 142, 143, 144, 145, 146, 147, 148};
const int sprite_frame_tbl[8] = {324, 325, 326, 327, 328, 329, 330, 331};

int Place(int p) { return std::min(std::max(p, 0), 7); }

}  // namespace

clPixcam_Pos::clPixcam_Pos(int position) {
    anime = nsRaceConsole::NewAnime(kFile, 4, 0, 60);
    nsRaceConsole::ApplyUV(*anime, POS_REPLACE_TABLE);
    nsRaceConsole::LoadImage(kAtlas);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    ReadyReplaceImage(position);
    anime->setImageReplace(kPhotoSpot, kPhoto);
    if (const clGame* g = clGame::getInstance()) {
        const int entry = nsRaceConsole::OwnEntry();
        anime->setImageReplace(kFrameImage, g->GetCamFrameImageId(entry, g->m_photoFrame[entry], 0));
    }
    nsRaceConsole::LoadImage(kFrameAtlas);
    skillGrade = nsRaceConsole::OwnSkillGrade();
    if (skillGrade != 0) {
        anime->loadSprite();
        // The lookup has no range check: grade 1 takes entry 0 and grade 8 the last, while 0
        // leaves the frame from POS_REPLACE_TABLE.
        anime->setImageReplaceUV(kFrame, sprite_frame_tbl[skillGrade - 1]);
    }
}

clPixcam_Pos::~clPixcam_Pos() {
    nsRaceConsole::FreeImage(kFrameAtlas);
    anime->freeSprite();
    nsRaceConsole::FreeImage(kAtlas);
}

void clPixcam_Pos::ReadyReplaceImage(int position) {
    const int p = Place(position);
    anime->setImageReplaceUV(kOldNumber, uv_id[p]);
    anime->setImageReplaceUV(kOldSuffix, add_id[p]);
}

void clPixcam_Pos::ReplaceRankImage(int a, int b) {
    anime->setImageReplaceUV(kOldNumber, uv_id[Place(a)]);
    anime->setImageReplaceUV(kOldSuffix, add_id[Place(a)]);
    anime->setImageReplaceUV(kNewNumber, uv_id[Place(b)]);
    anime->setImageReplaceUV(kNewSuffix, add_id[Place(b)]);
}

void clPixcam_Pos::UpRank(int position) {
    anime->setAnime(4, 121, 20, 1);
    // position is the place already reached. Reaching 0 shows 1 going out and 0 coming in; a jump
    // of several places still animates from the direct neighbour.
    ReplaceRankImage(position + 1, position);
}

void clPixcam_Pos::DownRank(int position) {
    anime->setAnime(4, 151, 20, 1);
    ReplaceRankImage(position - 1, position);
}

void clPixcam_Pos::Goal() {
    anime->setAnime(5, 180, 20, 1);
    ReadyReplaceImage(nsRaceConsole::RacePosition());
}
