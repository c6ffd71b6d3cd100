/*
 * Runs the link check as a fiber and shows its progress. Run restarts the network, then on each
 * frame lowers a shared countdown, looks for conflicts and lets tryConnect refresh the four slot
 * states. The check ends on timeout, on a conflict or once all machines are linked, and each of
 * these goes through setConnectEnd, which settles who is allowed. Draw reads the same states and
 * countdown, and after the check the result stays up until decide.
 */
#include "debug/DebugNet.h"

#include <cstdio>
#include <iostream>

#include "common/LanClient.h"
#include "common/LanSession.h"
#include "debug/DebugScreen.h"
#include "network/Net.h"

using namespace nsDebugScreen;

namespace {

constexpr int kStartFrames = 59;      // frames to wait for the link to run
constexpr int kCheckFrames = 18000;   // the link check's length (5 minutes)
constexpr int kMinSharedFrames = 60;  // a peer's announced time lowers ours only this far

void Line(const std::string& s) { std::cout << s << std::endl; }
// Lines whose text ends in a newline of their own.
void Raw(const std::string& s) { std::cout << s << std::flush; }

// The highest byte comes first: 0x01020304 prints as 1, 2, 3 and 4 with dots between.
std::string Quad(uint32_t a) {
    return Format("%d.%d.%d.%d", int(a >> 24 & 255), int(a >> 16 & 255), int(a >> 8 & 255), int(a & 255));
}

}  // namespace

// Returns 1 only for a linked slot, so that Run can add up the results.
int clDebugNetThread::tryConnect(int i) {
    clNet* net = clNet::getInstance();
    if (m_conflict || (m_remaining == 0 && m_state[i] != STATE_LINKED)) {
        m_state[i] = STATE_NOT_FOUND;
        return 0;
    }
    // Being connected is not enough: slot i's allow flags must also have the bit at this cabinet's
    // own id. With id 2, flags of 4 give 4 >> 2 & 1 = 1, while flags of 3 give 0.
    if (net && net->isConnect(i) && (net->getAllowFlag(i) >> net->getPcbId() & 1)) {
        m_state[i] = STATE_LINKED;
        return 1;
    }
    m_state[i] = STATE_CHECKING;
    return 0;
}

bool clDebugNetThread::isConflict() {
    const clNet* net = clNet::getInstance();
    return net && net->isConflict(net->getGroup(), net->getPcbId());
}

void clDebugNetThread::setConnectEnd() {
    m_remaining = 0;
    // The flag lets the closing steps run once, however many of the end conditions are met.
    if (m_connect_end) return;
    m_connect_end = true;
    clNet* net = clNet::getInstance();
    if (!net) return;
    // A conflict denies all four slots and returns early, so the link check is not finished and no
    // master is logged.
    if (m_conflict) {
        Line("[seqTestNet] PCB ID CONFLICT");
        for (int i = 0; i < 4; ++i) {
            m_state[i] = STATE_NOT_FOUND;
            net->getClient()[i].stop();
            net->setDeny(i);
        }
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (m_state[i] == STATE_LINKED) {
            net->setAllow(i);
            Raw(Format("[seqTestNet] PCB%d CONNECTED\n", i));
        } else {
            net->setDeny(i);
            Raw(Format("[seqTestNet] PCB%d CAN'T CONNECT\n", i));
            m_state[i] = STATE_NOT_FOUND;
        }
    }
    // The allow and deny choices above have to be made before the check is finished. The lines
    // after it log what the network then reports.
    net->finishLinkCheck();
    for (int i = 0; i < 4; ++i)
        Raw(Format(net->isAllow(i) ? "[seqTestNet] PCB%d ALLOW\n" : "[seqTestNet] PCB%d DENY\n", i));
    Raw(Format("[seqTestNet] MASTER PCB %d\n", net->getMaster() + 1));
}

void clDebugNetThread::Run(void*) {
    clNet* net = clNet::getInstance();
    std::string rule;
    for (int i = 0; i < 20; ++i) rule += "_/";
    Line(rule);
    Line("_/_/_/  LINK TEST  _/_/_/");
    Line(rule);
    if (!net) return;
    net->stop();
    net->setInterfaceAddress();
    Line(Format("[seqTestNet] NET eth%d ", net->getInterface()) + Quad(net->getAddress()) + " " +
         Quad(net->getMask()) + " ");
    Line("[seqTestNet] START LINK CHECK");
    Line(Format("[seqTestNet] PCBID %d Total Machine %d", net->getPcbId(), net->getTotalMachine()));
    net->start();
    net->enableConflict(true);
    net->startCheckConflict();

    bool running = false;
    // Waits at most 59 frames, about a second, for the network to run. If it does not, the screen
    // ends without waiting for decide.
    for (int i = 0; i < kStartFrames; ++i) {
        if (net->isRun()) {
            running = true;
            break;
        }
        Yield();
    }
    if (!running) {
        Line("[seqTestNet] CANT START NETWORK");
        net->stop();
        return;
    }

    const int self = net->getPcbId();
    m_remaining = kCheckFrames;
    while (!m_connect_end) {
        if (m_remaining > 0) --m_remaining;
        if (m_remaining == 0) {
            Line("[seqTestNet] TIMEUP");
            setConnectEnd();
        } else {
            for (int i = 0; i < 4; ++i) {
                if (i == self || !net->isConnect(i)) continue;
                const int timer = net->getLinkTimer(i);
                // Zero counts as no announced time and is skipped.
                if (timer == 0) continue;
                // The countdown can only be lowered: with 12000 left, a peer at 9000 gives 9000
                // and a peer at 20 gives 60. With 30 left, that same peer changes nothing.
                const int floor = timer > kMinSharedFrames ? timer : kMinSharedFrames;
                if (floor < m_remaining) m_remaining = floor;
            }
            net->setLinkTimer(m_remaining);
        }
        // After a timeout the states are final, so the conflict and link tests below are left out.
        if (m_connect_end) break;
        if (!m_conflict && (isConflict() || net->isConflictIP())) {
            // Must be set before setConnectEnd, which chooses its conflict branch by it.
            m_conflict = true;
            if (!m_connect_end) {
                Line("[seqTestNet] CONFLICT");
                setConnectEnd();
            }
        }
        int linked = 0;
        for (int i = 0; i < 4; ++i) linked += tryConnect(i);
        // The sum covers all four slots, this cabinet's own included, so it is compared with the
        // full machine count.
        if (linked == net->getTotalMachine() && !m_connect_end) {
            Line("[seqTestNet] NO MORE LINK");
            setConnectEnd();
        }
        Yield();
    }

    net->setLinkTimer(0);
    // A slot that the finished check allows and that is connected shows as linked, even if it was
    // marked not found before. After a conflict the slots stay not found.
    if (!m_conflict)
        for (int i = 0; i < 4; ++i)
            if (net->isAllow(i) && net->isConnect(i)) m_state[i] = STATE_LINKED;
    for (;;) {
        if (Trigger(BUTTON_DECIDE)) return;
        Yield();
    }
}

void clDebugNetThread::Draw() {
    static const char* const kStateText[4] = {"           ", "CHECKING...", "   OK      ", "NOT FOUND  "};
    const clNet* net = clNet::getInstance();
    Text(6, 30, 30, 3, "Debug MEROW net");
    if (m_remaining > 0 && !m_conflict) {
        // At 60 frames a second, 1234 frames are 20 seconds, and 1234 * 1.6666667 = 2056 leaves 56
        // hundredths, shown as "020:56".
        const int seconds = int(float(m_remaining) * 0.016666668f);
        const int hundredths = int(float(m_remaining) * 1.6666667f) % 100;
        Text(6, 480, 416, 0, Format("%03d:%02d", seconds, hundredths));
    }
    Text(6, 320, 112, 1, Format("LINK AS %d", net ? net->getFoundCount() : 0));
    Text(6, 320, 192, 1, "           LINK                   ");
    const int self = net ? net->getPcbId() : -1;
    for (int b = 0; b < 4; ++b) {
        const int s = m_state[b] >= 0 && m_state[b] <= 3 ? m_state[b] : 0;
        const float y = float(224 + 32 * b);
        const std::string line = Format("PCB ID:%d %s   %s", b + 1, kStateText[s], "           ");
        Text(6, 320, y, 1, line);
        if (b == self) {
            // This cabinet's own label again, in yellow over the line's start.
            float left = 0, top = 0;
            // Measured with the whole line and not the label alone, so the yellow label starts
            // exactly where the line does.
            StartPosition(6, 320, y, 1, line, &left, &top);
            Text(6, left, top, 0, Format("PCB ID:%d", b + 1), {1.0f, 1.0f, 0.5f, 1.0f});
        }
    }
    if (m_conflict) Text(6, 320, 416, 1, "    ERROR: PCB ID CONFLICT\nCHANGE ID SETTING IN TEST MODE");
}

int SeqDebugFMerowNet(int) { return Run<clDebugNetThread>(); }
