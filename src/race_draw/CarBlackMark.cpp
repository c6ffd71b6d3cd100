/*
 * Holds four strip handles from the shared black-mark manager for the object's lifetime and passes
 * each wheel's skid data to its strip every Update.
 */
#include "race_draw/CarBlackMark.h"

#include "race_draw/EffectManager.h"

namespace {

clBlackMarkManager* Marks() {
    clEffectManager* hub = clEffectManager::getInstance();
    return hub ? hub->GetBlackMarkManager() : nullptr;
}

}  // namespace

clCarBlackMark::clCarBlackMark(const clCarEffectData&, bool ownCar) : m_own(ownCar) {
    // Without a manager the handles stay as default-constructed.
    if (clBlackMarkManager* marks = Marks())
        for (clBlackMarkHandle& h : m_handle) h = marks->CreateBlackMark(100);
}

clCarBlackMark::~clCarBlackMark() {
    if (clBlackMarkManager* marks = Marks())
        for (clBlackMarkHandle& h : m_handle) marks->ReleaseBlackMark(&h);
}

void clCarBlackMark::Update(const clCarEffect::stUpdateParam& param) {
    const ek::SInfoCarEffect& e = param.m_effect;
    for (int i = 0; i < 4; ++i) {
        m_handle[i].AddData(e.fBlackMark[i], clVector3f(e.vWheelPos[i].x, e.vWheelPos[i].y, e.vWheelPos[i].z),
                            param.m_matrix);
        // Bit 0 of the flags hides the marks, but only on the player's own car; other cars' strips
        // are left alone.
        if (m_own) m_handle[i].SetDrawFlag(!(param.m_flags & 0x01));
    }
}
