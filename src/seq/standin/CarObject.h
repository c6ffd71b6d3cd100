// Stand-in of one shown race car (replaced by the car-objects issue): a real
// car display placed from the engine's records; effects and shadow are the
// effect stand-ins. Calls are recorded in the stand-in log.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "engine/ekSInfo.h"
#include "race_draw/CarDispInterface.h"
#include "race_draw/standin/CarEffect.h"
#include "race_draw/standin/ShadowManager.h"

class clCarDisp2;

class clCarObject {
public:
    struct stNitroInfo {
        float m_value[4];
        int m_state;
    };

    clCarObject(const clCarConstructParam& param, int entry);
    clCarObject(clCarDisp2* display, const clCarConstructParam& param, int entry);
    ~clCarObject();
    clCarObject(const clCarObject&) = delete;
    clCarObject& operator=(const clCarObject&) = delete;

    void Update();
    void Draw(clCarDispInterface::emDrawID pass);
    void DrawEffect();
    void DrawEffectFirst();
    void DrawEffectSecond();
    bool ResetCarParts(const stCarParts& parts);
    bool ResetCarParts(const clCarConstructParam& param);
    void SetMatrix(const clMatrix44f& m);
    void SetTireMatrix(clCarDispInterface::emTireID tire, const clMatrix44f& m);
    float GetShadowRate() const;
    bool CheckVisible();
    void SetupParam(const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect, const stNitroInfo& nitro);

    // The records of the last SetupParam.
    const ek::SInfoCarDisp& GetLastDisp() const { return m_last_disp; }
    const ek::SInfoCarEffect& GetLastEffect() const { return m_last_effect; }

    clMatrix44f m_matrix;
    clCarDispInterface* m_display;
    std::unique_ptr<clCarEffect> m_effect;
    clShadowHandle m_shadow;
    int m_entry;
    bool m_ownsDisplay;
    bool m_drawn = true;
    bool m_isOwn;
    bool m_inView = true;
    float m_depth = 0.0f;

private:
    ek::SInfoCarDisp m_last_disp{};
    ek::SInfoCarEffect m_last_effect{};
};
