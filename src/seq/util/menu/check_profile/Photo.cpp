/*
 * Builds the card's small widgets by swapping authored placeholder pictures for digits, month
 * names, photos and frames. A photo is fixed at construction and merely advances its clip
 * afterwards. The friend count runs in two stages: Change starts the short appear clip of a grade
 * and sets changePending, and Update moves on to the loop clip once that clip is bound.
 */
#include "seq/util/menu/check_profile/Photo.h"

#include <algorithm>

#include "common/ImageResourceManager.h"
#include "game/Game.h"

namespace {

const int kPhotoFile = 131, kCountFile = 130;
const int kEmpty = 1;
const int rival_img_id[10] = {2331, 2332, 2333, 2334, 2335, 2336, 2337, 2338, 2339, 2340};
// Small digits 0-9, used for the month and the day.
const int month_img_id[10] = {1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091, 1092};
const int kPhotoSpot = 401, kMonthTens = 1084, kMonthUnits = 1085, kDayTens = 1087, kDayUnits = 1088;
const int kMonthName = 1233, kFrameSpot = 1268;

const int profile_white[10] = {1095, 1096, 1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104};
const int profile_bronze[10] = {1222, 1223, 1224, 1225, 1226, 1227, 1228, 1229, 1230, 1231};
const int profile_silver[10] = {1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1253, 1254};
const int* const digit_sets[3] = {profile_white, profile_bronze, profile_silver};

const int frd_start_frame[5] = {0, 70, 140, 210, 320};
const int frd_loop_frame[5] = {12, 80, 150, 220, 330};
const int frd_loop_size_frame[5] = {28, 28, 28, 72, 72};

// Keeps the index inside the five-entry frame tables, whatever grade the owner passes.
int Grade(int g) { return std::min(std::max(g, 0), 4); }

}  // namespace

clPhoto::clPhoto(unsigned position, int day, int dayTensImage, int dayUnitsImage, int month, int frame,
                 int car, int colour) {
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id : rival_img_id) images->load(id, false);
    anime->setAnime(kPhotoFile, 2, 0, 30, 1);
    // The position is unsigned, so a negative value passed in turns into a huge one and ends up at
    // the last photo slot, 2340.
    anime->setImageReplace(kPhotoSpot, rival_img_id[std::min(position, 9u)]);
    // The caller picks the digit pictures; the day itself serves here to blank the tens below 10.
    anime->setImageReplace(kDayTens, day >= 10 ? dayTensImage : kEmpty);
    anime->setImageReplace(kDayUnits, dayUnitsImage);
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    // The clamp has to come before the month is used, because both the digits and the name picture
    // are computed from it. Month 12 gives digits 1084 and 1085 and name 1244; month 3 gives a
    // blank and 1086.
    month = std::min(std::max(month, 1), 12);
    anime->setImageReplace(kMonthTens, month >= 10 ? month_img_id[(month % 100) / 10] : kEmpty);
    anime->setImageReplace(kMonthUnits, month_img_id[std::min(month % 10, 9)]);
    // The month's own name picture, on which the card holds references.
    anime->setImageReplace(kMonthName, kMonthName - 1 + month);
    const clGame* game = clGame::getInstance();
    anime->setImageReplace(kFrameSpot,
                           clGame::GetCamFrameImageId(game ? game->m_pcbId : 0, frame, 0, car, colour));
    // Loaded after the replacements, so the pictures shown (the frame among
    // them) are held and freeSprite gives back exactly what this took.
    anime->loadSprite();
}

clPhoto::~clPhoto() { anime->freeSprite(); }

clFriendCount::clFriendCount(int grade, int count) {
    index = grade;
    anime->setAnime(kCountFile, 2, 0, 0, 1);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (const int* set : digit_sets)
            for (int i = 0; i < 10; ++i) images->load(set[i], false);
    if (count < 0) count = 0;
    // Two digits are kept: 57 gives 5 and 7, while 100 gives 0 and 0.
    const int t = (count % 100) / 10, u = count % 10;
    // Grades 3 and 4 have no digit set, so their clip keeps the pictures it was authored with.
    if (grade >= 0 && grade <= 2) {
        // Authored with digit 0 of the colour as the tens and digit 9 as the units.
        const int* set = digit_sets[grade];
        anime->setImageReplace(set[0], set[t]);
        anime->setImageReplace(set[9], set[u]);
    }
}

clFriendCount::~clFriendCount() { anime->freeSprite(); }

void clFriendCount::Change(int grade) {
    index = grade;
    changePending = true;
    anime->setAnime(kCountFile, 4, frd_start_frame[Grade(grade)], 10, 1);
}

void clFriendCount::Update() {
    // The flag makes the switch happen once per Change. Grade 3, for example, appears from frame
    // 210 and then loops from frame 220 with a length of 72.
    if (changePending && anime->isBound()) {
        changePending = false;
        const int g = Grade(index);
        anime->setAnime(kCountFile, 6, frd_loop_frame[g], frd_loop_size_frame[g], 1);
    }
    anime->update();
}
