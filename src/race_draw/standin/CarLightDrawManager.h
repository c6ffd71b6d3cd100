// Stand-in of the car-light draw manager (replaced by the smoke, spark,
// debris and weather effects issue): owned by the effect hub; never hands
// out a slot and draws nothing.
#pragma once

#include "common/Matrix.h"

class clCarEffectData;
class clCarLightDrawManager;

struct clCarLightDrawHandle {
    clCarLightDrawManager* m_manager = nullptr;
    int m_slot = -1;
    // Ignored through the empty handle.
    void SetHeadlightNodeFlag(int node, bool on);
    void SetHeadlightMatrix(int node, const clMatrix44f& m);
    void SetHeadlightDrawFlag(bool on);
    void SetHeadlightFogDrawFlag(bool on);
    void SetTaillightNodeFlag(int node, bool on);
    void SetTaillightMatrix(int node, const clMatrix44f& m);
    void SetTaillightDrawFlag(bool on);
};

struct clOtherCarLightDrawHandle {
    clCarLightDrawManager* m_manager = nullptr;
    int m_slot = -1;
    void SetHeadlightNodeFlag(int light, bool on);
    void SetHeadlightMatrix(int light, const clMatrix44f& m);
};

class clCarLightDrawManager {
public:
    explicit clCarLightDrawManager(bool day);
    void Update();
    void DrawFirst();
    void DrawSecond();
    void DrawTailLight();
    clCarLightDrawHandle CreateCarLight(const clCarEffectData& data);  // always the empty handle
    void ReleaseCarLight(clCarLightDrawHandle* handle);
    clOtherCarLightDrawHandle CreateOtherCarLight();  // always the empty handle
    void ReleaseOtherCarLight(clOtherCarLightDrawHandle* handle);
    bool IsDay() const { return m_day; }

private:
    bool m_day;
};
