// One immediate-mode primitive over the render state: PreDraw sets up the
// state for a glBegin/glEnd (no culling, flat shading, no lighting, the
// vertex colour, the 2D texture when its name is positive) on a pushed render state and
// returns the GL primitive; the caller emits the vertices and pops the
// render state after glEnd.
#pragma once

#include "common/Vector.h"

namespace DrawPolygon {
enum emDrawType { POINTS, LINES, LINE_STRIP, TRIANGLES, TRIANGLE_STRIP, QUADS };
}

class clDrawPolygonInterface {
public:
    // A kind outside the six draws points.
    static unsigned PreDraw(int texture, DrawPolygon::emDrawType kind, const clVector4f& colour,
                            bool depthTest);
};
