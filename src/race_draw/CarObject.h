// clCarObject: one car of a race: its displayed car, its car-bound effects
// and its ground shadow, placed each frame from the race engine's records of
// its entry. clCarManager owns them, one per race entry.
#pragma once

#include <cstdint>
#include <memory>

#include "common/Matrix.h"
#include "engine/ekSInfo.h"
#include "race_draw/CarDispInterface.h"
#include "race_draw/CarEffect.h"
#include "race_draw/ShadowManager.h"

class clCarDisp2;

class clCarObject {
public:
    // The car's nitro display state; handed along with the engine's records
    // and not read here.
    struct stNitroInfo {
        float m_value[4];
        int m_state;
    };

    // Bits of the effect record's flag byte.
    enum emEffectFlag : uint8_t {
        EFFECT_HIDDEN = 0x01,
        EFFECT_BRAKE_LAMP = 0x02,
        EFFECT_LAMP2 = 0x04,
        EFFECT_HEAD_LAMP = 0x08,
        EFFECT_TAIL_LAMP = 0x10,
    };

    // Makes its own display.
    clCarObject(const clCarConstructParam& param, int entry);
    // Uses the given display and leaves it to its owner.
    clCarObject(clCarDisp2* display, const clCarConstructParam& param, int entry);
    ~clCarObject();
    clCarObject(const clCarObject&) = delete;
    clCarObject& operator=(const clCarObject&) = delete;

    void Update();
    void Draw(clCarDispInterface::emDrawID pass);
    // The own car's effects show even while its body is hidden.
    void DrawEffect();
    void DrawEffectFirst();
    void DrawEffectSecond();
    bool ResetCarParts(const stCarParts& parts);
    bool ResetCarParts(const clCarConstructParam& param);
    void SetMatrix(const clMatrix44f& m);
    void SetTireMatrix(clCarDispInterface::emTireID tyre, const clMatrix44f& m);
    float GetShadowRate() const;
    // Depth in front of the camera and whether the car's sphere touches the
    // active view; true without an active view.
    bool CheckVisible();
    void SetupParam(const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect, const stNitroInfo& nitro);

    // The flag byte of the effect record from the display record alone (the
    // own-car and course-line rules are applied by SetupParam).
    static uint8_t DisplayFlags(const ek::SInfoCarDisp& disp);

    clMatrix44f m_matrix;
    clCarDispInterface* m_display;
    std::unique_ptr<clCarEffect> m_effect;
    clShadowHandle m_shadow;
    int32_t m_entry;
    bool m_ownsDisplay;
    bool m_drawn = true;
    bool m_isOwn;
    bool m_inView = true;
    float m_depth = 0.0f;

private:
    void Init(const clCarConstructParam& param);
};
