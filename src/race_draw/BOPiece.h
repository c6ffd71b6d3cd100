// One piece of a breakable object that falls apart: a named node of the
// kind's after-break model, moved by writing the node's matrix every frame.
// It flies from the car's blow, spins, bounces on the course ground and ends
// after 250 frames, behind the camera or out of alpha near it.
#pragma once

#include <cstdint>

#include "audio/SNDApi.h"
#include "common/Matrix.h"
#include "common/Vector.h"

class clDrawNode;
class clBO_Base;

// The constant record of one piece (hit box and normals in the node's frame).
struct stBOPieceParam {
    int32_t landingSound;
    uint8_t resting;
    float randOfs;
    float weight;
    float unused0[2];
    float spinSpeed;
    float rollSpeed, rollAngle;
    uint32_t flags;
    float vtx[8][3];  // BR_D, BL_D, FL_D, FR_D, BR_U, BL_U, FL_U, FR_U
    float nml[6][3];  // back, left, front, right, bottom, top
    float pos[3];
    float vel[3];
    float spinAxis[3];
    float unused1[3];
    const clMatrix44f* baseMatrix;
    clMatrix44f* nodeMatrix;
};

enum : uint32_t { BO_FLAG_BLOWN = 0x8, BO_FLAG_LANDED = 0x100 };

class clBO_PieceBase {
public:
    clBO_PieceBase(const stBOPieceParam& param, clDrawNode* node);
    virtual ~clBO_PieceBase();
    clBO_PieceBase(const clBO_PieceBase&) = delete;
    clBO_PieceBase& operator=(const clBO_PieceBase&) = delete;

    // The owning object's table values (its weight unclamped but guarded).
    void CopyObjectValues(const clBO_Base& object);

    void SetBlowPower(const clMatrix44f& car, const clVector3f& vel);
    void BlowAction();
    void AdjustBlowY(const clMatrix44f& car, const clVector3f& vel, float unused);
    void Roll(bool penetrating, const clVector3f& normalSum);
    void SetBlowPowerXZ(const clMatrix44f& car, const clVector3f& vel);
    void DrawInfo() const;

    bool Done() const { return (m_flags & 0x20000000u) != 0; }
    bool Counted() const { return m_counted != 0; }

    // From the record.
    nsAudio::emOneshotType m_landingSound;
    uint8_t m_resting;
    float m_randOfs, m_weight;
    float m_spinSpeed, m_rollSpeed, m_rollAngle;
    uint32_t m_flags;
    clVector3f m_vtx[8], m_nml[6];
    clVector3f m_pos, m_velocity, m_spinAxis;
    const clMatrix44f* m_baseMatrix;
    clMatrix44f* m_nodeMatrix;
    clDrawNode* m_node;

    // From the owning object.
    float m_blowYMin = 0, m_blowYMax = 0, m_rollMax = 0, m_rollMin = 0, m_slopeBlowY = 0, m_blowOfsXZ = 0;
    float m_speedOfs = 0, m_speedReduce = 0, m_reflect = 0, m_vecReduce = 0;
    int32_t m_moveCount = 0;
    float m_subSlopeBlowY = 0, m_gravity = 0;
    int32_t m_kind = 0;
    float m_slopeMaxY = 0;
    clVector3f m_randOfsMax, m_randOfsMin;
    float m_reduceRot = 0, m_rotRand = 0, m_alphaReduceDist = 0, m_alphaReduce = 0;

    // Own state.
    int32_t m_bounceCount = 0, m_carriedFrames = 0, m_frames = 0;
    uint8_t m_flyToCamera = 0, m_counted = 1;
    float m_approach = 1.0f, m_alpha = 1.0f;
    clVector3f m_blowVelocity, m_carOffset, m_targetOfs;
    float m_speedTerm = 0;
};

#define RG_BO_PIECE(name)                                                                    \
    class name : public clBO_PieceBase {                                                     \
    public:                                                                                  \
        name(const stBOPieceParam& param, clDrawNode* node) : clBO_PieceBase(param, node) {} \
        ~name() override = default;                                                          \
    };
RG_BO_PIECE(clBO_ArrowBoardPiece)
RG_BO_PIECE(clBO_Benti01Piece)
RG_BO_PIECE(clBO_Benti02Piece)
RG_BO_PIECE(clBO_BigConePiece)
RG_BO_PIECE(clBO_BusStopPiece)
RG_BO_PIECE(clBO_Hanbai_01Piece)
RG_BO_PIECE(clBO_Hanbai_02Piece)
RG_BO_PIECE(clBO_Hanbai_03Piece)
RG_BO_PIECE(clBO_PlasticFencePiece)
#undef RG_BO_PIECE
