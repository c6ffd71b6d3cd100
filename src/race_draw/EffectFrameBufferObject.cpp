/*
 * Keeps one effect buffer in two forms: a main one made from a managed buffer's id, and a set of
 * per-view ones created by ResetViews. GetShared and GetPerView choose between them at each call
 * by asking StereoInUse, so callers need not know the display mode. The object owns all these
 * buffers, and the getters hand out plain pointers.
 */
#include "race_draw/EffectFrameBufferObject.h"

#include <algorithm>

#include "common/ScreenSize.h"
#include "draw/Monitor3D.h"
#include "graphics/FrameBufferObjectManager.h"
#include "system/ProgramEntry.h"

clEffectFrameBufferObject::clEffectFrameBufferObject(emFrameBufferID id) : m_id(id) {
    m_views.reserve(5);
    const clFrameBufferObjectManager* manager = clFrameBufferObjectManager::getInstance();
    // An id outside the manager's range leaves the main buffer null, and the getters that fall
    // back to it then return null.
    if (manager && id >= 0 && id < manager->getCount()) m_main.reset(new clFrameBufferObject(id));
}

clEffectFrameBufferObject::~clEffectFrameBufferObject() {
    m_views.clear();
    m_main.reset();
}

bool clEffectFrameBufferObject::MakeParam(emFrameBufferID id, int width, int height,
                                          stFrameBufferObjectParam* out) {
    const clFrameBufferObjectManager* manager = clFrameBufferObjectManager::getInstance();
    if (!out || !manager || id < 0 || id >= manager->getCount()) return false;
    stFrameBufferObjectParam p = manager->get(id)->getParam();
    const float rw = static_cast<float>(SCREEN_RENDER_W > 0 ? SCREEN_RENDER_W : 1);
    const float rh = static_cast<float>(SCREEN_RENDER_H > 0 ? SCREEN_RENDER_H : 1);
    // Keeps the managed buffer's proportion to the render size: a 640 wide buffer at render width
    // 1280 becomes 200 for a view 400 wide. The minimum of 1 stops a tiny view from rounding down
    // to zero.
    p.width = std::max(1, static_cast<int>(static_cast<float>(p.width) * static_cast<float>(width) / rw));
    p.height = std::max(1, static_cast<int>(static_cast<float>(p.height) * static_cast<float>(height) / rh));
    *out = p;
    return true;
}

void clEffectFrameBufferObject::ResetViews(int count, int width, int height) {
    stFrameBufferObjectParam p;
    const bool ok = MakeParam(m_id, width, height, &p);
    // The old views are destroyed even when no parameters could be made, so pointers from earlier
    // getter calls end here and lookups fall back to the main buffer.
    m_views.clear();
    if (!ok) return;
    for (int i = 0; i < count; ++i) {
        m_views.emplace_back(new clFrameBufferObject(p));
        m_views.back()->setId(m_id);
    }
}

// Unlike the two getters below, this ignores the stereo state and has no fallback: an index out of
// range gives null.
clFrameBufferObject* clEffectFrameBufferObject::GetView(int i) const {
    return i >= 0 && i < GetViewCount() ? m_views[i].get() : nullptr;
}

clFrameBufferObject* clEffectFrameBufferObject::GetShared() const {
    if (!m_views.empty() && nsEffectView::StereoInUse()) return m_views[0].get();
    return m_main.get();
}

clFrameBufferObject* clEffectFrameBufferObject::GetPerView(int screen) const {
    if (screen >= 0 && screen < GetViewCount() && nsEffectView::StereoInUse()) return m_views[screen].get();
    return m_main.get();
}

namespace nsEffectView {

clMonitor3D* StereoInUse() {
    clMonitor3D* m = GetGraphicsMonitor3D();
    // Returns the monitor only when it exists and both its 3D checks pass, so the result serves as
    // a condition as well as a pointer.
    return m && m->Use3D() && m->UseSetting() ? m : nullptr;
}

void FirstViewSize(int* width, int* height) {
    int w = SCREEN_RENDER_W, h = SCREEN_RENDER_H;
    if (const clMonitor3D* m = GetGraphicsMonitor3D())
        if (const clFrameBufferObject* t = m->GetMonitorTypeFBO(0)) {
            w = t->getWidth();
            h = t->getHeight();
        }
    if (width) *width = w;
    if (height) *height = h;
}

int ViewCount() {
    const clMonitor3D* m = GetGraphicsMonitor3D();
    // Without a monitor the answer is two views; with one, at least one.
    if (!m) return 2;
    return std::max(1, clMonitor3D::GetScreenMax(m->GetMonitorType()));
}

}  // namespace nsEffectView
