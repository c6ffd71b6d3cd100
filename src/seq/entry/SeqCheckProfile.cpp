/*
 * Runs the profile check: a timed screen with the player's cars, photo, stars and profile window.
 * Run works on the fiber, counts the time down and passes each frame through Yield, which steps
 * all the parts. Draw loads the stored record on its first call, before it draws anything, and
 * deals the cars out to the display's models. Two entry points share debug_flag: the normal one
 * creates a suspended fiber, the standalone one runs the sequence directly without the record and
 * the closing fade.
 */
#include "seq/entry/SeqCheckProfile.h"

#include <algorithm>

#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Fader.h"
#include "common/SpriteAnime.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "race_draw/CarDisp2.h"
#include "seq/Monitor3DChangeSequence.h"
#include "seq/entry/MenuCarDispCommon.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/entry/ProfileCarDisp.h"
#include "seq/util/menu/check_profile/ProfileWindow.h"
#include "seq/util/menu/common/CommonBG.h"
#include "seq/util/menu/common/DispStarNumber.h"
#include "system/Application.h"
#include "system/InputDevice.h"
#include "system/LampPack.h"

namespace {

bool debug_flag = false;
const clVector2f StarBasePosition(952.0f, 460.0f);

constexpr int kBottomBar = 46;
constexpr int kFrameImage = 1278;
constexpr unsigned kEndKeys = 0x200000u | 0x2u | 0x400000u;  // VIEW CHANGE, accelerator, NITRO

int OwnEntryIndex(const clGame& g) { return g.m_pcbId >= 0 && g.m_pcbId < clGame::kPlayerNum ? g.m_pcbId : 0; }

// Either sign is enough: a bound animation or a flag in the low byte. The waits in Run rely on
// this.
bool Ended(const clSpriteAnime& a) { return a.isBound() || (a.getFlags() & 0xFFu) != 0; }

// A stored value read as the numbers the parameter lines hold, from the
// header's column of the key's line inside the section.
void ReadParamLine(const char* path, const char* section, const char* header, float* out, int n) {
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    const clCSVObject* csv = csvs ? csvs->LoadObject(path) : nullptr;
    if (!csv || !csv->isOpen()) return;
    // By the way the results are used, getColumnNo yields a line and getRowNo a column;
    // getCellOrEmpty takes the column first.
    const int first = csv->getColumnNo(std::string("<<") + section + ">>", 0, 0, 0, 0);
    if (first < 0) return;
    int end = csv->getColumnNo(std::string("<<end_") + section + ">>", 0, unsigned(first), 0, 0);
    // Without an end tag the section is taken to run to the end of the sheet.
    if (end < 0) end = int(csv->getSheet().size());
    const unsigned lines = unsigned(end - first);
    const int line = csv->getColumnNo("Check Profile", 0, unsigned(first), 0, lines);
    const int column = csv->getRowNo(header, 0, unsigned(first), 0, lines);
    if (line < 0 || column < 0) return;
    for (int i = 0; i < n; ++i) {
        const std::string& cell = csv->getCellOrEmpty(column + i, line);
        float v = 0;
        // Empty or unreadable cells leave `out` as it was, so callers fill it with their defaults
        // first.
        if (!cell.empty() && strToFloat(&v, cell.c_str(), int(cell.size())) != 0) out[i] = v;
    }
}

}  // namespace

// The last car goes to the front whatever its count; if lastCar is not 1..8, car 1 stays there.
// The other seven are sorted by falling count and then, in a second pass, by rising id among
// equals. For counts 0, 5, 2, 0, 5, 0, 1, 0 and last car 3 the order is 3, 2, 5, 7, 1, 4, 6, 8 and
// the result is 4.
int ProfileCarOrder(const unsigned counts[8], int lastCar, int order[8]) {
    for (int m = 0; m < 8; ++m) order[m] = m + 1;
    for (int m = 0; m < 8; ++m)
        if (order[m] == lastCar) {
            std::swap(order[m], order[0]);
            break;
        }
    auto count = [counts](int id) { return counts[id - 1]; };
    for (int j = 1; j < 7; ++j)
        for (int m = j + 1; m < 8; ++m)
            if (count(order[j]) < count(order[m])) std::swap(order[j], order[m]);
    // Equal counts already stand next to each other here, so swapping inside such a run can't
    // disturb the order by count.
    for (int j = 1; j < 7; ++j)
        for (int m = j + 1; m < 8; ++m)
            if (count(order[j]) == count(order[m]) && order[j] > order[m]) std::swap(order[j], order[m]);
    int shown = 0;
    for (int m = 0; m < 8; ++m)
        if (count(order[m]) > 0) ++shown;
    return shown;
}

struct clSeqCheckProfileThread::stPimpl {
    bool introDone = false;
    std::unique_ptr<clProfileWindow> window;
    std::unique_ptr<clCommonBG> background;
    std::unique_ptr<nsProfile::cl2DMenuForCarDisp> cars;
    std::unique_ptr<clSpriteAnime> bottomBar;
    std::unique_ptr<clDispStarNumber> stars;
    float timeLeft = clSeqCheckProfileThread::kSeconds;
    std::unique_ptr<clLampPack> lamps;
};

clSeqCheckProfileThread::clSeqCheckProfileThread() : m_p(new stPimpl) {
    nsProfile::stProfileCarParam param;
    // The defaults are laid out flat in the order of the file's columns: three for the eye, three
    // for the target, one for the height. A missing file or cell therefore keeps the default for
    // that value alone.
    float camera[7] = {param.eye[0], param.eye[1], param.eye[2], param.target[0], param.target[1], param.target[2],
                       param.height};
    ReadParamLine("data/csv/load_csv/seq_camera.csv", "camera_data", "POS_X", camera, 7);
    for (int i = 0; i < 3; ++i) {
        param.eye[i] = camera[i];
        param.target[i] = camera[3 + i];
    }
    param.height = camera[6];
    // The first value is the circle's radius, which has no field in the parameter struct and is
    // passed to the display separately.
    float car[4] = {80.0f, param.carScale, param.frameOffset, param.frameScale};
    ReadParamLine("data/csv/load_csv/seq_param.csv", "param_data", "car rad", car, 4);
    param.carScale = car[1];
    param.frameOffset = car[2];
    param.frameScale = car[3];

    m_p->window = std::make_unique<clProfileWindow>();
    m_p->background = std::make_unique<clCommonBG>(false, false);
    m_p->cars = std::make_unique<nsProfile::cl2DMenuForCarDisp>(car[0], param);
    // Read only when the display is destroyed, so setting it after construction is early enough.
    m_p->cars->standalone = debug_flag;
    m_p->bottomBar = std::make_unique<clSpriteAnime>(nullptr);
    m_p->bottomBar->setAnime(kBottomBar, ANM(4), 0, 20, 1);
    m_p->bottomBar->loadSprite();
    m_p->bottomBar->setLayer(nsSpriteLayer::LAYER_CENTER);
    const clGame* game = clGame::getInstance();
    m_p->stars = std::make_unique<clDispStarNumber>(game ? int(game->m_stars) : 0);
    m_p->stars->SetBasePosition(StarBasePosition);
    m_p->stars->SetLayer(nsSpriteLayer::LAYER_CENTER);
    m_p->lamps = std::make_unique<clLampPack>();
    m_p->lamps->SetType(clLampPack::TYPE_GAME_MENU);
    m_p->lamps->requestNitro = m_p->lamps->requestView = m_p->lamps->requestSwitch3D = false;
    m_p->lamps->requestPinKey = false;
}

clSeqCheckProfileThread::~clSeqCheckProfileThread() {
    m_p->bottomBar->freeSprite();
    m_p->lamps.reset();
    m_p->stars.reset();
    m_p->bottomBar.reset();
    m_p->cars.reset();
    m_p->background.reset();
    m_p->window.reset();
}

nsProfile::cl2DMenuForCarDisp& clSeqCheckProfileThread::CarDisp() { return *m_p->cars; }
float clSeqCheckProfileThread::TimeLeft() const { return m_p->timeLeft; }

// Each waiting frame of Run goes through here, the closing ones included, so the screen keeps
// moving while it fades out.
void clSeqCheckProfileThread::Yield() {
    m_p->window->Update();
    m_p->background->Update();
    m_p->cars->Step();
    m_p->bottomBar->update();
    m_p->lamps->Update();
    m_p->stars->Update();
    clFiber::Yield();
}

void clSeqCheckProfileThread::Run(void*) {
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    clMonitor3DChangeSequence guard(monitor);
    if (monitor) {
        monitor->SceneStartWait();
        monitor->SceneStartLerp();
    }
    const float frameSeconds = nsPinEntry::FrameSeconds();
    clGame* game = clGame::getInstance();
    if (game) m_p->stars->SetStar(game->m_stars);
    nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(kVoice));
    for (;;) {
        // introDone lets the bar change over just once; without it the second animation would be
        // restarted each time it is found ended.
        if (!m_p->introDone && Ended(*m_p->bottomBar)) {
            m_p->introDone = true;
            m_p->bottomBar->setAnime(kBottomBar, ANM(6), 20, 60, 1);
        }
        m_p->timeLeft -= frameSeconds;
        if (m_p->timeLeft < 0.0f) {
            // Clamped so that TimeLeft() doesn't report a negative time after the loop.
            m_p->timeLeft = 0.0f;
            break;
        }
        const clInputDevice* input = clInputDevice::getInstance();
        if (input && input->getTrigger(kEndKeys, 255)) break;
        Yield();
    }
    if (monitor) {
        monitor->SceneStartExit();
        guard.SetEnd();
        monitor->SceneEndLerp();
    }
    m_p->bottomBar->setAnime(kBottomBar, ANM(4), 80, 20, 1);
    if (!debug_flag) {
        if (game) game->m_profileShown = true;
        clFader* fader = nsPinEntry::Fader();
        if (fader) fader->setFade(1.0f, 0.0f, 0.5f, true);
        // The wait ends when the fade reaches its target or after kEndFramesMax frames, so a fader
        // that stops moving can't hold the sequence. The bar's wait below has the same limit but
        // counts from zero again.
        for (int guardFrames = 0; fader && fader->getFade() != fader->getTarget() &&
                                  guardFrames < nsPinEntry::kEndFramesMax;
             ++guardFrames)
            Yield();
    }
    for (int guardFrames = 0; !Ended(*m_p->bottomBar) && guardFrames < nsPinEntry::kEndFramesMax; ++guardFrames)
        Yield();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

void clSeqCheckProfileThread::Init() {
    clGame* game = clGame::getInstance();
    const clGhostManager* store = clGhostManager::getInstance();
    nsProfile::cl2DMenuForCarDisp& d = *m_p->cars;
    // Cleared first, so that a PIN with no stored data leaves an empty record and no car is shown.
    d.record.Init();
    // Without a game object the models keep the order and the hidden state the constructor gave
    // them.
    if (!game) return;
    const int entry = OwnEntryIndex(*game);
    if (store) store->searchByPin(clGame::GetStGamePlayerPinCode(&game->m_player[entry]), d.record);

    // Record values come from disk and from linked cabinets: a frame
    // outside 1..10 counts as frame 1.
    int frame = int(d.record.m_photo.m_camera_frame);
    // Only a valid frame is written back to the player's entry. For 0 or 11 m_photoFrame keeps its
    // old value, while m_profileFrame and the picture use 1.
    if (frame >= 1 && frame <= 10)
        game->m_photoFrame[entry] = frame;
    else
        frame = 1;
    game->m_profileFrame = frame;
    d.photo->setImageReplace(kFrameImage, game->GetCamFrameImageId(entry, frame, 1));

    unsigned counts[8];
    for (int k = 0; k < 8; ++k) {
        const stGhostCustom& c = d.record.m_custom[k];
        counts[k] = unsigned(c.m_count);
        // This loop must run before the cars are moved, since it relies on model k still holding
        // the car of record slot k. Cars with a count of zero keep the parts they were built with.
        if (counts[k] == 0 || !d.models[k].car) continue;
        stCarParts p;
        p.m_bodyColor = c.m_dress.color();
        p.m_vinyl = c.m_dress.vinyl();
        p.m_aero = c.m_dress.aero();
        p.m_fin = c.m_dress.fin();
        p.m_wing = c.m_dress.wing();
        p.m_bonnet = c.m_dress.bonnet();
        p.m_wheel = c.m_dress.wheel();
        d.models[k].car->ResetCarParts(nsMenuCarDisp::ClampParts(p));
    }
    // The cars move between the models; the models keep their places.
    int order[8];
    ProfileCarOrder(counts, int(d.record.m_history.m_car), order);
    clCarDisp2* byId[8];
    // A copy of the pointers is needed because the loop below overwrites them in place. The order
    // holds each id once, so each car ends up in exactly one model and is deleted once.
    for (int k = 0; k < 8; ++k) byId[k] = d.models[k].car;
    for (int m = 0; m < 8; ++m) {
        nsProfile::clCarModel& model = d.models[m];
        model.car = byId[order[m] - 1];
        // The constructor left all shadows off; only cars with a count get theirs, along with the
        // solid pass.
        if (counts[order[m] - 1] > 0 && model.car) {
            model.shown = true;
            model.shadow.SetDrawFlag(true);
            model.shadow.SetPolygonDraw(true);
        }
    }
    m_p->window->LoadPin();
    m_p->background->Init();
}

void clSeqCheckProfileThread::Draw() {
    // Init is left to the first Draw and runs once. In the standalone start it is skipped, so no
    // car is marked as shown and all eight appear only as mirror images.
    if (!initialised) {
        if (!debug_flag) Init();
        initialised = true;
    }
    m_p->background->spriteManager->draw(0, 0, 0, 0);
    m_p->background->Draw();
    m_p->cars->Draw();
    // Collected again after the cars: the next frame's background is the
    // list as it stands now.
    m_p->background->Draw();
    m_p->window->Draw();
    m_p->bottomBar->draw(false);
    m_p->stars->Draw();
}

clFiber* CreateSeqProfile() {
    // Set before the fiber is created, because the thread's constructor already reads it.
    debug_flag = false;
    clApplication* app = clApplication::getInstance();
    clFiber* fiber = app ? app->CreateFiber<clSeqCheckProfileThread>() : nullptr;
    // Handed over suspended, so the caller decides when it resumes; without an application the
    // result is null.
    if (fiber) fiber->Suspend();
    return fiber;
}

int SeqCheckProfile() {
    debug_flag = true;
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqCheckProfileThread>() : 0;
}
