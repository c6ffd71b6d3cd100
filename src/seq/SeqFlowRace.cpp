// The race of one play: the cars, the race and entry-list fibers created
// suspended, the preloads of the screens that follow, then the entry list and
// the race; every way out leaves an empty race state.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/Config.h"
#include "common/FileCacheManager.h"
#include "common/SeqCache.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "network/Net.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarResourceManager.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/SeqFlowMain.h"
#include "seq/SeqFlowShared.h"
#include "seq/SeqRaceSingle.h"
#include "seq/entry/DressupParts.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "seq/util/menu/dress_up/GetPartsData.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/BuildQueue.h"
#include "system/Graphics.h"
#include "system/Kickback.h"
#include "system/SystemR5.h"
#include "testmode/TestMode.h"

namespace {

constexpr int SEQ_QUIT = 1;

clFileCacheManager* Cache() { return clFileCacheManager::getInstance(); }

void LoadWaitAndStart() {
    if (clFileCacheManager* cache = Cache()) {
        cache->loadWait(-1);
        cache->startLoad(clFileCacheManager::SPLIT_256K);
    }
}

// RunRace passes false before the cars are built and true on every path that leaves the build, the
// failed one included; otherwise the picture would stay held.
void SetSceneReady(bool ready) {
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(ready);
}

void SetScene3D(int scene) {
    if (clSwitch3DDispObject* obj = clMenuObjectManager::GetSwitch3DDispObject()) obj->SetScene(scene);
}

// Deleting null does nothing, so RunRace may call this early and let the scope guard call it
// again. That depends on getInstance() giving null once the manager is gone.
void DeleteCarResources() {
    delete clCarResourceManager::getInstance();
}

void DeleteRaceSceneResources() {
    delete clRaceSceneResourceManager::getInstance();
}

// Gathers one player's car id and parts into a value of its own. `screen` is true for the cars in
// the race and false for the result cars.
clCarConstructParam EntryParam(stGamePlayer* player, enGameCourseId course, bool screen) {
    clCarConstructParam param;
    param.SetCarId(clGame::GetStGamePlayerCarId(player));
    param.SetParts(*clGame::GetStGamePlayerParts(player));
    param.SetScreenEnv(screen);
    param.SetStageId(course);
    param.SetNitro(true);
    return param;
}

// Slots without a car are skipped, so a step function never gets null.
void ForEachCar(void (*step)(clCarDisp2*)) {
    const clCarResourceManager* cars = clCarResourceManager::getInstance();
    if (!cars) return;
    for (int e = 0; e < clGame::kPlayerNum; ++e)
        if (clCarDisp2* car = cars->GetCarDisp(static_cast<enGameEntry>(e))) step(car);
}

void ToMenuSet(clCarDisp2* car) { car->ResetMenuSet(true); }
void ToRaceSet(clCarDisp2* car) {
    car->ResetMenuSet(false);
    // The merge comes after the switch back from the menu set, so that it works on the parts the
    // race uses.
    car->MergeParts();
}

// The files the screens after the race need: continue and game over, and
// the player's car under the continue key.
void EnterAfterRaceCaches(clGame* game) {
    // Empties the whole cache, not just single keys. It may therefore run only after the cars, the
    // race and the entry list have been built, which is why RunRace queues it as the last piece.
    if (clFileCacheManager* cache = Cache()) {
        cache->cancelWait(-1);
        cache->stop();
        cache->freeConvert(255, -1);
        cache->freeAll();
    }
    nsSeqCache::EntrySeqContinue(5);
    nsSeqCache::EntrySeqGameOver(6);
    const clCarData car(EntryParam(&game->m_player[nsSeqFlow::OwnEntry()], game->m_course, true), false);
    nsSeqCache::EntryCarCache(car, 5);
    LoadWaitAndStart();
}

// `together` makes one load of both screens; otherwise the car-select files are started before the
// pin-input files are even entered. A player with m_pinPlayer set gets no pin-input files.
void EnterNextPlayCaches(const clGame* game, bool together) {
    const bool pin = game->m_pinPlayer;
    nsSeqCache::EntrySeqCarSelectCache(1);
    if (!together) LoadWaitAndStart();
    if (!pin) {
        nsSeqCache::EntrySeqPinInputCache(2);
        if (!together) LoadWaitAndStart();
    }
    if (together) LoadWaitAndStart();
}

// Expects a suspended fiber and an existing application, which RunRace has checked. The fiber is
// registered for drawing before it is resumed, and Exec returns its code.
int RunFiber(clFiber* fiber) {
    clApplication* app = clApplication::getInstance();
    app->RegisterDrawFiber(fiber);
    fiber->Resume();
    return app->Exec(fiber);
}

// The battle counters: the found cabinets of the current battle mask.
void CountBattle(const clGame* game) {
    const clNet* net = clNet::getInstance();
    clTestMode* store = clTestMode::getInstance();
    if (!net || !store) return;
    // A cabinet counts only if it is found and also in the mask: with mask 1011 in binary and
    // cabinet 1 not found, n is 2 and the two-player counter goes up. With n at 0 or 1 nothing is
    // counted.
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (net->CheckFound(i) && (game->m_battlePcbBits & (1 << i))) ++n;
    if (n == 2) clTestMode::AddCount(store->m_bookKeeping2[clTestMode::BK2_VS2]);
    if (n == 3) clTestMode::AddCount(store->m_bookKeeping2[clTestMode::BK2_VS3]);
    if (n == 4) clTestMode::AddCount(store->m_bookKeeping2[clTestMode::BK2_VS4]);
}

int RunRace(bool battle, bool skipRules) {
    clGame* game = clGame::getInstance();
    clApplication* app = clApplication::getInstance();
    if (!game || !app) return SEQ_QUIT;
    nsSeqFlow::stSubFlows& flows = nsSeqFlow::SubFlows();
    // Guards are destroyed in reverse order: first the scene and car resources, then cache keys 8,
    // 4 and 3. Keep the key guards above the resource guards, so that the resources go before the
    // files they were built from.
    const clScopedFileCacheFree freeStage(3);
    const clScopedFileCacheFree freeDressup(4);
    const clScopedFileCacheFree freeEntryList(8);
    const clScopedCarResource carGuard;
    const clScopedRaceSceneResource sceneGuard;
    const stGamePlayer* own = &game->m_player[nsSeqFlow::OwnEntry()];
    const enGameCarId car = clGame::GetStGamePlayerCarId(own);

    if (!battle && !clRaceSceneResourceManager::getInstance()) new clRaceSceneResourceManager;
    if (!battle && !skipRules) {
        // These files load while the rules screen below is showing. A code other than 0 from that
        // screen returns before any car exists, and the guards release the keys.
        nsSeqCache::EntryStageCache(game->m_course, 3);
        nsSeqCache::EntrySeqEntryList2DCache(8);
        nsSeqCache::EntrySeqDressup(car, 4);
        std::vector<std::string> files;
        if (GetDressupPreloadFiles(&files, game->m_carProgress) && Cache())
            for (const std::string& f : files) Cache()->entry(f.c_str(), 4);
        nsSeqCache::EntrySeqNitroGet(car, 4);
        nsSeqCache::EntrySeqPixcamYN(4);
        LoadWaitAndStart();
        const int code = flows.gameRuleSingle();
        if (Cache()) Cache()->stop();
        FreeFileCacheKey(7);
        nsSeqFlow::FreeImageGroup(19);
        if (code != 0) return code;
    }

    if (!clCarResourceManager::getInstance()) new clCarResourceManager;
    SetSceneReady(false);
    if (clFileCacheManager* cache = Cache()) {
        // What has been loaded is converted now, before the queued pieces build cars from it.
        cache->stop();
        if (battle) cache->cancelWait(-1);
        cache->convert(255, -1);
    }
    // The cars, the race and the entry list take several frames to build: they
    // are built a piece a frame while the held frame is presented, and neither
    // fiber runs before the last piece is done.
    clBuildQueue build;
    // This only queues the cars; they are built in build.Run(). The race is added after them so
    // that its creation finds them ready. Its piece captures `race` by reference, which holds
    // because Run() is called while the variable is still in scope.
    CreateRaceResultCarResource(&build);
    clFiber* race = nullptr;
    build.Add([&] {
        race = battle ? flows.createRaceBattle() : flows.createRaceSingle();
        if (race) race->Suspend();
    });
    build.Run();
    if (!race) {
        SetSceneReady(true);
        return SEQ_QUIT;
    }
    SetSceneReady(true);
    ForEachCar(&ToMenuSet);

    clFiber* entry = nullptr;
    build.Add([&] {
        entry = flows.createEntryList();
        if (entry) entry->Suspend();
    });
    build.Add([game] { EnterAfterRaceCaches(game); });
    build.Run();

    // A missing entry list is not an error: the code is taken as 0 and the race goes on, unlike a
    // missing race fiber, which ends the play with 1.
    int code = entry ? RunFiber(entry) : 0;
    FreeFileCacheKey(8);
    if (code != 0) {
        // The race fiber is still suspended and would never be resumed after this return, so it
        // has to be ended here.
        race->Kill();
        SetSceneReady(true);
        return code;
    }

    ForEachCar(&ToRaceSet);
    if (clFileCacheManager* cache = Cache()) {
        // Breaks off the loading that EnterAfterRaceCaches began, so that it does not run on into
        // the race.
        cache->cancelWait(-1);
        cache->stop();
    }
    if (battle) {
        CountBattle(game);
    } else if (clAppSystem* sys = clAppSystem::getInstance()) {
        const clConfig* cfg = clConfig::getInstance();
        sys->setFrameRate(cfg ? cfg->FRAME_RATE : 60);
    }

    code = RunFiber(race);
    SetScene3D(4);
    if (code != 0) return code;

    // Done by hand, before the guards, so that the cars are gone when the files of the next play
    // start loading. The guards then repeat the release for whatever is left.
    DeleteCarResources();
    EnterNextPlayCaches(game, battle);
    FreeFileCacheKey(4);
    DeleteRaceSceneResources();
    return 0;
}

}  // namespace

clScopedCarResource::~clScopedCarResource() { DeleteCarResources(); }
clScopedRaceSceneResource::~clScopedRaceSceneResource() { DeleteRaceSceneResources(); }

// Finds the first row, from `step` on, whose part the car does not have yet. If row 3 is a wheel
// and its partsId equals parts.m_wheel, row 4 is tried next. A step of 0 is read as 1, and one
// past the end as the last row.
int nsSeqFlow::DressupStep(int step, const stCarParts& parts) {
    int row = step < 1 ? 1 : (step > GET_PARTS_DATA_NUM ? GET_PARTS_DATA_NUM : step);
    // Rows 8 ("fin") and 11 ("aero") always stop the search.
    for (int tries = 0; tries < GET_PARTS_DATA_NUM; ++tries) {
        const stGetPartsData& r = GetPartsData[row - 1];
        int fitted = -1;
        if (std::strcmp(r.kindName, "vinal") == 0) fitted = parts.m_vinyl;
        else if (std::strcmp(r.kindName, "wheel") == 0) fitted = parts.m_wheel;
        else if (std::strcmp(r.kindName, "wing") == 0) fitted = parts.m_wing;
        else if (std::strcmp(r.kindName, "bonnet") == 0) fitted = parts.m_bonnet;
        // -1 stands for a kind that is none of the four above, and a negative part number in
        // `parts` stops the search in the same way.
        if (fitted < 0 || fitted != r.partsId) return row;
        // The last row wraps to 1, since GET_PARTS_DATA_NUM % GET_PARTS_DATA_NUM + 1 is 1.
        row = row % GET_PARTS_DATA_NUM + 1;
    }
    // Reached when every row is already fitted; the walk has then gone full circle and `row` is
    // the starting row again.
    return row;
}

void CreateRaceResultCarResource(clBuildQueue* build) {
    clCarResourceManager* cars = clCarResourceManager::getInstance();
    clGame* game = clGame::getInstance();
    if (!cars || !game) return;
    // Each car is one piece of the queue, or built at once without one.
    auto piece = [build](clBuildQueue::tePiece p) {
        if (build)
            build->Add(std::move(p));
        else
            p();
    };
    for (int e = 0; e < clGame::kPlayerNum; ++e) {
        stGamePlayer* player = &game->m_player[e];
        if (clGame::GetStGamePlayer(player) == GAME_PLAYER_NONE) continue;
        // The piece may run after this function has returned, so the pointers and the loop index
        // are captured by value. The player's car and the course are read only when the piece
        // runs.
        piece([cars, player, e, game] {
            cars->CreateCarDisp(static_cast<enGameEntry>(e), EntryParam(player, game->m_course, true), false);
        });
    }
    stGamePlayer* own = &game->m_player[nsSeqFlow::OwnEntry()];
    // Copied, not referenced: the three result cars are all based on the parts as they stand now,
    // even if their pieces run later.
    const stCarParts parts = *clGame::GetStGamePlayerParts(own);
    const enGameCarParts row =
        static_cast<enGameCarParts>(nsSeqFlow::DressupStep(game->m_carProgress, parts));
    const clCarConstructParam param = EntryParam(own, game->m_course, false);
    // The three result cars differ only in their parts: the first has the present ones, the second
    // those GetDressupNextCarParts gives for the row, the third those of
    // GetDressupDefaultCarParts.
    piece([cars, param] { cars->CreateResultCarDisp(clCarResourceManager::RESULT_CAR_0, param); });
    clCarConstructParam next = param;
    next.SetParts(GetDressupNextCarParts(row, parts));
    piece([cars, next] { cars->CreateResultCarDisp(clCarResourceManager::RESULT_CAR_1, next); });
    clCarConstructParam plain = param;
    plain.SetParts(GetDressupDefaultCarParts(row, parts));
    piece([cars, plain] { cars->CreateResultCarDisp(clCarResourceManager::RESULT_CAR_2, plain); });
}

int SeqFlowSingle(bool skipRules) { return RunRace(false, skipRules); }
int SeqFlowBattle() { return RunRace(true, true); }
