/*
 * Draws menu text with a sprite font built for each call, and gives the menu the view size and
 * shift of the 3D monitor while that is in use.
 */
#include "system/SpriteMenuScreen.h"

#include "common/SpriteFont.h"
#include "common/SpriteManager.h"
#include "draw/Monitor3D.h"

clSpriteManager* clSpriteMenuScreen::getMainSpriteManager() { return clSpriteManager::getDefault(); }

// tx and ty may be null and are written only on success, while rate is required. The shift is 0
// unless the monitor's setting is in use.
bool clSpriteMenuScreen::get2DView(float rate[2], float* tx, float* ty) {
    const clMonitor3D* m = GetGraphicsMonitor3D();
    if (!m || !m->Use3D() || !rate || !m->GetActiveViewSizeRate(rate)) return false;
    float x = 0.0f, y = 0.0f;
    if (m->UseSetting()) m->GetActive2DTranslate(&x, &y);
    const float ratio = m->Get2DRatio(clMonitor3D::SWITCH_CURRENT);
    if (tx) *tx = x * ratio;
    if (ty) *ty = y * ratio;
    return true;
}

void clSpriteMenuScreen::drawText(const stMenuText& t) {
    clSpriteFont font(t.manager);
    font.setFontType(t.font_type);
    font.setDatrums(t.datum);
    font.setString(t.text, t.wide);
    font.setPosition(t.x, t.y);
    font.setModulateColor(t.r, t.g, t.b, t.a);
    font.draw();
}
