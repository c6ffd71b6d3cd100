// clCarLight: one car's lamps: the lamp model's brake, position and
// head-lamp lenses switched by the frame's flags, and the head- and
// tail-light glows handed to the car-light draw manager from the body
// model's lamp nodes.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "race_draw/CarEffect.h"
#include "race_draw/CarLightDrawManager.h"

class clCarEffectData;
class clDrawObject;
class clDrawNode;

class clCarLight {
public:
    enum emTailNodeId { TR_L1, TR_L2, TR_L3, TR_L4, TR_R1, TR_R2, TR_R3, TR_R4, TAIL_NODE_NUM };
    enum { HEAD_NODE_NUM = 10, LAMP_SLOT_NUM = 8 };
    static const char* const NODE_CONTROL_LIST[2][LAMP_SLOT_NUM];  // null: no node
    static const char* const HEAD_LIGHT_NODE_LIST[HEAD_NODE_NUM];
    static const char* const TAIL_LIGHT_NODE_LIST[TAIL_NODE_NUM];

    class clLamp;
    class clHeadLight;
    class clTailLight;

    clCarLight(const clCarEffectData& data, const clDrawObject* bodyModel, bool ownCar);
    ~clCarLight();
    clCarLight(const clCarLight&) = delete;
    clCarLight& operator=(const clCarLight&) = delete;

    void Update(const clCarEffect::stUpdateParam& param);
    void DrawFirst();
    void DrawSecond();

    // For tests: the lamp model (null without one), a slot's node, the
    // slot's handle, and a tail node's placement.
    const clDrawObject* GetLampModel() const;
    clDrawNode* GetLampNode(int slot) const;
    const clCarLightDrawHandle& GetHandle() const { return m_handle; }
    const clMatrix44f& GetTailPlacement(int node) const;
    // Whether slot 4 was drawn in the last first pass.
    bool WasHeadlightDrawn() const { return m_headlight_drawn; }

    // The placement matrix of a tail node from its seven values.
    static clMatrix44f TailPlacement(float rotX, float rotY, float scaleX, float scaleY, float tx, float ty, float tz);

private:
    clCarLightDrawHandle m_handle;
    std::unique_ptr<clLamp> m_lamp;
    std::unique_ptr<clHeadLight> m_head;
    std::unique_ptr<clTailLight> m_tail;
    bool m_headlight_drawn = false;
};
