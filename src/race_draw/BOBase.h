// The shared part of every breakable street object: placement, parameters
// from break_object.csv, the two contact tests against a car's outline, the
// impulse at the hit and the per-frame flight (carrying, gravity, spin,
// ground contact, bounce, rest). Kinds decide what a hit changes and draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/SNDApi.h"
#include "common/Matrix.h"
#include "common/Vector.h"
#include "engine/ekSInfo.h"

class clCSVObject;
class clDrawObject;

// One placement record of the course's placement file (160 bytes on disk).
struct stEditorObjectInfo {
    int32_t type;
    float pos[3];
    float scale[3];
    float matrix[16];
    float world[16];  // column-major, translation in 12..14
    int32_t spare;
};
static_assert(sizeof(stEditorObjectInfo) == 160, "file layout");

enum : uint32_t {
    BO_FLAG_HIT = 0x4,
    BO_FLAG_GROUND = 0x20,
    BO_FLAG_HIT_SLOW = 0x40,
    BO_FLAG_HIT_FAST = 0x80,
    BO_FLAG_BROKEN = 0x200,
    BO_FLAG_SELF_DRAW = 0x400,
    BO_FLAG_DONE = 0x20000000
};

enum { BO_TYPE_NUM = 43, BO_MODEL_ROWS = 62, BO_TYPE_HYDRANT = 29, BO_TYPE_LETTER_FIRST = 31 };

// The model name of type 0..42 (also its line of the parameter table).
const char* BOModelName(int type);

class clBO_Base {
public:
    struct stPimpl {
        int move_count = 0;
        float roll_max = 0, roll_min = 0, blow_y_max = 1.5f, blow_y_min = -1.5f, blow_ofs_xz = 0;
        float slope_blow_y = 0.15f, speed_ofs = 0, speed_reduce = 0, reflect = 0, rand_ofs = 0;
        float weight = 0, height = 0, hit_correct = 1.0f, vec_reduce = 0, sub_slope_blow_y = 0;
        float gravity = 0, slope_max_y = 0, follow = 1.0f, reduce_rot = 0, rot_rand = 0;
        float alpha_reduce_dist = 0, alpha_reduce = 0;
        uint8_t nearCamera = 0;
        std::string name = "none";
        clVector3f vtx[8];
        clVector3f hitVtx[4];
        clVector3f nml[6];
        float rand_ofs_max_x = 0, rand_ofs_max_y = 0, rand_ofs_max_z = 0;
        float rand_ofs_min_x = 0, rand_ofs_min_y = 0, rand_ofs_min_z = 0;
        float jitter[3] = {0, 0, 0};

        stPimpl();
        // Reads only inside each section; a missing line or column keeps the default.
        bool loadCSVParam(const clCSVObject& table, int type);
    };

    virtual ~clBO_Base();
    virtual void HitMoment(const clMatrix44f& carMatrix, const clVector3f& carVelocity) = 0;
    virtual void Update() = 0;
    virtual void Draw() {}

    void SetBlowPower(const clMatrix44f& M, const clVector3f& v);
    void AdjustBlowY(const clMatrix44f& M, const clVector3f& v, float unused);
    void BlowAction();
    void Roll(bool onGround, const clVector3f& unused);
    bool CheckCollision1(const clVector3f& carPos, const ek::SInfoCarHit& hit);
    bool CheckCollision2(const clVector3f& carPos, const ek::SInfoCarHit& hit);
    int GetModelIndex();
    void SetPos(clVector3f p);
    void SetMat(const clMatrix44f& m) { m_matrix = m; }
    bool Visible() const { return m_blinkCount > 120 || (m_blinkCount > 0 && (m_blinkCount & 1)); }

    // The camera placement (inverse view) the flights aim at: the one the
    // manager found while drawing the previous frame, identity before that.
    static clMatrix44f sm_camera;

    uint32_t m_flags = BO_FLAG_GROUND;
    std::unique_ptr<stPimpl> m_pimpl;
    std::unique_ptr<clDrawObject> m_model;
    int32_t m_lightIndex = -1;
    nsAudio::emOneshotType m_groundSound = static_cast<nsAudio::emOneshotType>(0);
    uint8_t m_resting = 1;
    uint8_t m_flyToCamera = 0;
    uint8_t m_alive = 1;
    int32_t m_type = 0;
    int32_t m_brokenModel = -1;
    int32_t m_bounceCount = 0;
    int32_t m_blinkCount = 240;
    int32_t m_moveFrame = 0;
    int32_t m_moveCount = 0;
    int32_t m_hitEntry = 0;
    int32_t m_frameCount = 0;
    float m_slopeBlowY = 0.15f;
    float m_weight = 0, m_height = 0;
    float m_spinRate = 1.0f, m_rollSpeed = 0, m_rollAngle = 0;
    float m_rollMax = 2.0f, m_rollMin = 1.0f;
    float m_restFaces = 6.0f;
    float m_blowYFactor = 0.02f;
    float m_vecReduce = 0, m_randOfs = 0, m_subSlopeBlowY = 0;
    float m_groundSlope = 0;
    float m_blowSpeed = 0;
    float m_gravity = 0, m_slopeMaxY = 0;
    clVector3f m_targetOfs;
    float m_reduceRot = 0, m_rotRand = 0;
    float m_alpha = 1.0f, m_alphaReduceDist = 0, m_alphaReduce = 0;
    clMatrix44f m_matrix;
    clVector3f m_pos;
    clVector3f m_velocity, m_blowVelocity, m_spinAxis;
    clVector3f m_boxWorld[8];
    clVector3f m_hitFootprint[4];
    clVector3f m_carOffset;
    clVector3f m_randOfsMax, m_randOfsMin;
    clVector3f m_spinJitter;

protected:
    clBO_Base(int type, const stEditorObjectInfo& record, const clCSVObject& table);
    // Plays through the object sound manager (volume 1.1, rate offset 1).
    static void PlaySound(int id);
};
