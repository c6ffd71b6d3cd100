/*
 * Carries a particle from its matrix to vertices in the buffer. The draw kind selects how the
 * world matrix is built, the four corners are transformed by it, and they are appended with one
 * colour. All state is static and shared, so the view and camera must be set before the particles
 * that use them. Texture slot and blend mode take effect at the flush: call drawVBO before
 * changing either, or quads already waiting are drawn with the new values. Without createVBO
 * first, quads are dropped.
 */
#include "particle/XclRender.h"

#include <cmath>

#include "draw/DrawPolygonVBO.h"
#include "graphics/GL.h"
#include "particle/Particle.h"

xclMatrix xclRender::m_ViewMtx;
xclMatrix xclRender::m_WorldMatrix;
xclVector3 xclRender::m_CameraPos;
xclVector3 xclRender::m_CameraLookAt;
int32_t xclRender::m_GLTexId = -1;
// Modes from 5 up mean no blending, so drawing is opaque until a mode is set.
uint32_t xclRender::m_BlendMode = 5;
bool xclRender::m_AlphaBlend = true;
int32_t xclRender::m_CullMode = 2;
XCL_ENABLE xclRender::m_ZWriteEnable = XCL_ENABLE_ON;
XCL::emTextureWrappingMode xclRender::m_TexWrappingMode = XCL::TEXTURE_WRAP_REPEAT;
int32_t xclRender::m_BorderColor = 0;
std::unique_ptr<clDrawPolygonVBO> xclRender::m_pVBO;
xclMatrix xclRender::s_viewRotationInverse;

namespace {
constexpr float kDegree = 3.14159265358979f / 180.0f;

// In a matrix that scales and then rotates, the length of row r is the scale along axis r. The
// sign is lost, so a mirrored scale comes out positive.
float RowLength(const xclMatrix& p, int r) {
    return std::sqrt(p[4 * r] * p[4 * r] + p[4 * r + 1] * p[4 * r + 1] + p[4 * r + 2] * p[4 * r + 2]);
}

xclMatrix ScaleOfRows(const xclMatrix& p) {
    xclMatrix s;
    s.scale(xclVector3(RowLength(p, 0), RowLength(p, 1), RowLength(p, 2)));
    return s;
}

xclMatrix TranslationOf(const xclMatrix& p) {
    xclMatrix t;
    t.translate(xclVector3(p[12], p[13], p[14]));
    return t;
}
}  // namespace

namespace XCL {

// Kinds 2 and 3 keep only the scale and translation of p and put their own rotation in place of
// the one it holds. Other kinds use p as it is. Rotations in param are in degrees.
xclMatrix QuadWorldMatrix(const xclMatrix& p, const stXCLParticleLoadParam& record,
                          const stXCLParticleDrawParam& param) {
    if (record.drawKind == 2) {
        // V' x S x Rz x T: S x Rz scales Rz's rows, V' turns them, T is row 3.
        xclMatrix rz;
        rz.rotateZ(-param.rotation.z * kDegree);
        const float s[3] = {RowLength(p, 0), RowLength(p, 1), RowLength(p, 2)};
        const xclMatrix& v = xclRender::s_viewRotationInverse;
        // Starts as the identity, so the fourth column is already right and the loops fill only
        // the 3x3 part.
        xclMatrix w;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                w[4 * r + c] = v[4 * r] * s[0] * rz[c] + v[4 * r + 1] * s[1] * rz[4 + c] + v[4 * r + 2] * s[2] * rz[8 + c];
        w[12] = p[12];
        w[13] = p[13];
        w[14] = p[14];
        return w;
    }
    if (record.drawKind == 3) {
        // The yaw comes from the horizontal part of the camera direction; d.y is ignored, so
        // looking up or down does not tilt the quad. A direction of (1, y, 0) gives -1.5708 and
        // (-1, y, 0) gives +1.5708. At d.x = 0 there is no turn and no division.
        const xclVector3 d = xclRender::m_CameraLookAt - xclRender::m_CameraPos;
        xclMatrix ry;
        if (d.x > 0.0f)
            ry.rotateY(-std::atan(d.z / d.x) - 1.5707964f);
        else if (!(d.x == 0.0f))  // below 0, or not a number
            ry.rotateY(-std::atan(d.z / d.x) + 1.5707964f);
        xclMatrix rx, rz;
        rx.rotateX(param.rotation.x * kDegree);
        rz.rotateZ(param.rotation.z * kDegree);
        // Kept as authored: the X rotation enters twice.
        xclMatrix w = ScaleOfRows(p) * ry;
        // The left factor applies first, so a corner goes through X, Z, X again, scale, yaw and
        // translation. With rotation.z = 0, a rotation.x of 30 tilts the quad by 60 degrees.
        w = rx * w;
        w = (rx * rz) * w;
        return w * TranslationOf(p);
    }
    return p;
}

void DrawParticleSquarePolygon(const xclMatrix& p, const stXCLParticleLoadParam& record,
                               const stXCLParticleDrawParam& param) {
    xclRender::SetWorldMatrix(QuadWorldMatrix(p, record, param));
    // The quad is 2 units wide, and a pivot of (0.5, 0.5) centres it. pivotX = 0 gives ox = 0.5,
    // so x runs from -0.5 to 1.5. The shift is in local units and therefore scales and turns with
    // the quad.
    const float ox = 0.5f - record.pivotX, oy = record.pivotY - 0.5f;
    const xclVector3 pos[4] = {xclVector3(-1 + ox, 1 + oy, 0), xclVector3(-1 + ox, -1 + oy, 0),
                               xclVector3(1 + ox, -1 + oy, 0), xclVector3(1 + ox, 1 + oy, 0)};
    const xclVector3 n(0, 0, -1);
    const xclVector3 normals[4] = {n, n, n, n};
    // The corners run around the quad, while texCoord holds the two left corners and then the two
    // right ones from the top; hence 3 before 2.
    const clVector2f uvs[4] = {param.texCoord[0], param.texCoord[1], param.texCoord[3], param.texCoord[2]};
    xclRender::DrawSquareMesh(pos, normals, uvs, param.color);
}

void ParticleRender(const xclMatrix& p, const stXCLParticleLoadParam& record, const stXCLParticleDrawParam& param) {
    switch (record.drawKind) {
        case 1:
        case 2:
        case 3:
            DrawParticleSquarePolygon(p, record, param);
            break;
        default:  // points and models are not drawn
            break;
    }
}

void DrawParticlePoint(const xclMatrix&, uint32_t) {}
void DrawParticleModel(const xclMatrix&, const stXCLParticleLoadParam&, const stXCLParticleDrawParam&) {}

}  // namespace XCL

void xclRender::SetWorldMatrix(const xclMatrix& m) { m_WorldMatrix = m; }

void xclRender::SetViewMatrix(const xclMatrix& m) {
    m_ViewMtx = m;
    s_viewRotationInverse = m;
    // The translation must go before inverting, or the camera's position would enter the inverse.
    // If the view is degenerate the inverse is zero, and kind 2 quads shrink to a point at their
    // translation.
    s_viewRotationInverse[12] = s_viewRotationInverse[13] = s_viewRotationInverse[14] = 0.0f;
    s_viewRotationInverse.inverse();
}

void xclRender::DrawSquareMesh(const xclVector3* positions, const xclVector3* normals, const clVector2f* uvs,
                               uint32_t colour) {
    stMeshVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = m_WorldMatrix.transformVector(positions[i]);
        v[i].normal = normals[i];
        v[i].uv = uvs[i];
    }
    // The colour is packed as 0xAARRGGBB: 0x80FF4000 gives alpha from 128, red from 255, green
    // from 64 and blue from 0.
    const float a = static_cast<float>(colour >> 24) * xclColor::kByte;
    const float r = static_cast<float>((colour >> 16) & 255) * xclColor::kByte;
    const float g = static_cast<float>((colour >> 8) & 255) * xclColor::kByte;
    const float b = static_cast<float>(colour & 255) * xclColor::kByte;
    DrawPolygonMesh(v, 2, r, g, b, a);
}

void xclRender::DrawPolygonMesh(const stMeshVertex* vertices, int primitives, float r, float g, float b, float a) {
    if (m_BlendMode >= 5) m_AlphaBlend = false;
    const int count = 2 * primitives;
    // Each primitive counts as 2 vertices, so a square passes 2 for its 4 corners. More than 4
    // primitives would overrun the local arrays and are dropped whole.
    if (count <= 0 || count > 8 || !m_pVBO) return;
    clVector3f pos[8];
    clVector2f uv[8];
    clVector4f col[8];
    for (int i = 0; i < count; ++i) {
        pos[i] = vertices[i].position;
        uv[i] = vertices[i].uv;
        col[i] = clVector4f(r, g, b, a);
    }
    // Flushing before the append keeps a quad's corners in one draw. It also means that any append
    // may draw, so it needs a current GL context.
    if (m_pVBO->GetFreeSize() < static_cast<unsigned>(count)) flush();
    m_pVBO->AddVertex(static_cast<unsigned>(count), pos, uv, col, nullptr);
}

void xclRender::SetupBeginDraw() {
    if (!m_pVBO) return;
    clMaterial& m = m_pVBO->material->material;
    m.isBlendSeparate = false;
    switch (m_BlendMode) {
        case 0:
            m.isBlend = true;
            m.blendSrc = GL_SRC_ALPHA;
            m.blendDst = GL_ONE_MINUS_SRC_ALPHA;
            m.blendEquation = GL_FUNC_ADD;
            break;
        case 1:
            m.isBlend = true;
            m.blendSrc = GL_ZERO;
            m.blendDst = GL_SRC_COLOR;
            break;
        case 2:
            m.isBlend = true;
            m.blendSrc = GL_SRC_ALPHA;
            m.blendDst = GL_ONE;
            m.blendEquation = GL_FUNC_ADD;
            break;
        case 3:
            m.isBlend = true;
            m.blendSrc = GL_SRC_ALPHA;
            m.blendDst = GL_ONE;
            // The result is background minus source times alpha: 0.75 behind a source of 0.5 at
            // alpha 0.5 leaves 0.5.
            m.blendEquation = GL_FUNC_REVERSE_SUBTRACT;
            break;
        case 4:
            m.isBlend = true;
            // Gives s(1 - d) + d(1 - s): a full source inverts the background, and a black one
            // leaves it unchanged.
            m.blendSrc = GL_ONE_MINUS_DST_COLOR;
            m.blendDst = GL_ONE_MINUS_SRC_COLOR;
            m.blendEquation = GL_FUNC_ADD;
            break;
        default:
            m.isBlend = false;
            m.blendSrc = GL_ONE;
            m.blendDst = GL_ZERO;
            m_AlphaBlend = false;
            break;
    }
}

// Replaces any earlier buffer, and quads not yet flushed go with it. A size of zero or less
// becomes 1.
void xclRender::createVBO(int vertices) {
    m_pVBO.reset(new clDrawPolygonVBO(static_cast<unsigned>(vertices > 0 ? vertices : 1), 3, true, true, false));
    m_pVBO->SetUseMaterial(true);
    m_pVBO->material->isCull = false;  // quads show from both sides
}

void xclRender::cleanupVBO() { m_pVBO.reset(); }

// Uses m_pVBO without a test, so a caller must have checked it, as both do here. The material has
// to be complete before Draw; Clear then makes room and keeps the same quads from being drawn
// twice.
void xclRender::flush() {
    SetupBeginDraw();
    // A slot that is not live names no texture: the quads draw in their colour.
    if (m_pVBO->SetTexture(m_GLTexId, false) > 0)
        m_pVBO->material->flags |= clDrawMaterial::FLAG_DIF;
    else
        m_pVBO->material->flags &= ~static_cast<uint32_t>(clDrawMaterial::FLAG_DIF);
    m_pVBO->Draw();
    m_pVBO->Clear();
}

void xclRender::drawVBO() {
    if (m_pVBO) flush();
}
