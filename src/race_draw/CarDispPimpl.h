// The private part of clCarDisp2, shared by the car display's source files
// (construction, model sets and nodes, tyres and wheels, materials). Not for
// other modules.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "race_draw/CarDisp2.h"

class clCarData;
class clDrawMaterial;
class clDrawNode;
class clDrawObject;
class clFrameBufferObject;

namespace nsCarDisp {

// The shared level-of-detail settings, copied from the configuration each
// time a private part is built so that the per-frame choice reads none.
struct stLodSettings {
    float lod_range_high = 250.0f;
    float lod_range_middle = 300.0f;
    float lod_range_low = 350.0f;
    float env_cancel_range = 350.0f;
    float spe_cancel_range = 300.0f;
    bool lod_body = true;
    bool lod_tire = true;
    bool use_tire_shader = false;
};
extern stLodSettings g_lod;
void RefreshLodSettings();

// The default-wheel test: wheel 1, or an id outside the wheel table.
bool IsDefaultWheel(int wheelId);

// Material lookup by texture name (see clCarDisp2); texture indices 0..1023 are valid.
clDrawMaterial* SearchMaterial(clDrawObject* model, const char* textureName,
                               int (*textureOf)(const clDrawMaterial*), clDrawMaterial* after);
int GetTexFunc(const clDrawMaterial* m);
int GetSpcTexFunc(const clDrawMaterial* m);
int GetRefTexFunc(const clDrawMaterial* m);

// One level of detail: body, tyre and wheel models with their nodes.
class clDisp {
public:
    enum { NODE_TIRE = 0, NODE_TIRE_ROT = 4, NODE_WHEEL_TIRE = 8, NODE_VAPOR = 12, NODE_COUNT = 14 };

    clDisp(int level, const clCarData& data, bool screenEnv);
    // The paths given (null: no model), for the car built from model files.
    clDisp(int level, const char* body, const char* tire, const char* wheel, bool screenEnv);
    ~clDisp();
    clDisp(const clDisp&) = delete;
    clDisp& operator=(const clDisp&) = delete;

    void InitializeBodyNode(const clCarData& data);
    void InitializeTireNode();
    void InitializeTirePos(const clCarData& data);
    void ResetWheelModel(const clCarData& data);
    void InitializeMaterial(const clCarData& data, bool menu, int bodyTexture, int wheelTexture);
    void InitializeWheelMaterial(const clCarData& data, bool menu, int wheelTexture);
    // Per-tyre draw and side flags for a camera world matrix.
    void checkDrawTire(bool* draw, bool* side, const clMatrix44f& camera) const;
    // The body matrix from the car matrix raised along its own up axis.
    void Place(const clMatrix44f& car);

    int m_level;
    std::unique_ptr<clDrawObject> m_body, m_tire, m_wheel;
    clDrawNode* m_nodes[NODE_COUNT] = {};
    clVector3f m_localTirePos[4];
    clMatrix44f m_tireTransform[4];
    clMatrix44f m_bodyMatrix;
    float m_bodyHeight = 0.0f;
    bool m_screenEnv = false;

private:
    void SetTireTransforms(const clCarData& data);
};

}  // namespace nsCarDisp

class clCarDisp2::clPimpl {
public:
    clPimpl(const clCarData& data, bool screenEnv, int slotIndex);
    // The bare part of the car built from model files.
    clPimpl(const char* body, const char* tire, const char* wheel, bool screenEnv);
    ~clPimpl();

    void Prepare(const clMatrix44f& car);
    void drawBody(bool alpha);
    void drawTire(const clMatrix44f& car);
    void drawWheel(const clMatrix44f& car);
    const clVector3f& GetLocalTirePos(int t) const;
    nsCarDisp::clDisp* Disp(int level) const {
        return level >= 0 && level < 3 ? m_disp[level].get() : nullptr;
    }

    std::unique_ptr<nsCarDisp::clDisp> m_disp[3];
    clMatrix44f m_tireMatrix[4];
    clMatrix44f m_tireSpin[4];
    clFrameBufferObject* m_bodyFBO = nullptr;
    int m_bodyTexture = 0;
    clFrameBufferObject* m_wheelFBO = nullptr;
    int m_wheelTexture = 0;
    int m_bodyLevel = 0;
    int m_tireLevel = 0;
    bool m_menu = false;
    bool m_updateRequest = true;
    bool m_lodRequest = true;
    bool m_tireChanged = true;
    bool m_tireLocal = true;
    bool m_envEnabled = true;
    bool m_speEnabled = true;
    bool m_drawOptimize = false;
    int m_baseLevel = 0;
    int m_slotIndex = -1;
    int m_wheelSpork = 5;
    float m_bodyHeight = 0.0f;
    float m_frontScale = 1.0f, m_rearScale = 1.0f;
    float m_shadowScale[2] = {1.0f, 1.0f};

private:
    void PrepareTires();
    void ReleaseBuffers();
};
