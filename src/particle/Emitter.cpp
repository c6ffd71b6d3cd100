/*
 * Runs one emitter record through its cycles: wait, active life, then a restart or the end. A
 * start draws the random life and event count and computes the first emission time; exec() then
 * fires due events, moves the transform tracks and decides on a repeat. Emission goes out through
 * the callbacks as record indices, so the emitter knows nothing of the objects made from them.
 * Times are compared with m_Elapsed, which runs from the start of the cycle, wait included.
 */
#include "particle/Emitter.h"

#include <limits>

#include "common/Random.h"

namespace {
float R() { return Rand::GetFloat(0.0f, 1.0f); }
}  // namespace

void clEmitter::initialize(int index, const stXCLEmitterLoadParam* table, const stXCLBinaryData* image) {
    m_pParamTable = table;
    m_Index = index;
    m_pImage = image;
    start(true);
}

void clEmitter::initializeParam(bool loadRepeat) { start(loadRepeat); }

int clEmitter::drawCount(int bound) const {
    // Rand::Get(1, b) for b <= 0 would wrap to a huge count.
    return bound <= 1 ? 1 : Rand::Get(1, bound);
}

void clEmitter::initializeParamBasis(bool loadRepeat) {
    const stXCLEmitterLoadParam& e = record();
    // With lifeMin 1, lifeMax 3, lifeOffset 0.5 and a draw of 0.5, the life is 1 + 0.5 x 2 + 0.5 =
    // 2.5.
    m_Life = e.lifeMin + R() * (e.lifeMax - e.lifeMin) + e.lifeOffset;
    if (!e.noWait) m_Wait = e.delay;
    if (loadRepeat) m_RepeatLeft = e.repeatCount;
    if (e.emitMode == 0) {
        m_EmitTotal = e.randomEventCount ? drawCount(e.eventCountBound) : e.eventCount;
        if (!e.randomEventCount) m_EmitDone = 0;
        // The test also guards the division. With a total of 0 the done count already equals it,
        // so createChild() emits nothing.
        if (m_EmitTotal > 0) {
            // Events are spread evenly over the life: a life of 2 and 4 events give an interval of
            // 0.5. Jitter is a percentage of that interval, so 50 with a draw of 0.5 delays an
            // event by 0.125.
            m_EmitInterval = m_Life / static_cast<float>(m_EmitTotal);
            m_NextEmitTime = R() * 0.01f * e.eventJitter * m_EmitInterval + e.delay;
        }
    } else if (e.emitMode == 1) {
        m_EmitTotal = e.timingCount;
        if (m_EmitTotal > 0) {
            const auto* timings = XclArray<stXCLEmitTiming>(m_pImage, e.timings);
            m_NextEmitTime = m_Life * (static_cast<float>(timings[0].time) * 0.01f) + e.delay;
        }
    }
}

void clEmitter::start(bool loadRepeat) {
    if (!m_pParamTable) return;
    m_State = STATE_WAIT;
    // The schedule is cleared before initializeParamBasis() fills it in; the other way round, the
    // new event total and first time would be lost.
    m_Elapsed = m_NextEmitTime = m_EmitInterval = 0;
    m_EmitDone = m_EmitTotal = 0;
    resetTrackState();
    initializeParamBasis(loadRepeat);
    initializeParamTransfer();
    initializeParamScale();
    initializeParamRotate();
}

void clEmitter::setCreateTimmingData(tdCallback childFunc, tdCallback particleFunc, void* data) {
    m_pChildFunc = childFunc;
    m_pParticleFunc = particleFunc;
    m_pCallbackData = data;
}

void clEmitter::initializeParamTransfer() { initTrack(record().translation, m_Transfer, TRACK_TRANSFER); }
void clEmitter::initializeParamScale() { initTrack(record().scale, m_Scale, TRACK_SCALE); }
void clEmitter::initializeParamRotate() { initTrack(record().rotation, m_Rotate, TRACK_ROTATE); }

void clEmitter::makeTransformKeyFrame() {
    const stXCLEmitterLoadParam& e = record();
    advanceKeys(e.translation, m_Transfer, TRACK_TRANSFER, false);
    advanceKeys(e.scale, m_Scale, TRACK_SCALE, false);
    advanceKeys(e.rotation, m_Rotate, TRACK_ROTATE, false);
}

void clEmitter::makeTransformKeyFrame2() {
    const stXCLEmitterLoadParam& e = record();
    advanceKeys(e.translation, m_Transfer, TRACK_TRANSFER, true);
    advanceKeys(e.scale, m_Scale, TRACK_SCALE, true);
    advanceKeys(e.rotation, m_Rotate, TRACK_ROTATE, true);
}

void clEmitter::emitOne() {
    const stXCLEmitterLoadParam& e = record();
    int shots = 0;
    if (e.emitMode == 0) {
        shots = e.randomShotCount ? drawCount(e.shotCountBound) : e.shotCount;
    } else if (e.emitMode == 1) {
        // The done count doubles as the index into the timings; createChild() calls this while it
        // still differs from the total.
        shots = XclArray<stXCLEmitTiming>(m_pImage, e.timings)[m_EmitDone].shots;
    }
    if (shots > kMaxShots) shots = kMaxShots;
    const int32_t* list = XclArray<int32_t>(m_pImage, e.particleList);
    for (int s = 0; s < shots; ++s) {
        if (e.emitChildren && m_pChildFunc) {
            // Children are the records right after this one: index 2 with 3 children reports 3, 4
            // and 5. The sum is made in 64 bits so that a large count cannot overflow it.
            for (int32_t j = 0; j < e.childCount; ++j)
                m_pChildFunc(static_cast<int>(static_cast<int64_t>(m_Index) + j + 1), m_pCallbackData);
        }
        if (e.emitParticles && m_pParticleFunc) {
            for (int32_t j = 0; j < e.particleListCount; ++j) m_pParticleFunc(list[j], m_pCallbackData);
        }
    }
    ++m_EmitDone;
    if (e.emitMode == 0) {
        // The time comes from the event's number and not from the previous event, so jitter does
        // not add up. With interval 0.5, delay 1 and no jitter, events fall at 1, 1.5 and 2.
        m_NextEmitTime = (static_cast<float>(m_EmitDone) + R() * 0.01f * e.eventJitter) * m_EmitInterval + e.delay;
    } else if (e.emitMode == 1) {
        // Kept as authored: the first timing is a share of the life, the later
        // ones hundredths of a second after the wait.
        if (m_EmitDone < m_EmitTotal)
            m_NextEmitTime = static_cast<float>(XclArray<stXCLEmitTiming>(m_pImage, e.timings)[m_EmitDone].time) *
                                 0.01f +
                             m_Wait;
        else
            m_NextEmitTime = std::numeric_limits<float>::max();
    }
}

// At most one event fires per call, so after a long step the overdue ones follow on later steps.
// The return value is the number of events fired in this cycle.
int clEmitter::createChild() {
    if (m_EmitDone != m_EmitTotal && m_Elapsed >= m_NextEmitTime) emitOne();
    return m_EmitDone;
}

void clEmitter::exec(float dt) {
    if (!m_pParamTable) return;
    if (m_State == STATE_WAIT) {
        // On the step that finds the wait over, the emitter goes straight on to work. With a wait
        // of 0.03 and steps of 0.016, that is the third call.
        if (m_Elapsed >= m_Wait) {
            m_State = STATE_ACTIVE;
        } else {
            m_Elapsed += dt;
            return;
        }
    }
    if (m_State != STATE_ACTIVE) return;
    createChild();
    makeTransformKeyFrame();
    makeTransformKeyFrame2();
    integrate(dt);
    m_Elapsed += dt;
    // m_Elapsed was not reset after the wait, so the wait uses up part of the life.
    if (m_Elapsed >= m_Life) {
        m_State = STATE_FINISHED;
        bool restart = false;
        // The count is the total number of cycles: 3 drops to 2 and 1 with a restart, then to 0
        // without one. A count of 0 also plays once, unless loop is set.
        if (m_RepeatLeft > 0) {
            --m_RepeatLeft;
            restart = m_RepeatLeft != 0;
        } else if (m_RepeatLeft < 0) {
            // A negative count counts down without reaching 0: it repeats for
            // ever (and is not stepped past the smallest int).
            restart = true;
        }
        if (!restart) restart = record().loop != 0;
        // False keeps the remaining count; reloading it here would make any count above 1 repeat
        // for ever. The state is back at WAIT before the call returns, so callers do not see
        // FINISHED between cycles.
        if (restart) start(false);
    }
}

void clEmitter::getLoaclMatrix(xclMatrix& out, const xclMatrix& parent) {
    if (!m_pParamTable) {
        out = parent;
        return;
    }
    const stXCLEmitterLoadParam& e = record();
    stParentTerms t;
    localMatrix(out);
    parentTerms(parent, e.translation.follow != 0, e.scale.inherit != 0, e.scale.inheritOnce != 0,
                e.rotation.inherit != 0, e.rotation.inheritOnce != 0, t);
    if (t.scaled) scaleRows(out, t.scale);
    // The parent's rotation is multiplied on the left here, unlike in clParticle, and the order of
    // the two factors matters.
    if (t.rotated) out = t.rotation * out;
    translateBy(out, t.translation);
}
