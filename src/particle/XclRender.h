// The particle renderer: every live particle of a playing effect becomes one
// quad, transformed to world space on the processor and appended to one
// shared vertex buffer, so the quads of many particles and effects go to GL
// in one draw call. The buffer is drawn when the effect manager closes a
// batch or when the next quad does not fit.
//
// A batch is drawn with the texture and blend mode of the last particle set
// before the flush. The buffer draws through its own material, so the blend
// row of the mode is written into that material at each flush; the texture
// is a texture-table slot (-1: none, drawn untextured in the quads' colour).
// Nothing here makes a GL call except the buffer's own Draw. The corners reach
// the buffer in world space, so a quad's world matrix never goes to the
// matrix stacks: a flush, also one of a full buffer, draws with the scene's.
#pragma once

#include <cstdint>
#include <memory>

#include "particle/XclBinary.h"
#include "particle/XclMath.h"
#include "particle/XclTypes.h"

class clDrawPolygonVBO;
struct stXCLParticleDrawParam;

struct stMeshVertex {
    xclVector3 position;
    xclVector3 normal;
    clVector2f uv;
};

enum XCL_ENABLE { XCL_DISABLE = 0, XCL_ENABLE_ON = 1 };

namespace XCL {
enum emTextureWrappingMode { TEXTURE_WRAP_REPEAT = 0, TEXTURE_WRAP_CLAMP = 1 };

// drawKind 1-3: a square polygon; 0 (point), 4 (model) and others: nothing.
void ParticleRender(const xclMatrix& p, const stXCLParticleLoadParam& record, const stXCLParticleDrawParam& param);
void DrawParticleSquarePolygon(const xclMatrix& p, const stXCLParticleLoadParam& record,
                               const stXCLParticleDrawParam& param);
void DrawParticlePoint(const xclMatrix& p, uint32_t colour);
void DrawParticleModel(const xclMatrix& p, const stXCLParticleLoadParam& record, const stXCLParticleDrawParam& param);
// The world matrix of a quad of that kind (1, 2 or 3) for the particle matrix p.
xclMatrix QuadWorldMatrix(const xclMatrix& p, const stXCLParticleLoadParam& record,
                          const stXCLParticleDrawParam& param);
}  // namespace XCL

class xclRender {
public:
    static void SetWorldMatrix(const xclMatrix& m);
    // Also keeps the view's inverted rotation that every screen-facing quad of the frame uses.
    static void SetViewMatrix(const xclMatrix& m);
    static void GetViwTransformMatrix(xclMatrix& out) { out = m_ViewMtx; }
    static void SetCameraInfo(const xclVector3& pos, const xclVector3& lookAt) {
        m_CameraPos = pos;
        m_CameraLookAt = lookAt;
    }
    static void GetCameraInfo(xclVector3& pos, xclVector3& lookAt) {
        pos = m_CameraPos;
        lookAt = m_CameraLookAt;
    }
    static void SetBlendMode(unsigned mode) { m_BlendMode = mode; }
    static void SetCullMode(int mode) { m_CullMode = mode; }
    static void ZWriteEnable(XCL_ENABLE on) { m_ZWriteEnable = on; }
    static void SetTextureWrappingMode(XCL::emTextureWrappingMode mode) { m_TexWrappingMode = mode; }
    static void SetBorderColor(long colour) { m_BorderColor = static_cast<int32_t>(colour); }

    static void DrawPoint(const xclVector3&, long) {}
    static void DrawSquareMesh(const xclVector3* positions, const xclVector3* normals, const clVector2f* uvs,
                               uint32_t colour);
    static void DrawPolygonMesh(const stMeshVertex* vertices, int primitives, float r, float g, float b, float a);
    // Writes the blend row of the current mode into the buffer's material.
    static void SetupBeginDraw();

    static void createVBO(int vertices);
    static void cleanupVBO();
    static void drawVBO();
    static void beginVBO() {}
    static void endVBO() {}
    static clDrawPolygonVBO* getVBO() { return m_pVBO.get(); }

    static xclMatrix m_ViewMtx;
    static xclMatrix m_WorldMatrix;
    static xclVector3 m_CameraPos;
    static xclVector3 m_CameraLookAt;
    static int32_t m_GLTexId;  // texture-table slot for the next flush; -1 none
    static uint32_t m_BlendMode;
    static bool m_AlphaBlend;
    static int32_t m_CullMode;
    static XCL_ENABLE m_ZWriteEnable;
    static XCL::emTextureWrappingMode m_TexWrappingMode;
    static int32_t m_BorderColor;
    static xclMatrix s_viewRotationInverse;  // of m_ViewMtx without its translation, set with it

private:
    static void flush();

    static std::unique_ptr<clDrawPolygonVBO> m_pVBO;
};
