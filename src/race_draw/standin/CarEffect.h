// Stand-in of a car's effects (replaced by the effects issue): keeps the last
// frame record, gives ground attribute 0 and shadow rate 0, and draws nothing.
// It needs no effect hub, so it may outlive one.
#pragma once

#include <cstdint>

#include "common/Matrix.h"
#include "engine/ekSInfo.h"
#include "race_draw/CarDispInterface.h"

class clCarEffect {
public:
    struct stUpdateParam {
        clMatrix44f m_matrix;
        ek::SInfoCarEffect m_effect;
        uint32_t m_ground_attribute[4];
        float m_shadow_rate;
        uint8_t m_flags;  // bit 0 hidden, 1 brake, 2 second lamp, 3 head, 4 tail
    };

    clCarEffect(const clCarConstructParam& param, const clCarDispInterface* disp, bool own, int entry);
    ~clCarEffect();

    void Update();
    void Draw();
    void DrawFirst();
    void DrawSecond();
    void SetupParam(const stUpdateParam& param);
    int32_t GetGroundAttribute(clCarDispInterface::emTireID tire) const;
    float GetShadowRate() const { return 0.0f; }
    const stUpdateParam& GetParam() const { return m_param; }
    int GetEntry() const { return m_entry; }
    bool IsOwn() const { return m_own; }

private:
    stUpdateParam m_param;
    int m_entry;
    bool m_own;
};
