// clSparkManager: the sparks cars throw off walls, cars and the road: 120
// streaks stretched along their motion, oriented at draw time from the live
// view, and 300 camera-facing splash sprites with an added colour, laid out
// at update time from the hub's camera.
#pragma once

#include <memory>

#include "common/Vector.h"
#include "race_draw/ParticleManager.h"

class clDrawPrimitiveVBO;

class clSparkManager {
public:
    struct stObject : stParticleObject {
        float directionWeight = 0.0f;  // 0: follow the motion, 1: follow direction
        clVector3f direction;
        float groundHeight = 0.0f;  // the producer's callback reads it
    };
    struct stSplashObject : stParticleObject {
        clVector3f splashPosition;  // the producer's callback's
        float splashAngle = 0.0f;
    };

    static constexpr const char* SPARK_MODEL_FILE = "data/model/effect/spark/ef_ch_spark_rub_ADD_BOTH.bin";
    static constexpr const char* SPLASH_MODEL_FILE = "data/model/effect/spark/cp_pixcam_particle.bin";
    enum { SPARK_COUNT = 120, SPLASH_COUNT = 300 };

    clSparkManager();
    ~clSparkManager();
    clSparkManager(const clSparkManager&) = delete;
    clSparkManager& operator=(const clSparkManager&) = delete;

    void Update();
    void Draw();
    bool AddObject(const stObject& spark);
    bool AddSplashObject(const stSplashObject& splash);

    clParticleManager<stObject, SPARK_COUNT>& GetSparkPool();
    clParticleManager<stSplashObject, SPLASH_COUNT>& GetSplashPool();
    int GetSplashDrawnCount() const;
    int GetSparkDrawnCount() const;  // filled by the last Draw
    clDrawPrimitiveVBO* GetSparkModel() const;
    clDrawPrimitiveVBO* GetSplashModel() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};
