/*
 * Keeps three backgrounds ready, plain, coloured and top, and advances and draws just the one that
 * Shown picks. Evaluate turns the star count into level and shown; it runs from the constructor
 * when stars are used and again on Init. The attract variant sets up a single clip instead of the
 * three.
 */
#include "seq/util/menu/common/CommonBG.h"

#include <algorithm>

#include "game/Game.h"

namespace {

constexpr int kPlainFile = 69, kAttractFile = 12, kColourFile = 71, kTopFile = 72;
constexpr int kColourSpot = 712, kEffectSpot = 1602;  // the colour clip's placeholders

const int COMMON_BG_COL_ID[8] = {712, 713, 714, 715, 716, 717, 718, 711};
const int COMMON_BG_EFFECT_COL_ID[8] = {1602, 1603, 1604, 1605, 1606, 1607, 1608, 1601};

}  // namespace

clCommonBG::clCommonBG(bool useStars, bool attract)
    : isAttractVariant(attract), colourAnime(spriteManager.get()), topAnime(spriteManager.get()) {
    // The base class binds its animation to the default manager; this replacement uses the private
    // one, which the base has already built.
    anime.reset(new clSpriteAnime(spriteManager.get()));
    if (useStars) Evaluate();
    if (isAttractVariant) {
        anime->setAnime(kAttractFile, 6, 0, 0, 1);
        // The owning screen normally has the attract clip's images loaded;
        // loading them here as well keeps the widget usable on its own.
        anime->loadSprite();
        return;
    }
    anime->setAnime(kPlainFile, 6, 0, 0, 1);
    colourAnime.setAnime(kColourFile, 6, 0, 0, 1);
    topAnime.setAnime(kTopFile, 6, 0, 0, 1);
    for (clSpriteAnime* a : {anime.get(), &colourAnime, &topAnime}) {
        a->loadSprite();
        a->setLayer(nsSpriteLayer::LAYER_BG);
    }
}

clCommonBG::~clCommonBG() {
    anime->freeSprite();
    colourAnime.freeSprite();
    topAnime.freeSprite();
}

void clCommonBG::Init() { Evaluate(); }

void clCommonBG::Evaluate() {
    const clGame* game = clGame::getInstance();
    if (!game) return;
    const int s = game->m_stars;
    for (int i = 0; i < 8; ++i)
        if (s < game->GetStarChCount(i)) {
            // The level is the first threshold above the star count: below threshold 0 gives level
            // 0, and from threshold 0 up to just below threshold 1 gives level 1.
            level = i;
            break;
        }
    if (s >= game->GetStarChCount(7)) {
        level = 0;
        shown = 2;
        return;
    }
    // Once the top background is shown, a lower star count still changes level but no longer the
    // picture.
    if (shown == 2) return;
    if (level > 0) {
        level = std::min(level, 7);
        shown = 1;
        // Colours start at level 1, so level 1 uses pictures 712 and 1602, and level 7 uses 718
        // and 1608.
        const int c = std::min(std::max(level - 1, 0), 7);
        colourAnime.setImageReplace(kColourSpot, COMMON_BG_COL_ID[c]);
        colourAnime.setImageReplace(kEffectSpot, COMMON_BG_EFFECT_COL_ID[c]);
    } else {
        shown = 0;
    }
}

clSpriteAnime& clCommonBG::Shown() {
    return shown == 1 ? colourAnime : (shown == 2 ? topAnime : *anime);
}

void clCommonBG::Update() { Shown().update(); }

void clCommonBG::Draw() {
    spriteManager->begin();
    Shown().draw(false);
    spriteManager->end();
}
