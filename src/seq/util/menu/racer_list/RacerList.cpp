/*
 * Sets up the three racer widgets on one pattern: bind the animation to the widget's manager, set
 * a clip, then load its sprites. Drawing goes through a shared helper that gathers the sprites in
 * that manager.
 */
#include "seq/util/menu/racer_list/RacerList.h"

namespace {

const int kTitleFile = 97, kShutterFile = 99, kPanelFile = 98;
const int kCarSpot = 167, kCarShade = 613, kEmpty = 1;

// Sprites go to the widget's own manager instead of the default one; the
// animation is bound before any clip is set on it.
void BindOwn(cl2DAnimeBase& w) {
    // This replaces the whole animation, so a clip or picture set earlier would be lost;
    // constructors must call it first.
    if (w.spriteManager) w.anime.reset(new clSpriteAnime(w.spriteManager.get()));
}

void DrawOwn(cl2DAnimeBase& w) {
    // Without an own manager the animation is drawn directly, matching BindOwn, which then keeps
    // the existing one.
    if (!w.spriteManager) {
        w.anime->draw(false);
        return;
    }
    w.spriteManager->begin();
    w.anime->draw(false);
    w.spriteManager->end();
}

}  // namespace

clRacerTitle::clRacerTitle() {
    BindOwn(*this);
    anime->setAnime(kTitleFile, 4, 0, 30, 1);
    anime->loadSprite();
}
clRacerTitle::~clRacerTitle() { anime->freeSprite(); }
void clRacerTitle::Decide() { anime->setAnime(kTitleFile, 4, 100, 80, 1); }
void clRacerTitle::Draw() { DrawOwn(*this); }

clRacerShutter::clRacerShutter() {
    BindOwn(*this);
    anime->setAnime(kShutterFile, 2, 0, 0, 1);
    anime->loadSprite();
}
clRacerShutter::~clRacerShutter() { anime->freeSprite(); }
void clRacerShutter::AppearFirst() { anime->setAnime(kShutterFile, 4, 0, 120, 1); }
void clRacerShutter::Draw() { DrawOwn(*this); }

clRacerIcon::clRacerIcon(bool) {
    BindOwn(*this);
    anime->setAnime(kPanelFile, 6, 0, 59, 1);
    anime->setImageReplace(kCarShade, kEmpty);
    anime->setImageReplace(kCarSpot, &dummyBox);
    anime->loadSprite();
}
clRacerIcon::~clRacerIcon() { anime->freeSprite(); }
void clRacerIcon::Draw() { DrawOwn(*this); }
