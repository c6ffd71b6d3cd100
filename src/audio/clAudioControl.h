// The slot controller: starts the car loops, "other" slots and one-shots as
// library voices and pushes their volume, pitch and 3D position once per frame.
#pragma once

#include "audio/clAudioBank.h"
#include "audio/clAudioManage.h"
#include "sound/VoSound2Types.h"

namespace nsAudio {

class clAudioControl : public clAudioManage {
public:
    clAudioControl();
    ~clAudioControl() override;

    void LoopSndLoad(int slot, int row);
    void LoopSndStart(int index);
    void LoopSndEnd(int index);
    void LoopSndStop(int index) { LoopSndEnd(index); }
    bool LoopSndStatus(int index) const;
    void LoopSndCtrl(int index, int offset);
    void LoopReverbOn(bool on);
    // The loop and loop-reverb banks loaded again, and freed.
    void LoopSndLoadForGDI();
    void LoopSndEndForGDI();

    voUINT32 OneshotSndReq(int id);
    voUINT32 OneshotSndReq(int id, float volume, int hz);
    voSINT32 OneshotSndStop(int id);
    bool OneshotSndStatus(int id) const;
    // The 3D update of one playing 3D one-shot from its record.
    void OneshotSndCtrl(int id);
    void OneshotSndLoad();
    void OneshotSndEnd();

    void OtherSndLoad(int slot, int row);
    void OtherSndStart(int slot);
    void OtherSndEnd(int slot);
    void OtherSndStop(int slot) { OtherSndEnd(slot); }
    bool OtherSndStatus(int slot) const;
    void OtherSndCtrl(int slot, int offset);
    void OtherSndLoadForGDI();
    void OtherSndEndForGDI();

    // Engine slots 0..7 (one bank pair shared by all slots).
    void EngSndLoad(int slot, int type);
    void EngSndStart(int slot);
    void EngSndCtrl(int slot, int rpm);
    void EngSndStop(int slot);
    void EngSndEnd(int slot);
    void EngAccelOn(int slot);
    void EngAccelOff(int slot);
    void EngShiftUp(int slot);
    void EngShiftDown(int slot);
    void EngineReverbOn(int slot, bool on);
    int getEngineFreq(int i) const;
    int getMufflerFreq(int i) const;
    int getEngineVol(int i) const;
    int getMufflerVol(int i) const;

    void update();
    void ListenerCtrl();
    // One voice placed in 3D: at rest, or moving (units per frame) for the Doppler shift.
    void Update3DParam(voUINT32 id, const float* pos);
    void Update3DParam(voUINT32 id, const float* pos, const float* vel);
    // Tones playing now in the one-shot, loop and environment banks; the
    // largest count seen is kept in TotalPlayMax.
    int getTotalPlayNum() const;
    static int TotalPlayMax;
    bool IsReverb() const { return m_bReverb; }
    const VOS_SOUND2_3D_LISTENER& Listener() const { return m_sListener; }

    static float LimitVolume(float x) { return x < 0 ? 0 : x > 1 ? 1 : x; }
    static int LimitFrequency(int hz) { return hz < 0 ? 0 : hz > 180000 ? 180000 : hz; }
    // Cents from base + offset Hz; a rate of 0 or less gives the library's lowest step.
    static voSINT32 PitchCents(int baseRate, int offset);

private:
    void Push(stAudioWork& w, const stAudioSlot& s);

    VOS_SOUND2_3D_LISTENER m_sListener = {};
    clAudioBank m_engineBank, m_engineRevBank, m_oneshotBank, m_loopBank, m_loopRevBank, m_otherBank;
    bool m_bReverb = false;
    // The engine's own reverb flag: the engine and loop switches are separate calls.
    bool m_bEngineReverb = false;
    int m_nEngineCache[16] = {};
};

}  // namespace nsAudio
