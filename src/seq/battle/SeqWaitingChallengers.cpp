/*
 * Keeps an idle cabinet on the entry screen while another cabinet offers a battle. Run brings the
 * picture in, then checks the link each frame until no host is left or one has dropped out, and
 * leaves through the scene change and a fade. The constructor takes over the coin error display
 * and the stereoscopic setting, and the destructor gives them back from whichever state the fiber
 * has reached. The lowest idle cabinet found on the way decides whose attract choices are stored.
 */
#include "seq/battle/SeqWaitingChallengers.h"

#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/Random.h"
#include "common/SpriteAnime.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "network/Net.h"
#include "seq/AtractGame.h"
#include "seq/AttractScreenLink.h"
#include "seq/select/SelectCommon.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Emergency2d.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/CoinErrorProc.h"
#include "system/LampPack.h"
#include "testmode/TestMode.h"

namespace {

constexpr int kEntryFile = 80;
constexpr int kBackground = 857;
constexpr int kBackgroundGroup = 29;
constexpr int kBackgrounds[4] = {332, 756, 857, 331};
constexpr int kVoiceIn = 129, kVoiceWait = 130;

// With the camera mode on, the camera counts as off when its device reports an error; otherwise
// the manual setting decides. Without the test mode settings it counts as on.
bool CameraOff() {
    const clTestMode* store = clTestMode::getInstance();
    if (!store) return false;
    if (store->m_cameraMode) {
        const clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
        return camera && camera->IsError();
    }
    return store->m_manualCamera == 0;
}

// Join states in which a battle host that has gone ends the wait at once.
bool EarlyHostState(const clNet& net, int k) {
    for (int s : {0, 10, 11, 12, 14, 15, 16, 25, 26})
        if (net.isJoinState(k, s)) return true;
    return false;
}

}  // namespace

int nsSeqWaitingChallengers::BackgroundImage(int value) { return kBackgrounds[value >= 0 && value < 4 ? value : 0]; }

struct clSeqWaitingChallengers::stPimpl {
    std::unique_ptr<clCreditConsole> credit;
    clSpriteAnime entry;
    // LOWEST_NONE lies above the indices 0 to 3, so the first idle cabinet found is lower and
    // replaces it.
    int lowestIdle = LOWEST_NONE;
    std::unique_ptr<clLampPack> lamps;
    bool savedStereo = false;
    bool leaving = false;  // the leaving state began with the stereoscopic end
};

clSeqWaitingChallengers::clSeqWaitingChallengers()
    : m_emergency(std::make_unique<clEmergency2d>()), m_pimpl(std::make_unique<stPimpl>()) {
    stPimpl& p = *m_pimpl;
    p.credit = std::make_unique<clCreditConsole>(0);
    if (p.credit->credit) p.credit->credit->anime->setPosition(2.0f, -2.0f);
    p.entry.setAnime(kEntryFile, 2, 0, 255, 1);
    p.entry.setLayer(clSpriteManager::em2DLayerId(1));
    p.lamps = std::make_unique<clLampPack>();
    p.lamps->SetType(clLampPack::TYPE_ATTRACT_A);
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id : kBackgrounds) images->load(id, false);
    p.entry.loadSprite();
    // Coin errors stay off during the setup and the first five frames. Run turns them on again,
    // and so does the destructor in case Run never got that far.
    if (clCoinErrorProc* errors = clCoinErrorProc::getInstance()) errors->m_enable = false;
    p.lowestIdle = LOWEST_NONE;
    if (clMonitor3D* m = GetGraphicsMonitor3D()) {
        // Kept so that the destructor can put back the user's setting after this screen has run
        // with it switched off.
        p.savedStereo = m->GetUseSetting();
        m->SetUseSetting(false);
    }
}

clSeqWaitingChallengers::~clSeqWaitingChallengers() {
    stPimpl& p = *m_pimpl;
    // Leaves a new random value on the link; Run takes its background from such a value.
    if (clNet* net = clNet::getInstance()) net->setWaitingChallengers(Rand::Get(0, 4));
    if (clMonitor3D* m = GetGraphicsMonitor3D()) {
        // The exit call has to match the scene change in progress: the end one once Run has called
        // SceneEndLerp, the start one if the fiber is destroyed earlier.
        if (p.leaving)
            m->SceneEndExit();
        else
            m->SceneStartExit();
        m->SetUseSetting(p.savedStereo);
    }
    p.lamps.reset();
    p.entry.freeSprite();
    nsSeqSelect::FreeImageGroup(kBackgroundGroup);
    if (clAtractGame* attract = clAtractGame::getInstance()) attract->m_waitReturn = true;
    if (clCoinErrorProc* errors = clCoinErrorProc::getInstance()) errors->m_enable = true;
    p.credit.reset();
    m_emergency.reset();
}

int clSeqWaitingChallengers::GetLowestIdle() const { return m_pimpl->lowestIdle; }

void clSeqWaitingChallengers::Yield() {
    stPimpl& p = *m_pimpl;
    // Updated under the same condition under which Draw shows it.
    if (CameraOff()) m_emergency->Update();
    p.lamps->Update();
    p.credit->Update();
    const clApplication* app = clApplication::getInstance();
    p.credit->showCoinAndLink = !(app && app->IsAttractGameStart());
    p.entry.update();
    clFiber::Yield();
}

void clSeqWaitingChallengers::Run(void*) {
    stPimpl& p = *m_pimpl;
    clNet* net = clNet::getInstance();
    clGame* game = clGame::getInstance();
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor) monitor->SceneStartWait();
    if (clFader* f = nsSeqSelect::Fader()) f->setFade(1.0f, 0.0f, 0.0f, true);
    for (int i = 0; i < 5; ++i) Yield();

    // Without a net the value is 0, which selects the first background.
    const int value = net ? net->getWaitingChallengers(net->getPcbId()) : 0;
    if (clCoinErrorProc* errors = clCoinErrorProc::getInstance()) errors->m_enable = true;
    if (game) game->m_mergeIdleScreen = false;
    p.entry.setImageReplace(kBackground, nsSeqWaitingChallengers::BackgroundImage(value));
    Yield();

    if (clFader* f = nsSeqSelect::Fader()) f->setFade(1.0f, 1.0f, 0.0f, true);
    p.entry.setAnime(kEntryFile, 4, 0, 60, 1);
    if (monitor) monitor->SceneStartLerp();
    nsSeqSelect::Oneshot(kVoiceIn);
    while (!nsSeqSelect::Ended(p.entry)) Yield();

    p.entry.setAnime(kEntryFile, 6, 60, 180, 1);
    bool waitVoice = false;
    for (;;) {
        // The waiting voice follows the entry voice instead of overlapping it, and the flag keeps
        // it from starting again on later frames.
        if (!waitVoice && !nsSeqSelect::OneshotPlaying(kVoiceIn)) {
            nsSeqSelect::Oneshot(kVoiceWait);
            waitVoice = true;
        }
        if (!net) break;
        const int own = net->getPcbId();
        int hosts = 0;
        bool gone = false;
        // Looks at the other cabinets that offer a battle and counts those found. One in an early
        // join state that fails CheckFound ends the wait even if another host remains: with
        // cabinet 1 found and cabinet 2 lost in state 10, hosts is 1 but gone is true.
        for (int k = 0; k < 4; ++k) {
            if (k == own || !nsAttractScreen::BattleEntryOffered(net, k)) continue;
            if (net->CheckFound(k) && net->isFound(k)) ++hosts;
            if (EarlyHostState(*net, k) && !net->CheckFound(k)) gone = true;
        }
        if (hosts == 0 || gone) break;
        if (net->getFoundCount() > 1) {
            // The own cabinet takes part here, unlike in the host search. The value only goes
            // down: cabinet 2 gives way to cabinet 1, and 1 stays even if it starts to play later.
            for (int k = 0; k < 4; ++k)
                if (net->CheckFound(k) && net->isFound(k) && !net->isPlay(k) && !net->isJoinState(k, 31) &&
                    k < p.lowestIdle)
                    p.lowestIdle = k;
            // Stored again on each frame, so the ids follow the choices which that cabinet
            // currently announces.
            if (p.lowestIdle < LOWEST_NONE)
                if (clAtractGame* attract = clAtractGame::getInstance())
                    attract->StoreLinkIds(net->getJoinAttractBG(p.lowestIdle), net->getJoinAttractCar(p.lowestIdle),
                                          net->getJoinAttractCamera(p.lowestIdle));
        }
        Yield();
    }

    if (monitor) {
        // Set together with the end transition, because the destructor picks its exit call by this
        // flag.
        p.leaving = true;
        monitor->SceneEndLerp();
    }
    const clAppSystem* sys = clAppSystem::getInstance();
    // Half the length of the scene change in frames: 0.5 seconds at 60 frames per second is 30
    // frames, so 15. Without a monitor 1 / 2 gives 0 and the wait is skipped.
    auto halfChange = [&] {
        const float time = monitor ? monitor->GetSceneChangeTime() : 0.0f;
        const int frames = monitor ? int(time * float(sys ? sys->getFrameRate() : 60)) : 1;
        return frames / 2;
    };
    // The length is asked for again on each frame, so the wait follows the monitor if its change
    // time alters meanwhile.
    for (int i = 0; i < halfChange(); ++i) Yield();

    nsSeqSelect::OneshotStop(kVoiceIn);
    nsSeqSelect::OneshotStop(kVoiceWait);
    p.entry.setAnime(kEntryFile, 4, 240, 15, 1);
    Yield();
    if (clFader* f = nsSeqSelect::Fader()) f->setFade(1.0f, 0.0f, 0.5f, true);
    if (game) game->m_mergeIdleScreen = true;
    while (!nsSeqSelect::FadeSettled()) Yield();
    // Set after the fade has settled, so the next sequence does not begin over a half-faded
    // picture.
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = RESULT_GONE;
}

void clSeqWaitingChallengers::Draw() {
    m_pimpl->entry.draw(false);
    m_pimpl->credit->Draw();
    if (CameraOff()) m_emergency->Draw();
    if (const clGame* game = clGame::getInstance())
        if (game->m_attractCommon) game->m_attractCommon->Draw();
}

int SeqWaitingChallengers() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqWaitingChallengers>() : 0;
}
