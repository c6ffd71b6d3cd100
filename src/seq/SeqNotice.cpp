/*
 * Runs a fade in, a counted hold and a fade out as one fiber, while Draw rebuilds the text sprites
 * from m_frames whenever it is called. The waits in Run go through the class's own Yield, which
 * announces state 34 to the game and the network again before giving up the frame. The constructor
 * turns the monitor's 3D use off and the destructor puts the saved setting back.
 */
#include "seq/SeqNotice.h"

#include <cstdio>

#include "common/Fader.h"
#include "common/SpriteFont.h"
#include "common/SpriteManager.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "network/Net.h"
#include "system/Application.h"
#include "system/Graphics.h"

namespace {

constexpr int kJoinState = 34;

void Announce() {
    if (clGame* game = clGame::getInstance()) game->m_scene = enGameScene(kJoinState);
    if (clNet* net = clNet::getInstance()) net->setJoinState(kJoinState);
}

clFader* Fader() {
    const clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

// A missing fader counts as done, so the two fade waits in Run cannot hang without one.
bool FadeDone(const clFader* f) { return !f || f->getFade() == f->getTarget(); }

void Text(clSpriteManager* manager, const char* text, DATRUMS_ID datum, float x, float y, bool red) {
    clSpriteFont f(manager);
    f.setFontType(6);
    f.setDatrums(datum);
    f.setPosition(x, y);
    f.layer = nsSpriteLayer::LAYER_SCREEN;
    if (red) f.setModulateColor(1, 0, 0, 1);
    f.setString(text, false);
    f.draw();
}

}  // namespace

const char* const clSeqNoticeThread::kLines[kLineNum] = {
    "This game is for entertainment only.",
    "Please do not drive like this on public roads.",
    "Keep both hands on the steering wheel.",
    "Do not play if you feel unwell.",
    "Take a break if you feel tired.",
    "Children should play with an adult nearby.",
    "Keep the area around the seat clear.",
    "Do not lean on or climb the cabinet.",
    "Ask the staff if the cabinet misbehaves.",
    "Player photos are kept on this cabinet.",
    "Enjoy the race!",
};

clSeqNoticeThread::clSeqNoticeThread() : m_sprites(new clSpriteManager(1024)) {
    Announce();
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) {
        m_savedUse3D = monitor->GetUseSetting();
        monitor->SetUseSetting(false);
    }
}

clSeqNoticeThread::~clSeqNoticeThread() {
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->SetUseSetting(m_savedUse3D);
}

void clSeqNoticeThread::Yield() {
    Announce();
    clFiber::Yield();
}

void clSeqNoticeThread::Run(void*) {
    Announce();
    clFader* fader = Fader();
    if (fader) fader->setFade(0, 1, 1, true);
    while (!FadeDone(fader)) Yield();
    // 599 frames, showing 599 down to 1.
    for (;;) {
        // The old value is tested after the decrement: 600 leaves 599 and yields, 1 leaves 0 and
        // ends the loop. The fade out therefore shows 00.00.
        const int taken = m_frames--;
        if (taken <= 1) break;
        Yield();
    }
    // Set only after the full count, so a thread dropped earlier leaves the flag as it was.
    if (clGame* game = clGame::getInstance()) game->m_noticeShown = true;
    if (fader) fader->setFade(1, 0, 1, true);
    while (!FadeDone(fader)) Yield();
}

void clSeqNoticeThread::FormatTimer(int frames, char* out, int size) {
    // Multiplying before dividing keeps the hundredths: 599 frames give 599 / 60 = 9 and 59900 /
    // 60 = 998, whose last two digits are 98, so "09.98".
    std::snprintf(out, size_t(size), "%02d.%02d", frames / 60, (frames * 100 / 60) % 100);
}

void clSeqNoticeThread::NoticeFontDraw() {
    Text(m_sprites.get(), "NOTICE", 4, 640, 100, true);
    // Eleven lines, 50 apart, run from y 150 to y 650, just above the timer at 656.
    for (int i = 0; i < kLineNum; ++i) Text(m_sprites.get(), kLines[i], 3, 480, 150.0f + 50.0f * i, false);
}

void clSeqNoticeThread::TimerFontDraw() {
    char text[16];
    FormatTimer(m_frames < 0 ? 0 : m_frames, text, sizeof text);
    Text(m_sprites.get(), text, 0, 1120, 656, false);
}

void clSeqNoticeThread::Draw() {
    m_sprites->begin();
    NoticeFontDraw();
    TimerFontDraw();
    m_sprites->end();
    m_sprites->draw(0, 0, 0, 0);
}

int SeqNotice() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqNoticeThread>();
}
