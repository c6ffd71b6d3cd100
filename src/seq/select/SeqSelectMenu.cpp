/*
 * Runs the car and stage choice over one shared background and lets a PIN entry interrupt either
 * of them. The sub-screens are fibers of their own, made by replaceable factories, started by
 * StartSub and awaited by WaitSub. Run makes the first pass; a PIN key sends it through PinFromCar
 * or PinFromCourse, which set the step that tells Finish what to repeat, and WriteSelection then
 * stores the result. Building sub-screens and filling the texture cache later on is done in Draw:
 * the fiber raises a request flag, yields so that Draw can serve it, and then uses the result.
 */
#include "seq/select/SeqSelectMenu.h"

#include <GL/gl.h>

#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/ScreenSize.h"
#include "draw/Monitor3D.h"
#include "graphics/PixelScale.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "race_draw/CarData.h"
#include "seq/entry/SeqCheckProfile.h"
#include "seq/entry/SeqPinInput.h"
#include "seq/select/SelectCommon.h"
#include "seq/select/SelectInput.h"
#include "seq/select/SelectStage.h"
#include "seq/select/SelectTables.h"
#include "seq/select/SeqCarSelect.h"
#include "seq/select/SeqStageSelect.h"
#include "seq/util/menu/common/MenuGauss.h"
#include "seq/util/menu/pin_operation/PinInfoScroll.h"
#include "system/Application.h"
#include "system/BuildQueue.h"

using namespace nsSeqSelect;

namespace nsSeqSelectMenu {
namespace {

// Parks a new sub-screen until StartSub resumes it. Null passes through, and the rest of the menu
// treats it as a screen that has already ended.
clFiber* Suspended(clFiber* f) {
    if (f) f->Suspend();
    return f;
}

stSubScreens Defaults() {
    stSubScreens s;
    s.carSelect = [](bool colourOnly) { return Suspended(CreateSeqCarSelect(colourOnly)); };
    s.stageSelect = [] { return Suspended(CreateSeqStageSelect()); };
    s.pinInput = CreateSeqPinInput;
    s.setPinChar = [](clFiber*, signed char key) { setPinChar(static_cast<char>(key)); };
    s.profile = CreateSeqProfile;
    return s;
}

stSubScreens l_screens = Defaults();

}  // namespace

// Returns the live table, so entries can be replaced. Do that before the menu is constructed,
// since its constructor already calls factories and reads withGL.
stSubScreens& SubScreens() { return l_screens; }
void ResetSubScreens() { l_screens = Defaults(); }

}  // namespace nsSeqSelectMenu

using nsSeqSelectMenu::SubScreens;

struct clSeqSelectMenuThread::stPimpl {
    std::unique_ptr<clPinInfoScroll> scroll;
    std::unique_ptr<clMenuGauss> blur;
    int musicStartFrame = 0;
    int voiceFrame = 0;
    float fadeInDelay = 0.0f;
    bool voicePlayed = false;
    // 0 is the first pass and 1 a PIN entry in progress. After the entry, 2 shows the profile and
    // turns into 6, which repeats car and stage; 3 also repeats both, 4 repeats the colour and the
    // stage, 5 the stage alone.
    int step = 0;
    clBackGround stage;
    // Null stands for not built or already ended. The pointers are cleared when a wait finishes,
    // so that a fiber that has ended is not touched later.
    clFiber* firstCar = nullptr;
    clFiber* firstCourse = nullptr;
    clFiber* carAgain = nullptr;
    clFiber* resumedCar = nullptr;
    clFiber* courseAgain = nullptr;
    clFiber* pin = nullptr;
    clFiber* profile = nullptr;
    // This flag and the other requests are raised by the fiber and cleared in Draw once served.
    bool profileRequest = false;
    bool cacheRequest = false;
    bool subRequest = false;
    // The key that opened the PIN entry. It is handed on as the first character, so the player
    // does not have to press it again.
    signed char firstKey = -1;
    bool pinDataRequest = false;
    // Keeps Run and Draw from readying the stream twice; whichever gets there first sets it.
    // Without PIN entry Run readies the music itself and this stays false.
    bool musicReadied = false;
    int musicCountdown = 100;
    stGhostPinPlayerData record;

    explicit stPimpl(bool cars) : stage(cars) {}
};

namespace {

bool NoPin() {
    const clGame* g = clGame::getInstance();
    return g && g->m_noPinMode;
}

bool Alive(clFiber* f) { return f && !f->IsKilled(); }

// Takes the pointer by reference to clear it, so a second call on the same slot does nothing.
void KillSub(clFiber*& f) {
    if (Alive(f)) f->Kill();
    f = nullptr;
}

// Reads three neighbouring cells, at x, x + 1 and x + 2. If the table or the named cell is not
// found, the outputs keep the values the caller gave them.
void ReadMenuParam(int* music, int* voice, float* fade) {
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    if (!csvs) return;
    const clCSVObject* csv = csvs->LoadObject("data/csv/load_csv/seq_param.csv");
    int x = 0, y = 0;
    if (!SelectParamCell(*csv, "Select", "bgm_start_frame", &x, &y)) return;
    CellInt(*csv, x, y, music);
    CellInt(*csv, x + 1, y, voice);
    CellFloat(*csv, x + 2, y, fade);
}

}  // namespace

clSeqSelectMenuThread::clSeqSelectMenuThread()
    : m_pimpl(std::make_unique<stPimpl>(SubScreens().withGL)) {
    stPimpl& s = *m_pimpl;
    ReadMenuParam(&s.musicStartFrame, &s.voiceFrame, &s.fadeInDelay);
    s.firstCar = SubScreens().carSelect(false);
    s.firstCourse = SubScreens().stageSelect();
    if (!NoPin()) {
        s.pin = SubScreens().pinInput();
        s.scroll = std::make_unique<clPinInfoScroll>();
        s.scroll->anime->setZ(-0.01f);
        if (SubScreens().withGL) {
            s.blur = std::make_unique<clMenuGauss>();
            s.blur->SetAlpha(1.0f);
        }
    }
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) {
        cache->freeConvert(~0, 2);
        cache->freeKey(2);
    }
    // Stays set until Run has seen the background's opening change finish.
    if (clGame* g = clGame::getInstance()) g->m_mergeSelectMenu = true;
}

clSeqSelectMenuThread::~clSeqSelectMenuThread() {
    stPimpl& s = *m_pimpl;
    if (clGame* g = clGame::getInstance()) g->m_carChoiceActive = g->m_fadeInRequest = false;
    for (clFiber** f : {&s.firstCar, &s.firstCourse, &s.pin, &s.carAgain, &s.resumedCar, &s.courseAgain, &s.profile})
        KillSub(*f);
    s.scroll.reset();
    s.blur.reset();
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) {
        // 10 is the key under which SetupFileCache enters the car textures.
        cache->freeConvert(~0, 10);
        cache->freeKey(10);
    }
    for (int group : {6, 63, 62, 17, 7, 42, 39}) FreeImageGroup(group);
}

void clSeqSelectMenuThread::Yield() {
    stPimpl& s = *m_pimpl;
    // In step 2 the profile screen takes over and FiberUse has the stage's cars erased, so the
    // background rests until Finish moves on to step 6. All waits in this class go through this
    // Yield, which keeps background and scroll moving.
    if (s.step != 2) s.stage.Update();
    if (!NoPin() && s.scroll) s.scroll->Update();
    clFiber::Yield();
}

// The car screen writes its choice into the own player entry; copying the id from there each frame
// is what makes the background show it.
void clSeqSelectMenuThread::FollowCar() {
    if (const stGamePlayer* p = OwnEntry()) m_pimpl->stage.SetCarId(clGame::GetStGamePlayerCarId(p));
}

clSeqSelectMenuThread::clBackGround& clSeqSelectMenuThread::GetStage() { return m_pimpl->stage; }

// Has the background load the parts of all eight cars, one a frame, by putting each car into the
// own entry for that frame. With car 5 chosen the entry runs from 1 to 8 and then returns to 5.
// Other code reading the entry meanwhile sees the temporary car, and the background still holds
// the last one until the caller next calls FollowCar.
void clSeqSelectMenuThread::RebuildCars() {
    stGamePlayer* p = OwnEntry();
    if (!p) return;
    const enGameCarId kept = clGame::GetStGamePlayerCarId(p);
    for (int car = 1; car <= 8; ++car) {
        if (OwnEntryWritable()) clGame::SetStGamePlayerCarId(p, static_cast<enGameCarId>(car));
        FollowCar();
        m_pimpl->stage.partLoadCar = car;
        m_pimpl->stage.partLoadRequest = true;
        Yield();
    }
    if (OwnEntryWritable()) clGame::SetStGamePlayerCarId(p, kept);
}

// Resuming alone would run the screen without showing it, so it is registered for drawing here
// too.
void clSeqSelectMenuThread::StartSub(clFiber* f) {
    if (!f) return;
    f->Resume();
    if (clApplication* app = clApplication::getInstance()) app->RegisterDrawFiber(f);
}

// A sub-screen that was never built counts as ended at once.
void clSeqSelectMenuThread::WaitSub(clFiber*& f, bool follow) {
    // Pass follow where the car may change during the wait, so that the background keeps up with
    // it.
    while (Alive(f)) {
        if (follow) FollowCar();
        Yield();
    }
    f = nullptr;
}

void clSeqSelectMenuThread::WaitFade() {
    while (!FadeSettled()) Yield();
}

// Searches by the PIN in the own entry and, on a hit, leaves the data in s.record, which callers
// read straight afterwards. A missing manager or entry counts as not found.
bool clSeqSelectMenuThread::PinFound() {
    const clGhostManager* m = clGhostManager::getInstance();
    const stGamePlayer* p = OwnEntry();
    return m && p && m->searchByPin(clGame::GetStGamePlayerPinCode(p), m_pimpl->record);
}

bool clSeqSelectMenuThread::PinKey() {
    return nsSeqSelect::PinKey(ReadInput().pinKeys, &m_pimpl->firstKey);
}

void clSeqSelectMenuThread::Run(void*) {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    s.record.Init();
    s.stage.SetCarSelect();
    s.stage.SkipChange();
    Yield();
    // Without PIN entry there is no scroll to time the music by, so it is readied, given one frame
    // and started here.
    if (NoPin()) {
        nsAudio::SNDStreamReady(0, nsAudio::emSndReadyType(0));
        Yield();
        nsAudio::SNDStreamGo(0);
    }
    FollowCar();
    s.cacheRequest = true;
    StartSub(s.firstCar);
    while (s.stage.IsChangeAction()) {
        FollowCar();
        Yield();
    }
    if (g) g->m_mergeSelectMenu = false;
    RebuildCars();
    for (int i = 0; i < 59; ++i) {
        FollowCar();
        Yield();
    }
    if (NoPin()) Fade(true, 0.5f);

    float timer = 0.0f;
    bool musicStarted = false, fadedIn = false;
    while (Alive(s.firstCar)) {
        if (!NoPin() && s.scroll) {
            timer += FramePer();
            const int frame = s.scroll->anime->getFrame();
            if (!musicStarted && frame > s.musicStartFrame * FramePer()) {
                // Draw readies the music on its 101st frame, after this start
                // can come: a start before the ready would be dropped by it
                // (the piece would then wait for a start that never comes).
                if (!s.musicReadied) {
                    nsAudio::SNDStreamReady(0, nsAudio::emSndReadyType(0));
                    s.musicReadied = true;
                }
                nsAudio::SNDStreamGo(0);
                musicStarted = true;
            }
            // FramePer is on both sides and cancels out, so the delay is in units of 60 frames: a
            // value of 2 fades in after about 120 passes of this loop.
            if (!fadedIn && timer > s.fadeInDelay * 60.0f * FramePer()) {
                Fade(true, 0.5f);
                timer = 0.0f;
                fadedIn = true;
            }
        }
        FollowCar();
        // A PIN that is already found makes further PIN keys do nothing. Otherwise the key ends
        // this loop with the car screen still alive, and PinFromCar closes it.
        if (s.step == 0 && !NoPin() && PinKey() && !PinFound()) {
            // The key may come before the timed start above. The loop is left here and nothing
            // later starts the music, so it has to be started now.
            if (!s.musicReadied) {
                nsAudio::SNDStreamReady(0, nsAudio::emSndReadyType(0));
                s.musicReadied = true;
            }
            nsAudio::SNDStreamGo(0);
            s.step = 1;
            OneshotStop(131);
            OneshotStop(132);
            if (g) g->m_pinEntryActive = true;
            Oneshot(4);
            break;
        }
        Yield();
    }
    // If the loop ended because the screen did, the pointer is dropped so that Finish does not
    // touch it; after a PIN key it is still needed.
    s.firstCar = s.step == 1 ? s.firstCar : nullptr;
    if (s.step == 1) {
        PinFromCar();
    } else if (s.step == 0) {
        // The stage screen starts once the background has finished its move, so the two do not
        // overlap.
        s.stage.SetStageSelect();
        while (s.stage.IsChangeAction()) Yield();
        StartSub(s.firstCourse);
        while (Alive(s.firstCourse)) {
            if (s.step == 0 && !NoPin() && PinKey() && !PinFound()) {
                s.step = 1;
                Oneshot(4);
                if (g) g->m_pinEntryActive = true;
                break;
            }
            Yield();
        }
        if (s.step == 1)
            PinFromCourse();
        else
            s.firstCourse = nullptr;
    }
    Finish();
    WriteSelection();
}

// Closes the car screen for good, runs the PIN entry over the background and picks the next step.
// A registered PIN gives 2; otherwise scene 11 gives 4 and other scenes give 3.
void clSeqSelectMenuThread::PinFromCar() {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    KillSub(s.firstCar);
    if (g) g->m_stageHold = true;
    if (s.pin) SubScreens().setPinChar(s.pin, s.firstKey);
    StartSub(s.pin);
    s.stage.lightFollow = false;
    WaitSub(s.pin, true);
    s.stage.turnEnable = s.stage.lightFollow = true;
    // The hold is for the PIN entry only: the choice that follows turns the
    // turntable to the player's car again.
    if (g) g->m_stageHold = false;
    if (g) {
        g->m_pinEntryActive = false;
        g->m_pinEntryDone = true;
    }
    if (s.step == 1) s.step = g && g->m_pinRegisteredEntered ? 2 : (g && int(g->m_scene) == 11 ? 4 : 3);
}

void clSeqSelectMenuThread::PinFromCourse() {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    // The stage screen is parked, not ended, while the PIN is entered; Finish kills it and a new
    // one takes its place.
    if (s.firstCourse) s.firstCourse->Suspend();
    if (g) g->m_stageHold = true;
    if (s.pin) SubScreens().setPinChar(s.pin, s.firstKey);
    StartSub(s.pin);
    WaitSub(s.pin, true);
    if (g) {
        g->m_pinEntryActive = false;
        g->m_pinEntryDone = true;
    }
    if (s.step == 1) s.step = g && g->m_pinRegisteredEntered ? 2 : 5;
}

// Repeats the parts of the selection that the PIN entry made necessary. After a pass without PIN
// entry the step is still 0 and nothing is repeated.
void clSeqSelectMenuThread::Finish() {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    KillSub(s.firstCar);
    KillSub(s.firstCourse);
    auto courseAgain = [&] {
        s.stage.SetStageSelect();
        while (s.stage.IsChangeAction()) Yield();
        StartSub(s.courseAgain);
        WaitSub(s.courseAgain, false);
    };
    switch (s.step) {
        case 2:
            // Coming from PinFromCourse the hold is still set.
            if (g) g->m_stageHold = false;
            Fade(false, 0.5f);
            if (clMonitor3D* m = GetGraphicsMonitor3D()) m->SceneEndLerp();
            WaitFade();
            // Both flags are served by the next Draw, so the Yield has to come before StartSub;
            // without it s.profile would still be null and the screen would be skipped.
            s.pinDataRequest = s.profileRequest = true;
            Yield();
            StartSub(s.profile);
            Fade(true, 0.5f);
            WaitFade();
            WaitSub(s.profile, true);
            // Must change before subRequest is raised: FiberUse chooses what to build by step, and
            // for 2 it would build nothing and still clear the request.
            s.step = 6;
            KillSub(s.profile);
            [[fallthrough]];
        case 6:
            s.subRequest = true;
            s.stage.SetCarPut();
            s.stage.SetCarSelect();
            FollowCar();
            // The textures are queued again because the PIN may now lead to a record with other
            // parts than those cached at the start.
            s.cacheRequest = true;
            Yield();
            RebuildCars();
            StartSub(s.carAgain);
            while (s.stage.IsChangeAction()) Yield();
            for (int i = 0; i < 59; ++i) {
                FollowCar();
                Yield();
            }
            Fade(true, 0.5f);
            WaitFade();
            WaitSub(s.carAgain, true);
            courseAgain();
            break;
        case 3:
            s.subRequest = true;
            Yield();
            StartSub(s.carAgain);
            WaitSub(s.carAgain, true);
            courseAgain();
            break;
        case 4:
            // Set before the request, so it already holds while Draw builds the colour-only
            // screen, and cleared once the stage has been chosen.
            if (g) g->m_selectReentered = true;
            s.subRequest = true;
            Yield();
            StartSub(s.resumedCar);
            WaitSub(s.resumedCar, true);
            courseAgain();
            if (g) g->m_selectReentered = false;
            break;
        case 5:
            // The PIN came during the stage choice, so the car stands and the background is
            // already in its stage view; the new stage screen can start without a move.
            s.subRequest = true;
            Yield();
            StartSub(s.courseAgain);
            WaitSub(s.courseAgain, false);
            break;
        default:
            break;
    }
}

// Turns the chosen car and colour into the parts stored in the own entry, then fades out and hands
// over to the next sequence.
void clSeqSelectMenuThread::WriteSelection() {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    stGamePlayer* p = OwnEntry();
    if (g && p) {
        // Searched afresh, as the entry may have received a PIN since the last lookup; otherwise
        // the game's own PIN data is used.
        const stGhostPinPlayerData& rec = PinFound() ? s.record : g->GetPinPlayerData();
        const int car = clGame::GetStGamePlayerCarId(p);
        int colour = clGame::GetStGamePlayerColor(p);
        // Colours run from 1 to 8, so 0 or 9 becomes 1. Cars count from 1 too: car 3 reads
        // m_custom[2].
        if (colour < 1 || colour > 8) colour = 1;
        if (car >= 1 && car <= 8) g->m_carProgress = rec.m_custom[car - 1].m_progress;
        if (OwnEntryWritable()) clGame::SetStGamePlayerParts(p, RecordParts(rec, car, colour));
    }
    if (s.scroll) s.scroll->anime->setZ(0.0f);
    if (clMonitor3D* m = GetGraphicsMonitor3D()) {
        m->SceneEndLerp();
        // Gives the change begun by SceneEndLerp 20 frames before the fade-out starts.
        for (int i = 0; i < 20; ++i) Yield();
    }
    Fade(false, 0.5f);
    WaitFade();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

// Called from Draw before the background is drawn. A profile request is served alone, and the
// stage's cars are erased before that screen is built.
void clSeqSelectMenuThread::FiberUse() {
    stPimpl& s = *m_pimpl;
    if (s.profileRequest) {
        s.stage.EraseCars();
        s.profile = SubScreens().profile();
        s.profileRequest = false;
        return;
    }
    if (!s.subRequest) return;
    switch (s.step) {
        case 3:
        case 6:
            s.carAgain = SubScreens().carSelect(false);
            s.resumedCar = SubScreens().carSelect(true);
            s.courseAgain = SubScreens().stageSelect();
            break;
        case 4:
            s.resumedCar = SubScreens().carSelect(true);
            s.courseAgain = SubScreens().stageSelect();
            break;
        case 5:
            s.courseAgain = SubScreens().stageSelect();
            break;
        default:
            break;
    }
    s.subRequest = false;
}

// Queues the body textures of all eight cars in all eight colours, at most 8 x 8 x 2 names plus 8
// shadows, or 136. Entries left from an earlier call are dropped first. Without cache, own entry
// or GL the request is just cleared.
void clSeqSelectMenuThread::SetupFileCache() {
    stPimpl& s = *m_pimpl;
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    const stGamePlayer* p = OwnEntry();
    if (!cache || !p || !SubScreens().withGL) {
        s.cacheRequest = false;
        return;
    }
    s.record.Init();
    cache->freeConvert(~0, 10);
    cache->freeKey(10);
    const bool found = PinFound();
    const int own = StoredCar(clGame::GetStGamePlayerCarId(p));
    int order[8], n = 0;
    const int at = CarIndex[own - 1];
    order[n++] = own;
    // Orders the cars outwards from the chosen one, so its neighbours on the screen are queued
    // first. From position 3 the order is 3, 2, 4, 1, 5, 0, 6, 7; positions past either end are
    // skipped.
    for (int d = 1; d <= 7 && n < 8; ++d)
        for (int q : {at - d, at + d})
            if (q >= 0 && q < 8 && n < 8) order[n++] = GetCarSelectCarId(q);
    for (int k = 0; k < n; ++k) {
        clCarConstructParam param;
        param.SetScreenEnv(false);
        param.SetNitro(true);
        param.SetCarId(static_cast<enGameCarId>(order[k]));
        param.SetParts(found ? RecordParts(s.record, order[k], 1) : stCarParts());
        const clCarData data(param, true);
        for (int c = 1; c <= 8; ++c) {
            const auto colour = static_cast<enCarPartsBodyColorId>(c);
            for (const char* name : {data.GetColorTexName(colour), data.GetVinylTexName(colour)})
                if (name && *name) cache->entry(name, 10);
        }
        if (const char* shadow = data.GetShadowTexName())
            if (*shadow) cache->entry(shadow, 10);
    }
    cache->loadWait(10);
    s.cacheRequest = false;
}

void clSeqSelectMenuThread::Draw() {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    if (!NoPin() && !s.musicReadied && --s.musicCountdown < 0) {
        nsAudio::SNDStreamReady(0, nsAudio::emSndReadyType(0));
        s.musicReadied = true;
    }
    if (s.cacheRequest) SetupFileCache();
    FiberUse();
    // FiberUse has just run, so in the very frame the profile is built the emptied background is
    // already left out.
    if (!(s.step == 2 && s.profile)) {
        // During PIN entry the background is drawn between Begin and End and then shown through
        // the blur.
        if (g && g->m_pinEntryActive && !NoPin() && s.blur) {
            s.blur->Begin();
            s.stage.Draw(false);
            s.blur->End();
            const clMonitor3D* m = GetGraphicsMonitor3D();
            // The rates stay 1 unless 3D output supplies its own; a rate of 0.5 across would halve
            // the viewport width.
            float rate[2] = {1.0f, 1.0f};
            if (m && m->Use3D() && m->GetActiveViewSizeRate(rate))
                LayoutViewport(0, 0, int(SCREEN_W * rate[0]), int(SCREEN_H * rate[1]));
            s.blur->Draw();
        } else {
            s.stage.Draw(true);
        }
    }
    // The scroll belongs to the first pass and disappears as soon as a PIN key changes the step.
    if (!NoPin() && s.step == 0 && s.scroll) {
        if (!s.voicePlayed && s.scroll->anime->getFrame() > s.voiceFrame) {
            Oneshot(132);
            s.voicePlayed = true;
        }
        s.scroll->Draw();
    }
    if (s.pinDataRequest) {
        if (g && OwnEntry()) g->SetPinPlayerData(reinterpret_cast<const char*>(clGame::GetStGamePlayerPinCode(OwnEntry())));
        s.pinDataRequest = false;
    }
}

int SeqSelectMenu() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (cache) cache->stop();
    // The menu's stage cars are built a piece a frame before its fiber runs.
    clSeqSelectMenuThread* f = nullptr;
    // The lambda fills f while the queue runs, so f must not be read before build.Run() returns.
    clBuildQueue build;
    build.Add([&] { f = app->CreateFiber<clSeqSelectMenuThread>(); });
    build.Run();
    if (f) app->RegisterDrawFiber(f);
    if (cache) cache->startLoad(clFileCacheManager::SPLIT_256K);
    return app->Exec(f);
}
