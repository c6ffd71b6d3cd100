/*
 * Supplies the unit-square template quad and draws a quad's four vertices in immediate mode;
 * colour, depth test and texture binding are left to the caller.
 */
#include "graphics/DrawScreen.h"

#include "graphics/GL.h"

// Kind 4 is a triangle strip, so the zigzag vertex order makes its two triangles fill the square.
const clDrawScreen clDrawScreen::POLY_DATA = {
    0, 4, {{0, 1, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}}, {1, 1, 1, 1}, false,
};

unsigned clDrawScreen::getMode() const {
    static const GLenum modes[6] = {GL_POINTS,    GL_LINES,          GL_LINE_STRIP,
                                    GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_QUADS};
    return kind >= 0 && kind < 6 ? modes[kind] : GL_TRIANGLE_STRIP;
}

void clDrawScreen::drawVertices() const {
    glBegin(getMode());
    for (const stVertex& v : vertex) {
        if (texture != 0) glTexCoord2f(v.u, v.v);
        glVertex2f(v.x, v.y);
    }
    glEnd();
}
