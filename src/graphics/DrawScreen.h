// clDrawScreen: a full-screen quad over the unit square, drawn with an
// orthographic 0..1 view. POLY_DATA is the template the presentation and the
// stencil shadows copy.
#pragma once

struct clDrawScreen {
    struct stVertex {
        float x, y, u, v;
    };
    int texture;  // GL texture name; 0 draws untextured
    int kind;     // index into {POINTS, LINES, LINE_STRIP, TRIANGLES, TRIANGLE_STRIP, QUADS}
    stVertex vertex[4];
    float color[4];
    bool depth_test;

    unsigned getMode() const;  // the GL primitive of kind
    // glBegin/glEnd of the four vertices, with texture coordinates when textured.
    void drawVertices() const;

    static const clDrawScreen POLY_DATA;
};
