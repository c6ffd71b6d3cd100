// clSwitch3DDispObject: the 2D / 3D / 3D-MAX indicator that follows the
// cabinet's 3D button on every screen: an icon in the attract loop, a
// three-position badge in the menus and in the race. The game flow chooses
// the scene; the switch position is read from the stereoscopic display every
// update (2D when there is none or its setting is not in use).
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "common/SpriteAnimeDummyBox.h"

class clSwitch3DAttractAnim {
public:
    clSwitch3DAttractAnim();
    ~clSwitch3DAttractAnim();
    clSwitch3DAttractAnim(const clSwitch3DAttractAnim&) = delete;
    clSwitch3DAttractAnim& operator=(const clSwitch3DAttractAnim&) = delete;

    int iconSet = 0;  // row of the icon table
    clSpriteAnime anime;
    clSpriteAnimeDummyBox box;
    int shownState = 1;
    float maxBlend = 0.0f;  // 0..1, how far the icon stands out towards 3D-MAX depth
    int phase = 0;          // 0 hidden, 1 looping, 2 playing the switch clip
    int pendingState = 0;
};

class clSwitch3DMenuAnim {
public:
    clSwitch3DMenuAnim();
    ~clSwitch3DMenuAnim();
    clSwitch3DMenuAnim(const clSwitch3DMenuAnim&) = delete;
    clSwitch3DMenuAnim& operator=(const clSwitch3DMenuAnim&) = delete;

    void Hide();
    void ShowStill(int state);   // the still frame of a switch position
    void PlaySwitch(int state);  // the clip from the shown position to another
    void Draw();

    clSpriteAnime anime;
    int shownState = 0;
    bool drawAfter = false;  // into the sprite manager's after list (the race badge)
    clSpriteAnimeDummyBox box;

private:
    void SetLayers(int state);
};

class clSwitch3DDispObject {
public:
    enum enScene : int {
        SCENE_NONE = 0,
        SCENE_RACE_START = 1,   // the race badge only
        SCENE_RACE_SIGNAL = 2,  // the race badge, the others as they are
        SCENE_ATTRACT = 3,      // the attract icon only
        SCENE_MENU = 4,         // the menu badge only
        // The names the race sequences use.
        SCENE_0 = SCENE_NONE,
        SCENE_1 = SCENE_RACE_START,
        SCENE_RACE_READY = SCENE_RACE_SIGNAL,
        SCENE_3 = SCENE_ATTRACT,
        SCENE_4 = SCENE_MENU,
    };
    enum enSwitch { SWITCH_2D = 0, SWITCH_3D = 1, SWITCH_3DMAX = 2 };

    clSwitch3DDispObject();
    ~clSwitch3DDispObject();
    clSwitch3DDispObject(const clSwitch3DDispObject&) = delete;
    clSwitch3DDispObject& operator=(const clSwitch3DDispObject&) = delete;

    void SetScene(int scene);  // an enScene; outside 0..4 or the current scene: nothing
    int GetScene() const;
    void Update();
    void Draw();
    void SetDrawFlag(bool on);
    bool GetDrawFlag() const;

    // The switch position the indicator works from: the display's switch
    // when it is there and its setting is in use, otherwise 2D.
    static int EffectiveSwitch();

    struct stPimpl;
    stPimpl& pimpl() { return *m_p; }  // for the owner's tests and tools

private:
    std::unique_ptr<stPimpl> m_p;
};

struct clSwitch3DDispObject::stPimpl {
    int drawFlag = 1;
    int switchState = 0;
    int scene = 0;
    clSwitch3DAttractAnim attract;
    clSwitch3DMenuAnim menuBadge;
    clSwitch3DMenuAnim raceBadge;
};
