/*
 * Runs the live camera picture as one attract screen, kept in step with the linked cabinets. Run
 * holds at a shared barrier, loops until the time limit or another cabinet's battle entry, fades
 * out and stores the next sequence in the application. The barrier, the main loop and the closing
 * fade wait all go through Yield, which advances the animations, lamps and capture before giving
 * up the fiber. Draw layers the result, and the join flags raised or lowered along the way tell
 * the other cabinets how far this one has got.
 */
#include "seq/SeqLiveCameraDemo.h"

#include <algorithm>

#include "common/Fader.h"
#include "common/ScreenSize.h"
#include "common/SpriteAnime.h"
#include "game/Game.h"
#include "graphics/DrawScreen.h"
#include "network/Net.h"
#include "seq/AttractScreenLink.h"
#include "seq/PixcamCapture.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Emergency2d.h"
#include "seq/util/menu/common/ScreenQuad.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/CoinErrorProc.h"
#include "system/LampPack.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeFile.h"

using namespace nsAttractScreen;

const int clSeqSeqLiveCameraDemoThread::img_link_id[4] = {480, 481, 482, 483};

namespace {

constexpr int kBackgroundAnime = 16;
constexpr int kLinkAnime = 142;
constexpr int kOvertimeMax = 9900;
constexpr int kChallengeFrames = 20;

// Clamps to the four entries of img_link_id: 0 or 1 cabinet gives index 0, 2 gives 1, and 4 or
// more give 3.
int LinkImageIndex(int found) { return std::min(3, std::max(0, found - 1)); }

void CoinErrors(bool on) {
    if (clCoinErrorProc* errors = clCoinErrorProc::getInstance()) errors->m_enable = on;
}

// With foundOnly false, a flag counts even in a slot whose cabinet is not found. This cabinet's
// own slot is not skipped.
bool AnySyncFlag(bool foundOnly) {
    const clNet* net = clNet::getInstance();
    if (!net) return false;
    for (int j = 0; j < kLinkSlots; ++j)
        if ((!foundOnly || Found(net, j)) && net->getJoinAttractSync(j)) return true;
    return false;
}

int OthersFound() {
    const clNet* net = clNet::getInstance();
    if (!net) return 0;
    const int own = OwnIndex();
    int n = 0;
    for (int j = 0; j < kLinkSlots; ++j)
        if (j != own && net->isFound(j)) ++n;
    return n;
}

}  // namespace

struct clSeqSeqLiveCameraDemoThread::stPimpl {
    clSpriteAnime background;
    bool creditShown = false;
    int linkImage = 0;
    clSpriteAnime link;
};

bool clSeqSeqLiveCameraDemoThread::CameraNotice() { return nsAttractScreen::CameraNotice(); }

// The half width is an integer division, so widths 1360 and 1361 both give 680 and x runs from 367
// to 993. The upper edge, y 747, takes v = 1.
clDrawScreen clSeqSeqLiveCameraDemoThread::PictureQuad(int screenW, unsigned texture) {
    clDrawScreen q = clDrawScreen::POLY_DATA;
    q.texture = int(texture);
    q.kind = 4;  // triangle strip
    const float half = float(screenW / 2);
    const clDrawScreen::stVertex v[4] = {
        {half - 313, 747, 0, 1}, {half - 313, 281, 0, 0}, {half + 313, 747, 1, 1}, {half + 313, 281, 1, 0}};
    std::copy(v, v + 4, q.vertex);
    for (float& c : q.color) c = 1.0f;
    q.depth_test = false;
    return q;
}

clSeqSeqLiveCameraDemoThread::clSeqSeqLiveCameraDemoThread() : m_pimpl(new stPimpl) {
    m_capture.reset(new clPixcamCapture);
    m_credit.reset(new clCreditConsole(0));
    m_emergency.reset(new clEmergency2d);
    m_lamps.reset(new clLampPack);
    CoinErrors(true);
    m_pimpl->background.setAnime(kBackgroundAnime, 6, 0, 0, 1);
    m_pimpl->background.loadSprite();
    m_lamps->SetType(clLampPack::TYPE_ATTRACT_B);
    if (clGame* game = clGame::getInstance()) game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
    if (clNet* net = clNet::getInstance()) {
        net->setPlay(false);
        net->setSingle(false);
        net->setBattleEntry(false);
    }
    InitLinkedAnime();
}

clSeqSeqLiveCameraDemoThread::~clSeqSeqLiveCameraDemoThread() {
    // Brings the fader back up with no duration, since Run ends with it at 0.
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
    if (clTestMode* store = clTestMode::getInstance()) {
        // Written beside the next screen's first frames.
        const nsTestModeFile::clSavesLater later;
        store->SavePowerTime();
    }
    // Also reached after a battle entry, a path on which Run itself does not raise the start flag.
    if (clNet* net = clNet::getInstance()) {
        net->setJoinAttractStart(true);
        net->setJoinAttractSync(true);
    }
    // Both sprites live inside m_pimpl, so they are freed before it is reset.
    m_pimpl->background.freeSprite();
    m_pimpl->link.freeSprite();
    CoinErrors(true);
    m_lamps.reset();
    m_emergency.reset();
    m_credit.reset();
    m_capture.reset();
    m_pimpl.reset();
}

int clSeqSeqLiveCameraDemoThread::GetLinkImageIndex() const { return m_pimpl->linkImage; }
bool clSeqSeqLiveCameraDemoThread::IsCreditShown() const { return m_pimpl->creditShown; }

void clSeqSeqLiveCameraDemoThread::InitLinkedAnime() {
    const int index = LinkImageIndex(FoundCount());
    m_pimpl->linkImage = index;
    clSpriteAnime& a = m_pimpl->link;
    a.setAnime(kLinkAnime, 4, 0, 20, 1);
    a.setImageReplace(480, img_link_id[index]);
    a.loadSprite();
}

// When the count goes from 2 to 3, 2 differs from the stored 1, so index 2 and image 482 are set.
// With none found, -1 never matches and index 0 is simply set again.
void clSeqSeqLiveCameraDemoThread::UpdateLinkedAnime() {
    if (FoundCount() - 1 != m_pimpl->linkImage) {
        const int index = LinkImageIndex(FoundCount());
        m_pimpl->linkImage = index;
        m_pimpl->link.setImageReplace(480, img_link_id[index]);
    }
    m_pimpl->link.update();
}

void clSeqSeqLiveCameraDemoThread::Yield() {
    m_pimpl->background.update();
    UpdateLinkedAnime();
    if (m_pimpl->creditShown) {
        m_credit->Update();
        const clApplication* app = clApplication::getInstance();
        m_credit->showCoinAndLink = !(app && app->IsAttractGameStart());
    }
    if (CameraNotice()) m_emergency->Update();
    Announce(kScene);
    m_lamps->Update();
    m_capture->Update();
    // Qualified because this method hides the base one; a plain Yield() would call itself without
    // end.
    clFiber::Yield();
}

void clSeqSeqLiveCameraDemoThread::Run(void*) {
    m_capture->Start();
    // Counted in frames: at 60 frames a second the limit is 600.
    const int limit = 10 * FrameRate();
    CoinErrors(true);
    clGame* game = clGame::getInstance();
    if (game) game->m_mergeIdleScreen = false;
    clFader* fader = Fader();
    if (fader) fader->setFade(1, 0, 0, true);

    // Passing Yield lets the animations and the capture keep running while the cabinets wait for
    // each other; the credit display stays off until this returns.
    LiveCameraBarrier([this] { Yield(); });

    m_pimpl->creditShown = true;
    if (fader) fader->setFade(0, 1, 0.5f, true);
    m_pimpl->background.setAnime(6, 0, 0, 1);
    clNet* net = clNet::getInstance();
    if (net) net->setJoinAttractDreloLogo(false);

    // Remembers that some cabinet raised its sync flag; without that there is nobody to wait for
    // once time is up.
    bool syncSeen = false;
    int mostOthers = 0, lowestIdle = 10, frame = 0, overtime = 0, entry = 0;
    for (;;) {
        const bool linked = net && FoundCount() >= 2;
        if (linked) {
            if (OtherBattleEntry()) m_challenger = true;
            if (AnySyncFlag(false)) syncSeen = true;
        }
        if (!linked) {
            if (net) net->setJoinAttractSync(false);
        } else {
            const int others = OthersFound();
            mostOthers = std::max(mostOthers, others);
            // mostOthers never falls, so after a drop from 2 others to 1 this clears the mark on
            // each linked pass, undoing the line that set it above, until the count recovers. The
            // screen then ends at the limit without waiting.
            if (others < mostOthers) syncSeen = false;  // a cabinet dropped out
            CopyLowestIdle(&lowestIdle, false, false, true);
        }
        // Catches an entry seen at the top of this pass or late in the previous one, and skips the
        // wait for the others.
        if (m_challenger) break;
        // Past the limit this cabinet lowers its own flag and stays until no found cabinet has one
        // raised. The overtime cap of 9900 passes, 165 seconds at 60 frames a second, stops a flag
        // that stays up from holding the screen forever.
        if (++frame > limit) {
            ++overtime;
            if (net) net->setJoinAttractSync(false);
            if (!syncSeen || !AnySyncFlag(true) || overtime > kOvertimeMax) break;
        }
        if (linked) {
            ++entry;
            if (OtherBattleEntry()) {
                m_challenger = true;
                if (++entry > kChallengeFrames) break;
            }
        }
        Yield();
    }

    // The capture is stopped only after the fade has finished, so the picture stays live while it
    // darkens.
    if (fader) fader->setFade(1, 0, 0.5f, true);
    while (!FadeDone()) Yield();
    m_capture->Stop();
    if (game) game->m_mergeIdleScreen = true;
    clApplication* app = clApplication::getInstance();
    if (m_challenger) {
        if (app) app->m_next_seq = 23;
    } else {
        if (net) net->setJoinAttractStart(true);
        if (app) app->m_next_seq = 0;
    }
}

void clSeqSeqLiveCameraDemoThread::Draw() {
    const clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    const clDrawScreen quad = PictureQuad(SCREEN_W, camera ? camera->GetTexture() : 0);
    // The quad is in screen pixels, y upwards: drawn over the 0..1 screen quad's space.
    DrawMenuScreenQuad(quad, [&quad] {
        // Works on a copy because the captured quad is const.
        clDrawScreen scaled = quad;
        for (clDrawScreen::stVertex& v : scaled.vertex) {
            v.x /= float(SCREEN_W);
            v.y /= float(SCREEN_H);
        }
        scaled.drawVertices();
    });
    // Drawn after the camera picture, so the background's frame lies over its edges; the link
    // indicator, credits and notice follow on top.
    m_pimpl->background.draw(false);
    m_pimpl->link.draw(false);
    if (m_pimpl->creditShown) m_credit->Draw();
    if (CameraNotice()) m_emergency->Draw();
    if (const clGame* game = clGame::getInstance())
        if (game->m_attractCommon) game->m_attractCommon->Draw();
}

int SeqSeqLiveCameraDemoThread() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqSeqLiveCameraDemoThread>() : 0;
}
