// The battle watch of the system tick: a member that drops out, stops
// playing, goes back to the start or reports a connection error ends the
// battle (at once for a connection error, else after 5 seconds of ticks
// unless the members come back), and the battle-entry watchdog. A battle it
// ends shows the connection error panel for 5 seconds of ticks and leaves
// one log line naming the members it lost.
#include <string>

#include "common/Log.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/ApplicationPeers.h"
#include "system/DrawError.h"

namespace {

constexpr int CABINETS = 4;
constexpr int LINK_COUNT_MAX = 1000;
constexpr int WATCHDOG_TICKS = 80;

int LinkLimit() {
    const clAppSystem* app = clAppSystem::getInstance();
    return 5 * (app ? app->getFrameRate() : 60);
}

bool InBattleScene(int scene) { return scene >= 15 && scene <= 22; }

// The error table's link fault: "Connection error", code "E30".
constexpr int LINK_FAULT_SCREEN = 13;

// The members the battle lost and why, as the battle's end logs them; the
// cabinets as the operator numbers them (1..4).
std::string LostMembers(const clApplicationPeers& peers, int self, int backAtStart, int connectError,
                        bool startTimeout) {
    std::string out;
    for (int j = 0; j < CABINETS; ++j) {
        if (j == self || !peers.getMember(j)) continue;
        const char* why = nullptr;
        if (j == connectError)
            why = "reported a link error";
        else if (j == backAtStart)
            why = "went back to the start";
        else if (!peers.CheckFound(j) || !peers.isFound(j))
            why = "is no longer heard on the link";
        else if (!peers.isPlay(j) || peers.isSingle(j))
            why = "no longer plays the battle";
        else if (startTimeout && !peers.isJoinState(j, 21) && !peers.isJoinState(j, 22))
            why = "did not reach the start line in 15 s";
        if (!why) continue;
        if (!out.empty()) out += ", ";
        out += "cabinet " + std::to_string(j + 1) + " " + why;
    }
    return out;
}

}  // namespace

void clApplication::BattleEntryWatchdog() {
    clApplicationPeers& peers = clApplicationPeers::get();
    bool outOfAgreement = false;
    for (int j = 0; j < CABINETS && !outOfAgreement; ++j)
        if (j != peers.getLinkIndex()) outOfAgreement = !peers.checkAgreeLinkGroupId();
    if (!peers.isBattleEntryPermit() || outOfAgreement) {
        if (++sm_battle_entry_count > WATCHDOG_TICKS) peers.setBattleEntry(false);
    } else {
        sm_battle_entry_count = 0;
    }
}

void clApplication::LinkErrorCheck() {
    const clApplicationPeers& peers = clApplicationPeers::get();
    // The panel of a battle this check ended goes again once its time is
    // over, unless a hardware fault has taken it over since.
    if (m_link_fault_ticks > 0 && --m_link_fault_ticks == 0) {
        clDrawError* de = clDrawError::getInstance();
        if (de && de->m_disp && de->m_error_no == LINK_FAULT_SCREEN && !m_error_active) de->m_disp = false;
    }
    if (m_test_mode) return;
    const bool battle = peers.getMode() == 2 || peers.getClearMode() == 2 || m_battle_entrants >= 1;
    if (battle && InBattleScene(peers.getScene())) SecondNetErrorCheck();
}

void clApplication::NetConnectionError(clFiber*) {
    BattleEntryWatchdog();
    LinkErrorCheck();
}

void clApplication::SecondNetErrorCheck() {
    clApplicationPeers& peers = clApplicationPeers::get();
    const int limit = LinkLimit();
    const int self = peers.getLinkIndex();

    // A battle entry that never reaches the rules is dropped as a member, in
    // whichever battle scene that is found, and from the peak it was counted
    // in while it seemed to play.
    for (int j = 0; j < CABINETS; ++j) {
        const bool stalled = j != self && peers.isBattleEntryStalled(j);
        if (stalled) {
            if (!m_link_stalled[j] && m_link_in_peak[j] && m_link_peak > 0) --m_link_peak;
            m_link_in_peak[j] = false;
            peers.setMember(j, false);
        }
        m_link_stalled[j] = stalled;
    }

    if (peers.getScene() == 15) {
        for (int j = 0; j < CABINETS; ++j) {
            if (j == self || m_link_stalled[j] || !peers.CheckFound(j) || !peers.isFound(j)) continue;
            peers.setMember(j, peers.isBattleEntry(j));
            const int state = peers.getJoinState(j);
            if (state >= 15 && state <= 17 && !peers.isBattleEntry(j) && !peers.getConnectError(j))
                peers.setMember(j, true);
        }
    }

    int members = 0, inRace = 0, playing = 0;
    for (int j = 0; j < CABINETS; ++j) {
        m_link_counted[j] = false;
        if (j == self || !peers.getMember(j)) continue;
        ++members;
        const int state = peers.getJoinState(j);
        if (peers.CheckFound(j) && state >= 15 && state <= 22) ++inRace;
        m_link_counted[j] = peers.CheckFound(j) && peers.isFound(j) && peers.isPlay(j) && !peers.isSingle(j);
        if (m_link_counted[j]) {
            ++playing;
            m_link_in_peak[j] = true;
        }
    }

    if (playing > m_link_peak) m_link_peak = playing;
    if (playing < m_link_peak) m_link_lost = true;

    bool backAtStart = false, connectError = false;
    int troubleAt = -1;
    for (int j = 0; j < CABINETS; ++j) {
        if (j == self || !peers.getMember(j)) continue;
        if ((peers.isBattle(j) || peers.isPlay(j)) && peers.isFound(j) &&
            (peers.isJoinState(j, 0) || peers.isJoinState(j, 31))) {
            m_link_trouble = true;
            backAtStart = true;
            troubleAt = j;
            break;
        }
        if (peers.getConnectError(j)) {
            connectError = true;
            troubleAt = j;
            break;
        }
    }

    if (m_link_lost) {
        if (m_battle_entrants > 0) m_link_trouble = true;
        if (playing == 0 || inRace == 0) m_link_trouble = true;
    }
    if (playing == 0 && m_link_peak == 0) m_link_trouble = m_link_lost = true;
    if (connectError || m_link_force_error || m_battle_start_timeout) {
        m_link_trouble = m_link_lost = true;
        peers.setConnectError(true);
        m_link_count = limit;
    }
    const bool mismatch = members != m_link_peak;
    if (mismatch) m_link_trouble = m_link_lost = true;

    if ((m_link_trouble && m_link_lost) || backAtStart || mismatch) {
        ++m_link_count;
        if (m_link_count >= limit) {
            std::string lost = LostMembers(peers, self, backAtStart ? troubleAt : -1,
                                           connectError ? troubleAt : -1, m_battle_start_timeout != 0);
            if (lost.empty())
                lost = m_link_force_error ? "a battle screen saw the link fail"
                       : mismatch         ? "the members no longer match the playing peak"
                                          : "no member plays";
            nsLog::Error("link", "battle ended, back to the select menu: %s", lost.c_str());
            ShowLinkFault(limit);
            peers.setFade(1.0f, 1.0f, 0.0f, true);
            m_link_lost = false;
            peers.setBattleEntry(false);
            peers.setConnectError(true);
            m_battle_entrants = 0;
            peers.setClearMode(1);
            KillAll();
            m_next_seq = 26;
            peers.clearBattleFlag();
            peers.setBattlePcbBitOld(0);
            m_link_ended = true;
        } else if (m_link_lost && playing == m_link_peak && !backAtStart && !mismatch && m_link_peak != 0) {
            m_link_count = 0;
            peers.setConnectError(false);
            m_link_peak = playing;
            for (int j = 0; j < CABINETS; ++j) m_link_in_peak[j] = m_link_counted[j];
            m_link_trouble = m_link_lost = false;
        }
    }
    if (m_link_count > LINK_COUNT_MAX) m_link_count = LINK_COUNT_MAX;
}

void clApplication::ShowLinkFault(int ticks) {
    clDrawError* de = clDrawError::getInstance();
    // A hardware fault's panel or the coin panel already up keeps the screen.
    if (!de || de->m_disp || de->m_disp_coin) return;
    de->setError(LINK_FAULT_SCREEN, 0);
    de->m_error_scene = clApplicationPeers::get().getScene();
    m_link_fault_ticks = ticks;
}

void clApplication::FirstNetErrorCheck() {
    clApplicationPeers& peers = clApplicationPeers::get();
    const int limit = LinkLimit();
    const int self = peers.getLinkIndex();
    int playing = 0;
    for (int j = 0; j < CABINETS; ++j) {
        if (j == self) continue;
        const bool entry = peers.isBattleEntry(j);
        if (peers.CheckFound(j) && peers.isFound(j) && peers.isPlay(j) && entry) {
            ++playing;
            m_link_in_peak[j] = true;
        }
    }
    if (playing > m_link_peak) m_link_peak = playing;
    if (playing < m_link_peak) m_link_first_lost = true;
    if (m_link_first_lost) {
        ++m_link_count;
        if (m_link_count < limit) {
            if (playing == m_link_peak && m_link_peak != 0) {
                m_link_lost = false;
                m_link_count = 0;
                m_link_first_lost = false;
                peers.setConnectError(false);
            }
        } else {
            peers.setConnectError(playing <= 0);
            m_link_lost = playing <= 0;
        }
    }
    if (m_link_count > LINK_COUNT_MAX) m_link_count = LINK_COUNT_MAX;
}
