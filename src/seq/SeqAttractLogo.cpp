/*
 * Three attract screens that show logos between fades. Each constructor turns the coin errors off
 * and builds its pictures; Run turns them on again, goes through timed fades and holds, and stores
 * the next sequence code. Each class has its own Yield, which updates pictures and lamps before it
 * gives up the fiber, so waits have to go through it. The first two also switch the stereo
 * use-setting off and restore it in the destructor; the third can be cut short by another
 * cabinet's battle entry.
 */
#include "seq/SeqAttractLogo.h"

#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "network/Net.h"
#include "seq/AtractGame.h"
#include "seq/AttractScreenLink.h"
#include "seq/util/menu/attract/AttractLogo2D.h"
#include "system/Application.h"
#include "system/CoinErrorProc.h"
#include "system/LampPack.h"

using namespace nsAttractScreen;

namespace {

void CoinErrors(bool on) {
    if (clCoinErrorProc* errors = clCoinErrorProc::getInstance()) errors->m_enable = on;
}

void SetFade(float from, float to, float seconds) {
    if (clFader* f = Fader()) f->setFade(from, to, seconds, true);
}

// Switches the stereo use-setting off for the screen; false without a monitor.
bool SaveUse3D() {
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (!monitor) return false;
    const bool saved = monitor->GetUseSetting();
    monitor->SetUseSetting(false);
    return saved;
}

void RestoreUse3D(bool saved) {
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->SetUseSetting(saved);
}

void SetMergeIntake(bool on) {
    if (clGame* game = clGame::getInstance()) game->m_mergeIdleScreen = on;
}

void DrawAttractCommon() {
    if (const clGame* game = clGame::getInstance())
        if (game->m_attractCommon) game->m_attractCommon->Draw();
}

void SetCode(int code) {
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = code;
}

}  // namespace

// ---- the logo screen

struct clSeqAttractLogoThread::stPimpl {
    int frame = 0;
    // 0 while the fiction picture is shown, 1 for the logo.
    int picture = 0;
    std::unique_ptr<clAttractLogo2D> logo;
    std::unique_ptr<clFictionLogo2D> fiction;
    std::unique_ptr<clLampPack> lamps;
    bool savedUse3D = false;
};

clSeqAttractLogoThread::clSeqAttractLogoThread() : m_pimpl(new stPimpl) {
    CoinErrors(false);
    m_pimpl->logo.reset(new clAttractLogo2D);
    m_pimpl->fiction.reset(new clFictionLogo2D);
    m_pimpl->lamps.reset(new clLampPack);
    m_pimpl->lamps->SetType(clLampPack::TYPE_ATTRACT_A);
    m_pimpl->savedUse3D = SaveUse3D();
    Announce(kScene);
}

clSeqAttractLogoThread::~clSeqAttractLogoThread() {
    SetFade(0, 1, 0);
    // Frees the images of one group, picked by the scene id in each file row; ids without a row
    // are passed over.
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id = images->getFileCount() - 1; id >= 0; --id) {
            const clImageResourceManager::stFileData* row = images->getFileData(id);
            if (row && int(row->sceneId) == kImageGroupFreed) images->free(id, true);
        }
    RestoreUse3D(m_pimpl->savedUse3D);
    CoinErrors(true);
}

int clSeqAttractLogoThread::GetFrame() const { return m_pimpl->frame; }
int clSeqAttractLogoThread::GetPicture() const { return m_pimpl->picture; }

// The logo is updated even while the fiction picture is on show. The fiction picture is updated
// only when both is set, which Run does in its first hold but not in the fades.
void clSeqAttractLogoThread::Yield(bool both) {
    ++m_pimpl->frame;
    m_pimpl->logo->Update();
    if (both) m_pimpl->fiction->Update();
    m_pimpl->lamps->Update();
    clFiber::Yield();
}

void clSeqAttractLogoThread::FadeWait(float from, float to) {
    SetFade(from, to, 1);
    while (!FadeDone()) Yield(false);
}

void clSeqAttractLogoThread::Run(void*) {
    CoinErrors(true);
    Announce(kScene);
    SetFade(1, 0, 0);
    clNet* net = clNet::getInstance();
    if (net) net->SetCheckNewConnect(true);
    SetMergeIntake(false);
    if (net) net->setJoinAttractDreloLogo(true);

    FadeWait(0, 1);
    // At 60 frames a second this holds for 119 frames.
    for (int i = 0; i < 2 * FrameRate() - 1; ++i) Yield(true);
    FadeWait(1, 0);
    // Swapped while the fade stands at 0, so the change of picture is not seen.
    m_pimpl->picture = 1;
    FadeWait(0, 1);
    for (int i = 0; i < kLogoFrames; ++i) Yield(false);
    FadeWait(1, 0);

    SetMergeIntake(true);
    SetCode(0);
}

void clSeqAttractLogoThread::Draw() {
    if (m_pimpl->picture == 0)
        m_pimpl->fiction->Draw();
    else
        m_pimpl->logo->Draw();
    DrawAttractCommon();
}

// ---- the maker logo

struct clSeqAttractDreloLogoThread::stPimpl {
    // Stays null when the game's logo flag is not set at construction. Run then skips the fades
    // and the hold, and Yield and Draw have to test for it.
    std::unique_ptr<clAttractDreloLogo2D> logo;
    std::unique_ptr<clLampPack> lamps;
    bool savedUse3D = false;
};

clSeqAttractDreloLogoThread::clSeqAttractDreloLogoThread() : m_pimpl(new stPimpl) {
    CoinErrors(false);
    const clGame* game = clGame::getInstance();
    if (game && game->m_logoFlag) {
        m_pimpl->logo.reset(new clAttractDreloLogo2D);
        m_pimpl->lamps.reset(new clLampPack);
        m_pimpl->lamps->SetType(clLampPack::TYPE_ATTRACT_A);
    }
    m_pimpl->savedUse3D = SaveUse3D();
    Announce(kScene);
}

clSeqAttractDreloLogoThread::~clSeqAttractDreloLogoThread() {
    RestoreUse3D(m_pimpl->savedUse3D);
    CoinErrors(true);
}

bool clSeqAttractDreloLogoThread::IsLogoShown() const { return m_pimpl->logo != nullptr; }

void clSeqAttractDreloLogoThread::Yield() {
    if (m_pimpl->logo) m_pimpl->logo->Update();
    if (m_pimpl->lamps) m_pimpl->lamps->Update();
    clFiber::Yield();
}

void clSeqAttractDreloLogoThread::CopyIdleCabinetIds() { CopyLowestIdle(&m_lowestIdle, true, true, false); }

void clSeqAttractDreloLogoThread::Run(void*) {
    CoinErrors(true);
    Announce(kScene);
    SetFade(1, 0, 0);
    // The flag may have been cleared since construction: the widget decides.
    const bool first = m_pimpl->logo != nullptr;
    // Merging is closed only while there is a logo to show.
    SetMergeIntake(!first);
    Announce(kScene);
    clNet* net = clNet::getInstance();
    if (net) {
        net->SetCheckNewConnect(true);
        net->setJoinAttractLiveCamera(true);
    }
    if (first) {
        SetFade(0, 1, 1);
        // The idle cabinet ids are gathered during the fade in only, not in the hold or the fade
        // out.
        while (!FadeDone()) {
            CopyIdleCabinetIds();
            Yield();
        }
        for (int i = 0; i < kLogoFrames; ++i) Yield();
        SetFade(1, 0, 1);
        while (!FadeDone()) Yield();
    }
    // Gives up at least one frame even when no logo is shown.
    Yield();
    SetMergeIntake(true);
    SetCode(0);
}

void clSeqAttractDreloLogoThread::Draw() {
    if (m_pimpl->logo) m_pimpl->logo->Draw();
    DrawAttractCommon();
}

// ---- the car makers' logo

struct clSeqAttractCarMakerLogoThread::stPimpl {
    std::unique_ptr<clAttractCarMarkerLogo2D> logo;
    std::unique_ptr<clLampPack> lamps;
    bool battle = false;
};

clSeqAttractCarMakerLogoThread::clSeqAttractCarMakerLogoThread() : m_pimpl(new stPimpl) {
    CoinErrors(false);
    m_pimpl->logo.reset(new clAttractCarMarkerLogo2D);
    m_pimpl->lamps.reset(new clLampPack);
    m_pimpl->lamps->SetType(clLampPack::TYPE_ATTRACT_A);
}

clSeqAttractCarMakerLogoThread::~clSeqAttractCarMakerLogoThread() {
    SetFade(0, 1, 0);
    CoinErrors(true);
}

void clSeqAttractCarMakerLogoThread::Yield() {
    m_pimpl->logo->Update();
    m_pimpl->lamps->Update();
    clFiber::Yield();
}

// Keeps the lowest connected slot seen so far: only slots below the held one are searched, so the
// search can lower it but not raise it. With 3 held, slot 1 connecting makes it 1, and it stays 1
// after slot 1 drops out. While the value is a valid slot, its three join values go to the attract
// game on each call.
void clSeqAttractCarMakerLogoThread::CopyConnectedCabinetIds() {
    const clNet* net = clNet::getInstance();
    if (!net) return;
    for (int j = 0; j < kLinkSlots && j < m_lowestConnected; ++j)
        if (net->isConnect(j)) {
            m_lowestConnected = j;
            break;
        }
    const int j = m_lowestConnected;
    if (j >= 0 && j < kLinkSlots)
        if (clAtractGame* attract = clAtractGame::getInstance())
            attract->StoreLinkIds(net->getJoinAttractBG(j), net->getJoinAttractCar(j), net->getJoinAttractCamera(j));
}

// Needs two found cabinets and leaves out the own slot, so this cabinet's own entry does not end
// its screen.
bool clSeqAttractCarMakerLogoThread::BattleEntrySeen() const {
    const clNet* net = clNet::getInstance();
    if (!net || FoundCount() < 2) return false;
    const int own = OwnIndex();
    for (int j = 0; j < kLinkSlots; ++j)
        if (j != own && net->CheckFound(j) && BattleEntryOffered(net, j)) return true;
    return false;
}

void clSeqAttractCarMakerLogoThread::Run(void*) {
    CoinErrors(true);
    Announce(kScene);
    // Each waiting frame: false once another cabinet's battle entry ends the screen.
    auto frame = [this](bool copy) {
        // Tested before the yield, so an entry ends the wait without another frame. The flag is
        // kept because Run picks the next code from it.
        if (BattleEntrySeen()) {
            m_pimpl->battle = true;
            return false;
        }
        if (copy) CopyConnectedCabinetIds();
        Yield();
        return true;
    };
    // Once false, go skips the remaining waits. The fade out is still started but not waited for,
    // and the destructor sets the fade back to 1.
    bool go = true;
    SetFade(0, 1, 1);
    while (go && !FadeDone()) go = frame(true);
    for (int i = 0; go && i < kLogoFrames; ++i) go = frame(false);
    SetFade(1, 0, 1);
    while (go && !FadeDone()) go = frame(false);
    SetCode(m_pimpl->battle ? 23 : 0);
}

void clSeqAttractCarMakerLogoThread::Draw() {
    m_pimpl->logo->Draw();
    DrawAttractCommon();
}

namespace {
// Shared by the three entry functions; gives 0 when there is no application to run the fiber.
template <class T>
int Start() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<T>() : 0;
}
}  // namespace

int SeqAttractLogo() { return Start<clSeqAttractLogoThread>(); }
int SeqAttractDreloLogo() { return Start<clSeqAttractDreloLogoThread>(); }
int SeqAttractCarMakerLogo() { return Start<clSeqAttractCarMakerLogoThread>(); }
