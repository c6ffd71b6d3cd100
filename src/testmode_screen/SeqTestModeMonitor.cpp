/*
 * Switches between a menu and a full-screen test picture, with the shown flag telling Run and Draw
 * which of the two to serve. The first ENTER opens the picture of the selected row; the next one
 * closes it and moves the cursor on, so repeated presses step through the pictures towards EXIT.
 * The cursor stands still while a picture is up, and Scroll and Draw rely on that to know which
 * pattern they handle. The stereo row also switches the 3D display on and off around its picture.
 */
#include "testmode_screen/SeqTestModeMonitor.h"

#include <algorithm>

#include "common/SpriteEntry.h"
#include "common/SpriteManager.h"
#include "draw/Monitor3D.h"
#include "system/Application.h"
#include "testmode/TestMode.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
constexpr int kRows = 6, kScroll = 3, k3D = 4, kExit = 5;
// One picture for each row above EXIT, in menu order.
constexpr int kImage[5] = {51, 2, 62, 243, 485};
constexpr int kRightEye = 486, kScrollWidth = 1440, kScrollStep = 6;

// Counterpart of the four calls made when the 3D picture opens. Used by the closing press and by
// the destructor, which calls it even if stereo was never started.
void EndStereo(clMonitor3D* m) {
    m->SetUseSetting(false);
    m->SetSwitch(0);
    m->SceneEndLerp();
    m->SceneEndExit();
}
}  // namespace

struct clSeqTestModeMonitorThread::stPimpl {
    int cursor = kExit;
    stBlink blink;
    int colour[kRows] = {};
    bool shown = false;
    int image = 51;
    stRepeat repeat;
    int scroll[2] = {0, kScrollWidth};
    stPowerCount power;
};

clSeqTestModeMonitorThread::clSeqTestModeMonitorThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeMonitorThread::selectMain) {
    for (int& c : m_p->colour) c = COLOR_WHITE;
}

clSeqTestModeMonitorThread::~clSeqTestModeMonitorThread() {
    if (clTestMode* s = clTestMode::getInstance()) s->m_monitorPattern = 0;
    if (clMonitor3D* m = GetGraphicsMonitor3D()) EndStereo(m);
    if (clApplication* app = clApplication::getInstance()) app->SetMonitor3DSettingOpenable(false);
}

void clSeqTestModeMonitorThread::selectMain() {
    stPimpl& p = *m_p;
    if (MoveCursor(&p.cursor, kRows, p.repeat.step(20))) p.blink.count = 0;
}

void clSeqTestModeMonitorThread::Scroll() {
    stPimpl& p = *m_p;
    if (p.cursor != kScroll || !p.shown) return;
    for (int& x : p.scroll) {
        x -= kScrollStep;
        // -1440 itself is kept: a copy starting at 0 gets there after 240 steps, and the 241st
        // makes it -1446 and sends it to 1440.
        if (x < -kScrollWidth) x = kScrollWidth;
    }
}

void clSeqTestModeMonitorThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    clTestMode* store = clTestMode::getInstance();
    for (;;) {
        const bool enter = Pressed(BUTTON_ENTER);
        if (p.cursor == kExit && enter) break;
        if (enter) {
            // EXIT has already left the loop, so the cursor is 0 to 4 here and fits the table.
            p.image = kImage[p.cursor];
            if (p.cursor == k3D)
                if (clMonitor3D* m = GetGraphicsMonitor3D()) {
                    // Reads the flag before it flips below, so true means the picture is being
                    // closed.
                    if (p.shown) {
                        EndStereo(m);
                    } else {
                        m->SetUseSetting(store ? store->m_effect3D != 0 : true);
                        m->SetSwitch(1);
                        m->SceneStartLerp();
                        m->SceneStartExit();
                    }
                }
            if (p.shown) {
                p.shown = false;
                if (store) store->m_monitorPattern = 0;
                p.colour[p.cursor] = COLOR_WHITE;
                // Goes on to the next row, for instance from the 3D row 4 to EXIT, row 5.
                p.cursor = p.cursor + 1 > kExit ? 0 : p.cursor + 1;
                p.blink.count = 0;
                // Puts both copies back so that the next scroll picture starts from the beginning.
                p.scroll[0] = 0;
                p.scroll[1] = kScrollWidth;
            } else {
                p.shown = true;
                if (store) store->m_monitorPattern = 1;
            }
        }
        // Also runs in the pass that closed a picture, with the cursor already moved on.
        if (!p.shown) (this->*m_state)();
        // While the list is shown the service button opens the stereo setting menu.
        if (clApplication* app = clApplication::getInstance()) app->SetMonitor3DSettingOpenable(!p.shown);
        p.blink.advance();
        for (int& c : p.colour) c = COLOR_WHITE;
        p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        p.power.tick();
        Scroll();
        Yield();
    }
    if (clApplication* app = clApplication::getInstance()) app->SetMonitor3DSettingOpenable(false);
    EndScreen();
}

void clSeqTestModeMonitorThread::Draw() {
    const stPimpl& p = *m_p;
    if (!p.shown) {
        DrawTitle("MONITOR TEST");
        DrawHelp();
        for (int i = 0; i < kRows; ++i)
            DrawFont(clPoint2f(MTMenu[i].x, MTMenu[i].y), MTMenu[i].text, p.colour[i], MTMenu[i].anchor, 5);
        return;
    }
    // The graphics' default manager, which the frame's sprite pass draws.
    clSpriteManager* sprites = clSpriteManager::getDefault();
    if (!sprites) return;
    auto put = [&](int image, float x, nsSpriteLayer::em2DLayerId layer, float stereo) {
        clSpriteEntry e(image);
        e.setCenter(nsSprite::CENTER_TL);
        e.setPosition(x, 0);
        e.layer = layer;
        e.stereoDepth = stereo;
        sprites->entry(e);
    };
    if (p.cursor == k3D) {
        const clMonitor3D* m = GetGraphicsMonitor3D();
        if (!m) return;  // no stereoscopic display: a blank screen
        // Stereo off draws no view (-1): the pattern shows as the first one.
        // Each view draws its own eye's picture. The flip is the merge's: a swap
        // here too would cancel it on the very screen that checks it.
        const int eye = std::max(0, m->GetActiveScreenNo());
        // View 0, or -1 raised to 0, gets picture 485; another view gets 486.
        put(eye == 0 ? p.image : kRightEye, 0, nsSpriteLayer::LAYER_SCREEN, -m->Get2DRatio(4));
        return;
    }
    put(p.image, static_cast<float>(p.scroll[0]), nsSpriteLayer::LAYER_SCREEN, 0.0f);
    // The scroll row alone needs the second copy; for the other pictures scroll[0] stays at 0.
    if (p.cursor == kScroll) put(p.image, static_cast<float>(p.scroll[1]), nsSpriteLayer::LAYER_BG, 0.0f);
}

int SeqTestModeMonitorThread() { return RunScreen<clSeqTestModeMonitorThread>("clSeqTestModeMonitorThread"); }
