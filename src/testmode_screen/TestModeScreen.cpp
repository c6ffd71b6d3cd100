/*
 * Gives the operator test-mode screens their shared input, list and drawing steps. stRepeat::step
 * turns a held SELECT into automatic steps, and MoveCursor combines these with fresh presses to
 * move a wrapping cursor. StartScreenLoad and EndScreen bracket a screen by starting and stopping
 * the file cache loader. Each singleton is checked for null: a missing one reads as no button, 60
 * frames a second or a skipped action.
 */
#include "testmode_screen/TestModeScreen.h"

#include "common/FileCacheManager.h"
#include "common/ScreenSize.h"
#include "system/AppSystem.h"
#include "system/InputDevice.h"
#include "testmode/TestMode.h"

namespace nsTestMode {

bool Held(int bits) {
    const clInputDevice* in = clInputDevice::getInstance();
    return in && in->getButton(bits, 255);
}
bool Pressed(int bits) {
    const clInputDevice* in = clInputDevice::getInstance();
    return in && in->getTrigger(bits, 255);
}

// With threshold 30 the direction is set on held frame 31, the first step comes on frame 50 and
// the next on 71. Going from down to up without a release keeps hold, so past the threshold the
// direction flips at once.
int stRepeat::step(int threshold) {
    if (Held(BUTTON_DOWN)) {
        if (++hold > threshold) direction = NEXT;
    } else if (Held(BUTTON_UP)) {
        if (++hold > threshold) direction = PREVIOUS;
    } else {
        hold = 0;
        direction = NONE;
    }
    if (direction == NONE) {
        counter = 0;
        return NONE;
    }
    if (++counter == 20) return direction;
    if (counter > 20) counter = 0;
    return NONE;
}

void stPowerCount::tick() {
    const clAppSystem* sys = clAppSystem::getInstance();
    const int rate = sys ? sys->getFrameRate() : 60;
    if (++frames > 300 * rate) {
        if (clTestMode* store = clTestMode::getInstance()) store->SavePowerTime();
        frames = 0;
    }
}

// count must be above zero, as it is the divisor. A cursor outside the list is first brought back
// to an end, which also counts as a move.
bool MoveCursor(int* cursor, int count, int step) {
    const int old = *cursor;
    int c = old;
    if (c >= count) c = 0;
    if (c < 0) c = count - 1;
    if (step == stRepeat::NEXT) c = (c + 1) % count;
    if (step == stRepeat::PREVIOUS) c = (c + count - 1) % count;
    if (Pressed(BUTTON_DOWN))
        c = (c + 1) % count;
    else if (Pressed(BUTTON_UP))
        c = (c + count - 1) % count;
    *cursor = c;
    return c != old;
}

void EndScreen() {
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) cache->stop();
}

void StartScreenLoad() {
    if (clFileCacheManager* cache = clFileCacheManager::getInstance())
        cache->startLoad(clFileCacheManager::SPLIT_256K);
}

void DrawTitle(const char* title) {
    DrawFont(clPoint2f(SCREEN_W / 2.0f, 40), title, COLOR_WHITE, 4, 5);
}

void DrawHelp() {
    DrawFont(clPoint2f(SCREEN_W / 2.0f - 150, 750), "SELECT SW: CHOOSE", COLOR_WHITE, 4, 5);
    DrawFont(clPoint2f(SCREEN_W / 2.0f + 150, 750), "ENTER SW: ENTER", COLOR_WHITE, 4, 5);
}

void DrawDefaultInGreen() {
    DrawFont(clPoint2f(SCREEN_W / 2.0f, 70), "[                 ]", COLOR_WHITE, 4, 5);
    DrawFont(clPoint2f(SCREEN_W / 2.0f, 70), "DEFAULT IN GREEN", COLOR_GREEN, 4, 5);
}

}  // namespace nsTestMode
