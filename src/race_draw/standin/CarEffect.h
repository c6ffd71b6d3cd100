// Stand-in for the car-bound effects until they exist: keeps the frame record
// it is given, reports ground attributes 0 and its shadow rate, draws nothing.
#pragma once

#include <cstdint>

#include "common/Matrix.h"
#include "engine/ekSInfo.h"
#include "race_draw/CarDispInterface.h"

class clCarEffect {
public:
    // The per-frame record every car effect reads, filled by the car object.
    struct stUpdateParam {
        enum : uint8_t {
            FLAG_HIDDEN = 0x01,
            FLAG_BRAKE_LAMP = 0x02,
            FLAG_LAMP2 = 0x04,
            FLAG_HEAD_LAMP = 0x08,
            FLAG_TAIL_LAMP = 0x10,
        };
        clMatrix44f matrix;
        ek::SInfoCarEffect effect;
        uint32_t groundAttribute[4];
        float shadowRate;
        uint8_t flags;
    };

    clCarEffect(const clCarConstructParam& param, const clCarDispInterface* disp, bool ownCar, int entry);
    ~clCarEffect();

    void SetupParam(const stUpdateParam& param);
    void Update();
    void Draw();
    void DrawFirst();
    void DrawSecond();
    int GetGroundAttribute(clCarDispInterface::emTireID tyre) const;
    float GetShadowRate() const { return m_shadowRate; }

    const stUpdateParam& GetParam() const { return m_param; }
    bool IsOwnCar() const { return m_ownCar; }
    int GetEntry() const { return m_entry; }

    // Test hook: the effects would compute it from the shadow mesh.
    void SetShadowRate(float rate) { m_shadowRate = rate; }
    // Calls of each kind, for tests of who calls what.
    int m_updates = 0, m_draws = 0, m_drawFirsts = 0, m_drawSeconds = 0;

private:
    stUpdateParam m_param;
    float m_shadowRate = 0.0f;
    bool m_ownCar;
    int m_entry;
};
