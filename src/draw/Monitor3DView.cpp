// Views, eye offsets, projections and the viewport helpers.
#include <cmath>
#include <cstring>

#include "common/ScreenSize.h"
#include "draw/DrawTransform.h"
#include "draw/Monitor3DPimpl.h"

namespace nsMonitor3D {

// Zero, negative values and NaN all become 1; NaN needs the self-comparison because it fails the
// less-than test.
float Size(float mm) { return mm < 1.0f || !(mm == mm) ? 1.0f : mm; }

void BaseColumns(int type, int out[5]) {
    static const int table[4][5] = {
        {1, 1, 0, 0, 0},  // VMJ RRLLL
        {1, 1, 1, 0, 0},  // VMJ RRRLL
        {2, 2, 1, 0, 0},  // VMJ RRMLL
        {0, 1, 2, 3, 4},  // VMJ R2RMLL2
    };
    // Types 2 to 5 select rows 0 to 3, and any other type falls back to row 0.
    const int row = type >= 2 && type <= 5 ? type - 2 : 0;
    for (int i = 0; i < 5; ++i) out[i] = table[row][i];
}

// The order matters: flip, then shift, then erase, so the erase flags refer to final column
// positions. For example 2,2,1,0,0 flipped is 0,0,1,2,2, and a shift of 1 then gives 0,1,2,2,0. An
// erased column holds -1, which matches no view index.
void SwapColumns(const clMonitor3D::stVMJParam& vmj, bool flip, int cols[5]) {
    int a[5];
    for (int i = 0; i < 5; ++i) a[i] = flip ? cols[4 - i] : cols[i];
    const int shift = vmj.shiftPixel;
    // The second modulo handles negative shifts: for i = 0 and a shift of -1, -1 % 5 is -1, and
    // adding 5 gives index 4.
    for (int i = 0; i < 5; ++i) cols[i] = shift != 0 ? a[((i + shift) % 5 + 5) % 5] : a[i];
    for (int i = 0; i < 5; ++i)
        if (vmj.erase[i]) cols[i] = -1;
}

clMatrix44f Inverse(const clMatrix44f& in) {
    clMatrix44f out;
    const float det = nsDrawTransform::Adjugate(in, &out);
    // A singular view gives zero rather than a huge matrix (NaN counts as singular).
    if (!(std::fabs(det) >= 0.00001f)) {
        std::memset(out.data(), 0, sizeof(float) * 16);
        return out;
    }
    for (int i = 0; i < 16; ++i) out[i] /= det;
    return out;
}

}  // namespace nsMonitor3D

using nsMonitor3D::Size;

// Converts the eye spacing from millimetres to game units and spreads the views evenly around the
// centre. With monitorLength 500 and gameScreenLength 5 the scale is 10, so an eyeWidth of 60 at
// ratio 1 gives e = 0.6: two views sit at -0.3 and 0.3, five at -1.2 to 1.2. A view outside the
// type's range gets 0.
float clMonitor3D::stPimpl::EyeOffset(int view) const {
    const stPerspectiveConf& c = blend.current.conf;
    const float s = blend.current.gameScreenLength / (Size(c.monitorLength) * 0.001f);
    const float e = c.eyeWidth * 0.001f * c.parallaxRatio * s;
    switch (live.type) {
        case TYPE_SIDE_BY_SIDE:
        case TYPE_LINE_BY_LINE:
        case TYPE_VMJ_RRLLL:
        case TYPE_VMJ_RRRLL:
            return view == 0 ? -e / 2 : view == 1 ? e / 2 : 0.0f;
        case TYPE_VMJ_RRMLL:
            return view >= 0 && view < 3 ? (view - 1) * e : 0.0f;
        case TYPE_VMJ_R2RMLL2:
            return view >= 0 && view < 5 ? (view - 2) * e : 0.0f;
        default:
            return 0.0f;
    }
}

void clMonitor3D::stPimpl::CalcPerspectiveMatrix() {
    const stParallaxParam& cur = blend.current;
    const stPerspectiveConf& c = cur.conf;
    const float g = cur.gameScreenLength;
    const float s = g / (Size(c.monitorLength) * 0.001f);
    const float W = Size(c.monitorWidth) * 0.001f * s;
    const float H = Size(c.monitorHeight) * 0.001f * s;
    const float n = c.nearClip, f = c.farClip;
    float fn = f - n;
    // Near and far planes that coincide would divide by zero, so the gap is held to at least 0.001
    // with its sign kept; NaN becomes 0.001.
    if (!(std::fabs(fn) >= 0.001f)) fn = fn < 0.0f ? -0.001f : 0.001f;
    for (int i = 0; i < VIEW_MAX; ++i) {
        float* m = projection[i].data();
        std::memset(m, 0, sizeof(float) * 16);
        m[0] = 2.0f * g / W;
        m[5] = 2.0f * g / H;
        // This skew offsets the sideways eye move made in SetupActiveViewMatrix, so a point at
        // distance gameScreenLength lands at the same screen x in every view and has no parallax
        // there.
        m[8] = -2.0f * (c.offsetX + EyeOffset(i)) / W;
        m[9] = 2.0f * c.offsetY / H;
        m[10] = -(f + n) / fn;
        m[11] = -1.0f;
        m[14] = -2.0f * f * n / fn;
        m[15] = 1.0f;  // as the effects and model drawing expect
    }
}

int clMonitor3D::GetScreenMax() const { return m_p->Flat() ? 1 : m_p->TypeViews(); }

// A bound full-size target counts as view 0 and takes precedence; otherwise the lowest bound view
// wins, and -1 means none is bound.
int clMonitor3D::GetActiveScreenNo() const {
    const stPimpl& p = *m_p;
    if (p.fullBound) return 0;
    for (int i = 0; i < VIEW_MAX; ++i)
        if (p.viewBound[i]) return i;
    return -1;
}

void clMonitor3D::GetVMJColumnViews(int out[5]) const {
    nsMonitor3D::BaseColumns(m_p->live.type, out);
    nsMonitor3D::SwapColumns(m_p->live.vmj, m_p->live.flip, out);
}

// Only the interleaved types can leave a view without columns. With columns 2,2,1,0,0 and the
// third erased, view 1 is unused and gives false. Out-of-range views, including -1 from
// GetActiveScreenNo, count as used.
bool clMonitor3D::IsUseScreen(int view) const {
    const stPimpl& p = *m_p;
    if (!p.live.use3D || p.Flat() || view < 0 || view >= VIEW_MAX) return true;
    if (p.live.type < TYPE_VMJ_RRLLL || p.live.type > TYPE_VMJ_R2RMLL2) return true;
    int cols[5];
    GetVMJColumnViews(cols);
    for (int c : cols)
        if (c == view) return true;
    return false;
}

bool clMonitor3D::IsUseActiveScreen() const { return IsUseScreen(GetActiveScreenNo()); }

bool clMonitor3D::GetPerspectiveMatrix(int view, clMatrix44f* out) const {
    if (!out || view < 0 || view >= GetScreenMax()) return false;
    *out = m_p->projection[view];
    return true;
}

bool clMonitor3D::GetActivePerspectiveMatrix(clMatrix44f* out) const {
    const int v = GetActiveScreenNo();
    return v >= 0 && GetPerspectiveMatrix(v, out);
}

// Inverts the view to get the camera's placement, moves it along its own right axis by the eye
// offset, and inverts back. With no view bound the offset is 0.
bool clMonitor3D::SetupActiveViewMatrix(clMatrix44f* out, const clMatrix44f& view) const {
    if (!out) return false;
    if (m_p->Flat()) {
        *out = view;
        return true;
    }
    clMatrix44f world = nsMonitor3D::Inverse(view);
    float* w = world.data();
    float rx = w[0], ry = w[1], rz = w[2];
    const float len = std::sqrt(rx * rx + ry * ry + rz * rz);
    // Normalising keeps a scale in the view from stretching the eye offset. A singular view
    // inverts to all zeros, so the length is 0 here and the output ends up zero too.
    if (len != 0.0f) rx /= len, ry /= len, rz /= len;
    const int active = GetActiveScreenNo();
    const float x = active >= 0 ? m_p->EyeOffset(active) : 0.0f;
    w[12] += rx * x;
    w[13] += ry * x;
    w[14] += rz * x;
    *out = nsMonitor3D::Inverse(world);
    return true;
}

// Gives the sideways shift of the 2D layer in metres, without the parallax ratio or game scale
// that EyeOffset applies. An eyeWidth of 60 gives -0.03 for view 0 and 0.03 for view 1 of a
// two-view type. Flat display or no bound view gives 0 and still returns true.
bool clMonitor3D::GetActive2DTranslate(float* x, float* y) const {
    const stPimpl& p = *m_p;
    float k = 0.0f;
    const int v = GetActiveScreenNo();
    if (!p.Flat() && v >= 0) {
        switch (p.live.type) {
            case TYPE_SIDE_BY_SIDE:
            case TYPE_LINE_BY_LINE:
            case TYPE_VMJ_RRLLL:
            case TYPE_VMJ_RRRLL:
                k = v == 0 ? 0.5f : v == 1 ? -0.5f : 0.0f;
                break;
            case TYPE_VMJ_RRMLL:
                k = v < 3 ? static_cast<float>(1 - v) : 0.0f;
                break;
            case TYPE_VMJ_R2RMLL2:
                k = static_cast<float>(2 - v);
                break;
            default:
                break;
        }
    }
    if (x) *x = -(p.blend.current.conf.eyeWidth * 0.001f * k);
    if (y) *y = 0.0f;
    return true;
}

float clMonitor3D::GetEyeOffset(int view) const { return m_p->EyeOffset(view); }

namespace {
// The full-size target while stereo is off or flat, else the view's own.
const clFrameBufferObject* ViewTarget(const clMonitor3D& m, const clMonitor3D::stPimpl& p, int view) {
    if (!p.live.use3D || p.Flat()) return p.full.get();
    if (view < 0 || view >= m.GetScreenMax()) return nullptr;
    return p.view[view].get();
}
}  // namespace

bool clMonitor3D::GetViewport(int view, int out[4]) const {
    const clFrameBufferObject* t = ViewTarget(*this, *m_p, view);
    if (!out || !t) return false;
    out[0] = out[1] = 0;
    out[2] = t->getWidth();
    out[3] = t->getHeight();
    return true;
}

bool clMonitor3D::GetActiveViewport(int out[4]) const {
    const int v = GetActiveScreenNo();
    // With no view bound, view 0 stands in only while 3D or its setting is off; otherwise the call
    // fails and leaves out untouched.
    return (v >= 0 || !Use3D() || !UseSetting()) && GetViewport(v < 0 ? 0 : v, out);
}

bool clMonitor3D::GetViewSizeRate(int view, float out[2]) const {
    const clFrameBufferObject* t = ViewTarget(*this, *m_p, view);
    if (!out || !t) return false;
    // Every view pass is laid out at the 2D size; the rate fits it into the target.
    out[0] = static_cast<float>(t->getWidth()) / static_cast<float>(SCREEN_W > 0 ? SCREEN_W : 1);
    out[1] = static_cast<float>(t->getHeight()) / static_cast<float>(SCREEN_H > 0 ? SCREEN_H : 1);
    return true;
}

bool clMonitor3D::GetActiveViewSizeRate(float out[2]) const {
    const int v = GetActiveScreenNo();
    return v >= 0 && GetViewSizeRate(v, out);
}

bool clMonitor3D::GetMapRenderSpaceParam(int out[4], clMatrix44f* scale, clMatrix44f* shift, int w,
                                         int h) const {
    if (!scale || !shift) return false;
    const stSetting& s = m_p->live;
    const float side = s.mapSideSpace, top = s.mapTopSpace, bottom = s.mapBottomSpace;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (out) {
        out[0] = static_cast<int>(side);
        out[1] = static_cast<int>(bottom);
        out[2] = static_cast<int>(fw - 2.0f * side);
        out[3] = static_cast<int>(fh - top - bottom);
    }
    float* m = scale->data();
    std::memset(m, 0, sizeof(float) * 16);
    const float rw = fw - 2.0f * side, rh = fh - top - bottom;
    // Margins that use up the whole width or height would divide by zero, so that axis keeps a
    // scale of 1.
    m[0] = rw != 0.0f ? fw / rw : 1.0f;
    m[5] = rh != 0.0f ? fh / rh : 1.0f;
    m[10] = m[15] = 1.0f;
    shift->identity();
    shift->data()[13] = fh != 0.0f ? (top - bottom) / fh : 0.0f;
    return true;
}

bool clMonitor3D::UseDepthBuffer() const { return m_p->live.use3D && m_p->live.type == TYPE_NFV; }
