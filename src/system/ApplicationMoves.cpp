// The two hooks that end the running sequence from outside: the test switch
// (enter and leave the operator test mode) and the game start from the title
// loop (credit and start button), which fades out over 30 frames first.
#include "system/Application.h"

#include "draw/Monitor3D.h"
#include "system/ApplicationPeers.h"
#include "system/CoinErrorProc.h"
#include "system/InputDevice.h"
#include "system/MenuInput.h"

namespace {

// The same bit is asked of the joypad and of the JAMMA input; the device argument tells the two
// test switches apart.
constexpr int TEST_BIT = 0x100000;
constexpr int TEST_HOLD_FRAMES = 5;

// From and to are equal and the time is zero, so the level is set to 1 without a visible fade.
void FadeClear() { clApplicationPeers::get().setFade(1.0f, 1.0f, 0.0f, true); }

void ClearCoinPanel() {
    if (clCoinErrorProc* coin = clCoinErrorProc::getInstance()) coin->Clear();
}

// Without a menu input object the button reads as not pressed.
bool StartButton() {
    const clMenuInput* menu = clMenuInput::getInstance();
    return menu && menu->chkSW(2);
}

}  // namespace

// Handles two ways into the test mode. The pad turns m_test_mode on at once, while the cabinet
// switch must be held and only requests sequence 5, leaving m_test_mode to be set elsewhere. With
// m_no_error_check set the switches are ignored, but the exit handling at the end still runs.
void clApplication::SeqMoveTestMode() {
    clApplicationPeers& peers = clApplicationPeers::get();
    const clInputDevice* input = clInputDevice::getInstance();
    const bool padTest = input && input->getTrigger(TEST_BIT, clInputDevice::DEVICE_JOYPAD);
    const bool cabinetTest = input && input->getButton(TEST_BIT, clInputDevice::DEVICE_JAMMA);
    if (!m_no_error_check) {
        if (m_test_mode) {
            // After the test mode ends, a zero hold count lets the latched m_test_switch drop on
            // the first frame the switch is up. A count left at 5 would keep the latch and enter
            // again at once.
            m_test_hold = 0;
            // Both ways in set m_test_frame to 0, so this is true on the first frame only; the
            // jump to 10 makes the next values 11, 12 and so on.
            if (++m_test_frame == 1) {
                FadeClear();
                m_next_seq = 5;
                m_test_frame = 10;
            }
            if (padTest) {
                FadeClear();
                peers.setExitRequest(true);
            }
            // The operator leaves by pressing and releasing the switch.
            if (cabinetTest) m_test_seen = true;
            if (m_test_seen && !cabinetTest) {
                FadeClear();
                peers.setExitRequest(true);
                // One release asks for the exit once, not on every frame the switch stays up.
                m_test_seen = false;
            }
        } else {
            if (padTest) {
                FadeClear();
                m_next_seq = 5;
                m_test_frame = 0;
                // A request left over from an earlier visit would otherwise end the new one as
                // soon as the exit count passes 5.
                peers.setExitRequest(false);
                KillAll();
                m_coin_flag = false;
                m_test_mode = true;
                ClearCoinPanel();
            }
            if (cabinetTest) {
                m_test_switch = true;
                m_test_seen = true;
            }
            // A press shorter than 5 frames is dropped before it is counted on,
            // so the frame of its release cannot complete it.
            if (!cabinetTest && m_test_hold < TEST_HOLD_FRAMES) {
                m_test_switch = false;
                m_test_hold = 0;
            }
            // The pad branch above may have turned the test mode on in this same call; the second
            // condition keeps the entry from running twice.
            if (m_test_switch && !m_test_mode) {
                // From the 5th held frame on, every frame until the test mode is on.
                if (++m_test_hold >= TEST_HOLD_FRAMES) {
                    FadeClear();
                    m_test_frame = 0;
                    peers.setExitRequest(false);
                    m_coin_flag = false;
                    KillAll();
                    ClearCoinPanel();
                    m_test_exit_count = 0;
                    m_next_seq = 5;
                }
            }
        }
    }
    if (m_test_mode) {
        ++m_test_exit_count;
        // The count is 0 outside the test mode, so a request is acted on from the sixth call in it
        // at the earliest.
        if (peers.getExitRequest() && m_test_exit_count > 5) {
            KillAll();
            m_next_seq = 25;
        }
    } else {
        m_test_exit_count = 0;
    }
}

// Compares m_coin, the credit last acted on, with the live credit to notice new coins. Sequence 24
// is the game start and 22 the title.
void clApplication::TitleLoopSeqMove(clFiber*) {
    clApplicationPeers& peers = clApplicationPeers::get();
    const int scene = peers.getScene();
    if (scene == 34) return;
    const int cost = peers.getCost();
    stDelaySequenceMove& move = *m_delay_move;

    // One arming of the delayed move; false when a game start is already set.
    auto arm = [&](int target, float level) {
        if (m_next_seq == 24) return false;
        // Only the first arming starts the 30-frame countdown and the 0.48 second fade, from the
        // present level to avoid a jump. A later one may change the target but does not restart
        // them.
        if (!move.active) {
            move.countdown = 30;
            move.fade = level;
            peers.setFade(peers.getFade(), 0.0f, 30 * 0.016f, true);
            if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->SceneEndLerp();
        }
        move.active = true;
        move.fade_on_end = true;
        m_next_seq = target;
        return true;
    };
    auto armCheck = [&]() {
        arm(24, 0.0f);
        // Set even when arm refuses because a start is already pending.
        peers.setcheckCoinFlag(true);
    };
    auto armMode = [&](int mode, float level) {
        const int credit = peers.getCoin();
        // A refused arming leaves m_coin and coin_mode as the first start set them.
        if (!arm(24, level)) return;
        m_coin = credit;
        move.coin_mode = mode;
    };
    auto armTitle = [&]() {
        arm(22, 0.0f);
        // Takes the new credit over so that the same coin is not noticed again on the next frame.
        m_coin = peers.getCoin();
        peers.clearTitleCredit();
    };
    auto startButton = [&]() {
        if (!StartButton()) return;
        m_coin = peers.getCoin();
        if (cost <= m_coin) armMode(2, 0.0f);
    };

    // Remembers that the credit was below the cost. With a cost of 3 and m_coin at 2 the flag is
    // set, and it stays set when m_coin reaches 3, which the scenes below take as paid.
    if (cost > m_coin && !m_coin_flag && !m_test_mode) m_coin_flag = true;

    const clCoinErrorProc* coinProc = clCoinErrorProc::getInstance();
    if (coinProc && coinProc->m_error) {
        if (peers.isFreePlay()) {
            if (scene > 0 && StartButton()) armCheck();
        } else {
            startButton();
        }
        // During a coin error only the start button can begin a game; changes in credit are not
        // looked at.
        return;
    }
    if (peers.isFreePlay()) {
        if (scene >= 1 && scene <= 8 && StartButton()) armCheck();
        return;
    }

    bool started = false;
    if (scene == 4 || scene == 7) {
        if (m_coin_flag && cost <= m_coin) {
            armCheck();
            started = true;
        }
        const int credit = peers.getCoin();
        // One credit short: with cost 3 and m_coin 2, a change of credit arms mode 1. From m_coin
        // 0, a credit of 1 goes to sequence 0, and a jump to 3 arms mode 2.
        if (cost - 1 == m_coin) {
            if (credit != m_coin) armMode(1, 0.0f);
        } else {
            if (credit != m_coin && !started) {
                if (cost > credit) {
                    m_next_seq = 0;
                    m_coin = credit;
                } else {
                    armMode(2, 0.0f);
                }
            }
            if (m_coin_inserted && peers.isAttractFlag() && !started) {
                if (cost > credit) {
                    m_next_seq = 0;
                    m_coin = credit;
                    peers.clearTitleCredit();
                } else {
                    armMode(2, 0.0f);
                }
            }
        }
        startButton();
        return;
    }
    if (scene == 6) {
        if (peers.isAttractStartReady() && m_coin_flag) {
            if (cost <= m_coin) armMode(2, 0.0f);
            // Cleared so this acts once; the flag returns only when m_coin is again below the
            // cost.
            m_coin_flag = false;
            started = true;
        }
    } else if (scene == 1 || scene == 2 || scene == 3 || scene == 5 || scene == 8) {
        if (scene != 8 && m_coin_flag && cost <= m_coin) {
            armCheck();
            started = true;
        }
    } else {
        return;
    }
    const int credit = peers.getCoin();
    if (cost - 1 == m_coin) {
        if (m_coin_changed) {
            armTitle();
        } else if (credit != m_coin) {
            armMode(1, 1.0f);
        }
    } else if ((!m_coin_inserted && credit != m_coin && !started) ||
               (m_coin_inserted && !peers.isAttractFlag() && !started)) {
        // With cost 3, going from 0 to 2 credits leads to the title, and going to 3 arms the start
        // in mode 2.
        if (cost > credit) {
            armTitle();
        } else {
            armMode(2, 0.0f);
        }
    }
    // Comes last: if a start was armed above, armMode returns early and the coin_mode chosen there
    // stands.
    startButton();
}
