/*
 * Fades the screen by stepping a level towards a target and drawing a black or white picture whose
 * opacity is 1 minus that level. setFade fixes the start, target and speed, each update moves the
 * level, and draw enters the cover with the sprite manager.
 */
#include "common/Fader.h"

#include <cmath>

#include "common/FrameRate.h"
#include "common/ImageResourceManager.h"
#include "common/ScreenSize.h"
#include "common/SpriteEntry.h"
#include "common/SpriteManager.h"

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

enum { BLACK_MASK = 64, WHITE_MASK = 122 };

}  // namespace

clFader::clFader(clSpriteManager* manager)
    : spriteManager(manager ? manager : clSpriteManager::getDefault()) {
    if (clImageResourceManager* m = clImageResourceManager::getInstance()) {
        // Both pictures are requested here, since each setFade may choose the other colour.
        m->load(BLACK_MASK, false);
        m->load(WHITE_MASK, false);
    }
}

void clFader::setFade(float from, float to, float seconds, bool black_) {
    target = Clamp01(to);
    if (seconds == 0.0f) {
        fade = target;
    } else {
        fade = Clamp01(from);
        // Speed is the change per frame at 60 frames a second: 0 to 1 in 2 seconds gives 1 / 120.
        speed = std::fabs(target - fade) / (seconds * 60.0f);
    }
    black = black_;
}

void clFader::update() {
    const clFrameRate* app = clFrameRate::getInstance();
    step(app ? app->getFramePer() : 1.0f);
}

void clFader::step(float framePer) {
    if (fade == target) return;
    const float dir = target - fade > 0.0f ? 1.0f : -1.0f;
    const float next = fade + speed * dir * framePer;
    const float after = target - next > 0.0f ? 1.0f : -1.0f;
    // A step that passes the target lands on it exactly, so comparing level and target works: 0.75
    // plus 0.5 towards 1 gives 1.25, which becomes 1.
    fade = (after != dir || next == target) ? target : next;
}

void clFader::draw() {
    if (fade >= 1.0f || !spriteManager) return;
    clSpriteEntry e(black ? BLACK_MASK : WHITE_MASK);
    // Scaled by the screen size on the picture's own size: the cover starts
    // left of the screen and reaches past its right and bottom edges.
    e.position[0] = -0.05f * SCREEN_W;
    e.scale[0] = 1.1f * SCREEN_W;
    e.scale[1] = static_cast<float>(SCREEN_H);
    e.modulateColor[3] = 1.0f - fade;
    e.blendMode = nsSprite::BLEND_ALPHA;
    spriteManager->entry(e);
}

void clFader::setSpriteManager(clSpriteManager* manager) {
    spriteManager = manager ? manager : clSpriteManager::getDefault();
}
