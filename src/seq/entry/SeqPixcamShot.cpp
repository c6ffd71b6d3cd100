/*
 * Lets the player pick one of ten photo frames over the live camera picture, counts down and takes
 * the photo. Run goes through three stages: an opening notice, the frame choice with the shot, and
 * a closing notice. stPimpl::phase names the stage, and Yield and Draw use it to decide what to
 * advance and what to show, so it has to be set before a stage starts waiting on its animations.
 * The photo is not read in Run: the shot raises m_captureRequest and the following Draw copies the
 * camera buffer. The constructor loads the images and turns the menu objects' drawing off, and the
 * destructor undoes both.
 */
#include "seq/entry/SeqPixcamShot.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/ScreenSize.h"
#include "common/SpriteAnime.h"
#include "common/SpriteManager.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "graphics/DrawScreen.h"
#include "seq/PixcamCapture.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/util/menu/camera_frame_select/CameraSelectFrameManager.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/OperationManual.h"
#include "seq/util/menu/common/ScreenQuad.h"
#include "seq/util/menu/common/TimeCount.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/InputDevice.h"
#include "system/LampPack.h"
#include "system/MenuInput.h"
#include "testmode/TestMode.h"

using nsPinEntry::Fader;

namespace {

constexpr int kMainAnime = 107, kStartAnime = 112, kMessageAnime = 111, kGuideLayout = 45;
constexpr int kFramePreview = 1443, kSkillBorder = 766, kDigitSpot = 472;
constexpr int kPhotoGroup = 37;
constexpr int kStartSeconds = 15;
constexpr int kModeHold = 1, kModeOnce = 4, kModeLoop = 6;

// Indexed by the digit. count_list[3] is 472, the same id as kDigitSpot, the image of the main
// animation that ShowDigit replaces.
const int count_list[10] = {469, 470, 471, 472, 473, 474, 475, 476, 477, 478};
// Indexed by the number minus one: 3 plays entry 2, which is 169 or VOICE_THREE, and 1 plays 171.
const int pixcam_one_shot[3] = {171, 170, 169};
// Indexed by skill class. Entry 0 equals kSkillBorder, so class 0 leaves the animation's own image
// in place.
const int PIXCAM_SKILL_IMAGE_ID[9] = {766, 956, 957, 958, 959, 960, 961, 962, 963};

// SE_GUIDE is the tick of the last five seconds in CountdownStep, while SE_TICK belongs to
// DownCount.
constexpr int SE_SELECT = 2, SE_TICK = 5, SE_SHUTTER = 15, SE_GUIDE = 37;
constexpr int VOICE_MESSAGE = 168, VOICE_THREE = 169, VOICE_CHOOSE = 180;

// Bits of a development joypad that take a raw picture with the camera debug switch.
constexpr int kDumpHold = 0x10, kDumpPress = 0x08;

const char* const kParamFile = "data/csv/adjust_2d/menu_param.csv";

void Play(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }
void Stop(int id) { nsAudio::SNDOneshotStop(nsAudio::emOneshotType(id)); }

// Camera errors during the frame choice mark the shot as failed just in this mode.
bool AutoCamera() {
    const clTestMode* store = clTestMode::getInstance();
    return store && store->m_cameraMode == 1;
}

// A missing device manager counts as an error, so callers need no null test of their own.
bool CameraError() {
    const clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    return !camera || camera->IsError();
}

bool VisorOld() {
    const clConfig* cfg = clConfig::getInstance();
    return cfg && cfg->VISOR_OLD;
}

bool CameraDebug() {
    const clConfig* cfg = clConfig::getInstance();
    return cfg && cfg->CAMERA_DEBUG;
}

clMonitor3D* Monitor() { return GetGraphicsMonitor3D(); }

// The stereoscopic switch shows 3D (a monitor exists and its switch is not 2D).
bool Not2D() {
    const clMonitor3D* m = Monitor();
    return m && m->GetSwitch() != 0;
}

// The result is a valid index into m_player and m_photoFrame even for a null game or an id out of
// range, which both give 0; callers still have to test game itself.
int OwnEntry(const clGame* game) {
    const int i = game ? game->m_pcbId : 0;
    return i >= 0 && i < clGame::kPlayerNum ? i : 0;
}

// Without a fader the fade counts as done, so the waits on it end at once.
bool FadeDone() {
    const clFader* f = Fader();
    return !f || f->getFade() == f->getTarget();
}

// "start_count" of the "PixcamShot" line, held to 0..9; 0 when the file,
// section, line, column or cell is missing.
int ReadStartCount() {
    // `own` holds an object just when there is no manager; a manager's object is not freed here.
    // csv may point into `own`, which therefore has to live until the last read.
    std::unique_ptr<clCSVObject> own;
    const clCSVObject* csv = nullptr;
    if (clCSVObjectManager* manager = clCSVObjectManager::getInstance()) {
        csv = manager->LoadObject(kParamFile);
    } else {
        own.reset(new clCSVObject(kParamFile));
        csv = own.get();
    }
    if (!csv || !csv->isOpen()) return 0;
    const int s = csv->getColumnNo("<<menu_param>>", 0, 0, 0, 0);
    const int e = csv->getColumnNo("<<end_menu_param>>", 0, 0, 0, 0);
    if (s < 0 || e < 0) return 0;
    // Going by the use of the results, getColumnNo yields a line and getRowNo a column, and the
    // cell calls take the column first. The search is bounded by the lines of the two section
    // marks.
    const int line = csv->getColumnNo("PixcamShot", 0, unsigned(s), 0, unsigned(e));
    const int key = csv->getRowNo("start_count", 0, unsigned(s), 0, unsigned(e));
    if (line < 0 || key < 0 || csv->getCellOrEmpty(key, line).empty()) return 0;
    // The value becomes an index into count_list, hence the limits: 12 gives 9 and -3 gives 0.
    return std::min(std::max(csv->getCellInt(unsigned(key), unsigned(line)), 0), 9);
}

// The own entry's skill class from the player store: the smallest course
// skill above 0.
int OwnSkillClass(const clGame* game) {
    // Without a game, a store, a PIN or a record the class is 0, which SkillImage turns into the
    // default image 766.
    const clGhostManager* db = clGhostManager::getInstance();
    if (!game || !db) return 0;
    const int8_t* pin = clGame::GetStGamePlayerPinCode(&game->m_player[OwnEntry(game)]);
    stGhostPinPlayerData r;
    if (!pin || !db->searchByPin(pin, r)) return 0;
    int skills[4];
    for (int c = 0; c < 4; ++c) skills[c] = int(r.m_trail[c].m_skill);
    return clSeqPixcamShotThread::SkillClass(skills);
}

int l_dumpCount = 0;  // raw pictures written by this program run

}  // namespace

// The state shared by Run's stages, Yield, Draw and CountdownStep. Run sets the flags and
// animations between its waits, and Yield and Draw act on them in the same frame.
struct clSeqPixcamShotThread::stPimpl {
    int startDigit = 0;
    clSpriteAnime main;
    clSpriteAnime start;
    clSpriteAnime message;
    std::unique_ptr<clOperationManual> guide;
    // Once set it stays set, even if the camera recovers: the shot then requests no photo, and the
    // destructor clears the photo image.
    bool cameraFailed = false;
    std::unique_ptr<clLampPack> lamps;
    int selected = 0;
    // 0 is the opening notice, 1 the frame choice and the shot, 3 the closing notice. In another
    // phase Yield would advance no animation and Draw would show nothing.
    int phase = 0;
    std::unique_ptr<clTimeCount> countdown;
    float countClock = 0;
    float openingClock = 0;
    float closingClock = 0;
    std::unique_ptr<clCameraSelectFrameManager> frames;
    clSpriteAnime opening;
    clSpriteAnime closing;
    // The monitor's 3D setting as found by the constructor. Run turns 3D off; the closing notice
    // and the destructor put this value back.
    bool savedUse3D = false;
    bool showMessage = false;
    bool showStart = true;
    int seconds = kStartSeconds;
    // True until the count has come down to 3; while it is true, CountdownStep leaves the large
    // digit alone.
    bool digitsPending = true;
    // Set when the choice loop begins and cleared at the shot, so the 15 seconds do not run while
    // the screen is still fading in.
    bool countdownRunning = false;

    int digitImage = 0;          // what image 472 shows now
    // Lets `selected` run ahead of the strip: moves made during its animation are gathered into
    // one Change to the latest index.
    bool moveToChooser = false;  // a new index waits for the strip's animation
    bool messageStarted = false;
    std::vector<int> loaded;  // images this screen loaded itself

    void Lamps() { lamps->disableNitro = lamps->disableView = lamps->disableSwitch3D = true; }
    void ShowDigit(int image) {
        digitImage = image;
        main.setImageReplace(kDigitSpot, image);
    }
};

// The lowest class that is not 0 wins: {5, 0, 3, 7} gives 3 and four zeros give 0. {12, 9, 0, 0}
// has 9 as its lowest, which is out of range and gives 0.
int clSeqPixcamShotThread::SkillClass(const int (&skills)[4]) {
    int best = 0;
    for (int s : skills)
        if (s != 0 && (best == 0 || s < best)) best = s;
    // A record from disk or a linked cabinet can hold anything: out of range shows no border.
    return best >= 1 && best <= 8 ? best : 0;
}

int clSeqPixcamShotThread::SkillImage(int skillClass) {
    return PIXCAM_SKILL_IMAGE_ID[skillClass >= 0 && skillClass <= 8 ? skillClass : 0];
}

// Prepares the screen without starting the camera, which Run does. The count, the selection and
// the phase are at their start values here, and the first preview is frame 1 because selected is
// 0.
clSeqPixcamShotThread::clSeqPixcamShotThread() : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    clGame* game = clGame::getInstance();
    m_capture.reset(new clPixcamCapture);  // re-initialises a camera in error when it is wanted
    m_captureRequest = false;

    p.guide.reset(new clOperationManual(kGuideLayout));
    p.guide->SetLayer(nsSpriteLayer::LAYER_CENTER);
    p.guide->Start();
    p.selected = 0;

    nsPinEntry::SetJoinState(kJoinState);

    p.main.setLayer(nsSpriteLayer::LAYER_CENTER);
    p.start.setLayer(nsSpriteLayer::LAYER_CENTER);
    p.message.setLayer(nsSpriteLayer::LAYER_CENTER);
    p.opening.setLayer(nsSpriteLayer::LAYER_CENTER);
    p.closing.setLayer(nsSpriteLayer::LAYER_CENTER);
    p.main.setAnime(kMainAnime, kModeOnce, 0, 30, 1);
    p.start.setAnime(kStartAnime, kModeLoop, 0, 125, 1);
    p.message.setAnime(kMessageAnime, kModeLoop, 0, 120, 1);

    p.lamps.reset(new clLampPack);
    p.lamps->SetType(clLampPack::TYPE_GAME_MENU);
    p.Lamps();

    const bool old = VisorOld();
    p.opening.setAnime(old ? 103 : 106, kModeOnce, 0, 20, 1);
    p.closing.setAnime(old ? 104 : 105, kModeOnce, 0, 20, 1);
    p.opening.loadSprite();
    p.closing.loadSprite();

    const clMonitor3D* monitor = Monitor();
    // Has to be read before Run switches 3D off; without a monitor it is false.
    p.savedUse3D = monitor && monitor->GetUseSetting();

    const int entry = OwnEntry(game);
    if (game) p.main.setImageReplace(kFramePreview, game->GetCamFrameImageId(entry, 1, 2));
    p.main.setImageReplace(kSkillBorder, SkillImage(OwnSkillClass(game)));

    p.countdown.reset(new clTimeCount(kStartSeconds, true));
    p.countdown->anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    p.countdown->frameAnime->setLayer(nsSpriteLayer::LAYER_CENTER);
    p.frames.reset(new clCameraSelectFrameManager(0));
    p.countClock = 0;

    p.startDigit = ReadStartCount();
    p.ShowDigit(count_list[p.startDigit]);
    p.main.loadSprite();
    p.start.loadSprite();
    p.message.loadSprite();
    // Loads the ten digits and the ten frame images up front so that ShowDigit and the preview can
    // switch between them. An id goes into `loaded` just when load reports true, since the
    // destructor gives back what stands there.
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        std::vector<int> ids(count_list, count_list + 10);
        for (int frame = 1; frame <= 10 && game; ++frame)
            ids.push_back(game->GetCamFrameImageId(entry, frame, 2));
        for (int id : ids)
            if (images->load(id, false)) p.loaded.push_back(id);
    }

    // 0 stands for no frame chosen yet. The shot stores 1 to 10, and Run stores 1 when the camera
    // is in error from the start.
    if (game) game->m_photoFrame[entry] = 0;

    if (clFader* f = Fader()) f->setFade(0, 0, 0, true);
    p.openingClock = p.closingClock = 0;
    clMenuObjectManager::SetDrawFlag(false);
}

clSeqPixcamShotThread::~clSeqPixcamShotThread() {
    stPimpl& p = *m_pimpl;
    // Repeats the restoring in PixcamNoticeEnd, for a screen that is destroyed before getting that
    // far.
    if (clMonitor3D* m = Monitor()) m->SetUseSetting(p.savedUse3D);
    p.main.freeSprite();
    p.start.freeSprite();
    p.message.freeSprite();
    p.opening.freeSprite();
    p.closing.freeSprite();
    p.lamps.reset();
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        // The photo screen's group goes as a whole; what this screen loaded
        // outside the group is given back one reference each.
        for (int id : p.loaded) {
            const clImageResourceManager::stFileData* row = images->getFileData(id);
            if (!row || row->sceneId != kPhotoGroup) images->free(id, true);
        }
        if (clSpriteManager* sprites = clSpriteManager::getDefault())
            sprites->freeScene(nsImage::emSceneID(kPhotoGroup));
        if (p.cameraFailed) images->clearPixcam(nsPinEntry::kPhotoImage);
    }
    clMenuObjectManager::SetDrawFlag(true);
    m_capture.reset();  // clears the texture, releases and stops what it started
    p.frames.reset();
    p.countdown.reset();
    p.guide.reset();
}

int clSeqPixcamShotThread::Phase() const { return m_pimpl->phase; }
int clSeqPixcamShotThread::SecondsLeft() const { return m_pimpl->seconds; }
int clSeqPixcamShotThread::Selected() const { return m_pimpl->selected; }
bool clSeqPixcamShotThread::CameraFailed() const { return m_pimpl->cameraFailed; }
bool clSeqPixcamShotThread::MessageShown() const { return m_pimpl->showMessage; }
bool clSeqPixcamShotThread::DigitsPending() const { return m_pimpl->digitsPending; }
int clSeqPixcamShotThread::ShownDigitImage() const { return m_pimpl->digitImage; }

// Announces the number n and shows its digit: above 3 with a tick, from 3 to 1 with the matching
// voice, and 0 in silence. The digit is held to 0..9, so 15 would show 9.
void clSeqPixcamShotThread::DownCount(int n) {
    stPimpl& p = *m_pimpl;
    if (n > 3)
        Play(SE_TICK);
    else if (n > 0)
        Play(pixcam_one_shot[n - 1]);
    p.ShowDigit(count_list[std::min(std::max(n, 0), 9)]);
    p.main.setAnime(kMainAnime, kModeLoop, 30, 60, 1);
}

// Takes the passing of time and VIEW CHANGE off the same count. A press removes one second and
// restarts the clock, so the new number gets its full second. Both can fall in one frame, taking 6
// straight to 4.
void clSeqPixcamShotThread::CountdownStep() {
    stPimpl& p = *m_pimpl;
    p.countClock += nsPinEntry::FrameSeconds();
    if (p.countClock >= 1.0f) {
        --p.seconds;
        if (p.seconds >= 0 && p.seconds <= 5) Play(SE_GUIDE);
        // Nothing is shown for 0, because the choice loop ends as soon as the count is below 1.
        if (p.seconds > 0) {
            p.countdown->Change(p.seconds);
            if (!p.digitsPending) DownCount(p.seconds);
        }
        p.countClock = 0;
    }
    const clInputDevice* input = clInputDevice::getInstance();
    if (input && input->getTrigger(nsPinEntry::kTriggerView, 255)) {
        --p.seconds;
        if (p.seconds > 0) {
            if (!p.digitsPending) DownCount(p.seconds);
            p.countdown->Change(p.seconds);
        }
        p.countClock = 0;
    }
}

void clSeqPixcamShotThread::Yield() {
    stPimpl& p = *m_pimpl;
    const clAppSystem* sys = clAppSystem::getInstance();
    const float framePer = sys ? sys->getFramePer() : 1.0f;
    p.lamps->Update();
    // A framePer of 1 stands for a sixtieth of a second, so about 60 frames make up one second on
    // the notice clocks.
    const float step = framePer * 0.016667f;
    // The phase decides which animations and which clock move on. A wait on an animation of
    // another phase would not see it end and would run up to its kEndFramesMax limit.
    switch (p.phase) {
        case 0:
            p.opening.update();
            p.openingClock += step;
            break;
        case 1:
            if (p.countdownRunning) CountdownStep();
            p.main.update();
            p.guide->Update();
            p.frames->Update();
            p.start.update();
            p.countdown->Update();
            if (p.showMessage) p.message.update();
            break;
        case 3:
            p.closing.update();
            p.closingClock += step;
            break;
        default:
            break;
    }
    m_capture->Update();  // starts a requested capture once a restarted initialisation has ended
    clFiber::Yield();
}

void clSeqPixcamShotThread::Run(void*) {
    stPimpl& p = *m_pimpl;
    clGame* game = clGame::getInstance();
    const int entry = OwnEntry(game);
    m_capture->Start();
    // A camera that is still initialising is not treated as failed. One in error skips the whole
    // screen: frame 1 is stored, no photo is requested and the phase stays 0.
    if (!m_capture->m_initialising && CameraError()) {
        if (game) game->m_photoFrame[entry] = 1;
        m_capture->Stop();
        return;
    }
    clMenuInput* menu = clMenuInput::getInstance();
    if (menu) menu->setEnable(false);
    if (game) game->m_mergeIdleScreen = false;
    if (clFader* f = Fader()) f->setFade(0, 1, 0.5f, true);
    if (clMonitor3D* m = Monitor()) m->SetUseSetting(false);
    PixcamNoticeBegin();
    // Must be set before CameraFrameSelect, whose waits need the strip, the guide and the main
    // animation to be updated by Yield.
    p.phase = 1;
    CameraFrameSelect();
    p.phase = 3;
    PixcamNoticeEnd();
    if (game) game->m_mergeIdleScreen = true;
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

// Plays the opening notice until the first of three ends: three seconds on openingClock, a press
// of VIEW CHANGE, or the animation running out. The animation part plays frames 121 to 260 twice
// and then the 20 closing frames from 261 (121 + 140).
void clSeqPixcamShotThread::PixcamNoticeBegin() {
    stPimpl& p = *m_pimpl;
    const bool old = VisorOld();
    const int file = old ? 103 : 106, voice = old ? 176 : 181;
    p.opening.setAnime(file, kModeOnce, 121, 140, 1);
    Play(voice);
    const clInputDevice* input = clInputDevice::getInstance();
    int seconds = 0, ends = 0;
    bool closingFrames = false;
    for (int i = 0; i < nsPinEntry::kEndFramesMax; ++i) {
        if (p.openingClock >= 1.0f) {
            p.openingClock = 0;
            if (++seconds >= 3) return;
        }
        if (input && input->getTrigger(nsPinEntry::kTriggerView, 255)) {
            Stop(voice);
            return;
        }
        if (p.opening.isBound()) {
            // The closing frames have played as well, so this is the third end of the animation.
            if (closingFrames) return;
            if (++ends >= 2) {
                p.opening.setAnime(file, kModeOnce, 261, 20, 1);
                closingFrames = true;
            } else {
                p.opening.setAnime(file, kModeOnce, 121, 140, 1);
            }
        }
        Yield();
    }
}

void clSeqPixcamShotThread::CameraFrameSelect() {
    stPimpl& p = *m_pimpl;
    clGame* game = clGame::getInstance();
    const int entry = OwnEntry(game);
    if (clFader* f = Fader()) f->setFade(0, 1, 0.5f, true);
    // The countdown is not running during this wait and the one for the strip, so the player loses
    // no time to them.
    for (int i = 0; i < nsPinEntry::kEndFramesMax && !FadeDone(); ++i) Yield();
    p.Lamps();

    p.guide->SetAnime(kModeLoop, 80, 120);
    p.frames->AppearFirst();
    p.main.setAnime(kMainAnime, kModeOnce, 0, 30, 1);
    for (int i = 0; i < nsPinEntry::kEndFramesMax && !p.frames->CheckAppearFirstEnd(); ++i) Yield();
    p.frames->SetFirstLoop();

    clMenuInput* menu = clMenuInput::getInstance();
    if (menu) menu->setEnable(true);
    Play(VOICE_CHOOSE);
    p.countdown->AppearFirst();

    const clInputDevice* input = clInputDevice::getInstance();
    for (;;) {
        p.countdownRunning = true;
        // Checked as "at most", not "exactly": a second step and a VIEW CHANGE
        // press in one frame can jump over 5 or 3, and the player must still
        // be warned and counted down before the shot.
        if (p.seconds <= 5 && !p.messageStarted) {
            // The start animation has been looping over frames 0 to 124; it now plays the 65
            // frames that follow, once.
            p.message.setAnime(kMessageAnime, kModeOnce, 0, 120, 1);
            p.start.setAnime(kStartAnime, kModeOnce, 125, 65, 1);
            p.showMessage = true;
            p.messageStarted = true;
            Play(VOICE_MESSAGE);
        }
        if (p.seconds <= 3 && p.digitsPending) {
            p.main.setAnime(kMainAnime, kModeLoop, 30, 60, 1);
            // On the step from 4 to 3 CountdownStep leaves DownCount out, as digitsPending is
            // still true, so the voice for three is played here. The numbers 2 and 1 then come
            // from DownCount.
            Play(VOICE_THREE);
            p.digitsPending = false;
        }
        const int move = menu ? menu->getMoveCursor() : 0;
        int next = p.selected;
        if (move > 0) ++next;
        if (move < 0) --next;
        if (move != 0) {
            p.guide->Change(200);
            if (game) game->m_stageHold = false;
        }
        // Wraps around at both ends: 9 + 1 becomes 0 and 0 - 1 becomes 9. The 10 is added first
        // because % keeps the sign of a negative number.
        next = (next + 10) % 10;
        if (next != p.selected) {
            p.selected = next;
            Play(SE_SELECT);
            // The preview follows at once, while the strip may have to wait for its running
            // animation. Frame numbers start at 1, hence next + 1.
            if (game) p.main.setImageReplace(kFramePreview, game->GetCamFrameImageId(entry, next + 1, 2));
            p.moveToChooser = true;
        }
        if (p.moveToChooser && p.frames->CheckAnimeEnd()) {
            p.frames->SetFirstLoop();
            p.frames->Change(p.selected);
            p.moveToChooser = false;
        }
        // Tested after the cursor, so a move in the last frame still counts for the photo.
        if (p.seconds < 1) break;
        if (input && input->getTrigger(nsPinEntry::kTriggerNitro, 255)) break;
        if (AutoCamera() && CameraError()) p.cameraFailed = true;
        Yield();
    }
    // A move still waiting for the strip is carried out before Decide, so that the strip stands on
    // the frame stored below.
    if (p.moveToChooser) p.frames->Change(p.selected);
    p.moveToChooser = false;
    p.countdownRunning = false;

    // The shot.
    p.showMessage = false;
    p.seconds = 0;
    for (int id : {SE_SELECT, SE_TICK, VOICE_MESSAGE, SE_GUIDE, VOICE_CHOOSE}) Stop(id);
    p.showStart = false;
    p.countdown->Decide();
    p.guide->Decide();
    p.frames->Decide(false);
    p.main.setAnime(kMainAnime, kModeOnce, 90, 30, 1);
    if (game) game->m_photoFrame[entry] = p.selected + 1;
    Play(SE_SHUTTER);
    for (int frame = 1; frame <= nsPinEntry::kEndFramesMax && !p.main.isBound(); ++frame) {
        // The tenth frame of the shutter stops the camera and asks for the photo. This just raises
        // the flag; the copy is made by TakePhoto in the following Draw.
        if (frame == 10) {
            m_capture->Stop();
            if (!p.cameraFailed) m_captureRequest = true;
        }
        p.countdown->Update();
        Yield();
    }
    // A shutter shorter than ten frames still takes its photo.
    if (m_capture->m_started) {
        m_capture->Stop();
        if (!p.cameraFailed) m_captureRequest = true;
    }
    p.main.setAnime(kMainAnime, kModeOnce, 120, 30, 1);
    for (int i = 0; i < nsPinEntry::kEndFramesMax && !p.main.isBound(); ++i) Yield();
    // Tested after the 30 frames from 120 on, when Draw has had time to serve the request.
    if (!CameraError() && game) game->m_photoTaken = true;
    p.main.setAnime(kMainAnime, kModeOnce, 150, 30, 1);
    for (int i = 0; i < nsPinEntry::kEndFramesMax && !p.main.isBound(); ++i) Yield();
}

// Fades the closing notice in, holds it and fades it out. It is held until three seconds have
// passed on closingClock, the animation has reached the mark twice, or VIEW CHANGE is pressed.
void clSeqPixcamShotThread::PixcamNoticeEnd() {
    stPimpl& p = *m_pimpl;
    const bool old = VisorOld();
    const int file = old ? 104 : 105, voice = old ? 178 : 182;
    p.Lamps();
    if (clFader* f = Fader()) f->setFade(1, 1, 0, true);
    p.closing.setAnime(file, kModeOnce, 0, 20, 1);
    for (int i = 0; i < nsPinEntry::kEndFramesMax && !p.closing.isBound(); ++i) Yield();
    Play(voice);
    p.closing.setAnime(file, kModeLoop, 21, 120, 1);
    p.closingClock = 0;

    const clAppSystem* sys = clAppSystem::getInstance();
    // Two seconds in frames: 120 at 60 frames a second. The loop runs from 21 to 140, so it meets
    // that mark once in each pass.
    const int mark = 2 * (sys ? sys->getFrameRate() : 60);
    const clInputDevice* input = clInputDevice::getInstance();
    int seconds = 0, marks = 0;
    for (int i = 0; i < nsPinEntry::kEndFramesMax; ++i) {
        if (p.closingClock >= 1.0f) {
            p.closingClock = 0;
            if (++seconds >= 3) break;
        }
        if (p.closing.getFrame() == mark && ++marks >= 2) {
            if (Not2D()) p.closing.setAnime(file, kModeOnce, 140, p.closing.getFrames() - 140, 1);
            break;
        }
        if (input && input->getTrigger(nsPinEntry::kTriggerView, 255)) {
            Stop(voice);
            break;
        }
        Yield();
    }
    if (clFader* f = Fader()) f->setFade(1, 0, 0.5f, true);
    for (int i = 0; i < nsPinEntry::kEndFramesMax && !FadeDone(); ++i) {
        // With 3D on, the picture is held on frame 140 while the screen fades.
        if (Not2D()) p.closing.setAnime(file, kModeHold, 140, 1, 1);
        Yield();
    }
    // Put back after the fade, so the notice itself still runs with the setting that Run made.
    if (clMonitor3D* m = Monitor()) m->SetUseSetting(p.savedUse3D);
}

// Copies the camera picture, cut to the photo region, into the photo image. The flag is cleared
// first, so a request is tried once even if the camera or the image manager is missing.
void clSeqPixcamShotThread::TakePhoto() {
    m_captureRequest = false;
    clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!camera || !images) return;
    std::vector<char> photo(kPhotoBytes);
    camera->GetBuffer(photo.data(), kPhotoBytes, PIXCAM_SIZE_W, PIXCAM_SIZE_H, kRegionX, kRegionY, kRegionW,
                      kRegionH);
    images->setPixcamBuffer(nsPinEntry::kPhotoImage, reinterpret_cast<const unsigned char*>(photo.data()),
                            kPhotoBytes);
}

void clSeqPixcamShotThread::DumpRaw() {
    if (!CameraDebug()) return;
    const clInputDevice* input = clInputDevice::getInstance();
    clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    if (!input || !camera || !input->getButton(kDumpHold, 255) || !input->getTrigger(kDumpPress, 255)) return;
    std::vector<char> photo(kPhotoBytes);
    camera->GetBuffer(photo.data(), kPhotoBytes, PIXCAM_SIZE_W, PIXCAM_SIZE_H, kRegionX, 8, kRegionW,
                      kRegionH);
    // The number starts at 0 in each program run and "wb" empties an existing file, so a new run
    // writes over the pictures of an earlier one.
    const std::string path = "./screenshot/pixcam_" + std::to_string(l_dumpCount++) + ".raw";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(photo.data(), 1, photo.size(), f);
        std::fclose(f);
    }
}

void clSeqPixcamShotThread::Draw() {
    stPimpl& p = *m_pimpl;
    // Comes before the drawing, so a request raised by Run is served whichever phase is on show.
    if (m_captureRequest) TakePhoto();
    DumpRaw();
    if (p.phase == 1) {
        const clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
        clDrawScreen quad = clDrawScreen::POLY_DATA;
        quad.texture = int(camera ? camera->GetTexture() : 0);
        quad.kind = 4;  // triangle strip
        const float half = float(SCREEN_W / 2);
        // A rectangle of 626 by 466 pixels, centred across the screen: 313 to either side of the
        // middle, and 747 - 281 upwards. The upper edge takes texture row 1 and the lower edge row
        // 0.
        const clDrawScreen::stVertex v[4] = {{half - 313, 747, 0, 1},
                                             {half - 313, 281, 0, 0},
                                             {half + 313, 747, 1, 1},
                                             {half + 313, 281, 1, 0}};
        std::copy(v, v + 4, quad.vertex);
        for (float& c : quad.color) c = 1.0f;
        quad.depth_test = false;
        // Screen pixels, y upwards, over the 0..1 quad space.
        DrawMenuScreenQuad(quad, [&quad] {
            // Works on a copy, so quad keeps its pixel values and a repeated call would not divide
            // them twice. The middle of the screen, SCREEN_W / 2, becomes 0.5.
            clDrawScreen scaled = quad;
            for (clDrawScreen::stVertex& sv : scaled.vertex) {
                sv.x /= float(SCREEN_W);
                sv.y /= float(SCREEN_H);
            }
            scaled.drawVertices();
        });
        p.main.draw(false);
        p.guide->Draw();
        p.countdown->Draw();
        if (p.showStart) p.start.draw(false);
        p.frames->Draw();
        if (p.showMessage) p.message.draw(false);
    } else if (p.phase == 0) {
        p.opening.draw(false);
    } else if (p.phase == 3) {
        p.closing.draw(false);
    }
}

int SeqPixcamShot() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqPixcamShotThread>() : 0;
}
