#include "system/SpriteMenuScreen.h"

#include "common/SpriteFont.h"
#include "common/SpriteManager.h"

clSpriteManager* clSpriteMenuScreen::getMainSpriteManager() { return clSpriteManager::getDefault(); }

bool clSpriteMenuScreen::get2DView(float*, float*, float*) { return false; }

void clSpriteMenuScreen::drawText(const stMenuText& t) {
    clSpriteFont font(t.manager);
    font.setFontType(t.font_type);
    font.setDatrums(t.datum);
    font.setString(t.text, t.wide);
    font.setPosition(t.x, t.y);
    font.setModulateColor(t.r, t.g, t.b, t.a);
    font.draw();
}
