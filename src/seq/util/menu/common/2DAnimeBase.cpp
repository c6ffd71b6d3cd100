#include "seq/util/menu/common/2DAnimeBase.h"

cl2DAnimeBase::cl2DAnimeBase()
    : spriteManager(new clSpriteManager(kSpriteManagerEntries)), anime(new clSpriteAnime()) {}

// Members go in reverse order: `anime` before `spriteManager`.
cl2DAnimeBase::~cl2DAnimeBase() = default;
