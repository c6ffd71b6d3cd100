// clCarEffect: the effects bound to one race car (lamps, tyre marks, tyre
// smoke, sparks, exhaust flames, nitro trails, vapour, leaves and start
// smoke), fed one record per frame by its car object. The hub also keeps
// the ground attribute under each tyre and how far the car stands in shade.
#pragma once

#include <cstdint>
#include <memory>

#include "common/Matrix.h"
#include "engine/ekSInfo.h"
#include "race_draw/CarDispInterface.h"

class clCarLight;
class clCarSmoke;
class clCarSpark;
class clCarBlackMark;
class clCarAfterFire;
class clCarNitroFire;
class clCarVapor;
class clCarFallenLeaves;
class clStartSmoke;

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
    clCarEffect(const clCarEffect&) = delete;
    clCarEffect& operator=(const clCarEffect&) = delete;

    void SetupParam(const stUpdateParam& param);
    void Update();
    // Both passes, the first then the second.
    void Draw();
    void DrawFirst();
    void DrawSecond();
    int32_t GetGroundAttribute(clCarDispInterface::emTireID tire) const;
    float GetShadowRate() const { return m_shadow_rate; }
    const stUpdateParam& GetParam() const { return m_param; }
    int GetEntry() const { return m_entry; }
    bool IsOwn() const { return m_own; }

    clCarLight* GetLight() const { return m_light.get(); }
    clCarSmoke* GetSmoke() const { return m_smoke.get(); }
    clCarSpark* GetSpark() const { return m_spark.get(); }
    clCarBlackMark* GetBlackMark() const { return m_black_mark.get(); }
    clCarAfterFire* GetAfterFire() const { return m_after_fire.get(); }
    clCarNitroFire* GetNitroFire() const { return m_nitro_fire.get(); }
    clCarVapor* GetVapor() const { return m_vapor.get(); }
    clCarFallenLeaves* GetFallenLeaves() const { return m_leaves.get(); }
    clStartSmoke* GetStartSmoke() const { return m_start_smoke.get(); }

    // Tests follow the order of the effects' updates and the draw passes
    // ("draw_first", "draw_second") through this observer.
    using tdUpdateObserver = void (*)(const char* effect);
    static void SetUpdateObserver(tdUpdateObserver observer);

private:
    void UpdateShadowRate();

    std::unique_ptr<clCarLight> m_light;
    std::unique_ptr<clCarSmoke> m_smoke;
    std::unique_ptr<clCarSpark> m_spark;
    std::unique_ptr<clCarBlackMark> m_black_mark;
    std::unique_ptr<clCarAfterFire> m_after_fire;
    std::unique_ptr<clCarNitroFire> m_nitro_fire;
    std::unique_ptr<clCarVapor> m_vapor;
    std::unique_ptr<clCarFallenLeaves> m_leaves;
    std::unique_ptr<clStartSmoke> m_start_smoke;
    stUpdateParam m_param;
    float m_body_height = 0.0f;
    float m_shadow_rate = 0.0f;
    unsigned long m_ground_attribute[4] = {0, 0, 0, 0};
    int m_entry;
    bool m_own;
};
