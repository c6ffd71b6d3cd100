// cl2DAnimeBase: the common base of the animated 2D menu widgets. A widget
// owns one animation and plays frame ranges of it in answer to a fixed set of
// calls from the screen that owns it; every operation does nothing here, and
// each widget overrides the ones it needs.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "common/SpriteAnimeDummyBox.h"
#include "common/SpriteManager.h"

class cl2DAnimeBase {
public:
    cl2DAnimeBase();
    virtual ~cl2DAnimeBase();
    cl2DAnimeBase(const cl2DAnimeBase&) = delete;
    cl2DAnimeBase& operator=(const cl2DAnimeBase&) = delete;

    virtual void Restart() {}
    virtual void AppearFirst() {}
    virtual void LoopAnime() {}
    virtual void Init() {}
    virtual void Decide() {}
    virtual void Decide(bool again) { (void)again; }
    virtual void Change(int n) { (void)n; }
    virtual void Update() {}
    virtual void Draw() {}

    // Declared before anime so that anime is destroyed first.
    std::unique_ptr<clSpriteManager> spriteManager;
    std::unique_ptr<clSpriteAnime> anime;
    clSpriteAnimeDummyBox dummyBox;
    bool changePending = false;
    bool decided = false;
    bool appearStarted = false;
    int index = 1;
};
