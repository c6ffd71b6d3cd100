// clShadowManager: the drop shadows of the cars shown in 3D, in races and in
// the menus that show cars. Eight slots; whoever shows a car takes one with
// CreateShadow and steers it through the returned clShadowHandle (matrix and
// switches, every frame). Draw, once a frame after the ground and before the
// cars, lays each polygon shadow onto the ground collision's heights,
// stretched away from the light, and draws the stencil shadows.
//
// A handle is a plain value that owns nothing. It is live while the manager
// exists and its slot still holds its very shadow; every call through a
// handle that is not live (empty, released, or from an earlier manager) does
// nothing. A shadow polygon is drawn only while the shadow texture is a
// loaded picture: a missing file draws nothing rather than white squares.
//
// The owner deletes the manager through the instance pointer and then clears
// the pointer; the manager's singleton base clears it too.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Singleton.h"
#include "common/Vector.h"
#include "draw/DrawHost.h"
#include "draw/DrawPolygonFixed.h"

// One car's shadow, as its slot holds it.
class clShadow {
public:
    enum { GRID_POINTS = 16 };

    clMatrix44f matrix;  // the car's world matrix
    bool drawFlag = true;
    bool polygonFlag = true;
    bool stencilFlag = false;
    int stencilIndex = -1;               // volume slot of clStencilShadow, -1 = none yet
    float polyScaleX = 1.0f;             // across the car (local x)
    float polyScaleZ = 1.0f;             // along the car (local z)
    float lastHeight[GRID_POINTS] = {};  // world heights as drawn last frame
};

class clShadowHandle {
public:
    clShadowHandle() = default;
    clShadowHandle(clShadow* shadow, int slot) : m_shadow(shadow), m_slot(slot) {}

    void SetMatrix(const clMatrix44f& m);
    void SetDrawFlag(bool on);
    void SetPolygonDraw(bool on);  // on also clears the stencil flag
    // On also clears the polygon flag and takes a stencil volume on first use;
    // ignored while no clStencilShadow exists.
    void SetStencilDraw(bool on);
    void SetPolyScale(float x, float z);

    bool IsEmpty() const { return m_slot < 0; }
    int GetSlot() const { return m_slot; }
    // The shadow the handle was given; read it only while the handle is live.
    clShadow* GetShadow() const { return m_shadow; }

private:
    clShadow* Live() const;

    clShadow* m_shadow = nullptr;
    int m_slot = -1;
};

enum emShadowType : int { SHADOW_TYPE_0 = 0 };

class clShadowManager : public teSingleton<clShadowManager>, public clDrawShadowBind {
public:
    typedef ::emShadowType emShadowType;
    enum { SLOT_COUNT = 8, POLYGON_VERTICES = 54 };
    typedef clDrawPolygonFixed<POLYGON_VERTICES, DrawPolygon::stVertex3D> tdPolygon;

    static const char* const TEXTURE_PATH;

    // The arguments are accepted for the callers' sake and change nothing.
    clShadowManager(emShadowType type, unsigned int size, bool flag);
    ~clShadowManager() override;
    clShadowManager(const clShadowManager&) = delete;
    clShadowManager& operator=(const clShadowManager&) = delete;

    // The lowest free slot; the empty handle when all eight are taken. The
    // name is not used.
    clShadowHandle CreateShadow(const char* name);
    // Frees the handle's slot only while the handle is live.
    void ReleaseShadow(clShadowHandle* handle);
    void ReleaseShadowAll();
    bool IsLive(const clShadowHandle& handle) const;

    void SetLightVector(int index, const clVector3f& light);  // the index is ignored
    const clVector3f& GetLightVector() const;

    void Draw();
    void DrawPolygonShadow();
    void DrawStencilShadow();

    // No shadow map: texture 0 and identity matrices.
    void GetBindData(int* texture, clMatrix44f* textureMatrix, clMatrix44f* lightMatrix) const override;
    void DrawSetup() {}
    void SetViewPos(const clVector3f&) {}
    void SetCameraView(const clMatrix44f&) {}
    void SetupNormalShadowMap(const clVector3f&) {}
    void SetupPerspectiveShadowMap(float, const clMatrix44f&) {}

    // The polygon as last drawn (the last shadow of the frame), and its
    // texture-table slot.
    const tdPolygon& GetPolygon() const;
    int GetTextureSlot() const;

    // One shadow's polygon: the grid under the car set onto the ground of
    // layer 0 and stretched away from the light, in drawing order; stores the
    // heights in the shadow. Returns whether it needs the depth test (far
    // from the camera). Allocates nothing.
    static bool BuildPolygon(clShadow& shadow, const clVector3f& light, float cameraX, float cameraZ,
                             DrawPolygon::stVertex3D* out);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
