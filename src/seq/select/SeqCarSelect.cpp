/*
 * Runs the car selection and then the colour selection as one fiber. Run plays the intro, opens
 * input and goes through CarStage and ColourStage, or ColourStage alone when only the colour is
 * asked for. Waiting passes through Yield, which updates the widgets and lamps before giving up
 * the frame, while Draw shows the same state. Moves of the cursor go straight into the player's
 * entry through WriteCar and WriteColour, so a time-out simply keeps what is under the cursor.
 */
#include "seq/select/SeqCarSelect.h"

#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/ImageResourceManager.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostPlayerData.h"
#include "seq/select/Monitor3DStartSequence.h"
#include "seq/select/SelectCommon.h"
#include "seq/select/SelectInput.h"
#include "seq/util/menu/car_select/CarIconManager.h"
#include "seq/util/menu/car_select/CarLogo.h"
#include "seq/util/menu/common/OperationManual.h"
#include "seq/util/menu/common/TimeCount.h"
#include "system/Application.h"
#include "system/LampPack.h"
#include "system/MenuInput.h"

using namespace nsSeqSelect;

namespace {

constexpr int kPanelFile = 47, kChipFile = 48, kGuideLayout = 44;
const auto kWidgetLayer = static_cast<clSpriteManager::em2DLayerId>(4);

bool HasRecord(const stGamePlayer* p) {
    const clGhostManager* m = clGhostManager::getInstance();
    return p && m && m->has(clGame::GetStGamePlayerPinCode(p));
}

bool FindRecord(const stGamePlayer* p, stGhostPinPlayerData& out) {
    const clGhostManager* m = clGhostManager::getInstance();
    return p && m && m->searchByPin(clGame::GetStGamePlayerPinCode(p), out);
}

void MenuEnable(bool on) {
    if (clMenuInput* m = clMenuInput::getInstance()) m->setEnable(on);
}

// Without the manager, the cell or a readable number the wait is 0, and the voice then starts on
// the second pass of CarStage's loop.
int ReadCarVoiceWait() {
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    if (!csvs) return 0;
    const clCSVObject* csv = csvs->LoadObject("data/csv/load_csv/seq_param.csv");
    int x = 0, y = 0, v = 0;
    if (!SelectParamCell(*csv, "Select", "car_voice_wait_frame", &x, &y) || x < 1) return 0;
    return CellInt(*csv, x, y, &v) ? v : 0;
}

}  // namespace

// State shared by the stages, Yield and Draw. car and colour are ids from 1, position and
// colourIndex count from 0: CarId and Car_Tbl convert between car and place, and a colour is its
// index plus one.
struct clSeqCarSelectThread::stPimpl {
    int carVoiceWait = 0;
    int car = 7;
    int colour = 1;
    clCarIconManager icons;
    std::unique_ptr<clLampPack> lamps;
    stGhostPinPlayerData record;
    int transmission = 1;
    clSpriteAnime panel;
    clSpriteAnime chips[8];
    int position = 0;
    int colourIndex = 0;
    int countdown = 99;  // the number shown; 99 before a countdown runs
    std::unique_ptr<clOperationManual> guide;
    std::unique_ptr<clCarLogo> logo;
    std::unique_ptr<clTimeCount> count;
};

clSeqCarSelectThread::clSeqCarSelectThread() : m_pimpl(std::make_unique<stPimpl>()) {
    stPimpl& s = *m_pimpl;
    s.guide = std::make_unique<clOperationManual>(kGuideLayout);
    s.guide->SetLayer(kWidgetLayer);
    s.guide->Start();
    s.logo = std::make_unique<clCarLogo>();
    s.logo->anime->setLayer(kWidgetLayer);
    s.count = std::make_unique<clTimeCount>(12, true);
    s.count->anime->setLayer(kWidgetLayer);
    s.carVoiceWait = ReadCarVoiceWait();

    clGame* g = clGame::getInstance();
    stGamePlayer* p = OwnEntry();
    // A player with a record, or one coming back to this screen, keeps the car and colour in the
    // entry; otherwise the start car and colour 1 are written there, so the entry holds a valid
    // choice before the cursor moves.
    const bool back = g && (g->m_selectReentered || g->m_pinEntryDone || g->m_continuePlay);
    if (p && (HasRecord(p) || back)) {
        s.car = StoredCar(clGame::GetStGamePlayerCarId(p));
        const int c = clGame::GetStGamePlayerColor(p);
        s.colour = c >= 1 && c <= 8 ? c : 1;
    } else {
        WriteCar(CarId[0]);
        WriteColour(1);
    }
    s.transmission = 1;
    m_drawDelay = 0;

    s.lamps = std::make_unique<clLampPack>();
    s.lamps->SetType(clLampPack::TYPE_GAME_MENU);
    s.lamps->requestNitro = s.lamps->requestView = s.lamps->requestSwitch3D = false;
    s.lamps->requestPinKey = g && !g->m_pinPlayer && !g->m_pinEntryDone;
    SetJoinState(10);
    if (g && p && HasRecord(p))
        g->SetPinPlayerData(reinterpret_cast<const char*>(clGame::GetStGamePlayerPinCode(p)));

    s.panel.setAnime(kPanelFile, 2, 0, 0, 1);
    // The chip pictures of all eight cars are requested here, 128 besides the two base pictures,
    // because the car is not decided until ColourStage swaps them in.
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        images->load(kChipSmall, false);
        images->load(kChipLarge, false);
        for (int car = 1; car <= 8; ++car)
            for (int c = 1; c <= 8; ++c) {
                images->load(ColorChipSmall(car, c), false);
                images->load(ColorChipLarge(car, c), false);
            }
    }
    for (int k = 0; k < 8; ++k) {
        // The panel shows chip k in place of its dot picture and is given a pointer to it, so the
        // chips must stay where they are while the panel is in use.
        s.panel.setImageReplace(img_dot[k], &s.chips[k]);
        s.chips[k].setAnime(kChipFile, 2, 0, 60, 1);
        s.chips[k].loadSprite();
    }
    s.panel.loadSprite();
}

clSeqCarSelectThread::~clSeqCarSelectThread() {
    stPimpl& s = *m_pimpl;
    s.lamps.reset();
    s.panel.freeSprite();
    for (clSpriteAnime& c : s.chips) c.freeSprite();
    s.count.reset();
    s.logo.reset();
    s.guide.reset();
}

// The local copy changes even when the entry can't be written, so the screen follows the cursor
// either way.
void clSeqCarSelectThread::WriteCar(int car) {
    m_pimpl->car = car;
    if (OwnEntryWritable()) clGame::SetStGamePlayerCarId(OwnEntry(), static_cast<enGameCarId>(car));
}

void clSeqCarSelectThread::WriteColour(int colour) {
    m_pimpl->colour = colour;
    if (OwnEntryWritable()) clGame::SetStGamePlayerColor(OwnEntry(), colour);
}

// Tests before it yields, so a condition already met costs no frame. After kWidgetWaitLimit frames
// it goes on regardless, which keeps a widget that never finishes from holding up the sequence;
// callers can't tell the two endings apart.
template <class tCond>
void clSeqCarSelectThread::WaitWidget(tCond cond) {
    for (int i = 0; i < kWidgetWaitLimit && !cond(); ++i) Yield();
}

// One frame of this sequence. Code here must wait through this and not through clFiber::Yield
// directly, or the animations and lamps would stand still. During PIN entry the icons, logo, guide
// and count are paused, but the panel, chips and lamps go on.
void clSeqCarSelectThread::Yield() {
    stPimpl& s = *m_pimpl;
    const clGame* g = clGame::getInstance();
    if (!(g && g->m_pinEntryActive)) {
        if (!m_colourOnly) s.icons.Update();
        s.logo->Update();
        s.guide->Update();
        s.count->Update();
    }
    s.panel.update();
    for (clSpriteAnime& c : s.chips) c.update();
    s.lamps->Update();
    AnnounceJoinState();
    clFiber::Yield();
}

// Sets only the local car and colour; ReturningIntro later writes them to the entry through
// InitGameSet, so this has to come before it.
void clSeqCarSelectThread::SetPinInit() {
    stPimpl& s = *m_pimpl;
    s.record.Init();
    FindRecord(OwnEntry(), s.record);
    RecordStart(s.record, &s.car, &s.colour);
    if (const stGamePlayer* p = OwnEntry()) s.transmission = clGame::GetStGamePlayerTransmission(p);
    // Far above the one second a tick needs, so the first Step in CarStage ticks at once and the
    // count goes from 12 to 11.
    m_accumulator = 12.0f;
}

// Sets place, car and colour together, locally and in the entry, and moves the icon row along.
// Both arguments must be in 0 to 7, as position indexes CarId unchecked.
void clSeqCarSelectThread::InitGameSet(int position, int colourIndex) {
    stPimpl& s = *m_pimpl;
    s.position = position;
    WriteCar(CarId[position]);
    s.colourIndex = colourIndex;
    WriteColour(colourIndex + 1);
    s.icons.Change(position);
}

// Intro for a player who already has a choice: the icon row is put on a neighbouring place and
// then moved to the stored car.
void clSeqCarSelectThread::ReturningIntro() {
    stPimpl& s = *m_pimpl;
    WaitWidget([&] { return s.icons.CheckAnimeEnd(); });
    s.icons.SetFirstLoop();
    s.record.Init();
    if (!FindRecord(OwnEntry(), s.record))
        if (clGame* g = clGame::getInstance()) s.record = g->GetPinPlayerData();
    // The record is indexed by car id minus one but the icons by place, hence the way through
    // CarId: place 0 looks at m_custom[6].
    for (int k = 0; k < 8; ++k)
        if (s.record.m_custom[CarId[k] - 1].m_progress != 0) s.icons.ReplaceTuneIcon(k);
    // Taken before the first InitGameSet, which overwrites s.car and s.colour with the neighbour's
    // values.
    const int car = StoredCar(s.car), colourIndex = s.colour - 1;
    const int p = Car_Tbl[car - 1];
    // The neighbour is the place to the left, or place 1 for place 0: p = 3 starts from 2, and p =
    // 0 from 1.
    const int q = p > 0 ? p - 1 : 1;
    s.icons.Change(q);
    if (q != 0) InitGameSet(q, 1);
    Yield();
    InitGameSet(p, colourIndex);
    // Frames for the icon move to play, with 15 more when the colour is not the first.
    for (int i = 0; i < 20; ++i) Yield();
    if (colourIndex > 0)
        for (int i = 0; i < 15; ++i) Yield();
}

void clSeqCarSelectThread::Run(void*) {
    stPimpl& s = *m_pimpl;
    clMonitor3DStartSequence guard;
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    // The start scene waits from here on. The fresh intro releases it once the icons have
    // appeared; otherwise CarStage or ColourStage does so if it is still waiting.
    if (monitor) monitor->SceneStartWait();
    clGame* g = clGame::getInstance();
    s.record.Init();
    if (g) {
        g->m_carChoiceActive = true;
        g->m_mergeIdleScreen = false;
    }
    const bool back = g && (g->m_pinPlayer || g->m_pinEntryDone || g->m_continuePlay);
    // Draw counts this down before it tests it, so a value of 50 hides the widgets for 49 calls
    // and shows them on the 50th.
    m_drawDelay = g && g->m_pinEntryDone && !m_colourOnly ? 50 : 0;
    // Input stays off through the intro, the fade and the PIN player's extra frames, and is opened
    // just before the first stage.
    MenuEnable(false);
    if (g && g->m_pinPlayer) SetPinInit();
    if (!m_colourOnly) {
        if (back) {
            ReturningIntro();
        } else {
            WaitWidget([&] { return s.icons.CheckAnimeEnd(); });
            s.icons.AppearFirst();
            WaitWidget([&] { return s.icons.CheckAppearFirstEnd(); });
            s.icons.SetFirstLoop();
            if (monitor) monitor->SceneStartLerp();
            WaitWidget([&] { return s.guide->CheckAnimeEnd(); });
        }
        Yield();
    }
    // From here s.car is in 1 to 8, which the look-up in Car_Tbl on the next line relies on.
    s.car = StoredCar(s.car);
    s.position = back ? Car_Tbl[s.car - 1] : 0;
    s.logo->index = s.position;
    s.logo->anime->setImageReplace(1051, logo_id[s.position]);
    s.colourIndex = (s.colour >= 1 && s.colour <= 8 ? s.colour : 1) - 1;
    // The request is cleared once served, so that a later run does not fade in again.
    if (g && g->m_fadeInRequest) {
        Fade(true, 0.25f);
        g->m_fadeInRequest = false;
    }
    if (g && g->m_pinPlayer)
        for (int i = 0; i < 59; ++i) Yield();
    MenuEnable(true);
    if (!m_colourOnly) CarStage();
    ColourStage();
    Oneshot(22);
    if (g) g->m_mergeIdleScreen = false;
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
    if (monitor) monitor->SceneStartExit();
}

// Loops a frame at a time until the player accepts or the countdown falls below 0, then plays the
// decision and waits, within WaitWidget's limit, for the guide and the car's voice.
void clSeqCarSelectThread::CarStage() {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    const bool back = g && (g->m_pinPlayer || g->m_pinEntryDone || g->m_continuePlay);
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    while (!FadeSettled()) Yield();
    s.guide->SetAnime(6, 80, 120);
    s.count->AppearFirst();
    if (back && monitor && monitor->IsSceneStartWait()) monitor->SceneStartLerp();
    stCountdown cd;
    cd.n = 12;
    // Goes on from the part of a second kept in m_accumulator, which the loop stores back before
    // it yields.
    cd.accumulator = m_accumulator;
    bool voice = false;
    for (int frame = 0;; ++frame) {
        const bool early = g && (g->m_pinPlayer || g->m_pinEntryDone);
        // A PIN player hears the prompt on the first pass, others only after carVoiceWait frames;
        // the flag keeps it from starting twice.
        if (!voice && (early ? true : frame > s.carVoiceWait)) {
            Oneshot(131);
            voice = true;
        }
        if (cd.Step(FramePer())) {
            if (cd.n >= 0 && cd.n <= 5) Oneshot(37);
            s.count->Change(cd.n);
        }
        s.countdown = cd.n;
        const int old = s.position;
        // Until the fade has settled neither input nor the time-out is acted on, though the
        // countdown already runs.
        if (FadeSettled()) {
            const stInput in = ReadInput();
            // 0 is still shown for its second: from 12 it takes 13 ticks to reach -1 and end the
            // stage.
            if (cd.n < 0 || in.accel || in.nitro) break;
            if (in.move != 0) {
                s.position = WrapMove(s.position, in.move, 8);
                s.guide->Change(in.move > 0 ? 220 : 200);
                if (g) g->m_pinInterrupt = false;
            }
        }
        if (s.position != old) {
            Oneshot(2);
            s.logo->Change(s.position);
            s.icons.Change(s.position);
            // Must come before the colour look-up below, which uses the new s.car.
            WriteCar(CarId[s.position]);
            stGhostPinPlayerData found;
            // With a record found, the game is told of the new car first and the colour is then
            // read back from the entry. Without one the colour comes from the game's own player
            // data and is written to the entry here.
            if (FindRecord(OwnEntry(), found) && g) {
                g->SetPpdSelectCar(s.car);
                const int c = OwnEntry() ? clGame::GetStGamePlayerColor(OwnEntry()) : 1;
                s.colour = c >= 1 && c <= 8 ? c : 1;
            } else {
                WriteColour(g ? RecordColour(g->GetPinPlayerData(), s.car) : 1);
            }
            s.colourIndex = s.colour - 1;
        }
        m_accumulator = cd.accumulator;
        Yield();
    }
    nsAudio::SNDStreamGo(0);
    Oneshot(3);
    s.icons.Decide(false);
    s.count->Decide();
    s.guide->SetAnime(1, 240, 20);
    // Both prompts are stopped before the car's voice starts, so they don't talk over it.
    OneshotStop(131);
    OneshotStop(132);
    Oneshot(car_voice_id[s.position]);
    WaitWidget([&] { return s.guide->CheckAnimeEnd(); });
    WaitWidget([&] { return !OneshotPlaying(car_voice_id[s.position]); });
}

// Opens the colour panel for the chosen car and runs a countdown of its own from 7, which starts
// from a full second and not from m_accumulator.
void clSeqCarSelectThread::ColourStage() {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    SetJoinState(11);
    s.lamps->requestNitro = s.lamps->requestView = s.lamps->requestSwitch3D = false;
    if (clMonitor3D* monitor = GetGraphicsMonitor3D())
        if (monitor->IsSceneStartWait()) monitor->SceneStartLerp();
    const int car = StoredCar(s.car);
    s.logo->anime->setImageReplace(1051, logo_id[s.position]);
    s.logo->anime->setAnime(51, 1, 110, 30, 1);
    // The chip animations are the same for each car; only the two pictures in them are exchanged.
    // This has to wait until the car is settled.
    for (int k = 0; k < 8; ++k) {
        s.chips[k].setImageReplace(kChipSmall, ColorChipSmall(car, k + 1));
        s.chips[k].setImageReplace(kChipLarge, ColorChipLarge(car, k + 1));
    }
    if (g) g->m_carChoiceActive = false;
    stCountdown cd;
    cd.n = 7;
    s.count->Change(7);
    s.guide->Start();
    s.count->Restart();
    Oneshot(147);
    // The opening range depends on the colour it starts on: index 3 plays 39 frames from 0, index
    // 4 from 330.
    s.panel.setAnime(kPanelFile, 1, appera_frame[s.colourIndex], 39, 1);
    for (clSpriteAnime& c : s.chips) c.setAnime(kChipFile, 1, 0, 60, 1);
    WaitWidget([&] { return Ended(s.panel); });
    clSpriteAnime* chip = &s.chips[s.colourIndex];
    // The chip's ranges join up: 60 to 74 on being selected, 75 to 194 while it stays selected,
    // and 195 to 209 on being left, which ChangeColor plays.
    chip->setAnime(kChipFile, 1, 60, 15, 1);
    chip->setLayer(nsSpriteLayer::LAYER_FG);
    WaitWidget([&] { return Ended(*chip); });
    chip->setAnime(kChipFile, 6, 75, 120, 1);
    s.guide->SetAnime(6, 80, 120);
    s.count->AppearFirst();
    bool grown = false;
    for (;;) {
        const stInput in = ReadInput();
        // Tested before Step, so a tick to -1 ends the loop one frame later.
        if (in.accel || in.nitro || cd.n < 0) break;
        if (cd.Step(FramePer())) {
            if (cd.n >= 0 && cd.n <= 5) Oneshot(37);
            s.count->Change(cd.n);
        }
        s.countdown = cd.n;
        const int old = s.colourIndex;
        if (in.move != 0) s.colourIndex = WrapMove(old, in.move, 8);
        // When the selected chip has finished its 15 frames it goes over to the range from 75.
        // This stands before ChangeColor so that a move in the same frame still gives the old chip
        // its leaving range; grown is then set again for the new one.
        if (grown && Ended(s.chips[old])) {
            s.chips[old].setAnime(kChipFile, 6, 75, 120, 1);
            grown = false;
        }
        if (s.colourIndex != old) {
            ChangeColor(old, s.colourIndex);
            grown = true;
        }
        s.transmission = 1;
        Yield();
    }
    DecideColor();
    DecideTransmission();
    WaitWidget([&] { return Ended(s.chips[s.colourIndex]); });
}

void clSeqCarSelectThread::ChangeColor(int from, int to) {
    stPimpl& s = *m_pimpl;
    // The direction comes from comparing indexes, as in ColourPanelMove, so the wrap from 7 to 0
    // plays as a move left. CarStage goes by the input instead.
    s.guide->Change(to < from ? 200 : 220);
    Oneshot(2);
    WriteColour(GetCarColorId(to));
    const stRange r = ColourPanelMove(from, to);
    s.panel.setAnime(kPanelFile, r.mode, r.first, r.count, 1);
    s.chips[from].setAnime(kChipFile, 1, 195, 15, 1);
    s.chips[from].setLayer(nsSpriteLayer::LAYER_BG);
    s.chips[to].setAnime(kChipFile, 1, 60, 15, 1);
    s.chips[to].setLayer(nsSpriteLayer::LAYER_FG);
}

void clSeqCarSelectThread::DecideColor() {
    stPimpl& s = *m_pimpl;
    OneshotStop(147);
    MenuEnable(false);
    s.logo->Decide();
    // The chosen chip plays 40 frames from 235 and the others 10 from 215; ColourStage waits for
    // the chosen one, the longest.
    for (int k = 0; k < 8; ++k)
        s.chips[k].setAnime(kChipFile, 1, k == s.colourIndex ? 235 : 215, k == s.colourIndex ? 40 : 10, 1);
    // Written once more because ChangeColor writes only on a move, and the cursor may never have
    // moved.
    WriteColour(GetCarColorId(s.colourIndex));
    Oneshot(3);
    Oneshot(245);
    s.count->Decide();
    s.guide->Decide();
}

void clSeqCarSelectThread::DecideTransmission() {
    if (OwnEntryWritable())
        clGame::SetStGamePlayerTransmission(OwnEntry(), static_cast<enGameTransmission>(m_pimpl->transmission));
}

void clSeqCarSelectThread::Draw() {
    stPimpl& s = *m_pimpl;
    const clGame* g = clGame::getInstance();
    // The counter goes down on each call, also during PIN entry. Panel and chips below are drawn
    // regardless of both conditions.
    if (--m_drawDelay <= 0 && !(g && g->m_pinEntryActive)) {
        if (!m_colourOnly) s.icons.Draw();
        s.logo->Draw();
        s.guide->Draw();
        s.count->Draw();
    }
    s.panel.draw(false);
    for (int k = 0; k < 8; ++k) {
        // The chip under the cursor gets a depth of its own, set anew on each draw because the
        // cursor may have moved.
        s.chips[k].setZ(k == s.colourIndex ? -0.008f : -0.007f);
        s.chips[k].draw(false);
    }
}

// Can be -1 once a stage has timed out, and keeps the car stage's last number until the colour
// loop starts.
int clSeqCarSelectThread::GetCountdown() const { return m_pimpl->countdown; }

// The flag is set after construction, so the constructor can't see it; Run reads it. Gives null
// without an application or when no fiber is made.
clFiber* CreateSeqCarSelect(bool colourOnly) {
    clApplication* app = clApplication::getInstance();
    clSeqCarSelectThread* f = app ? app->CreateFiber<clSeqCarSelectThread>() : nullptr;
    if (f) f->m_colourOnly = colourOnly;
    return f;
}

int SeqCarSelect() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqCarSelectThread>() : 0;
}
