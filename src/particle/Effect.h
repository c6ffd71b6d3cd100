// An authored effect playing: clEffect owns its own fixed-up copy of the
// .xclb file, its placement and its play state; one clEmitterObject per
// emitter record, each with 256 particle objects that move between a free
// and an active list (no allocation once the effect is built).
//
// A file that was not read, or that failed its checks (GetLoadError), gives
// an effect without emitters: it becomes ready on its first step and ends on
// the first step it plays.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "file/FileManager.h"
#include "particle/Emitter.h"
#include "particle/Particle.h"

class clEmitterObject;

class clParticleObject {
public:
    clParticleObject();
    ~clParticleObject();
    clParticleObject(const clParticleObject&) = delete;
    clParticleObject& operator=(const clParticleObject&) = delete;

    void setup(clEmitterObject* owner, const stXCLParticleLoadParam* record);
    void Exec(float dt);
    void Draw();
    bool IsDead() const;
    void cleanup();
    void SetMatrix(const clMatrix44f& m) { m_ParticleMatrix = m; }
    const xclMatrix& GetMatrix() const { return m_ParticleMatrix; }
    clParticle* particle() const { return m_pParticle.get(); }

    clEmitterObject* m_pEmitterObject = nullptr;
    const stXCLParticleLoadParam* m_pParticleParam = nullptr;
    xclMatrix m_ParticleMatrix;
    int32_t m_Reserved = -1;
    int32_t m_TextureID = -1;  // texture-table slot of the particle's texture; -1 none

private:
    std::unique_ptr<clParticle> m_pParticle;
};

class clEmitterObject {
public:
    enum { PARTICLE_OBJECTS = kXclParticlesPerEmitter };

    // colours: room for PARTICLE_OBJECTS blocks of colorKeys keys each.
    clEmitterObject(int index, const stXCLBinaryData* file, xclColor* colours, int colorKeys);
    ~clEmitterObject();
    clEmitterObject(const clEmitterObject&) = delete;
    clEmitterObject& operator=(const clEmitterObject&) = delete;

    void Initialize();
    void Finalize();
    void Exec(float dt);
    void Draw();
    bool IsDead() const;
    void SetWorldMatrix(const clMatrix44f& m) { m_EmitterWorld = m; }
    void SetMatrix(const clMatrix44f& m) { m_EmitterMatrix = m; }
    const xclMatrix& GetMatrix() const { return m_EmitterMatrix; }

    static void CreatePaticleCallBack(int index, void* user);
    void CreateParticleObject(int index);

    const stXCLBinaryData* m_pBinary;
    const stXCLEmitterLoadParam* m_pEmitterParam;
    std::unique_ptr<clEmitter> m_pEmitter;
    std::list<clParticleObject*> m_ActiveList;  // oldest first
    xclMatrix m_EmitterWorld;
    xclMatrix m_EmitterMatrix;
    std::list<clParticleObject*> m_FreeList;  // taken from the front, returned to the back
};

class clEffect {
public:
    enum { STATE_BUILT = 0, STATE_READY = 1, STATE_PLAYING = 2, STATE_ENDING = 3, STATE_PAUSED = 4, STATE_FINISHED = 5 };

    // A null or empty path builds an effect that names no file.
    explicit clEffect(const char* path);
    ~clEffect();
    clEffect(const clEffect&) = delete;
    clEffect& operator=(const clEffect&) = delete;

    void Start();
    void Exec(float dt);
    void Draw(const clVector3f& cameraPos, const clVector3f& lookAt, const clMatrix44f& view);
    void SetWorldMatrix(const clMatrix44f& m);
    const xclMatrix& GetWorldMatrix() const { return m_EffectWorld; }

    void requestPlaying() { m_PlayRequest = true; }
    // Plays at once; before the first step it only asks, so the emitters are initialised first.
    void play();
    void setPause(bool on) { m_Pause = on; }
    bool isReady() const { return m_State == STATE_READY; }
    bool isPlaying() const { return m_State == STATE_PLAYING; }
    bool isPause() const { return m_State == STATE_PAUSED; }
    bool isFinish() const { return m_State == STATE_FINISHED; }
    void setBaseTrans(float x, float y, float z) {
        m_BaseTrans[0] = x;
        m_BaseTrans[1] = y;
        m_BaseTrans[2] = z;
    }
    void setBaseRotate(float radians) { m_BaseRotate = radians; }

    // 0, or the check the file failed (XCL_SetupBinaryFileData).
    int GetLoadError() const { return m_LoadError; }
    // The batch key: the first emitter record's text, up to its zero byte.
    const char* batchKey(size_t* length) const;
    size_t emitterCount() const { return m_EmitterList.size(); }
    const clFileHandle& file() const { return m_File; }

    std::unique_ptr<unsigned char[]> m_pData;
    const stXCLBinaryData* m_pBinary = nullptr;
    bool m_Started = false;
    clFileHandle m_File;
    xclMatrix m_EffectWorld;
    std::vector<std::unique_ptr<clEmitterObject>> m_EmitterList;
    bool m_AtStartPoint = false;
    int32_t m_State = STATE_BUILT;
    bool m_PlayRequest = false;
    bool m_Pause = false;
    int32_t m_ID = 0;
    float m_BaseTrans[3] = {0, 0, 0};
    float m_BaseRotate = 0;
    bool m_EndRequest = false;
    int32_t m_PlacementID = 0;

private:
    std::unique_ptr<xclColor[]> m_pColors;  // every particle's colour block, allocated once
    int m_LoadError = 0;
};
