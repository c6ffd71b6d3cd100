/*
 * Plays a banner whose pictures are at first drawn by hand. The animation fills one box per
 * picture with its placement and colour, and Draw builds sprites from these boxes with an added
 * offset, scale and depth. The time summed up in Update decides when the fly-in runs and when the
 * boxes are released, so Update and Draw must both test the same limit.
 */
#include "seq/util/menu/pin_operation/PinInfoScroll.h"

#include <algorithm>

#include "common/FrameRate.h"
#include "common/ImageResourceManager.h"
#include "common/SpriteEntry.h"

namespace {

const int kFile = 54;
const int ScrollReplaceImage[clPinInfoScroll::IMAGE_NUM] = {443, 591, 506, 700, 701, 702, 703, 704};
const float kIntroFrames = 170.0f, kFlyInStart = 130.0f, kFlyInStep = 0.025f;
const float kEnlarge = 0.7f;
const float kTextStart[2] = {65.0f, 525.0f}, kTextEnd = -11.0f;
const float kPanelOffset[2] = {-16.0f, -3.0f};
const float kPanelTurn = 0.0523599f;  // 3 degrees

float FramePer() {
    const clFrameRate* rate = clFrameRate::getInstance();
    return rate ? rate->getFramePer() : 1.0f;
}

}  // namespace

clPinInfoScroll::clPinInfoScroll() {
    anime->setAnime(kFile, 6, 0, 0, 1);
    anime->setAnimeSkipFrame(false);
    clImageResourceManager* images = clImageResourceManager::getInstance();
    for (int i = 0; i < IMAGE_NUM; ++i) {
        // Puts a box in the picture's place, so the animation reports where the picture belongs
        // instead of drawing it.
        anime->setImageReplace(ScrollReplaceImage[i], &boxes[i]);
        if (images) images->load(ScrollReplaceImage[i], false);
    }
    anime->loadSprite();
}

clPinInfoScroll::~clPinInfoScroll() {
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id : ScrollReplaceImage) images->free(id, true);
    anime->freeSprite();
}

void clPinInfoScroll::AppearFirst() { anime->setAnime(kFile, 6, 0, 0, 1); }

void clPinInfoScroll::Update() {
    const float f = FramePer();
    if (alpha < 256) {
        alpha = static_cast<int>(alpha + 256.0f / (60.0f * f));
        alpha = std::min(std::max(alpha, 0), 256);
    }
    anime->setColorTransform(256, 256, 256, alpha, 0, 0, 0, 0);
    // Comparing the time before and after the step makes the handover happen in one update only,
    // even when a long frame jumps past 170.
    const float before = elapsed;
    elapsed += f;
    if (before < kIntroFrames && elapsed >= kIntroFrames) {
        // The animation takes its pictures back on this update without stepping.
        for (int id : ScrollReplaceImage)
            anime->setImageReplace(id, static_cast<clSpriteAnimeReplace*>(nullptr));
        return;
    }
    anime->update();
}

void clPinInfoScroll::Draw() {
    clSpriteManager* manager = clSpriteManager::getDefault();
    if (elapsed < kIntroFrames && manager) {
        const float r0 = clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_BG);
        const float r2 = clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_FG);
        // The fly-in takes 40 frames, since 1 / 0.025 = 40: p is 0 up to frame 130, 0.5 at 150 and
        // 1 at 170.
        const float p = std::min(std::max((elapsed - kFlyInStart) * kFlyInStep, 0.0f), 1.0f);
        const float e = 1.0f - p;
        // The scale falls from 1.7 through 1.35 at frame 150 to 1.0, while the depth goes from the
        // front layer's ratio to the background's.
        const float k = 1.0f + kEnlarge * e;
        const float d = r0 + (r2 - r0) * e;
        for (int i = 0; i < IMAGE_NUM; ++i) {
            const clSpriteAnimeDummyBox& box = boxes[i];
            float ox = kPanelOffset[0], oy = kPanelOffset[1], turn = kPanelTurn;
            // The first two pictures slide in from the right: the second is offset by 514 at
            // first, 251.5 at frame 150 and -11 at the end. The other six keep a fixed offset and
            // tilt.
            if (i < 2) {
                ox = kTextStart[i] * e + kTextEnd;
                oy = 0.0f;
                turn = 0.0f;
            }
            clSpriteEntry entry(ScrollReplaceImage[i]);
            entry.setCenter(nsSprite::CENTER_TL);
            entry.setPosition(box.position[0] + ox, box.position[1] + oy, box.z);
            entry.setRotate(turn);
            entry.setScale(box.scale[0] * k, box.scale[1] * k);
            for (int c = 0; c < 4; ++c) {
                // Box colours count in 256ths, with four factors followed by four offsets; the
                // sprite entry takes them as fractions.
                entry.modulateColor[c] = box.colorTransform[c] / 256.0f;
                entry.offsetColor[c] = box.colorTransform[4 + c] / 256.0f;
            }
            entry.stereoDepth = d;
            manager->entry(entry);
        }
    }
    if (elapsed >= kIntroFrames)
        for (int id : ScrollReplaceImage)
            anime->setImageReplace(id, static_cast<clSpriteAnimeReplace*>(nullptr));
    anime->draw(false);
}
