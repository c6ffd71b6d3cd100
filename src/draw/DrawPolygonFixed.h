// clDrawPolygonFixed<N, V>: an immediate-mode polygon of fixed capacity for
// the effects that rewrite a few vertices every frame (shadows, flares). It
// holds its vertices in place, so drawing allocates nothing.
// - V = DrawPolygon::stVertex3D (x, y, z, u, v) draws under the matrices in
//   force;
// - V = DrawPolygon::stVertex (x, y, u, v) draws in screen units: an
//   orthographic SCREEN_W x SCREEN_H projection, origin at the bottom left.
// Drawing goes through clDrawPolygonInterface::PreDraw and leaves the render
// state and the matrix stacks as it found them. Only a positive texture name
// is bound (and texture coordinates sent); 0 or a negative name draws plain.
#pragma once

#include "common/Vector.h"
#include "draw/DrawPolygonInterface.h"

namespace DrawPolygon {

struct stVertex {
    float x, y, u, v;
};

struct stVertex3D {
    float x, y, z, u, v;
};

void Draw(const stVertex* vertices, int count, int texture, emDrawType type, const clVector4f& colour,
          bool depthTest);
void Draw(const stVertex3D* vertices, int count, int texture, emDrawType type, const clVector4f& colour,
          bool depthTest);

}  // namespace DrawPolygon

template <int N, class V>
class clDrawPolygonFixed {
public:
    static_assert(N > 0, "a polygon needs vertices");
    enum { VERTEX_COUNT = N };

    void draw() const { DrawPolygon::Draw(vertex, N, texture, type, color, depthTest); }

    int texture = 0;  // GL texture name
    DrawPolygon::emDrawType type = DrawPolygon::TRIANGLE_STRIP;
    V vertex[N] = {};
    clVector4f color{1.0f, 1.0f, 1.0f, 1.0f};
    bool depthTest = false;
};
