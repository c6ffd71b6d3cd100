/*
 * Edits the steering power, camera mode and 3D effect flags on working copies taken from the
 * store, and writes them back through Save. Run calls one handler per frame: the list opens an
 * editor for the cursor's row, and ENTER there saves and returns. The camera row can take a
 * further step: with MANUAL chosen it opens an ON/OFF choice for the manual camera flag, which may
 * restart the camera. Run and Draw take colours and texts from the same private state that the
 * handlers change.
 */
#include "testmode_screen/SeqTestModeEmergency.h"

#include "common/ScreenSize.h"
#include "system/AppSystem.h"
#include "system/CameraDeviceManager.h"
#include "testmode/TestMode.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
constexpr int kRows = 4, kExit = 3;
// A nonzero flag, ON or AUTO, is the default and shows green.
int FlagColour(int v) { return v ? COLOR_GREEN : COLOR_YELLOW; }
}  // namespace

struct clSeqTestModeEmergencyThread::stPimpl {
    int cursor = kExit;
    bool editing = false;
    stBlink blink;
    int valueColour[3] = {COLOR_WHITE, COLOR_WHITE, COLOR_WHITE};
    int colour[kRows] = {};
    // Working copies of the store's flags.
    int cameraMode = 1, manualCamera = 1, steeringPower = 1, effect3D = 1;
    // subShown keeps the ON/OFF choice on screen; subActive means that choice has the buttons, and
    // stops Run from blinking the AUTO/MANUAL value.
    bool subShown = false, subActive = false;
    int subCursor = 0;  // 0 ON, 1 OFF
    stBlink subBlink;
    int subColour[2] = {COLOR_RED, COLOR_YELLOW};
    // Hold counters of Toggled, shared by the three rows that use it and cleared by a call with no
    // SELECT button held.
    int toggleHold = 0, toggleDirection = 0, toggleCounter = 0;
    stRepeat repeat;
    bool restartPending = false;
    stPowerCount power;
};

clSeqTestModeEmergencyThread::clSeqTestModeEmergencyThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeEmergencyThread::selectMain) {
    stPimpl& p = *m_p;
    for (int& c : p.colour) c = COLOR_WHITE;
    if (const clTestMode* s = clTestMode::getInstance()) {
        // By name: the store's file order differs from this screen's.
        p.cameraMode = s->m_cameraMode;
        p.manualCamera = s->m_manualCamera;
        p.steeringPower = s->m_steeringPower;
        p.effect3D = s->m_effect3D;
    }
    p.subColour[0] = p.manualCamera ? COLOR_RED : COLOR_YELLOW;
    p.subColour[1] = p.manualCamera ? COLOR_YELLOW : COLOR_RED;
}

// Saves here as well as at the end of Run, so a screen destroyed before its loop ends still writes
// its flags, including a toggle not yet confirmed.
clSeqTestModeEmergencyThread::~clSeqTestModeEmergencyThread() { Save(); }

// Writes four flags but not m_cameraError, which selectCamManualFlag sets in the store directly.
// Without a store nothing is saved.
void clSeqTestModeEmergencyThread::Save() {
    clTestMode* s = clTestMode::getInstance();
    if (!s) return;
    s->m_manualCamera = static_cast<uint8_t>(m_p->manualCamera);
    s->m_cameraMode = static_cast<uint8_t>(m_p->cameraMode);
    s->m_steeringPower = static_cast<uint8_t>(m_p->steeringPower);
    s->m_effect3D = static_cast<uint8_t>(m_p->effect3D);
    s->SaveCamErrorFlag();
}

// The toggles repeat on the 40th frame of a hold, then every 20 frames.
bool clSeqTestModeEmergencyThread::Toggled() {
    stPimpl& p = *m_p;
    bool toggle = false;
    if (Held(BUTTON_UP) || Held(BUTTON_DOWN)) {
        // The first 20 held frames only count here. toggleCounter starts on frame 21 and reaches
        // 20 on frame 40; it then runs from 0 again, giving frames 60, 80 and so on.
        if (++p.toggleHold > 20) {
            p.toggleDirection = 1;
            if (++p.toggleCounter >= 20) {
                toggle = true;
                p.toggleCounter = 0;
            }
        }
    } else {
        p.toggleHold = p.toggleDirection = p.toggleCounter = 0;
    }
    if (Pressed(BUTTON_UP) || Pressed(BUTTON_DOWN)) toggle = !toggle;
    return toggle;
}

// Takes the camera down and up again, waiting inside the handler, so Run's loop stands still until
// this returns. False means no camera object, no success from WaitInit within the limit, or an
// error reported afterwards; Start is reached only when none of these holds.
bool clSeqTestModeEmergencyThread::RestartCamera() {
    clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    if (!camera) return false;
    camera->Stop();
    camera->Release();
    camera->Init();
    stPimpl& p = *m_p;
    p.restartPending = true;
    // A camera that never comes up must not hold the screen for good.
    const clAppSystem* sys = clAppSystem::getInstance();
    // Ten seconds counted in frames: 600 at 60 frames per second, the rate also assumed when there
    // is no clAppSystem.
    const int limit = 10 * (sys ? sys->getFrameRate() : 60);
    bool ready = false;
    for (int i = 0; i < limit; ++i) {
        if (camera->WaitInit()) {
            ready = true;
            break;
        }
        Yield();
    }
    p.restartPending = false;
    if (!ready || camera->IsError()) return false;
    // Centres a 640 x 467 window in a 640 x 480 frame: x is 0, and y is 13 / 2, which integer
    // division makes 6.
    camera->Start((640 - 640) / 2, (480 - 467) / 2, 640, 467);
    return true;
}

void clSeqTestModeEmergencyThread::selectMain() {
    stPimpl& p = *m_p;
    const int old = p.cursor;
    if (MoveCursor(&p.cursor, kRows, p.repeat.step(20))) {
        p.colour[old] = COLOR_WHITE;
        p.colour[p.cursor] = COLOR_RED;
        p.blink.count = 0;
    }
    // ENTER on the exit row is left to Run, which tests it after this call.
    if (!Pressed(BUTTON_ENTER) || p.cursor == kExit) return;
    p.editing = true;
    if (p.cursor == 0) m_state = &clSeqTestModeEmergencyThread::selectFlag;
    if (p.cursor == 1) m_state = &clSeqTestModeEmergencyThread::selectCamFlag;
    if (p.cursor == 2) m_state = &clSeqTestModeEmergencyThread::select3dEffectFlag;
}

void clSeqTestModeEmergencyThread::selectFlag() {
    stPimpl& p = *m_p;
    p.subActive = false;
    if (Toggled()) p.steeringPower = !p.steeringPower;
    if (Pressed(BUTTON_ENTER)) {
        p.editing = false;
        Save();
        m_state = &clSeqTestModeEmergencyThread::selectMain;
    }
}

void clSeqTestModeEmergencyThread::select3dEffectFlag() {
    stPimpl& p = *m_p;
    if (Toggled()) p.effect3D = !p.effect3D;
    if (Pressed(BUTTON_ENTER)) {
        p.editing = false;
        Save();
        m_state = &clSeqTestModeEmergencyThread::selectMain;
    }
}

// AUTO ends the edit here. MANUAL is saved at once, before the ON/OFF answer is known, and editing
// stays true through that second choice so the row labels stay white.
void clSeqTestModeEmergencyThread::selectCamFlag() {
    stPimpl& p = *m_p;
    p.subActive = false;
    if (Toggled()) p.cameraMode = !p.cameraMode;
    if (!Pressed(BUTTON_ENTER)) return;
    if (p.cameraMode) {
        // manualCamera still has its old value here: 0 means the camera was set to OFF, so AUTO
        // has to bring it back up. Setting the flag to 1 first would skip the restart.
        if (!p.manualCamera) RestartCamera();
        p.editing = false;
        p.subShown = false;
        p.manualCamera = 1;
        p.subColour[0] = COLOR_RED;
        p.subColour[1] = COLOR_YELLOW;
        Save();
        m_state = &clSeqTestModeEmergencyThread::selectMain;
    } else {
        p.subShown = true;
        Save();
        // Opens on the present setting, the one subColour already shows in red.
        p.subCursor = p.manualCamera ? 0 : 1;
        m_state = &clSeqTestModeEmergencyThread::selectCamManualFlag;
    }
}

void clSeqTestModeEmergencyThread::selectCamManualFlag() {
    stPimpl& p = *m_p;
    p.subActive = true;
    const int old = p.subCursor;
    int c = p.subCursor;
    // With two choices a step in either direction is a flip: 1 - 0 is 1 and 1 - 1 is 0.
    if (p.repeat.step(20) != stRepeat::NONE) c = 1 - c;
    if (Pressed(BUTTON_UP)) c = (c + 1) % 2;
    if (Pressed(BUTTON_DOWN)) c = (c + 1) % 2;
    if (c != old) {
        p.subBlink.count = 0;
        p.subColour[old] = COLOR_YELLOW;
        p.subColour[c] = COLOR_RED;
        p.subCursor = c;
    }
    p.subBlink.advance();
    p.subColour[p.subCursor] = p.subBlink.count > 30 ? COLOR_YELLOW : COLOR_RED;
    if (!Pressed(BUTTON_ENTER)) return;
    p.editing = false;
    p.subActive = false;
    // OFF only changes the flag; no camera call is made here.
    if (p.subCursor == 1) {
        p.subColour[0] = COLOR_YELLOW;
        p.subColour[1] = COLOR_RED;
        p.manualCamera = 0;
    } else {
        bool failed = false;
        // Restarts only if the flag was OFF; a camera already ON is left running but still checked
        // for an error. The error flag goes into the store before the Save below calls
        // SaveCamErrorFlag.
        if (!p.manualCamera) failed = !RestartCamera();
        const clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
        if (failed || (camera && camera->IsError()))
            if (clTestMode* s = clTestMode::getInstance()) s->m_cameraError = 1;
        p.manualCamera = 1;
        p.subColour[0] = COLOR_RED;
        p.subColour[1] = COLOR_YELLOW;
    }
    p.subShown = false;
    Save();
    m_state = &clSeqTestModeEmergencyThread::selectMain;
}

void clSeqTestModeEmergencyThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    for (;;) {
        (this->*m_state)();
        if (p.cursor == kExit && Pressed(BUTTON_ENTER)) break;
        // In row order, so the cursor can index it; Draw lists its texts in the same order.
        const int values[3] = {p.steeringPower, p.cameraMode, p.effect3D};
        p.blink.advance();
        if (p.editing) {
            for (int& c : p.colour) c = COLOR_WHITE;
            // During an edit only the row's own value is recoloured, alternating red with its
            // green or yellow, so the colour also follows each toggle.
            if (!p.subActive && p.cursor < 3)
                p.valueColour[p.cursor] = p.blink.count >= 30 ? COLOR_RED : FlagColour(values[p.cursor]);
        } else {
            for (int i = 0; i < 3; ++i) p.valueColour[i] = FlagColour(values[i]);
            for (int& c : p.colour) c = COLOR_WHITE;
            p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        }
        // The ON/OFF choice is shown only with MANUAL, whose colour is yellow; this replaces the
        // blink colour worked out above in the frame that opens the choice.
        if (p.subShown) p.valueColour[1] = COLOR_YELLOW;
        p.power.tick();
        Yield();
    }
    Save();
    EndScreen();
}

void clSeqTestModeEmergencyThread::Draw() {
    const stPimpl& p = *m_p;
    DrawTitle("EMERGENCY MODE SETTING");
    DrawDefaultInGreen();
    DrawHelp();
    for (int i = 0; i < kRows; ++i)
        DrawFont(clPoint2f(EMMenu[i].x, EMMenu[i].y), EMMenu[i].text, p.colour[i], EMMenu[i].anchor, 5);
    const char* values[3] = {p.steeringPower ? "ON" : "OFF", p.cameraMode ? "AUTO" : "MANUAL",
                             p.effect3D ? "ON" : "OFF"};
    for (int i = 0; i < 3; ++i)
        DrawFontNum(p.valueColour[i], clPoint2f(EMMenu[i].x + 300, EMMenu[i].y), 3, "%s", values[i]);
    if (p.subShown) {
        DrawFont(clPoint2f(EMMenu[1].x + 450, EMMenu[1].y), "ON", p.subColour[0], 4, 5);
        DrawFont(clPoint2f(EMMenu[1].x + 450, EMMenu[1].y + 30), "OFF", p.subColour[1], 4, 5);
    }
    // In Japanese: caution, this is an emergency menu, not to be used unless the machine has
    // broken down; see the manual for details.
    static const char* const kNotice[4] = {"【注意】", "緊急用メニューです。", "機器故障時以外は使用しないでください。",
                                           "詳細は取扱説明書を参照してください。"};
    for (int i = 0; i < 4; ++i) DrawFontNum(COLOR_WHITE, clPoint2f(EMMenu[1].x, 360.0f + 30 * i), 3, "%s", kNotice[i]);
}

int SeqTestModeEmergencyThread() { return RunScreen<clSeqTestModeEmergencyThread>("clSeqTestModeEmergencyThread"); }
