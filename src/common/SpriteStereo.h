// clSpriteStereo: what the sprite layer reads of the stereoscopic display,
// which lives above it. The display registers itself while the graphics
// object owns it; without one the sprite layer draws one flat view.
#pragma once

class clSpriteStereo {
public:
    virtual ~clSpriteStereo() = default;
    virtual bool Use3D() const = 0;
    virtual bool UseSetting() const = 0;  // not flat
    // The bound view's size over the 2D layout size; false when no view is bound.
    virtual bool GetActiveViewSizeRate(float rate[2]) const = 0;
    virtual bool GetActive2DTranslate(float* x, float* y) const = 0;
    // Of the blended set in use.
    virtual float Get2DRatio() const = 0;
    virtual float Get2DLayerRatio(int layer) const = 0;
    virtual float GetParallaxRatio() const = 0;
    virtual bool IsNFV() const = 0;  // the lens type: the depth pass, no shift

    static const clSpriteStereo* get() { return sm_current; }
    static void set(const clSpriteStereo* stereo) { sm_current = stereo; }

private:
    static inline const clSpriteStereo* sm_current = nullptr;
};
