// clEffectFrameBufferObject: one render-target set of the effect pipeline.
// It pairs a handle on the manager's shared target of one id with targets of
// its own for the views of a stereoscopic monitor; a pass takes the target in
// force by one of two rules and never looks at the list itself. Without the
// render-target manager the set holds nothing and every pass skips it.
#pragma once

#include <memory>
#include <vector>

#include "graphics/FrameBufferObject.h"

class clMonitor3D;

class clEffectFrameBufferObject {
public:
    explicit clEffectFrameBufferObject(emFrameBufferID id);
    ~clEffectFrameBufferObject();
    clEffectFrameBufferObject(const clEffectFrameBufferObject&) = delete;
    clEffectFrameBufferObject& operator=(const clEffectFrameBufferObject&) = delete;

    // The manager's record of the id with its size scaled from the render size
    // to a width x height view; false without the manager.
    static bool MakeParam(emFrameBufferID id, int width, int height, stFrameBufferObjectParam* out);

    // Replaces the per-view targets with `count` new ones sized for the view.
    void ResetViews(int count, int width, int height);

    // Shared rule: per-view target 0 while the stereoscopic settings apply, else the main target.
    clFrameBufferObject* GetShared() const;
    // Per-view rule: per-view target `screen` while the settings apply and it exists, else the main target.
    clFrameBufferObject* GetPerView(int screen) const;

    clFrameBufferObject* GetMain() const { return m_main.get(); }
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    clFrameBufferObject* GetView(int i) const;
    emFrameBufferID GetId() const { return m_id; }

private:
    emFrameBufferID m_id;
    std::vector<std::unique_ptr<clFrameBufferObject>> m_views;
    std::unique_ptr<clFrameBufferObject> m_main;
};

namespace nsEffectView {
// The stereoscopic monitor while it draws several views with its settings in
// force (Use3D and UseSetting), else null.
clMonitor3D* StereoInUse();
// The size of the monitor's view target 0, else the render size.
void FirstViewSize(int* width, int* height);
// The views the per-view sets make: the monitor type's count (at least 1), 2 without a monitor.
int ViewCount();
}  // namespace nsEffectView
