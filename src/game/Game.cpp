/*
 * Builds the game object, connects it to the lower libraries through function pointers and resets
 * it for a credit. The constructor installs the state and network hooks, clears the state, reads
 * the star thresholds and sets the remaining pointers last; the destructor takes them out again.
 * ClearAll first works out the index of the own player entry, because ClearEntryCar and the
 * own-entry settings depend on it. The star thresholds are read once and survive a later clear.
 */
#include "game/Game.h"

#include <cfloat>
#include <cstring>
#include <ctime>

#include "common/CSVObject.h"
#include "common/Random.h"
#include "engine/ekCLinx.h"
#include "engine/ekCMapRunner.h"
#include "game/car_interface/RacePacket.h"
#include "network/Net.h"
#include "system/GameHooks.h"
#include "system/InputDevice.h"
#include "testmode/TestMode.h"

namespace {

const char* const kStarThresholdFile = "data/csv/change_bg_star/change_bg_star.csv";

// The debug mode's free runner moves with every input device.
ek::SMapRunnerInput ReadMapRunnerInput() {
    ek::SMapRunnerInput in;
    if (const clInputDevice* dev = clInputDevice::getInstance()) {
        const unsigned char all = 255;
        in.fAxis0 = dev->getAxis(0, all);
        in.fAxis1 = dev->getAxis(1, all);
        in.nHeld = dev->getButtonRaw(all);
        in.nTriggered = dev->getTriggerRaw(all);
    }
    return in;
}

// The object is looked up at each call, so a call made while no game exists does nothing.
void HookUpdate() {
    if (clGame* g = clGame::getInstance()) g->Update();
}
void HookDraw() {
    if (clGame* g = clGame::getInstance()) g->Draw();
}
void HookClearAll(int mode, int course) {
    if (clGame* g = clGame::getInstance()) g->ClearAll(enGameMode(mode), enGameCourseId(course));
}
void HookUpdateNewPinCode() {
    if (clGame* g = clGame::getInstance()) g->UpdateNewPinCode();
}

// An entry as ClearAll leaves it, before the own-entry overrides.
void ClearEntry(stGamePlayer& p) {
    p.m_car = enGameCarId(1);
    p.m_transmission = enGameTransmission(1);
    p.m_parts = stCarParts();
    clGame::SetStGamePlayerName(&p, "KRV");
    // Bytes of 0xFF read as -1 in a signed type, which marks a digit as unset.
    std::memset(p.m_pin, -1, sizeof p.m_pin);
    p.m_stars = 0;
    p.m_kind = GAME_PLAYER_NONE;
    p.m_dummyId = clGhostId(clGhostId::DMY, 0);
    for (int32_t& v : p.m_value) v = 0;
    p.m_carEntered = false;
}

}  // namespace

clGame::clGame() {
    nsGameStateHooks::Install(true);
    nsGameNetPeers::Install(true);
    if (clNet* net = clNet::getInstance()) net->setWaitingChallengers(Rand::Get(0, 4));
    ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);

    clCSVObject csv(kStarThresholdFile);
    if (csv.isOpen()) {
        // A short table leaves the missing thresholds at 0.
        const clCSVObject::tdSheet& sheet = csv.getSheet();
        for (int m = 0; m < kStarThresholdNum; ++m) {
            // Row 0 is skipped, so threshold m comes from the first cell of row m + 1: a sheet of
            // five rows fills thresholds 0 to 3.
            const unsigned y = static_cast<unsigned>(m + 1);
            if (y < sheet.size() && !sheet[y].empty()) m_starThresholds[m] = csv.getCellInt(0, y);
        }
    }

    nsGameHooks::pGameUpdate = &HookUpdate;
    nsGameHooks::pGameDraw = &HookDraw;
    nsGameHooks::pGameClearAll = &HookClearAll;
    nsGameHooks::pGameUpdateNewPinCode = &HookUpdateNewPinCode;
    ek::CMapRunner::pReadInput = &ReadMapRunnerInput;
    ek::CLinx::SetPort(&nsRacePacket::GetLinkPort());
}

clGame::~clGame() {
    nsGameNetPeers::Install(false);
    nsGameHooks::pGameUpdate = nullptr;
    nsGameHooks::pGameDraw = nullptr;
    nsGameHooks::pGameClearAll = nullptr;
    nsGameHooks::pGameUpdateNewPinCode = nullptr;
    // Cleared only while it still points to the function above, so a reader set from elsewhere
    // stays in place.
    if (ek::CMapRunner::pReadInput == &ReadMapRunnerInput) ek::CMapRunner::pReadInput = nullptr;
    if (ek::CLinx::GetPort() == &nsRacePacket::GetLinkPort()) ek::CLinx::SetPort(nullptr);
    // Removed last, as the constructor installed them first.
    nsGameStateHooks::Install(false);
    // The merge slots' savers store a write still queued as they are destroyed.
}

void clGame::ClearAll(enGameMode mode, enGameCourseId course) {
    const clTestMode* store = clTestMode::getInstance();
    // The stored number counts from 1 and the entries from 0: a stored 3 makes entry 2 the own
    // one. Without a store it is entry 0.
    m_pcbId = (store ? store->m_pcbId : 1) - 1;
    if (mode >= 1 && mode <= 4) m_mode = mode;
    // Keeps the argument as given, even one refused for m_mode: mode 7 leaves m_mode alone but is
    // recorded here.
    m_requestedMode = mode;
    m_scene = GAME_SCENE_CLEARED;
    if (course >= 1 && course <= 4) m_course = course;

    m_testView = 1;
    m_testOnly = m_testRivalParts = m_testReverse = m_testNitro = false;
    m_recordRun = true;
    std::strcpy(m_runFile, "tmp/trail.bin");
    m_pinChoice = 2;
    m_photoUse = true;
    m_photoTaken = m_selectMenuOption = m_continueOption = m_pinInterrupt = false;
    m_pinPlayer = m_pinEntryActive = m_pinEntryDone = m_selectReentered = m_continuePlay = false;
    for (bool& raced : m_courseRaced) raced = false;
    m_continueCount = 0;
    m_battlePcbBits = m_battlePcbBitsOld = 0;
    m_carProgress = 0;
    m_stars = 0;
    m_starsGained = 0;
    m_raceFinished = m_timeUp = m_raceOver = false;
    m_carChoiceActive = m_fadeInRequest = m_attractMarker = false;
    m_noPinMode = m_pinRegisteredEntered = m_stageHold = m_profileShown = false;
    m_pinLoaded = false;
    m_pinData.Init();
    m_pinDigitCount = 0;
    m_pinAccepted = m_pinRegistered = m_pinRegisteredEntered = false;

    // Needs m_pcbId from above to mark the own entry, and must come before the own-entry values
    // below, which it would overwrite.
    ClearEntryCar(true);
    if (m_pcbId >= 0 && m_pcbId < kPlayerNum) {
        stGamePlayer& own = m_player[m_pcbId];
        own.m_car = enGameCarId(3);
        own.m_parts.m_bodyColor = 1;
        own.m_transmission = GAME_TRANSMISSION_AT;
    }

    m_configPlay.SetDefault();

    m_playState = ek::SPlayState();
    m_info2DPlay = ek::S2DInfoPlay{};
    for (float& d : m_info2DPlay.fDistance) d = FLT_MAX;  // no car in the slot
    m_info2DPlay.fRetireRest = 5.0f;
    m_info2DMeter = ek::S2DInfoMeter{};
    m_info2DMeter.bValid = 1;
    m_info2DMeter.eView = 2;
    m_info2DMeter.nGear = 1;
    m_info2DSign = ek::S2DInfoSign{};
    m_info2DRival = ek::S2DInfoRival{};
    m_playResult = ek::SPlayResult();
    m_reactive = ek::SReactiveParam();
    m_carParam.Init();
    m_initStatus.SetDefault();
    m_endStatus.SetDefault();
    m_execStatus.SetDefault();
    for (bool& v : m_infoValid) v = false;
    m_raceActive = false;

    // The clock counts whole seconds, so two clears within one second get the same seed.
    m_seed = static_cast<int32_t>(std::time(nullptr));
    m_attractDemo = false;
    m_mergeIdleScreen = m_mergeSelectMenu = false;
    for (auto& d : m_newPin) d = -1;

    if (clNet* net = clNet::getInstance()) {
        // m_scene was reset above, so the link is given the cleared scene and not the one before.
        net->setJoinState(m_scene);
        net->setSingle(false);
    }
    for (int32_t& f : m_photoFrame) f = 0;
}

// With m_pcbId 2 and all false, entries 0, 1 and 3 to 10 are reset while entry 2 keeps its car,
// name and PIN.
void clGame::ClearEntryCar(bool all) {
    for (int i = 0; i < kPlayerNum; ++i) {
        if (!all && i == m_pcbId) continue;
        ClearEntry(m_player[i]);
        // ClearEntry has just set the kind to GAME_PLAYER_NONE, so the own mark must be put back;
        // this applies only when all is true.
        if (i == m_pcbId) m_player[i].m_kind = GAME_PLAYER_OWN;
    }
}
