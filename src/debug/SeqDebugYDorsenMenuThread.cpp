/*
 * Lets the user pick one of two entries and leaves the pick behind for the caller. The cursor
 * belongs to the fiber, but the chosen id is a file-wide variable, so it can still be read once
 * the fiber is gone. Run moves the cursor and stores the id on decide; Draw only reads the cursor.
 */
#include "debug/SeqDebugYDorsenMenuThread.h"

#include "common/SpriteFont.h"
#include "system/Application.h"
#include "system/Graphics.h"
#include "system/MenuInput.h"

namespace {
// 1 is the id of "Exit".
int s_chosenSeq = 1;
}  // namespace

const clSeqDebugYDorsenMenuThread::stMenuEntry clSeqDebugYDorsenMenuThread::MenuList[kMenuNum] = {
    {"test run", 0},
    {"Exit", 1},
};

int clSeqDebugYDorsenMenuThread::ChosenSeq() { return s_chosenSeq; }
void clSeqDebugYDorsenMenuThread::SetChosenSeq(int seq) { s_chosenSeq = seq; }

// The menu reads the wheel's decide, up and down, which count only while
// menu input is on.
clSeqDebugYDorsenMenuThread::clSeqDebugYDorsenMenuThread() : m_cursor(new int(0)) {
    if (clMenuInput* in = clMenuInput::getInstance()) in->setEnable(true);
}

clSeqDebugYDorsenMenuThread::~clSeqDebugYDorsenMenuThread() { delete m_cursor; }

void clSeqDebugYDorsenMenuThread::Run(void*) {
    for (;;) {
        const clMenuInput* in = clMenuInput::getInstance();
        const int trigger = in ? in->getButton() : 0;
        // Tested before the moves, so a move pressed in the same frame as decide is ignored.
        if (trigger & clMenuInput::BUTTON_DECIDE) break;
        // Two entries: either move wraps to the other one.
        if (trigger & clMenuInput::BUTTON_UP) *m_cursor = (*m_cursor + kMenuNum - 1) % kMenuNum;
        // Down from entry 1 gives (1 + 1) % 2 = 0. Up adds kMenuNum - 1 instead of taking 1 away,
        // so the value never drops below 0.
        if (trigger & clMenuInput::BUTTON_DOWN) *m_cursor = (*m_cursor + 1) % kMenuNum;
        Yield();
    }
    s_chosenSeq = MenuList[*m_cursor].seq;
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

void clSeqDebugYDorsenMenuThread::Draw() {
    const clGraphics* g = clGraphics::getInstance();
    clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
    if (!manager) return;
    auto text = [manager](int font, float x, float y, const char* s) {
        clSpriteFont f(manager);
        f.setFontType(font);
        f.setDatrums(3);
        f.setPosition(x, y);
        f.setString(s, false);
        f.draw();
    };
    for (int i = 0; i < kMenuNum; ++i) text(1, 100, 100 + 18 * i, MenuList[i].text);
    // Uses the row formula of the entries: cursor 1 puts the arrow at y 118, beside the second
    // text.
    text(1, 70, 100 + 18 * *m_cursor, "->");
    text(6, 30, 30, "Y.Dorsen Debug Menu");
}
