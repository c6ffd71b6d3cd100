/*
 * Gives a widget its own sprite manager, binds its animation to the default manager, and destroys
 * the animation first.
 */
#include "seq/util/menu/2DAnimeBase.h"

cl2DAnimeBase::cl2DAnimeBase()
    : spriteManager(new clSpriteManager(32)), anime(new clSpriteAnime(clSpriteManager::getDefault())) {}

cl2DAnimeBase::~cl2DAnimeBase() {
    anime.reset();
    spriteManager.reset();
}
