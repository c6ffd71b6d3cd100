// What the adjustment menu needs of the frame presentation: the main sprite
// manager for menus made without one, the 2D view of the stereoscopic eye
// being drawn, and the sprite-font text. The presentation installs its link;
// without one the menu draws in the plain screen view and its text is dropped.
#pragma once

#include <string>

class clSpriteManager;

// One text as the menu hands it to a sprite font.
struct stMenuText {
    clSpriteManager* manager = nullptr;
    int font_type = 0;
    float x = 0.0f, y = 0.0f;  // anchor position in screen pixels
    int datum = 3;             // left edge at x, vertical middle at y
    std::string text;
    bool wide = false;  // no conversion to full-width
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class clMenuScreen {
public:
    virtual ~clMenuScreen();
    virtual clSpriteManager* getMainSpriteManager() = 0;
    // True while a stereoscopic view is drawn: its size rates against the
    // render size and its 2D translation (offset times the 2D ratio).
    virtual bool get2DView(float rate[2], float* tx, float* ty) = 0;
    virtual void drawText(const stMenuText& text) = 0;

    // The installed link, or null. The caller keeps it alive.
    static clMenuScreen* get();
    static void set(clMenuScreen* screen);
};
