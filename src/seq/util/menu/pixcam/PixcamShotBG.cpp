/*
 * Runs a count-down whose start value comes from a parameter table. Update adds up time while
 * counting is on, and DownOneCount clears that time, lowers the digit and restarts the clip. Draw
 * only gathers sprites in the private manager; DrawSpriteManager puts them on the screen.
 */
#include "seq/util/menu/pixcam/PixcamShotBG.h"

#include <algorithm>
#include <memory>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/FrameRate.h"
#include "common/ImageResourceManager.h"

namespace {

constexpr int kFile = 107;
constexpr int kDigitSpot = 472;  // the clip's digit, the 3 of count_list
const int count_list[10] = {469, 470, 471, 472, 473, 474, 475, 476, 477, 478};
const char* const kParamFile = "data/csv/adjust_2d/menu_param.csv";

// "start_count" of the "PixcamShot" line; `fallback` when the file, the
// section, the item, the key or the cell is missing.
int ReadStartCount(int fallback) {
    // Owns the table only when there is no manager; a table from the manager is not deleted here.
    std::unique_ptr<clCSVObject> own;
    const clCSVObject* csv = nullptr;
    if (clCSVObjectManager* manager = clCSVObjectManager::getInstance()) {
        csv = manager->LoadObject(kParamFile);
    } else {
        own.reset(new clCSVObject(kParamFile));
        csv = own.get();
    }
    if (!csv || !csv->isOpen()) return fallback;
    // The end marker's line, searched from the top, bounds the search as a
    // line count from the start marker.
    const int s = csv->getColumnNo("<<menu_param>>", 0, 0, 0, 0);
    // In these calls getColumnNo finds a line and getRowNo a position within a line, so cells are
    // read as (key, line).
    const int e = csv->getColumnNo("<<end_menu_param>>", 0, 0, 0, 0);
    if (s < 0 || e < 0) return fallback;
    const int line = csv->getColumnNo("PixcamShot", 0, unsigned(s), 0, unsigned(e));
    const int key = csv->getRowNo("start_count", 0, unsigned(s), 0, unsigned(e));
    if (line < 0 || key < 0 || csv->getCellOrEmpty(key, line).empty()) return fallback;
    return csv->getCellInt(unsigned(key), unsigned(line));
}

}  // namespace

clPixcamShotBG::clPixcamShotBG() : spriteManager(new clSpriteManager(16)), anime(new clSpriteAnime(spriteManager.get())) {
    anime->setAnime(kFile, 1, 0, 30, 1);
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int d = 1; d <= 9; ++d) images->load(count_list[d], false);
    // Keeps the start to one visible digit: a missing value falls back to 0 and becomes 1, and 12
    // becomes 9.
    count = std::min(std::max(ReadStartCount(0), 1), 9);
    ShowDigit();
    anime->loadSprite();
}

clPixcamShotBG::~clPixcamShotBG() {
    // The animation was built on the manager, so its sprites and then the animation itself go
    // first.
    anime->freeSprite();
    anime.reset();
    spriteManager.reset();
}

void clPixcamShotBG::ShowDigit() { anime->setImageReplace(kDigitSpot, count_list[std::min(std::max(count, 0), 9)]); }

void clPixcamShotBG::Update() {
    if (counting) {
        const clFrameRate* rate = clFrameRate::getInstance();
        // Frames become seconds. The factor is slightly above 1/60, so 60 single frames add up to
        // 1.00002 and pass the whole second CheckCountTime looks for.
        countTime += (rate ? rate->getFramePer() : 1.0f) * 0.016667f;
    }
    if (count < 0) count = 0;
    anime->update();
}

void clPixcamShotBG::DownOneCount() {
    countTime = 0.0f;
    count = std::max(count - 1, 0);
    ShowDigit();
    anime->setAnime(kFile, 6, 30, 60, 1);
}

void clPixcamShotBG::SetAnime(ANM mode, int first, int frames) { anime->setAnime(kFile, mode, first, frames, 1); }

void clPixcamShotBG::Draw() {
    spriteManager->begin();
    anime->draw(false);
    spriteManager->end();
}

void clPixcamShotBG::DrawSpriteManager() { spriteManager->draw(0, 0, 0, 0); }
