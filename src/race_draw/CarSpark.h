// clCarSpark: sparks off one car's wall and car contacts: streaks into the
// spark pool, splash sparks that travel with the camera, and for the own
// car a spark flash while its body is hidden. Sparks go on for a few
// frames after a hard contact ends.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "race_draw/CarEffect.h"

class clCarEffectData;
class clDrawObject;
struct stParticleObject;

class clCarSpark {
public:
    static constexpr const char* MODEL_FILE = "data/model/effect/spark/ef_sparks01.bin";

    struct stWakeParam {
        float strength;
        clVector3f position, velocity;
        float width, length, depth, kick, side, jitter;
    };
    struct stWakeSplashParam {
        float strength;
        clVector3f position, velocity;
        float width, length, depth, kick, side, unused;
    };
    struct stContact {
        int frames = 0;
        clVector3f velocity;
        float strength = 0.0f;
        clVector3f offset;
    };
    struct stFlash {
        int frames = -1;
        clMatrix44f matrix;
        clVector3f offset;
    };

    clCarSpark(const clCarEffectData& data, bool ownCar);
    ~clCarSpark();
    clCarSpark(const clCarSpark&) = delete;
    clCarSpark& operator=(const clCarSpark&) = delete;

    void Update(const clCarEffect::stUpdateParam& param);
    void Draw();

    static void UpdateSpark(stParticleObject* p);
    static void UpdateSplashSpark(stParticleObject* p);

    const stContact& GetWall() const { return m_wall; }
    const stContact& GetCar() const { return m_car; }
    // Slot 0 shown, slot 1 queued; null for other cars.
    const stFlash* GetFlash(int slot) const { return m_model ? &m_flash[slot & 1] : nullptr; }
    const clDrawObject* GetFlashModel() const { return m_model.get(); }

private:
    void UpdateWallSpark(const clCarEffect::stUpdateParam& param);
    void UpdateRivalCarSpark(const clCarEffect::stUpdateParam& param);
    void WakeSpark(const clCarEffect::stUpdateParam& param, const stWakeParam& p);
    void WakeSplashSpark(const clCarEffect::stUpdateParam& param, const stWakeSplashParam& p);

    bool m_own;
    clVector3f m_previous;
    clVector3f m_position;  // this frame's car position
    clVector3f m_delta;     // this frame's car movement
    stContact m_wall;
    stContact m_car;
    std::unique_ptr<clDrawObject> m_model;
    stFlash m_flash[2];
};
