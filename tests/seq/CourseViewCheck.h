// What the courseview tests read back of a drawn frame: its pixels, where a
// world point projects through the scene's matrices, whether a building of
// the generated city hides it, and the authored effects' on-screen check.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "courseview/CourseView.h"
#include "graphics/GL.h"
#include "mkdata/CityLayout.h"
#include "particle/Effect.h"
#include "particle/XclManager.h"
#include "seq/RaceScene.h"

namespace nsCourseViewCheck {

struct stRGB {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// The frame just drawn, read back (y from the top), and where a world point
// shows in it through the scene's matrices.
struct stFrame {
    std::vector<uint8_t> px;
    clMatrix44f view, proj;
    explicit stFrame(clRaceScene& scene)
        : px(static_cast<size_t>(nsCourseView::WIDTH) * nsCourseView::HEIGHT * 4),
          view(scene.GetViewMatrix()),
          proj(scene.GetProjectionMatrix()) {
        glReadPixels(0, 0, nsCourseView::WIDTH, nsCourseView::HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    static clVector4f Mul(const clMatrix44f& m, const clVector4f& v) {
        return clVector4f(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
    }
    // Inside the frame and in front of the camera, nearer than `range`.
    bool Project(const clVector3f& p, float range, int* x, int* y) const {
        const clVector4f e = Mul(view, clVector4f(p.x, p.y, p.z, 1));
        if (-e.z < 5 || -e.z > range) return false;
        const clVector4f c = Mul(proj, e);
        if (c.w <= 0) return false;
        const float nx = c.x / c.w, ny = c.y / c.w;
        if (std::fabs(nx) > 0.95f || std::fabs(ny) > 0.95f) return false;
        *x = static_cast<int>((nx + 1) * 0.5f * nsCourseView::WIDTH);
        *y = static_cast<int>((1 - ny) * 0.5f * nsCourseView::HEIGHT);
        return true;
    }
    stRGB At(int x, int y) const {
        const size_t i = 4 * (static_cast<size_t>(nsCourseView::HEIGHT - 1 - y) * nsCourseView::WIDTH + x);
        return {px[i], px[i + 1], px[i + 2]};
    }
};

inline int Diff(const stRGB& a, const stRGB& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Whether a building block of the generated city stands between the eye and
// p: the segment clipped to each block's footprint (a convex quad), then its
// height there compared with the block's.
inline bool BehindABuilding(int course, const clVector3f& eye, const clVector3f& p) {
    const float dx = p.x - eye.x, dz = p.z - eye.z;
    for (const nsMkdata::stCityBlock& b : nsMkdata::CityLayout(course).blocks) {
        float t0 = 0, t1 = 1;
        float turn = 0;  // the corners' winding
        for (int i = 0; i < 4; ++i) {
            const stVector2 &a = b.corner[i], &c = b.corner[(i + 1) % 4], &d = b.corner[(i + 2) % 4];
            turn += (c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x);
        }
        for (int i = 0; i < 4 && t0 <= t1; ++i) {
            const stVector2 &a = b.corner[i], &c = b.corner[(i + 1) % 4];
            // Inside: on the winding's side of edge a->c.
            const float ex = c.x - a.x, ez = c.y - a.y;
            const float s = turn > 0 ? 1.0f : -1.0f;
            const float f0 = s * (ex * (eye.z - a.y) - ez * (eye.x - a.x));
            const float df = s * (ex * dz - ez * dx);
            if (std::fabs(df) < 1e-9f) {
                if (f0 < 0) t1 = -1;
            } else if (df > 0) {
                t0 = std::max(t0, -f0 / df);
            } else {
                t1 = std::min(t1, -f0 / df);
            }
        }
        if (t0 > t1) continue;
        const float y = std::min(eye.y + (p.y - eye.y) * t0, eye.y + (p.y - eye.y) * t1);
        if (y < b.ground + b.height) return true;
    }
    return false;
}

// The course's authored effects: every so often the frame is drawn again
// with them held back, and the pixels where their live particles project,
// in view and not behind a building, must differ between the two pictures.
struct stEffectWatch {
    int course = 0;
    std::vector<int> inView, seen;  // by placement row: frames compared, frames it showed on
    int compared = 0;               // frames drawn twice

    void Frame(int frame, clRaceScene& scene) {
        clXclManager* xcl = clXclManager::getInstance();
        if (!xcl || frame % 30 != 0) return;
        const stFrame with(scene);
        const clMatrix44f world = with.view.inverse();
        const clVector3f eye(world[12], world[13], world[14]);
        struct stAt {
            int row, x, y;
        };
        std::vector<stAt> at;
        std::vector<clEffect*> drawn;
        for (clEffect* e : xcl->effects()) {
            if (!e->m_Started || !e->isPlaying() || e->m_PlacementID < 0) continue;
            drawn.push_back(e);
            for (const auto& emitter : e->m_EmitterList)
                for (const clParticleObject* p : emitter->m_ActiveList) {
                    const clMatrix44f& m = p->GetMatrix().m;
                    int x = 0, y = 0;
                    const clVector3f w(m[12], m[13], m[14]);
                    if (with.Project(w, 4000, &x, &y) && !BehindABuilding(course, eye, w))
                        at.push_back({e->m_PlacementID, x, y});
                }
        }
        if (at.empty()) return;
        for (clEffect* e : drawn) e->m_Started = false;
        scene.Draw();
        glFinish();
        const stFrame without(scene);
        for (clEffect* e : drawn) e->m_Started = true;
        ++compared;
        std::vector<int> shown, counted;
        for (const stAt& a : at) {
            const size_t row = static_cast<size_t>(a.row);
            if (row >= inView.size()) inView.resize(row + 1), seen.resize(row + 1);
            if (std::find(counted.begin(), counted.end(), a.row) == counted.end()) counted.push_back(a.row), ++inView[row];
            // A few pixels round the particle's centre: a sign's letters have dark gaps.
            int most = 0;
            for (int y = std::max(0, a.y - 3); y <= std::min(nsCourseView::HEIGHT - 1, a.y + 3); ++y)
                for (int x = std::max(0, a.x - 3); x <= std::min(nsCourseView::WIDTH - 1, a.x + 3); ++x)
                    most = std::max(most, Diff(with.At(x, y), without.At(x, y)));
            if (most > 30 &&
                std::find(shown.begin(), shown.end(), a.row) == shown.end())
                shown.push_back(a.row), ++seen[row];
        }
    }
    int InView(int row) const { return row < static_cast<int>(inView.size()) ? inView[static_cast<size_t>(row)] : 0; }
    int Seen(int row) const { return row < static_cast<int>(seen.size()) ? seen[static_cast<size_t>(row)] : 0; }
};

}  // namespace nsCourseViewCheck
