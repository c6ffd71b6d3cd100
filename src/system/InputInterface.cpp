/*
 * Frees the axis array, reads it with a bounds check, and turns held bits into trigger and repeat
 * bits, with counters the caller keeps from step to step.
 */
#include "system/InputInterface.h"

clInputInterface::~clInputInterface() { delete[] m_axis; }

float clInputInterface::getAxis(int i) const {
    if (!m_axis || i < 0 || i >= m_axis_num) return 0.0f;
    return m_axis[i];
}

void InputStepRepeat(uint32_t held, uint32_t previous, int8_t counters[32], uint32_t* trigger,
                     uint32_t* repeat) {
    const uint32_t trg = held & ~previous;
    uint32_t rep = trg;
    for (int i = 0; i < 32; ++i) {
        const uint32_t bit = 1u << i;
        if (trg & bit) {
            counters[i] = clInputInterface::REPEAT_FIRST;
            continue;
        }
        // Counters of released bits keep cycling without effect.
        if (--counters[i] == 0) {
            if (held & bit) rep |= bit;
            // A bit pressed at step 0 and kept held repeats at steps 30, 38 and 46.
            counters[i] = clInputInterface::REPEAT_NEXT;
        }
    }
    *trigger = trg;
    *repeat = rep;
}
