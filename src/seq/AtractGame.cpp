/*
 * Holds the state shared by the attract screens and lets other modules reach parts of it through
 * function pointers. The constructor installs those pointers, requests two images and reads the
 * product table; the destructor clears the pointers again. InstallHooks registers Create and
 * Destroy, which make and delete the single instance.
 */
#include "seq/AtractGame.h"

#include <string>

#include "attract_console/AttractState.h"
#include "common/CSVObject.h"
#include "common/ImageResourceManager.h"
#include "common/Random.h"
#include "race_draw/AttractState.h"
#include "system/GameHooks.h"

namespace {

// Where each product background value sits in the product table: (cell, line).
struct stCellPos {
    int x, y;
};
constexpr stCellPos kProductCells[9] = {{4, 1}, {11, 1}, {6, 1}, {10, 1}, {0, 3},
                                        {1, 3}, {2, 3},  {3, 3}, {4, 3}};

// Falls back to 0, not to the nearest bound: with a count of 8, 7 stays 7 while 8 and -1 both
// become 0.
int StoreInRange(int v, int count) { return v >= 0 && v < count ? v : 0; }

}  // namespace

clAtractGame::clAtractGame() {
    // These lambdas use the instance without a null check, so they are valid only while it exists;
    // this one gives out an address, so its caller can also change the id.
    nsAttractConsole::pBgVariant = [] { return &getInstance()->m_bgId; };
    nsAttractConsole::pMovieIndex = [] { return int(getInstance()->m_photoIndex); };
    nsRaceDrawAttract::pProductDemo = [] { return getInstance()->m_productDemo; };
    nsRaceDrawAttract::pProductDrift = [] { return getInstance()->m_productDrift; };
    m_musicChoice = Rand::Get(0, 2);
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        images->load(273, false);
        images->load(488, false);
    }
    LoadProductBgCsv();
}

void clAtractGame::LoadProductBgCsv() {
    clCSVObject csv(kProductParamPath);
    if (!csv.isOpen()) return;
    for (int i = 0; i < 9; ++i) {
        const std::string& cell = csv.getCellOrEmpty(kProductCells[i].x, kProductCells[i].y);
        // A missing cell keeps its value.
        float v = 0.0f;
        // Parsing goes into a local first, so text that fails to parse leaves the default in
        // place.
        if (!cell.empty() && strToFloat(&v, cell.c_str(), int(cell.size()))) m_productBg[i] = v;
    }
}

clAtractGame::~clAtractGame() {
    nsAttractConsole::pBgVariant = nullptr;
    nsAttractConsole::pMovieIndex = nullptr;
    nsRaceDrawAttract::pProductDemo = nullptr;
    nsRaceDrawAttract::pProductDrift = nullptr;
    m_list.clear();
}

void clAtractGame::StoreLinkIds(int bg, int car, int camera) {
    m_bgId = StoreInRange(bg, kBgNum);
    m_carId = int8_t(StoreInRange(car, kCarNum));
    m_cameraId = int8_t(StoreInRange(camera, kCameraNum));
}

void clAtractGame::StoreLoopCount(int count) { m_loopCount = int8_t(StoreInRange(count, kLoopNum)); }

int clAtractGame::ClampBg() {
    if (m_bgId < 0) m_bgId = 0;
    if (m_bgId > 1) m_bgId = 1;
    return m_bgId;
}

// A value out of range is only pulled back to the nearest bound, not flipped: 5 becomes 1, and the
// next call makes it 0.
void clAtractGame::FlipBg() {
    if (m_bgId < 0)
        m_bgId = 0;
    else if (m_bgId > 1)
        m_bgId = 1;
    else
        m_bgId = 1 - m_bgId;
}

void clAtractGame::Create() {
    // A repeated call keeps the existing instance and its state.
    if (!getInstance()) new clAtractGame;
}

void clAtractGame::Destroy() { delete getInstance(); }

void clAtractGame::InstallHooks() {
    nsGameHooks::pCreateAtractGame = &Create;
    nsGameHooks::pDestroyAtractGame = &Destroy;
    // This hook stays installed when no instance exists, so it checks for null and answers false
    // then.
    nsGameHooks::pIsAttractRivalPhotoSwap = [] {
        const clAtractGame* a = getInstance();
        return a && a->m_rivalPhotoSwap;
    };
}
