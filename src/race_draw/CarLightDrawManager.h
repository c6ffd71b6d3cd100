// clCarLightDrawManager: the lights of a race's cars in two fixed slot
// tables: 8 raced cars (10 head-light and 8 tail-light nodes each) and 30
// traffic cars (2 head lights each). Owners take a slot and push node
// matrices and flags through a handle every frame; every handle operation
// first checks that its slot still holds its object. The manager draws the
// head-light fog cones, road spots and glows (DrawSecond) and the tail-light
// streaks and glows (DrawTailLight), and ages the trails (Update).
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "draw/DrawPolygonFixed.h"
#include "race_draw/Bazier.h"
class clCarEffectData;

class clDrawPrimitives;

// The head-light spot projected on the road.
class clLightProject {
public:
    static constexpr const char* TEXTURE_PATH = "data/model/effect/light/car_lightspot_a3.dds";

    clLightProject();
    ~clLightProject();
    clLightProject(const clLightProject&) = delete;
    clLightProject& operator=(const clLightProject&) = delete;

    // Builds the spot of the light in `matrix` on the ground and, when draw
    // is set, draws it; left for nodes 0..4.
    void Draw(bool left, bool draw = true);

    int texture;
    clMatrix44f matrix;
    float vertexHeight[8];
    clDrawPolygonFixed<8, DrawPolygon::stVertex3D> polygon;
    float groundHeight;
    int leftGroundFound;
    int rightGroundFound;
};

struct stTailPoint {
    clVector3f screenPos;  // window x, y and depth 0..1
    float intensity = 0.0f;
    int age = -1;  // -1: empty
};

class clCarLightDrawObject {
public:
    enum { HEAD_NODE_COUNT = 10, TAIL_NODE_COUNT = 8, TRAIL_LENGTH = 10 };

    explicit clCarLightDrawObject(const clCarEffectData& data);

    // One tail-light node's streak: pushes the node's screen position onto
    // its trail and, when draw is set, draws it.
    void DrawTailLight(int node, bool draw = true);
    void ClearTail();

    clBazier<3> tailCurve;
    clLightProject spot;
    clMatrix44f headMatrix[HEAD_NODE_COUNT];
    bool headNodeFlag[HEAD_NODE_COUNT];
    bool headDrawFlag = true;
    bool headFogDrawFlag = true;
    stTailPoint tailTrail[TAIL_NODE_COUNT][TRAIL_LENGTH];
    clVector3f tailLastScreenPos[TAIL_NODE_COUNT];
    clMatrix44f tailMatrix[TAIL_NODE_COUNT];
    float tailWidth[TAIL_NODE_COUNT];
    bool tailNodeFlag[TAIL_NODE_COUNT];
    bool tailDrawFlag = true;
    float tailGlow[TAIL_NODE_COUNT];
    float tailGlowTarget[TAIL_NODE_COUNT];
    unsigned serial = 0;  // its creation's number, told apart from a later object at the same address
};

class clOtherCarLightDrawObject {
public:
    clMatrix44f headMatrix[2];
    bool headNodeFlag[2] = {false, false};
    bool headDrawFlag = true;
    unsigned serial = 0;
};

struct clCarLightDrawHandle {
    clCarLightDrawHandle() = default;
    clCarLightDrawHandle(clCarLightDrawObject* o, int s, unsigned k = 0) : object(o), slot(s), serial(k) {}

    void SetHeadlightMatrix(int node, const clMatrix44f& m) const;
    void SetHeadlightNodeFlag(int node, bool on) const;
    void SetHeadlightDrawFlag(bool on) const;
    void SetHeadlightFogDrawFlag(bool on) const;
    void SetTaillightMatrix(int node, const clMatrix44f& m) const;
    void SetTaillightNodeFlag(int node, bool on) const;
    void SetTaillightDrawFlag(bool on) const;

    clCarLightDrawObject* object = nullptr;
    int slot = -1;
    unsigned serial = 0;  // 0: the pointer alone is compared
};

struct clOtherCarLightDrawHandle {
    clOtherCarLightDrawHandle() = default;
    clOtherCarLightDrawHandle(clOtherCarLightDrawObject* o, int s, unsigned k = 0) : object(o), slot(s), serial(k) {}

    void SetHeadlightMatrix(int node, const clMatrix44f& m) const;
    void SetHeadlightNodeFlag(int node, bool on) const;
    void SetHeadlightDrawFlag(bool on) const;

    clOtherCarLightDrawObject* object = nullptr;
    int slot = -1;
    unsigned serial = 0;
};

class clCarLightDrawManager {
public:
    enum { CAR_SLOT_COUNT = 8, OTHER_CAR_SLOT_COUNT = 30 };
    static constexpr const char* FOG_MODEL_FILE = "data/model/effect/light/ef_light_fog.bin";
    static constexpr const char* TAIL_MODEL_FILE = "data/model/effect/light/ef_taillight01.bin";
    static constexpr const char* HEAD_TEXTURE_FILE[2] = {"data/model/effect/light/ef_headlight01.dds",
                                                         "data/model/effect/light/ef_headlight02.dds"};
    static constexpr const char* TAIL_TEXTURE_FILE = "data/model/effect/light/car_taillight2.dds";

    explicit clCarLightDrawManager(bool daytime);
    ~clCarLightDrawManager();
    clCarLightDrawManager(const clCarLightDrawManager&) = delete;
    clCarLightDrawManager& operator=(const clCarLightDrawManager&) = delete;

    clCarLightDrawHandle CreateCarLight(const clCarEffectData& data);
    clOtherCarLightDrawHandle CreateOtherCarLight();
    // Free the slot only while the handle is live, so an old handle never
    // frees another owner's lights.
    void ReleaseCarLight(clCarLightDrawHandle* handle);
    void ReleaseOtherCarLight(clOtherCarLightDrawHandle* handle);
    bool IsLive(const clCarLightDrawHandle& handle) const;
    bool IsLive(const clOtherCarLightDrawHandle& handle) const;

    void Update();
    void Draw() { DrawSecond(); }
    void DrawFirst() {}
    void DrawSecond();
    void DrawTailLight();

    bool IsDaytime() const;
    int GetHeadTexture(int i) const;
    int GetTailTexture() const;
    clCarLightDrawObject* GetCarLight(int slot) const;
    clOtherCarLightDrawObject* GetOtherCarLight(int slot) const;
    // The GL name of a texture-table slot that holds its file's picture; 0
    // for one that found no room or holds a missing file's placeholder.
    static int BindableTexture(int slot);

    struct stPimpl;

private:
    void DrawFog();
    void DrawSpots();
    void DrawGlows();

    std::unique_ptr<stPimpl> m_pimpl;
};
