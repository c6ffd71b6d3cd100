// The three transform tracks (translation, scale, rotation) that emitters and
// particles share: each a value, a velocity and an acceleration, initialised
// at every start of the owner from its record's group in one of four modes,
// advanced through its keys and integrated every active step, and turned
// into a local matrix combined with the parent's as the group's flags say.
// Key times are percent of the owner's life L and compared with the active
// time A = E - W; a track takes at most one key (per axis) per step.
//
// Reading stays within the record: a keyed track (mode 1), or one axis of an
// axis-keyed track (mode 3), whose key array is empty is left as it is.
#pragma once

#include <cstdint>

#include "particle/XclBinary.h"
#include "particle/XclMath.h"
#include "particle/XclTypes.h"

struct stXCLTransform {
    xclVector3 value;
    xclVector3 velocity;
    xclVector3 acceleration;
};

class clXclTrackSet {
public:
    enum { TRACK_TRANSFER = 0, TRACK_SCALE = 1, TRACK_ROTATE = 2 };

    bool isChangeKeyFrame(const stXCLKeyFrameTransform* keys, int index, int count) const;
    void changeTransformKeyFrame(const stXCLKeyFrameTransform* keys, int index, stXCLTransform& out,
                                 int count) const;
    bool isChangeKeyFrame2(const stXCLLoadParamKeyFrame2Value* keys, int index, int count) const;
    void changeTransformKeyFrame2(int axis, const stXCLLoadParamKeyFrame2Value* keys, int index,
                                  stXCLTransform& out, int count) const;
    void updateKeyFrame2(const stXCLLoadParamKeyFrame2& keys, int32_t* indices, stXCLTransform& out) const;
    void initioalizeKeyFrame2(const stXCLLoadParamKeyFrame2& keys, const int32_t* indices,
                              stXCLTransform& out) const;
    static void initializeParamNewtonDynamics2(stXCLTransform& out, const stXCLLoadParamNewtonDynamics2& bounds);
    static void initializeParamNewtonDynamics2Value(xclVector3& v, const stXCLLoadParamNewtonDynamics2Value& b);

    xclMatrix m_ParentCapture;  // K: the parent at the first matrix after a start
    stXCLTransform m_Transfer, m_Scale, m_Rotate;
    uint8_t m_ParentCaptured = 0, m_TransferCaptured = 0, m_RotateCaptured = 0, m_ScaleCaptured = 0;
    int32_t m_KeyIndex[3] = {0, 0, 0};  // by track
    int32_t m_AxisIndex[3][3] = {};     // by track, then x, y, z
    float m_Wait = 0;                   // W, seconds
    float m_Elapsed = 0;                // E, seconds since the start, the wait included
    float m_Life = 0;                   // L, seconds

protected:
    // Key indices 0 and the capture flags cleared, as at every start.
    void resetTrackState();
    template <class G>
    void initTrack(const G& group, stXCLTransform& track, int which);
    template <class G>
    void advanceKeys(const G& group, stXCLTransform& track, int which, bool axes);
    void integrate(float dt);
    // Lm = R x S x T of the three values.
    void localMatrix(xclMatrix& out) const;
    // The parent terms of this step: T_p always, S_p and R_p when their group inherits.
    struct stParentTerms {
        xclVector3 translation;  // T_p
        bool scaled = false;
        xclVector3 scale;  // S_p, a scaling
        bool rotated = false;
        xclMatrix rotation;  // R_p
    };
    void parentTerms(const xclMatrix& parent, bool follow, bool scaleInherit, bool scaleOnce, bool rotateInherit,
                     bool rotateOnce, stParentTerms& out);
    // The products with the diagonal S_p and the translation T_p, written out:
    // the same sums without the terms that multiply by 0.
    static void scaleRows(xclMatrix& m, const xclVector3& s);
    static void translateBy(xclMatrix& m, const xclVector3& t);
    float activeTime() const { return m_Elapsed - m_Wait; }

    const stXCLBinaryData* m_pImage = nullptr;
};
