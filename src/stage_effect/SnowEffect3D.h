// The 3D snow of New York: flakes spawned every frame in three bands of
// distance in front of the camera, drifting and falling, brighter near the
// camera, growing when the car is fast, fading once below the car or behind
// the camera. All three bands pack their flakes into one instanced model of
// 300 flakes drawn with one call; three stretches of the course get no snow,
// each ended by a gate that moves the snow on to the next stretch.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "race_draw/ParticleManager.h"

class clDrawPrimitiveVBO;

struct stSnowParticle : stParticleObject {
    clMatrix44f matrix;  // rebuilt every frame from the base fields
};

class clSnowEffect3D {
public:
    enum { CAPACITY = 100 };
    using tdPool = clParticleManager<stSnowParticle, CAPACITY>;

    struct stPimpl {
        int spawnCount = 3;
        int rangeMin = 0, rangeMax = 0;
        int baseMin = 0, baseMax = 0;
        int gate = 0;
        int height = 0;
        int drawCounter = 0;
        int drawLimit = 1;
        bool visible = false;
        tdPool pool;
    };

    clSnowEffect3D(int min, int max, float);
    ~clSnowEffect3D();
    clSnowEffect3D(const clSnowEffect3D&) = delete;
    clSnowEffect3D& operator=(const clSnowEffect3D&) = delete;

    void SetParam(int min, int max, int height);
    void SetVisibFlag(bool on) { m_pimpl->visible = on; }
    void Update();
    // The slot the flake went to; 0 also when the pool is full.
    int AddObject(const stSnowParticle& flake);
    int SetDraw(clDrawPrimitiveVBO* model, int first);
    static void UpdateStageEffect(stParticleObject* p);

    const stPimpl& GetPimpl() const { return *m_pimpl; }
    stPimpl& GetPimpl() { return *m_pimpl; }

private:
    std::unique_ptr<stPimpl> m_pimpl;
};

class clSnowEffect3DManager {
public:
    static constexpr const char* MODEL_FILE = "data/model/effect/snow/ef_snow01.bin";
    enum { BAND_COUNT = 3, INSTANCE_COUNT = 300 };

    // The no-snow rectangles (min x, max x, max z, min z) and the gates
    // (x0, z0, x1, z1) that end them.
    static const float SNOW_AREA[3][4];
    static const float SNOW_POINT[3][4];

    clSnowEffect3DManager();
    ~clSnowEffect3DManager();
    clSnowEffect3DManager(const clSnowEffect3DManager&) = delete;
    clSnowEffect3DManager& operator=(const clSnowEffect3DManager&) = delete;

    void Update();
    void Draw();
    void SetVisibFlag(bool on);
    bool GetVisibFlag() const;

    clSnowEffect3D& GetBand(int i);
    int GetDrawnCount() const;
    clDrawPrimitiveVBO* GetModel() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
