// clEmitter: one emitter record of a loaded effect in time: its cycles (start
// wait, life, repeats, loop), its emission schedule of events and shots,
// which it reports through two callbacks, and its three transform tracks.
// Its matrix is the parent of the particles it started.
//
// Damaged records stay harmless: a count drawn from a bound of 1 or less is
// 1, an event shoots at most kMaxShots times, and a null callback skips its
// whole loop (so a huge childCount costs nothing).
#pragma once

#include <cstdint>

#include "particle/XclTrack.h"

class clEmitter : public clXclTrackSet {
public:
    using tdCallback = void (*)(int, void*);
    static constexpr int kMaxShots = kXclMaxShots;

    enum { STATE_WAIT = 0, STATE_ACTIVE = 1, STATE_FINISHED = 2 };

    clEmitter() = default;
    virtual ~clEmitter() = default;

    // table: the image's first emitter record; image: the fixed-up image itself.
    void initialize(int index, const stXCLEmitterLoadParam* table, const stXCLBinaryData* image);
    void initializeParam(bool loadRepeat);
    void initializeParamBasis(bool loadRepeat);
    void setCreateTimmingData(tdCallback childFunc, tdCallback particleFunc, void* data);
    void exec(float dt);
    int createChild();
    int getState() const { return m_State; }
    // out = R_p x (S_p x Lm) x T_p.
    void getLoaclMatrix(xclMatrix& out, const xclMatrix& parent);

    void initializeParamTransfer();
    void initializeParamScale();
    void initializeParamRotate();
    void makeTransformKeyFrame();
    void makeTransformKeyFrame2();

    const stXCLEmitterLoadParam& record() const { return m_pParamTable[m_Index]; }

    int32_t m_RepeatLeft = 0;
    float m_NextEmitTime = 0;
    float m_EmitInterval = 0;
    int32_t m_EmitDone = 0;
    int32_t m_EmitTotal = 0;
    int32_t m_State = 0;

private:
    void start(bool loadRepeat);
    void emitOne();
    int drawCount(int bound) const;

    const stXCLEmitterLoadParam* m_pParamTable = nullptr;
    int32_t m_Index = 0;
    void* m_pCallbackData = nullptr;
    tdCallback m_pChildFunc = nullptr;
    tdCallback m_pParticleFunc = nullptr;
};
