// clFrameRate: the game's frame rate as the lower layers read it. The
// application's clAppSystem implements it and registers itself while it
// exists; without one, callers take 60 frames per second (a frame factor of 1).
#pragma once

class clFrameRate {
public:
    virtual ~clFrameRate() = default;
    virtual int getFrameRate() const = 0;
    // Per-frame quantities are scaled by this: 1 at 60 frames per second.
    virtual float getFramePer() const = 0;

    static const clFrameRate* getInstance() { return sm_current; }

protected:
    static void setInstance(const clFrameRate* rate) { sm_current = rate; }

private:
    static inline const clFrameRate* sm_current = nullptr;
};
