// The stereoscopic display's private record, shared by its source files.
#pragma once

#include <memory>
#include <string>

#include "common/Shader.h"
#include "common/SpriteStereo.h"
#include "draw/Monitor3D.h"
#include "graphics/FrameBufferObject.h"

// The blend towards the strength's parameter set.
struct clMonitor3DInterporate {
    clMonitor3D::stParallaxParam current, target, from, base;
    float changeTime = 1.0f, sceneChangeTime = 1.0f;
    float elapsed = 0.0f;
    bool enabled = true;
    int mode = 0;  // 0 change time, 1 hold, 2 scene change time then 0
    bool sceneEnded = false;

    void Step(float frameSec);
};

// The sprite layer's view of the display.
class clMonitor3DSpriteStereo : public clSpriteStereo {
public:
    explicit clMonitor3DSpriteStereo(const clMonitor3D& m) : m_m(m) {}
    bool Use3D() const override { return m_m.Use3D(); }
    bool UseSetting() const override { return m_m.UseSetting(); }
    bool GetActiveViewSizeRate(float rate[2]) const override { return m_m.GetActiveViewSizeRate(rate); }
    bool GetActive2DTranslate(float* x, float* y) const override { return m_m.GetActive2DTranslate(x, y); }
    float Get2DRatio() const override { return m_m.Get2DRatio(clMonitor3D::SWITCH_CURRENT); }
    float Get2DLayerRatio(int layer) const override {
        return m_m.Get2DLayerRatio(layer, clMonitor3D::SWITCH_CURRENT);
    }
    float GetParallaxRatio() const override {
        return m_m.GetPerspectiveConf(clMonitor3D::SWITCH_CURRENT)->parallaxRatio;
    }
    bool IsNFV() const override { return m_m.GetMonitorType() == clMonitor3D::TYPE_NFV; }

private:
    const clMonitor3D& m_m;
};

struct clMonitor3D::stPimpl {
    enum { PROGRAM_COUNT = 7 };

    explicit stPimpl(const clMonitor3D& m) : spriteStereo(m) {}
    clMonitor3DSpriteStereo spriteStereo;

    std::string path;
    stSetting live, pending, saved;
    bool pushed = false;
    bool sideParallaxLine = true;
    clMonitor3DInterporate blend;
    clMatrix44f projection[VIEW_MAX];

    std::unique_ptr<clFrameBufferObject> view[VIEW_MAX];
    bool viewBound[VIEW_MAX] = {};
    std::unique_ptr<clFrameBufferObject> full;
    bool fullBound = false;
    std::unique_ptr<clShader> program[PROGRAM_COUNT];  // ids 41..47

    const stParallaxParam& LiveSetOfSwitch() const {
        return live.parallax[live.sw == SWITCH_3D_MAX ? PARALLAX_MAX : PARALLAX_NORMAL];
    }
    bool Flat() const;
    // The view count of the live type, flat or not.
    int TypeViews() const { return GetScreenMax(static_cast<enMonitorType>(live.type)); }
    // Eye offset of a view of the live type from the blended set.
    float EyeOffset(int view) const;
    void CalcPerspectiveMatrix();
    // The target a view binds: the full-size one while flat.
    clFrameBufferObject* TargetOf(int view, bool** flag);
    void BuildTargets();
    void DeleteTargets();
    void BuildPrograms();
};

namespace nsMonitor3D {
// 1 mm and 0.001 units as the least sizes the formulas divide by.
float Size(float mm);
// The base views of the five interleave columns of a slanted type.
void BaseColumns(int type, int out[5]);
// Flip, shift and erase applied to a column list.
void SwapColumns(const clMonitor3D::stVMJParam& vmj, bool flip, int cols[5]);
// General inverse by cofactors; all zeros when |det| < 0.00001.
clMatrix44f Inverse(const clMatrix44f& m);
}  // namespace nsMonitor3D
