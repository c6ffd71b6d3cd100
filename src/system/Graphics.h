// clGraphics: the picture's way to the screen. Each frame is drawn at the
// main screen size into the main buffer (render target 0); flipSequence draws
// that buffer as one quad over the window at the video output size. When both
// sizes match and the refresh flag is clear, frames go straight to the window.
//
// The frame loop's order: bindSequence, the game's and the sprite pass's
// drawing, unbindSequence, flipSequence, then the window's buffer swap.
#pragma once

#include <memory>

#include "common/Singleton.h"
#include "draw/DrawHost.h"
#include "graphics/DrawScreen.h"

class clFader;
class clFrameBufferObject;
class clMonitor3D;
class clSpriteManager;

class clGraphics : public teSingleton<clGraphics>, public clDrawEnvironment {
public:
    clGraphics();  // needs the render-target manager; throws std::out_of_range without it
    ~clGraphics() override;

    void bindSequence();
    void unbindSequence();
    void flipSequence();

    // The sprite pass: beginSprite, every sequence's sprites, drawFader, the
    // error screens, endSprite, then drawSprite draws the default manager and
    // the window-size manager (which collects from one pass to the next).
    void beginSprite();
    void endSprite();
    // step false draws the fade where it stands (the frame's further stereo views).
    void drawFader(bool step = true);
    void drawSprite();
    clSpriteManager* getSpriteManager() const;      // the default manager (2048 entries)
    clSpriteManager* getSpriteManagerReal() const;  // 1312 entries, drawn at the window size
    clFader* getFader() const;
    // The stereoscopic output, created with the graphics object (its settings
    // file decides whether stereo is on).
    clMonitor3D* getMonitor3D() const;

    clFrameBufferObject* getBuffer() const;
    // The last completed frame (the effect hub's reduction buffer in a race).
    unsigned getEnvironmentTexture() const override;

    // Freezes the last picture: no clear at bind, no flip.
    void stoppedBuffer(bool stopped);
    bool isStopped() const;
    // While set every frame goes through the main buffer, cleared at bind.
    void setRefresh(bool refresh);
    bool isRefresh() const;
    bool isSameSize() const;
    // While set the draw step clears colour and depth before the sprite pass,
    // so only the sprites of the frame are seen.
    void setViewClear(bool clear);
    bool isViewClear() const;

    // Writes the colour and/or depth content of the bound framebuffer as 24-bit
    // BMP files; a null name skips that file. False when a named file could
    // not be written whole.
    bool saveBufferBMP(const char* colourFile, const char* depthFile, int x0, int y0, int x1, int y1);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
