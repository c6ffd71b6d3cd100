/*
 * Asks whether the player's photo may be used and stores the answer in m_photoUse. Both entry
 * functions at the end clear that flag first, and Run sets it once the answer is fixed. Run plays
 * the intro, then loops over clock, input and animation with one Yield per pass, and finally plays
 * the decided part. The stPimpl holds the cursor, seconds and widgets that Run changes and Draw
 * shows; cursor 0 is yes and 1 is no, and the same number indexes the frame tables.
 */
#include "seq/afterrace/SeqUsePixcamLicense.h"

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/SpriteAnime.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/util/menu/common/CommonBG.h"
#include "seq/util/menu/common/OperationManual.h"
#include "seq/util/menu/common/TimeCount.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/InputDevice.h"
#include "system/LampPack.h"
#include "system/MenuInput.h"
#include "testmode/TestMode.h"

using nsPinEntry::Fader;

namespace {

const int img_id[2] = {401, 2326};
// The two lists share 1657, 1201, 326, 1442, 327 and 528, which are shown for either side.
const int YesImageList[] = {401, 529, 1657, 1201, 326, 1442, 327, 528, 1278, 1268};
const int NoImageList[] = {556, 1217, 1657, 1201, 326, 1442, 327, 528, 1269};

// Frame ranges {first, count} by side (0 yes, 1 no).
const int kWait[2][2] = {{20, 119}, {150, 120}};
// Indexed by the side moved to: going from yes to no plays kMove[1], frames 140 to 150, and its
// last frame is where the waiting loop of the no side starts.
const int kMove[2][2] = {{270, 11}, {140, 11}};
const int kDecided[2][2] = {{290, 40}, {330, 40}};
const int kGuideChange[2] = {200, 220};

constexpr int SE_SELECT = 2, SE_DECISION = 3, SE_TICK = 37;
constexpr int VOICE_ASK = 216, VOICE_ASK2 = 217, VOICE_YES = 173;
constexpr int kModeOnce = 4, kModeLoop = 6;
constexpr int kEndFramesMax = nsPinEntry::kEndFramesMax;

void Play(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }
bool Playing(int id) { return nsAudio::SNDOneshotIsPlaying(nsAudio::emOneshotType(id)); }

clMonitor3D* Monitor() {
    clMonitor3D* m = GetGraphicsMonitor3D();
    return m && m->Use3D() ? m : nullptr;
}

}  // namespace

struct clSeqUsePixcamLicense::stPimpl {
    float clock = 0;
    int cursor = 0;
    int seconds = kStartCount;
    clSpriteAnime anime;
    std::unique_ptr<clOperationManual> guide{new clOperationManual(44)};
    std::unique_ptr<clTimeCount> countdown{new clTimeCount(kStartCount, true)};
    std::unique_ptr<clCommonBG> background{new clCommonBG(false, false)};
    std::unique_ptr<clLampPack> lamps{new clLampPack};
};

clSeqUsePixcamLicense::clSeqUsePixcamLicense() : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id : img_id) images->load(id, false);
    p.anime.setLayer(nsSpriteLayer::LAYER_CENTER);
    p.anime.setAnime(kAnime, kModeOnce, 0, 20, 1);
    p.guide->SetLayer(nsSpriteLayer::LAYER_CENTER);
    p.countdown->anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    p.countdown->frameAnime->setLayer(nsSpriteLayer::LAYER_CENTER);
    const clGame* game = clGame::getInstance();
    // The replacements are set before loadSprite; ids 401 and 556, one from each side's list, both
    // show image 2326.
    p.anime.setImageReplace(401, 2326);
    p.anime.setImageReplace(556, 2326);
    if (game) {
        const int entry = (game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum) ? game->m_pcbId : 0;
        const int frame = game->m_photoFrame[entry];
        // The yes side shows the photo frame's images 0 and 1, the no side image 0 alone.
        p.anime.setImageReplace(1268, game->GetCamFrameImageId(entry, frame, 0));
        p.anime.setImageReplace(1278, game->GetCamFrameImageId(entry, frame, 1));
        p.anime.setImageReplace(1269, game->GetCamFrameImageId(entry, frame, 0));
    }
    p.anime.loadSprite();
    p.lamps->SetType(clLampPack::TYPE_GAME_MENU);
    p.lamps->disableNitro = p.lamps->disableView = p.lamps->disableSwitch3D = true;
    p.guide->Start();
    ShowSide(0);
}

clSeqUsePixcamLicense::~clSeqUsePixcamLicense() {
    if (clFader* f = Fader()) f->setFade(0, 0, 0, true);
    m_pimpl->anime.freeSprite();
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id : img_id) images->free(id, true);
}

int clSeqUsePixcamLicense::Cursor() const { return m_pimpl->cursor; }
int clSeqUsePixcamLicense::SecondsLeft() const { return m_pimpl->seconds; }

// Clearing must come before setting: the other way round, the images on both lists would lose the
// layer they had just been given.
void clSeqUsePixcamLicense::ShowSide(int side) {
    clSpriteAnime& a = m_pimpl->anime;
    if (side == 0) {
        for (int id : NoImageList) a.clearImageLayer(id);
        for (int id : YesImageList) a.setImageLayer(id, nsSpriteLayer::LAYER_CENTER);
    } else {
        for (int id : YesImageList) a.clearImageLayer(id);
        for (int id : NoImageList) a.setImageLayer(id, nsSpriteLayer::LAYER_CENTER);
    }
}

// A clip without frames counts as ended, so the waits on it do not run to their limit.
bool clSeqUsePixcamLicense::AnimeEnded() const {
    return m_pimpl->anime.isBound() || m_pimpl->anime.getFrames() == 0;
}

void clSeqUsePixcamLicense::Yield() {
    stPimpl& p = *m_pimpl;
    p.background->Update();
    p.anime.update();
    p.countdown->Update();
    p.guide->Update();
    p.lamps->Update();
    nsPinEntry::SetJoinState(kJoinState);
    clFiber::Yield();
}

void clSeqUsePixcamLicense::Draw() {
    stPimpl& p = *m_pimpl;
    p.background->Draw();
    p.background->spriteManager->draw(0, 0, 0, 0);
    p.anime.draw(false);
    p.countdown->Draw();
    p.guide->Draw();
}

void clSeqUsePixcamLicense::Run(void*) {
    stPimpl& p = *m_pimpl;
    p.background->Init();
    clMonitor3D* monitor = Monitor();
    if (monitor) {
        monitor->SceneStartWait();
        monitor->SceneStartLerp();
    }
    Play(VOICE_ASK);
    // The intro, frames 0 to 19, plays before the menu input is enabled, so no answer is taken
    // during it.
    for (int i = 0; i < kEndFramesMax && !AnimeEnded(); ++i) Yield();
    p.anime.setAnime(kAnime, kModeLoop, kWait[0][0], kWait[0][1], 1);
    clMenuInput* menu = clMenuInput::getInstance();
    if (menu) menu->setEnable(true);
    p.guide->SetAnime(kModeLoop, 80, 120);
    p.countdown->AppearFirst();
    p.seconds = kStartCount;
    const clInputDevice* input = clInputDevice::getInstance();
    const float step = nsPinEntry::FrameSeconds();
    bool askedAgain = false, moving = false;
    int shown = 0;
    for (;;) {
        if (!askedAgain && !Playing(VOICE_ASK)) {
            Play(VOICE_ASK2);
            askedAgain = true;
        }
        p.clock += step;
        // The clock restarts from 0 at each tick and drops the part above one second. From 7 the
        // seventh tick shows 0 and the eighth brings -1, which is the time-out tested below; the
        // last six numbers, 5 to 0, sound.
        if (p.clock >= 1.0f) {
            --p.seconds;
            if (p.seconds >= 0 && p.seconds <= 5) Play(SE_TICK);
            p.countdown->Change(p.seconds);
            p.clock = 0;
        }
        // While a move animation runs, neither the time-out, a decision nor a cursor step is
        // taken, so the loop is left only when no move is under way.
        if (!moving) {
            if (p.seconds < 0) {
                p.cursor = 1;
                ShowSide(1);
                break;
            }
            if (input && input->getTrigger(nsPinEntry::kTriggerAccel | nsPinEntry::kTriggerNitro, 255)) break;
            const int move = menu ? menu->getMoveCursor() : 0;
            if (move > 0) ++p.cursor;
            if (move < 0) --p.cursor;
        }
        // A step past either end is pulled back here, before the comparison with shown, so it
        // makes no sound and starts no animation.
        p.cursor = p.cursor < 0 ? 0 : (p.cursor > 1 ? 1 : p.cursor);
        if (moving && AnimeEnded()) {
            p.anime.setAnime(kAnime, kModeLoop, kWait[p.cursor][0], kWait[p.cursor][1], 1);
            moving = false;
        }
        if (p.cursor != shown) {
            p.guide->Change(kGuideChange[p.cursor]);
            p.anime.setAnime(kAnime, kModeOnce, kMove[p.cursor][0], kMove[p.cursor][1], 1);
            Play(SE_SELECT);
            ShowSide(p.cursor);
            shown = p.cursor;
            moving = true;
        }
        Yield();
    }
    // Either question line may still be playing when the answer comes, so both are stopped before
    // the yes voice.
    nsAudio::SNDOneshotStop(nsAudio::emOneshotType(VOICE_ASK));
    nsAudio::SNDOneshotStop(nsAudio::emOneshotType(VOICE_ASK2));
    if (menu) menu->setEnable(false);

    const bool yes = p.cursor == 0;
    clGame* game = clGame::getInstance();
    if (yes) Play(VOICE_YES);
    if (game) game->m_photoUse = yes;
    if (yes)
        if (clTestMode* store = clTestMode::getInstance()) {
            // Only a yes is counted, under one of two counters by whether the player has a PIN;
            // without a game it counts as no PIN.
            const bool pin = game && game->CheckPinPlayerData();
            clTestMode::AddCount(store->m_bookKeeping4[pin ? clTestMode::BK4_PIN_USE_PICTURE : clTestMode::BK4_PIN_NONUSE_PICTURE]);
        }
    p.anime.setAnime(kAnime, kModeOnce, kDecided[p.cursor][0], kDecided[p.cursor][1], 1);
    p.countdown->Decide();
    p.guide->Decide();
    Play(SE_DECISION);
    if (monitor) monitor->SceneEndLerp();
    for (int i = 0; i < kEndFramesMax && !AnimeEnded(); ++i) Yield();
    // A no skips this wait, as no voice was started for it.
    for (int i = 0; yes && i < kEndFramesMax && Playing(VOICE_YES); ++i) Yield();
    const clAppSystem* sys = clAppSystem::getInstance();
    // Five frames at the current rate: 5 / 60, about 0.083 s, at 60 frames per second.
    if (clFader* f = Fader()) f->setFade(0, 0, 5.0f / float(sys ? sys->getFrameRate() : 60), true);
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
    if (monitor) monitor->SceneEndExit();
}

clFiber* CreateUsePixcamLicense() {
    // Only a yes on this race's screen allows the photo.
    if (clGame* game = clGame::getInstance()) game->m_photoUse = false;
    clApplication* app = clApplication::getInstance();
    return app ? app->CreateFiber<clSeqUsePixcamLicense>() : nullptr;
}

int SeqUsePixcamLicense() {
    // This path does not go through CreateUsePixcamLicense, so it has to clear the earlier answer
    // itself.
    if (clGame* game = clGame::getInstance()) game->m_photoUse = false;
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqUsePixcamLicense>() : 0;
}
