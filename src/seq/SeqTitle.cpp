/*
 * Runs the title screen as a fiber. The constructor resets the game and link state, reads the
 * timing table and builds the 2D layout, the link picture and the lit 3D model. Run then takes the
 * screen through a wait for linked cabinets, a fade-in, the main loop, a fade-out and a hold, and
 * leaves the next sequence code in the application. Its waits go through the class's own Yield,
 * which advances the animations, notices, lamps and model once before giving the frame back, while
 * Draw paints what Yield prepared. A battle entry seen on another cabinet is latched in
 * m_challenger, which shortens the later phases and selects the code.
 */
#include "seq/SeqTitle.h"

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "common/SpriteAnime.h"
#include "common/SpriteManager.h"
#include "draw/DrawObject.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "network/Net.h"
#include "seq/AtractGame.h"
#include "seq/AttractScreenLink.h"
#include "seq/Monitor3DChangeSequence.h"
#include "seq/PixcamCapture.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Emergency2d.h"
#include "seq/util/menu/common/MenuModelPass.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/Coin.h"
#include "system/CoinErrorProc.h"
#include "system/Console.h"
#include "system/Graphics.h"
#include "system/LampPack.h"
#include "system/LightControl.h"
#include "system/PlatformSetting.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeFile.h"

// Indexed by LinkImageIndex. The first entry, 480, is also the layout's own image id that the
// others replace.
const int clSeqTitleThread::img_link_id[4] = {480, 481, 482, 483};
// Indexed by the attract background number. Entry 1 is the layout's own image 384, so background 1
// replaces it with itself.
const int clSeqTitleThread::img_id[2] = {803, 384};
// The layout's image id at each serial place, in string order. These ids overlap the digit and
// dash pictures, so an id here names a place and not the character shown there.
const int clSeqTitleThread::img_sn_id[kSerialPlaces] = {262, 263, 264, 265, 266, 267, 271,
                                                        268, 269, 270, 261, 385, 386};
// Indexed by the digit: 0 gives 261 and 9 gives 270.
const int clSeqTitleThread::sn_val_arr[10] = {261, 262, 263, 264, 265, 266, 267, 268, 269, 270};

using namespace nsAttractScreen;

namespace {

constexpr const char* kSeqParamPath = "data/csv/load_csv/seq_param.csv";
constexpr const char* kLightingPath = "data/csv/load_csv/seq_lighting.csv";
constexpr const char* kModelPath = "data/model/title/jp/Valorn.bin";
// Written each frame both as the game's scene and as this cabinet's join state.
constexpr int kScene = 4;
// The tests count first and then compare with >, so 101 whole frames pass and the 102nd leaves.
constexpr int kChallengeFrames = 101;
// Frames past the normal limit, not in total. At 60 frames a second 9900 are 165 seconds.
constexpr int kOvertimeMax = 9900;
constexpr int kImageBlank = 1;
constexpr int kImageDash = 271;

clNet* Net() { return clNet::getInstance(); }

// Without a game object the group counts as agreed, so no network notice is raised.
bool LinkGroupAgreed() {
    const clGame* game = clGame::getInstance();
    return !game || game->m_linkGroupAgree;
}

// The tables' integer rule on a bounds-checked cell; false for an empty cell.
bool CellInt(const clCSVObject& csv, int x, int y, int* out) {
    const std::string& cell = csv.getCellOrEmpty(x, y);
    if (cell.empty()) return false;
    std::size_t i = 0;
    bool negative = false;
    if (cell[0] == '-') negative = true, i = 1;
    long long v = 0;
    // Reading stops at the first character that is no digit: "12a" gives 12, and "abc" gives 0 and
    // still succeeds. The mask keeps the low 32 bits at each step, so v cannot overflow however
    // long the cell is.
    for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i)
        v = (v * 10 + (cell[i] - '0')) & 0xFFFFFFFFLL;
    *out = int(uint32_t(v)) * (negative ? -1 : 1);
    return true;
}

// Also false when the text does not convert, so callers can keep their default in both cases.
bool CellFloat(const clCSVObject& csv, int x, int y, float* out) {
    const std::string& cell = csv.getCellOrEmpty(x, y);
    return !cell.empty() && strToFloat(out, cell.c_str(), int(cell.size())) != 0;
}

// The lines of a marked section: [first, end) of the sheet; first -1 when absent.
void Section(const clCSVObject& csv, const char* start, const char* stop, int* first, int* end) {
    *first = csv.getColumnNo(start, 0, 0, 0, 0);
    *end = *first < 0 ? -1 : csv.getColumnNo(stop, 0, unsigned(*first), 0, 0);
    // A section without its end mark runs to the last line of the sheet.
    if (*first >= 0 && *end < 0) *end = int(csv.getSheet().size());
}

// The two structures order their colours differently: the light table takes diffuse at 0, ambient
// at 1 and specular at 2, while stLight declares ambient first.
void CopyLight(const clSeqTitleThread::stLight& from, clLightControl::stLight* to) {
    for (int i = 0; i < 4; ++i) {
        to->color[0][i] = from.diffuse[i];
        to->color[1][i] = from.ambient[i];
        to->color[2][i] = from.specular[i];
        to->position[i] = from.position[i];
    }
    for (int i = 0; i < 3; ++i) to->attenuation[i] = from.attenuation[i];
}

}  // namespace

// The 3D part of the title: the title model drawn over the 2D layout.
class clTitleModelScene {
public:
    clTitleModelScene()
        : m_view(0, 0, SCREEN_W, SCREEN_H, 58.06f, 5.0f, 100000.0f),
          m_object(kModelPath, true, false, false, COURSE_NONE),
          m_eye(0, 0, 20),
          m_position(0, 5.2f, 0) {
        m_view.setClearColor(0, 0, 0, 0);
        // The model's own target comes from the render-target table; a bed
        // without one draws the model straight over the layout.
        if (clFrameBufferObjectManager::getInstance()) m_scene.reset(new clMenuModelScene);
        // The new table is not stored here, because it is found again through getInstance.
        // m_ownLights records that this scene must delete it.
        if (!clLightControl::getInstance()) {
            new clLightControl;
            m_ownLights = true;
        }
    }
    ~clTitleModelScene() {
        // A table the graphics object owns goes back to its defaults instead:
        // deleting it would free it twice at tear-down.
        if (clLightControl* lights = clLightControl::getInstance()) {
            if (m_ownLights)
                delete lights;
            else
                lights->reset();
        }
        // Puts back an opaque black clear colour for the next screen. Without a graphics object GL
        // is not called.
        if (clGraphics::getInstance()) glClearColor(0, 0, 0, 1);
    }
    clTitleModelScene(const clTitleModelScene&) = delete;
    clTitleModelScene& operator=(const clTitleModelScene&) = delete;

    // Fills lights 0 and 1 of whichever set is current. The table is shared, so the thread's Yield
    // calls this every frame as well as once at construction. m_light must be filled before the
    // first call.
    void SetLights() {
        clLightControl* lights = clLightControl::getInstance();
        if (!lights) return;
        clLightControl::stLightSet& set = lights->getSet(lights->getCurrent());
        for (int i = 0; i < 2; ++i) {
            CopyLight(m_light[i], &set.light[i]);
            set.enable[i] = 1;
        }
        set.lighting = 1;
    }

    void Update() {
        // Tilted about X (top away from the camera), scaled, then placed.
        const float c = std::cos(m_tilt) * m_scale, s = std::sin(m_tilt) * m_scale;
        // Listed axis by axis with the translation last. With scale 0.96 and tilt 0.14, c is about
        // 0.951 and s about 0.134, so the model's Y axis becomes (0, 0.951, -0.134): the top leans
        // to negative Z while the eye stands at Z 20.
        m_world = clMatrix44f(m_scale, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, m_position.x, m_position.y,
                              m_position.z, 1);
        *m_object.getMatrix() = m_world;
        // The matrix is written before this call, so the update works with this frame's placement.
        m_object.update();
    }

    void Draw() {
        CreateLookAtMatrix(&m_viewMatrix, m_eye.x, m_eye.y, m_eye.z, m_target.x, m_target.y, m_target.z, 0, 1,
                           0);
        DrawMenuModelPass(m_view, m_viewMatrix, m_scene.get(), [this] { m_object.draw(false, true, true); });
    }

    clQVVIEW m_view;
    // Rebuilt from the eye and target on each Draw, so moving either takes effect at the next
    // draw.
    clMatrix44f m_viewMatrix;
    clSeqTitleThread::stLight m_light[2];
    clDrawObject m_object;
    clMatrix44f m_world;
    clVector3f m_eye;
    clVector3f m_target;
    float m_scale = 0.96f;
    clVector3f m_position;
    float m_tilt = 0.14f;  // radians about X

private:
    // Null when there is no render-target table. Draw hands it on as it is.
    std::unique_ptr<clMenuModelScene> m_scene;
    // True only when this scene created the light table. It decides between delete and reset in
    // the destructor.
    bool m_ownLights = false;
};

// State kept out of the header. The title animation is built on the thread's sprite manager and
// the link animation on none, which is why Draw puts only the title between the manager's begin
// and end.
struct clSeqTitleThread::stPimpl {
    explicit stPimpl(clSpriteManager* sprites) : title(sprites) {}
    // Frames to stay on the covered screen after the fade-out.
    int holdFrames = 0;
    // The highest number of other cabinets seen during this title. It is never lowered, so a
    // cabinet that drops out can be noticed.
    int mostOthers = 0;
    // Frames in a row in which the link group disagreed.
    int netNotice = 0;
    // False until Run has finished waiting for the linked cabinets. The credit display is not
    // updated before that.
    bool creditActive = false;
    // The picture index now set, always within 0..3.
    int linkImage = 0;
    clSpriteAnime title;
    clSpriteAnime link{nullptr};
    std::unique_ptr<clTitleModelScene> model;
    // Run's state that the helpers share.
    bool othersInSync = false;
};

// For example "A12-3" gives 270, 262, 263, 271, 264 and then -1 for the remaining eight places.
void clSeqTitleThread::SerialImages(const std::string& serial, int* images) {
    for (int i = 0; i < kSerialPlaces; ++i) {
        if (i >= int(serial.size())) {
            images[i] = -1;
            continue;
        }
        const char c = serial[std::size_t(i)];
        if (c == '-') {
            images[i] = kImageDash;
        } else if (c == ' ') {
            images[i] = kImageBlank;
        } else {
            // Any other character is clamped to a digit: 'A' is 17 above '0' and shows 9, while
            // '+' lies below '0' and shows 0. The index into sn_val_arr therefore stays within
            // 0..9.
            int d = c - '0';
            if (d < 0) d = 0;
            if (d > 9) d = 9;
            images[i] = sn_val_arr[d];
        }
    }
}

void clSeqTitleThread::ReadParam(int* holdFrames, float* fadeTime) {
    *holdFrames = 0;
    *fadeTime = 0.0f;
    clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    const clCSVObject* csv = csvs ? csvs->LoadObject(kSeqParamPath) : nullptr;
    // Both results were zeroed first, so each early return leaves 0 and 0 with the caller.
    if (!csv || !csv->isOpen()) return;
    int first, end;
    Section(*csv, "<<param_data>>", "<<end_param_data>>", &first, &end);
    if (first < 0) return;
    const unsigned n = unsigned(end - first);
    // Despite their names, getColumnNo yields the line and getRowNo the cell within a line, which
    // is why the cell is passed as x and the line as y below. Both searches are held to the n
    // lines of the section.
    const int line = csv->getColumnNo("Title", 0, unsigned(first), 0, n);
    const int cell = csv->getRowNo("title fade wait", 0, unsigned(first), 0, n);
    if (line < 0 || cell < 0) return;
    int hold = 0;
    if (CellInt(*csv, cell, line, &hold)) *holdFrames = hold;
    float fade = 0.0f;
    // The fade time stands in the cell right of the hold frames. Each value is taken on its own,
    // so one missing cell leaves the other in force.
    if (CellFloat(*csv, cell + 1, line, &fade)) *fadeTime = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
}

void clSeqTitleThread::LightInit(stLight* lights) {
    for (int i = 0; i < 2; ++i) {
        stLight& l = lights[i];
        // The dark defaults go in before the table is opened, so a missing file or section still
        // leaves complete lights. Alpha is 1 even for black.
        for (int k = 0; k < 4; ++k) l.ambient[k] = l.diffuse[k] = l.specular[k] = k == 3 ? 1.0f : 0.0f;
        l.position[0] = l.position[1] = l.position[3] = 0.0f;
        l.position[2] = 1.0f;
        // Attenuation is set only here and stays 1, 0, 0 in both outcomes, meaning no falloff with
        // distance.
        l.attenuation[0] = 1.0f;
        l.attenuation[1] = l.attenuation[2] = 0.0f;
    }
    clCSVObject csv(kLightingPath);
    if (!csv.isOpen()) return;
    int first, end;
    Section(csv, "<<lighting_data>>", "<<end_lighting_data>>", &first, &end);
    if (first < 0) return;
    const unsigned n = unsigned(end - first);
    // Only the presence of this line and of the column below decides between the two sets of
    // lights; no cell value is read.
    if (csv.getColumnNo("Wait Rival Car Light1", 0, unsigned(first), 0, n) < 0) return;
    if (csv.getRowNo("ambient", 0, unsigned(first), 0, n) < 0) return;
    for (int i = 0; i < 2; ++i) {
        stLight& l = lights[i];
        for (int k = 0; k < 4; ++k) {
            l.ambient[k] = l.diffuse[k] = l.specular[k] = 1.0f;
            l.position[k] = 0.0f;
        }
    }
}

// The order matters: the title animation inside m_pimpl needs the sprite manager, and ReadParam
// and the two Init methods write into m_pimpl.
clSeqTitleThread::clSeqTitleThread() {
    m_sprites.reset(new clSpriteManager(32));
    m_pimpl.reset(new stPimpl(m_sprites.get()));
    m_credit.reset(new clCreditConsole(0));
    m_emergency.reset(new clEmergency2d);
    m_lamps.reset(new clLampPack);
    // Remembers the coins already there, so that they do not count as a new insertion in the main
    // loop.
    if (const clCoin* coin = teSingleton<clCoin>::getInstance()) m_lastCoin = coin->getCoin(0);
    m_capture.reset(new clPixcamCapture);

    // Stays off through the wait for the linked cabinets; Run turns it on again just before the
    // fade-in.
    if (clCoinErrorProc* errors = clCoinErrorProc::getInstance()) errors->m_enable = false;
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id : img_link_id) images->load(id, false);
    m_lamps->SetType(clLampPack::TYPE_ATTRACT_A);

    if (clGame* game = clGame::getInstance()) game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
    if (clNet* net = Net()) {
        net->setPlay(false);
        net->setSingle(false);
        net->setBattleEntry(false);
        net->SetCheckNewConnect(true);
    }
    ReadParam(&m_pimpl->holdFrames, &m_fadeTime);
    if (clNet* net = Net()) {
        net->setJoinGhostPeople(false);
        net->setJoinGhostFaceBattle(0);
    }
    InitLinkedAnime();
    InitTitleAnime();

    if (clApplication* app = clApplication::getInstance()) app->m_coin_changed = false;
    stLight lights[2];
    LightInit(lights);
    // The scene is built first because its constructor provides the light table. The lights are
    // then copied in before SetLights sends them there.
    m_pimpl->model.reset(new clTitleModelScene);
    m_pimpl->model->m_light[0] = lights[0];
    m_pimpl->model->m_light[1] = lights[1];
    m_pimpl->model->SetLights();
}

clSeqTitleThread::~clSeqTitleThread() {
    // The animations give up their sprites while m_sprites still exists. It is reset before
    // m_pimpl further down, so these two calls cannot move below it.
    m_pimpl->title.freeSprite();
    m_pimpl->link.freeSprite();
    if (clTestMode* store = clTestMode::getInstance()) {
        // Written beside the next screen's first frames.
        const nsTestModeFile::clSavesLater later;
        store->SavePowerTime();
    }
    if (clAtractGame* attract = clAtractGame::getInstance()) {
        // Flipped before it is published, so the linked cabinets receive the background meant for
        // the next title.
        attract->FlipBg();
        if (clNet* net = Net()) net->setJoinAttractBG(attract->m_bgId);
    }
    m_lamps.reset();
    if (clApplication* app = clApplication::getInstance()) app->m_coin_inserted = false;
    m_capture.reset();
    m_sprites.reset();
    m_emergency.reset();
    m_credit.reset();
    m_pimpl.reset();
}

int clSeqTitleThread::GetHoldFrames() const { return m_pimpl->holdFrames; }
int clSeqTitleThread::GetLinkImageIndex() const { return m_pimpl->linkImage; }

// 0 or 1 found gives 0, 3 gives 2, and 8 gives 3.
int clSeqTitleThread::LinkImageIndex(int found) {
    const int index = found - 1;
    return index < 0 ? 0 : (index > 3 ? 3 : index);
}

void clSeqTitleThread::InitLinkedAnime() {
    const int index = LinkImageIndex(FoundCount());
    m_pimpl->linkImage = index;
    clSpriteAnime& a = m_pimpl->link;
    a.setAnime(142, 4, 0, 20, 1);
    a.setImageReplace(480, img_link_id[index]);
    a.loadSprite();
    a.setLayer(nsSpriteLayer::LAYER_CENTER);
}

void clSeqTitleThread::UpdateLinkedAnime() {
    // The picture is replaced only when the count has moved. A count outside 1..4 never equals the
    // clamped index, so with 6 found the test 5 != 3 holds each frame and sets picture 3 again.
    if (FoundCount() - 1 != m_pimpl->linkImage) {
        const int index = LinkImageIndex(FoundCount());
        m_pimpl->linkImage = index;
        m_pimpl->link.setImageReplace(480, img_link_id[index]);
    }
    m_pimpl->link.update();
}

void clSeqTitleThread::InitTitleAnime() {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (images) {
        images->load(803, false);
        images->load(384, false);
        for (int id : img_sn_id) images->load(id, false);
    }
    int bg = 0;
    // img_id has two entries, so the index must be 0 or 1. Without the attract object background 0
    // is shown.
    if (clAtractGame* attract = clAtractGame::getInstance()) bg = attract->ClampBg();
    clSpriteAnime& a = m_pimpl->title;
    a.setAnime(140, 4, 20, 1, 1);
    a.setImageReplace(384, img_id[bg]);
    for (int id : img_sn_id) a.setImageLayer(id, nsSpriteLayer::LAYER_SCREEN);
    a.setImageLayer(387, nsSpriteLayer::LAYER_SCREEN);
    a.setImageLayer(213, nsSpriteLayer::LAYER_SCREEN);
    int serial[kSerialPlaces];
    // The images for all places are worked out first; places marked -1 are then skipped.
    SerialImages(nsPlatformSetting::Get().serial_number, serial);
    for (int i = 0; i < kSerialPlaces; ++i)
        if (serial[i] >= 0) a.setImageReplace(img_sn_id[i], serial[i]);
    a.loadSprite();
    a.setImageLayer(260, nsSpriteLayer::LAYER_FG);
}

bool clSeqTitleThread::BattleEntryCheck() {
    const clNet* net = Net();
    // Once a challenger is seen the answer stays true for the rest of this title, even if that
    // cabinet withdraws, and no more slots are searched.
    if (!net || m_challenger) return m_challenger;
    const int own = OwnIndex();
    for (int j = 0; j < kLinkSlots; ++j)
        if (j != own && Found(net, j) && BattleEntryOffered(net, j)) m_challenger = true;
    return m_challenger;
}

void clSeqTitleThread::CopyIdleCabinetIds(bool* othersInSync) {
    const clNet* net = Net();
    if (!net) return;
    // Looks for the lowest slot that is found, not playing and linked, this cabinet included.
    // m_lowestIdle only ever goes down: if slot 2 qualifies first and slot 1 later, it ends at 1.
    for (int j = 0; j < kLinkSlots; ++j)
        if (Found(net, j) && !net->isPlay(j) && net->getJoinState(j) != kJoinStateNoLink && j < m_lowestIdle)
            m_lowestIdle = j;
    // The range check keeps a number outside the link slots from being used to read them. All
    // cabinets that settle on the same slot copy the same background, car and camera.
    if (m_lowestIdle >= 0 && m_lowestIdle < kLinkSlots)
        if (clAtractGame* attract = clAtractGame::getInstance())
            attract->StoreLinkIds(net->getJoinAttractBG(m_lowestIdle), net->getJoinAttractCar(m_lowestIdle),
                                  net->getJoinAttractCamera(m_lowestIdle));
    const int own = OwnIndex();
    // Only ever sets the flag. Run clears it when a cabinet drops out.
    for (int j = 0; j < kLinkSlots; ++j)
        if (j != own && net->getJoinAttractSync(j)) *othersInSync = true;
}

// One frame of a fade wait with the challenger count: false to leave the wait.
bool clSeqTitleThread::FadeWait(int* counter) {
    // A cabinet without partners never counts and so always sees the whole fade.
    if (FoundCount() >= 2) {
        BattleEntryCheck();
        *counter += m_challenger ? 2 : 1;
        // With a challenger from the start the counter goes up by 2, reaches 102 on the 51st frame
        // and ends the wait. After 100 linked frames without one, the first frame with a
        // challenger ends it at once.
        if (m_challenger && *counter > 100) return false;
    }
    return true;
}

void clSeqTitleThread::Run(void*) {
    clApplication* app = clApplication::getInstance();
    clGame* game = clGame::getInstance();
    clNet* net = Net();
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor) monitor->SceneStartWait();
    clMonitor3DChangeSequence change(monitor);

    m_capture->Start();

    clFader* fader = Fader();
    bool black = true;
    if (fader) {
        // The flag chosen here is used again for the fade-in, so the cover does not change colour
        // between the two.
        black = fader->getFade() == 1.0f || fader->isBlack();
        fader->setFade(1, 0, 0, black);
    }

    const int own = OwnIndex();
    // With partners, looks for up to 10 frames for another cabinet that has its title flag up. The
    // loop stops at the first one seen.
    if (net && FoundCount() >= 2) {
        bool shown = false;
        for (int i = 0; i < 10 && !shown; ++i) {
            for (int j = 0; j < kLinkSlots; ++j)
                if (j != own && Found(net, j) && net->getJoinAttractTitle(j)) shown = true;
            Yield();
        }
        // Then waits for those flags to go down, dropping its own each time round so that the
        // others can leave the same wait. The 30 rounds keep a cabinet that never drops its flag
        // from holding up the title.
        for (int i = 0; shown && i < 30; ++i) {
            net->setJoinAttractTitle(false);
            shown = false;
            for (int j = 0; j < kLinkSlots; ++j)
                if (j != own && Found(net, j) && net->getJoinAttractTitle(j)) shown = true;
            if (shown) Yield();
        }
    }
    // Needed for the paths that skip the loop above: no partner, or none with its flag up.
    if (net) net->setJoinAttractTitle(false);

    // From here on Yield updates the credit display.
    m_pimpl->creditActive = true;
    if (clCoinErrorProc* errors = clCoinErrorProc::getInstance()) errors->m_enable = true;
    if (game) game->m_mergeIdleScreen = false;
    if (app) app->m_coin_inserted = false;
    if (net) net->setJoinAttractLiveCamera(true);

    if (fader) fader->setFade(0, 1, m_fadeTime, black);
    int counter = 0;
    while (!FadeDone()) {
        if (!FadeWait(&counter)) break;
        // Starts the monitor's transition once, during the fade-in, as soon as the fader reads 0.5
        // or more.
        if (monitor && monitor->IsSceneStartWait() && fader && fader->getFade() >= 0.5f)
            monitor->SceneStartLerp();
        Yield();
    }

    nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(112));
    if (net) net->setJoinAttractDreloLogo(true);

    int overtime = 0;
    int challengeFrames = 0;
    // Ten seconds in frames: 600 at 60 frames a second.
    const int limit = 10 * FrameRate();
    for (;;) {
        const int found = FoundCount();
        if (net && found >= 2) {
            BattleEntryCheck();
            CopyIdleCabinetIds(&m_pimpl->othersInSync);
        }
        if (const clCoin* coin = teSingleton<clCoin>::getInstance()) {
            // Any change of the count restarts the ten seconds, a fall as well as a rise.
            if (coin->getCoin(0) != m_lastCoin) {
                m_titleTimer = 0;
                m_lastCoin = coin->getCoin(0);
            }
        }
        int others = 0;
        if (net && found >= 2)
            for (int j = 0; j < kLinkSlots; ++j)
                if (j != own && net->CheckFound(j)) ++others;
        if (others > m_pimpl->mostOthers) m_pimpl->mostOthers = others;
        // Runs after CopyIdleCabinetIds, so it overrides a sync flag seen in this same frame. If
        // three others were seen and one goes, 2 < 3 holds each frame until it returns, and this
        // cabinet stops waiting for the rest.
        if (others < m_pimpl->mostOthers) m_pimpl->othersInSync = false;

        if (++m_titleTimer > limit) {
            ++overtime;
            // Time is up: tell the others, then leave at once unless some were in step. In that
            // case stay until no found cabinet, this one included, still shows its sync flag, or
            // until the overtime runs out.
            if (net) net->setJoinAttractSync(false);
            if (!m_pimpl->othersInSync) break;
            bool anySync = false;
            for (int j = 0; net && j < kLinkSlots; ++j)
                if (Found(net, j) && net->getJoinAttractSync(j)) anySync = true;
            if (!anySync || overtime > kOvertimeMax) break;
        }
        // The latched challenger ends the title this way even while the time or the sync wait
        // would go on.
        if (m_challenger && ++challengeFrames > kChallengeFrames) break;
        Yield();
    }

    if (monitor) {
        monitor->SceneEndLerp();
        change.SetEnd();
        // Waits half of the monitor's change time before the fade-out. The cast comes before the
        // division: one second at 60 frames gives 30 frames, a quarter second gives 15 / 2 = 7.
        for (int i = 0; i < int(monitor->GetSceneChangeTime() * float(FrameRate())) / 2; ++i) Yield();
    }

    if (fader) fader->setFade(1, 0, 0.25f, true);
    // Started afresh, so the frames of the fade-in do not shorten this fade.
    counter = 0;
    while (!FadeDone()) {
        if (!FadeWait(&counter)) break;
        Yield();
    }

    int held = 0;
    for (int i = 0; i < m_pimpl->holdFrames; ++i) {
        // A challenger cuts a long hold short. A negative hold value from the table gives no hold
        // at all.
        if (FoundCount() >= 2 && BattleEntryCheck() && ++held > kChallengeFrames) break;
        Yield();
    }

    // Undoes the false set before the fade-in.
    if (game) game->m_mergeIdleScreen = true;
    m_capture->Stop();
    // 23 leads to the battle entered elsewhere; 0 is the normal end.
    if (app) app->m_next_seq = m_challenger ? 23 : 0;
    change.Exit();
}

// Hides the base class's Yield. Run's waits must call this one, or the screen and the join state
// would stand still while the fiber waits.
void clSeqTitleThread::Yield() {
    m_pimpl->title.update();
    UpdateLinkedAnime();
    if (m_pimpl->creditActive) {
        m_credit->Update();
        const clApplication* app = clApplication::getInstance();
        m_credit->showCoinAndLink = !(app && app->IsAttractGameStart());
    }
    if (CameraNotice()) m_emergency->Update();
    if (Effect3DOff()) m_emergency->Not3dUpdate();
    if (!LinkGroupAgreed()) m_emergency->NetUpdate();
    if (clGame* game = clGame::getInstance()) game->m_scene = enGameScene(kScene);
    if (clNet* net = Net()) net->setJoinState(kScene);
    m_lamps->Update();
    m_capture->Update();
    // Set again before the model updates, since other users of the shared table may have changed
    // it.
    m_pimpl->model->SetLights();
    m_pimpl->model->Update();
    // The qualified name is required: a plain Yield() here would call this method again without
    // end.
    clFiber::Yield();
}

// May run several times in a frame, once per stereo view, so steps that must happen once belong in
// Yield. The order is the layering: the 2D layout, the model over it, then the notices on top.
void clSeqTitleThread::Draw() {
    m_sprites->draw(0, 0, 0, 0);
    m_sprites->begin();
    m_pimpl->title.draw(false);
    m_sprites->end();
    m_pimpl->link.draw(false);
    m_credit->Draw();

    m_pimpl->model->Draw();

    if (!LinkGroupAgreed()) {
        const clApplication* app = clApplication::getInstance();
        // Counted once per frame, however many stereo views are drawn.
        if (!app || app->IsFirstDrawView()) ++m_pimpl->netNotice;
        // The notice appears only after more than 100 frames of disagreement in a row. A single
        // frame of agreement starts the count again.
        if (m_pimpl->netNotice > 100) m_emergency->NetDraw();
    } else {
        m_pimpl->netNotice = 0;
    }

    const clCoin* coin = teSingleton<clCoin>::getInstance();
    const int coins = coin ? coin->getCoin(0) : 0;
    const int total = coin ? coin->getTotalCoin(0) : 0;
    const int cost = coin ? coin->getCost(COIN_COST(0)) : 0;
    int inserted, playable;
    ConsoleCredit(coins, cost, &inserted, &playable);
    clConsole::Print(10, 135, 27, "Coin Num : %d", coins);
    clConsole::Print(10, 135, 28, "Total Coin Num : %d", total);
    clConsole::Print(10, 135, 29, "Now Inserted Credit : %d", inserted);
    clConsole::Print(10, 135, 30, "Need Credit     : %d", cost);
    clConsole::Print(10, 135, 31, "Play Can Count : %d", playable);

    if (CameraNotice()) m_emergency->Draw();
    if (Effect3DOff()) m_emergency->Not3dDraw();
    if (const clGame* game = clGame::getInstance())
        if (game->m_attractCommon) game->m_attractCommon->Draw();
}

// 7 coins at a cost of 3 give 1 left over and 2 plays.
void clSeqTitleThread::ConsoleCredit(int coins, int cost, int* inserted, int* playable) {
    // The store allows a game cost of 0 (free play).
    *inserted = cost > 0 ? coins % cost : 0;
    *playable = cost > 0 ? coins / cost : 0;
}

int SeqTitle() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqTitleThread>();
}
