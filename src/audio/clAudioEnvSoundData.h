// Environment emitters: a point source with a cylindrical zone round it, or
// a line source with a band either side of a segment. Each starts its 3D
// voice from the environment bank when the car enters its zone and, unless
// its flags say otherwise, stops it when the car leaves. The manager steps
// them once per frame; course scenery drives point emitters of its own.
#pragma once

#include "common/Vector.h"
#include "sound/VoSound2Types.h"

namespace nsAudio {

// The environment bank's id.
constexpr int ENV_SOUND_BANK_ID = 2;
// At most this many counted emitters play at once.
constexpr int ENV_SOUND_PLAY_MAX = 4;

// The number of counted emitters now playing, and whether the car is fast
// enough for the emitters that need speed.
extern int play_max;
extern bool play_air;

class clAudioEnvSoundData {
public:
    clAudioEnvSoundData(int tone, float radius, float height);
    virtual ~clAudioEnvSoundData() = default;
    clAudioEnvSoundData(const clAudioEnvSoundData&) = delete;
    clAudioEnvSoundData& operator=(const clAudioEnvSoundData&) = delete;

    virtual void Play(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) = 0;
    virtual void Play(const VOS_SOUND2_3D_LISTENER* listener) = 0;
    virtual void Stop() = 0;
    virtual void UpdatePosition(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) = 0;
    virtual bool CheckStart(const clVector3f& position, float radius, float height) = 0;
    virtual bool CheckEnd(const clVector3f& position, float radius, float height) = 0;

    bool isPlay() const;
    // One frame of the emitter with the car at position.
    void Update(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener);

    void SetDecibel(float volume) { m_fVolume = volume; }
    void SetCent(int cent) { m_nCent = cent; }
    void SetFlags(bool stopOnLeave, bool needsSpeed, bool counted, bool oncePerLap, bool reverseListener);
    void SetPlayed(bool played) { m_bPlayed = played; }
    void SetVelocity(const clVector3f& v) { m_vVelocity = v; }

    int GetTone() const { return m_nTone; }
    float GetVolume() const { return m_fVolume; }
    bool IsPlayed() const { return m_bPlayed; }
    bool IsOncePerLap() const { return m_bOncePerLap; }
    bool IsCounted() const { return m_bCounted; }
    voUINT32 GetRequestId() const { return m_nReqId; }

    static void ReverseListener(VOS_SOUND2_3D_LISTENER& listener);
    static float CalcDistance(const clVector3f& a, const clVector3f& b);

protected:
    // The listener as this emitter hears it.
    VOS_SOUND2_3D_LISTENER ListenerFor(const VOS_SOUND2_3D_LISTENER* listener) const;
    static voVECTOR3 Vo(const clVector3f& v) { return {v.x, v.y, v.z}; }

    int m_nTone;
    float m_fRadius;
    float m_fHeight;
    float m_fVolume = 1.0f;
    int m_nCent = 0;
    bool m_bStopOnLeave = true;
    bool m_bNeedsSpeed = false;
    bool m_bOncePerLap = false;
    bool m_bPlayed = false;
    bool m_bCounted = true;
    bool m_bReverseListener = false;
    voUINT32 m_nReqId = 0;
    clVector3f m_vVelocity;
};

class clAudioEnvSoundPoint : public clAudioEnvSoundData {
public:
    clAudioEnvSoundPoint(const clVector3f& centre, float radius, int tone, float height);
    ~clAudioEnvSoundPoint() override;

    // The voice starts at the car's height.
    void Play(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) override;
    void Play(const VOS_SOUND2_3D_LISTENER* listener) override;
    void Stop() override;
    void UpdatePosition(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) override;
    void UpdatePosition(const VOS_SOUND2_3D_LISTENER* listener);
    bool CheckStart(const clVector3f& position, float radius, float height) override;
    bool CheckEnd(const clVector3f& position, float radius, float height) override;

    void SetPos(const clVector3f& centre) { m_vCentre = centre; }
    const clVector3f& GetPos() const { return m_vCentre; }
    // Horizontal distance from the centre at most radius.
    bool CheckIsInRadius(const clVector3f& position, float radius) const;
    // From 0.1 below the centre to height above it.
    bool CheckIsInHeight(const clVector3f& position, float height) const;

private:
    clVector3f m_vCentre;
};

class clAudioEnvSoundLine : public clAudioEnvSoundData {
public:
    clAudioEnvSoundLine(const clVector3f& start, const clVector3f& end, float radius, int tone, float height);
    ~clAudioEnvSoundLine() override;

    void Play(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) override;
    void Play(const VOS_SOUND2_3D_LISTENER* listener) override;
    void Stop() override;
    void UpdatePosition(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) override;
    // The zone is a band of radius either side of the segment, of any height.
    bool CheckStart(const clVector3f& position, float radius, float height) override;
    bool CheckEnd(const clVector3f& position, float radius, float height) override;

    void SetStartPos(const clVector3f& p) { m_vStart = p; }
    void SetEndPos(const clVector3f& p) { m_vEnd = p; }
    // 3D distance from position to the segment a-b.
    static float CalcLineLength(const clVector3f& position, const clVector3f& a, const clVector3f& b);

private:
    // Horizontal distance from position to the segment.
    float HorizontalDistance(const clVector3f& position) const;

    clVector3f m_vStart;
    clVector3f m_vEnd;
};

}  // namespace nsAudio
