// cl2DAnimeBase: the common base of the animated 2D widgets of the menu,
// attract, reward and continue screens and the race console.
//
// A widget owns one sprite animation bound to the default sprite manager
// (the one the frame loop's sprite pass draws) and plays frame ranges of one
// animation file in answer to its owner's calls. Every operation does nothing
// here; a widget overrides the ones it needs and ignores the others.
//
// Calling order of owners: construct at screen set-up; Init() when the screen
// starts (widgets that have one); AppearFirst(), then Update() once per frame
// from the fiber's step and Draw() from its draw until `anime` is bound;
// LoopAnime(); Change(n) / Decide() / Decide(bool) while interactive; delete
// when the screen ends. Widgets are owned by one thread and take no locks.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "common/SpriteAnimeDummyBox.h"
#include "common/SpriteManager.h"

class cl2DAnimeBase {
public:
    // Room of the private manager: enough for the widgets that draw through it.
    static constexpr int kSpriteManagerEntries = 32;

    cl2DAnimeBase();
    // Subclasses release their clip's images (freeSprite) and any images they
    // loaded first; then `anime` goes, then `spriteManager`.
    virtual ~cl2DAnimeBase();
    cl2DAnimeBase(const cl2DAnimeBase&) = delete;
    cl2DAnimeBase& operator=(const cl2DAnimeBase&) = delete;

    virtual void Restart() {}
    virtual void AppearFirst() {}
    virtual void LoopAnime() {}
    virtual void Init() {}
    virtual void Decide() {}
    // again: when the confirm clip ends, Update returns to the loop clip of
    // the current selection (true) or leaves its last frame standing (false).
    virtual void Decide(bool again) { (void)again; }
    virtual void Change(int n) { (void)n; }
    virtual void Update() {}
    virtual void Draw() {}

    // Declared before `anime` so that the animation is destroyed first.
    std::unique_ptr<clSpriteManager> spriteManager;
    std::unique_ptr<clSpriteAnime> anime;
    clSpriteAnimeDummyBox dummyBox;
    bool changePending = false;
    bool decided = false;
    bool appearStarted = false;
    int index = 1;
};
