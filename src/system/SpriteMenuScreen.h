// clSpriteMenuScreen: the adjustment menu's link to the presentation: menus
// made without a sprite manager draw on the default one, and their texts are
// written with the sprite fonts. While a stereoscopic view is drawn the menu
// takes its size and 2D shift.
#pragma once

#include "system/MenuScreen.h"

class clSpriteMenuScreen : public clMenuScreen {
public:
    clSpriteManager* getMainSpriteManager() override;
    bool get2DView(float rate[2], float* tx, float* ty) override;
    void drawText(const stMenuText& text) override;
};
