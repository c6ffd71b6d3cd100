// Stand-in of the spark pools (replaced by the smoke, spark, debris and
// weather effects issue): owned by the effect hub; holds no spark.
#pragma once

#include "common/Vector.h"
#include "race_draw/standin/ParticleObject.h"

class clSparkManager {
public:
    struct stObject {
        stParticleObject object;
        float directionBlend = 0;
        clVector3f direction;
        float groundHeight = 0;
    };
    struct stSplashObject {
        stParticleObject object;
        clVector3f cameraPosition;
        float work = 0;
        float heading = 0;
    };

    clSparkManager();
    void Update();
    void Draw();
    bool AddObject(const stObject& spark);              // always false
    bool AddSplashObject(const stSplashObject& spark);  // always false
};
