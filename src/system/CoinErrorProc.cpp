/*
 * Polls the coin and service faults and drives clDrawError's coin panel as they come and go.
 * update() decides from the scene whether the panel may show, raises it when a fault appears,
 * animates it while a fault lasts and takes it down afterwards. draw() relies on the m_scope and
 * m_error flags that update() leaves, so it shows the state of the last update. SetError() and
 * Clear() act on the panel directly, outside this polling.
 */
#include "system/CoinErrorProc.h"

#include "system/Application.h"
#include "system/ApplicationPeers.h"
#include "system/DrawError.h"
#include "system/Fiber.h"

void clCoinErrorProc::create() {
    if (!getInstance()) new clCoinErrorProc;
}

namespace {

// Which of the three coin faults are present now: 16, 17, 18.
bool FaultPresent(int number) {
    const clApplicationPeers& peers = clApplicationPeers::get();
    // 16 and 18 are two values of the same coin error, while 17 comes from a separate source and
    // can be present together with either.
    switch (number) {
        case 16:
            return peers.getCoinError() == 1;
        case 17:
            return peers.getServiceError();
        case 18:
            return peers.getCoinError() == 2;
        default:
            return false;
    }
}

bool AnyFault() { return FaultPresent(16) || FaultPresent(17) || FaultPresent(18); }

}  // namespace

void clCoinErrorProc::raise(int number, bool attract) {
    clApplicationPeers& peers = clApplicationPeers::get();
    m_error_no = number;
    clDrawError* de = clDrawError::getInstance();
    if (de) {
        de->m_error_scene = peers.getScene();
        de->m_disp_coin = true;
    }
    if (attract) peers.setAttractVolume(0, true);
    if (de) de->SetErrorCoin(number);
    peers.clearLinkPlay(false);
    if (clApplication* app = clApplication::getInstance()) app->m_error_pending = true;
    for (int id : VOICE_ATTRACT_STOP_ID) peers.oneshotStop(id);
}

void clCoinErrorProc::update(clFiber* fiber) {
    // Switching the handler off freezes m_error and m_scope, so draw() goes on with the last
    // state.
    if (!m_enable) return;
    clApplicationPeers& peers = clApplicationPeers::get();
    clDrawError* de = clDrawError::getInstance();
    const int scene = peers.getScene();
    const bool attract = scene >= 1 && scene <= 8;
    m_scope = attract || scene == 28 || scene == 30 || scene == 32;
    if (!m_scope) {
        if (m_error) {
            peers.setAttractVolume(peers.getAttractVolume(), false);
            if (de) de->m_disp_coin = false;
            // Dropping the flag lets a fault that is still present be raised again on return to a
            // covered scene.
            m_error = false;
        }
        return;
    }
    if (!m_error) {
        bool raised = false;
        // Faults are raised in order and each call replaces the panel's text, so with 16 and 17
        // both present the panel ends on 17.
        for (int number : {16, 17, 18}) {
            if (!FaultPresent(number)) continue;
            raise(number, attract);
            raised = true;
        }
        // Once set, no further raise happens until the flag drops, so a second fault arriving
        // later leaves the panel's text as it is.
        if (raised) m_error = true;
    }
    if (m_error && AnyFault()) {
        if (de) de->update();
    } else if (m_error) {
        // Scenes 28, 30 and 32 carry on where they are; in the attract scenes the running fiber is
        // ended and the sequence restarts at 22.
        if (scene != 28 && scene != 30 && scene != 32) {
            if (fiber) fiber->Kill();
            if (clApplication* app = clApplication::getInstance()) {
                app->m_next_seq = 22;
                app->m_attract_state = 0;
            }
            peers.clearAttractLoop();
        }
        if (attract) peers.setAttractVolume(peers.getAttractVolume(), true);
        if (de) de->m_disp_coin = false;
        m_error = false;
        if (scene != 32) peers.clearTitleCredit();
    }
}

void clCoinErrorProc::draw() {
    if (!m_error || !m_scope) return;
    if (clDrawError* de = clDrawError::getInstance()) de->draw();
}

void clCoinErrorProc::SetError(int number) {
    clApplicationPeers& peers = clApplicationPeers::get();
    if (clDrawError* de = clDrawError::getInstance()) de->SetErrorCoin(number);
    peers.clearLinkPlay(false);
    if (clApplication* app = clApplication::getInstance()) app->m_error_pending = true;
}

void clCoinErrorProc::Clear() {
    m_scope = false;
    m_error = false;
    if (clDrawError* de = clDrawError::getInstance()) de->m_disp_coin = false;
}
