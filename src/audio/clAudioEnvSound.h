// The environment sounds of a race: the ambience emitters placed along each
// city course, started and stopped by the player car's position, and the
// reverberant stretches of the course line that switch the car's engine and
// loops to their reverberant banks. Created at start-up (after clAudio),
// given a course by the race and attract sequences (SetStage, Reset) and
// stepped once per frame after the sound step. It reads the game and the
// course line through clAudioEnvSoundPeers; the default table runs no race.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/clAudioBank.h"
#include "audio/clAudioEnvSoundData.h"
#include "common/Singleton.h"

namespace nsAudio {

// Course ids 0..4 (enGameCourseId) and their placement file names.
constexpr int ENV_COURSE_NUM = 5;
extern const char* const COURSE_LIST[ENV_COURSE_NUM];
// The folder of the placement files, relative to the working directory.
extern const char* const ENV_PLACEMENT_DIR;

// One record of a placement file (little endian): tone, kind (0 point,
// 1 line), the centre or start, the line's end, radius, height, volume.
struct stEnvSoundRecord {
    uint32_t tone = 0;
    uint32_t kind = 0;
    float start[3] = {0, 0, 0};
    float end[3] = {0, 0, 0};
    float radius = 0, height = 0, volume = 0;
};
constexpr size_t ENV_PLACEMENT_HEADER = 12;
constexpr size_t ENV_PLACEMENT_RECORD = 48;

// The records of a placement file. Only the complete records inside the
// buffer are read, whatever the count claims; a negative count gives none.
std::vector<stEnvSoundRecord> ReadEnvSoundRecords(const std::string& file);
// The emitter of a record with its volume and its tone's flags; null for a
// kind that is neither point nor line. The caller owns it.
clAudioEnvSoundData* MakeEnvSoundEmitter(const stEnvSoundRecord& record);

class clAudioEnvSound : public teSingleton<clAudioEnvSound> {
public:
    clAudioEnvSound();
    ~clAudioEnvSound();

    // Course id as enGameCourseId. During the attract demo no emitters are built.
    void SetStage(int course);
    void Reset();
    bool LoadSetData(int course);
    void Update();
    void StopAll();

    // The listener of the last step, for the scenery's own emitters.
    const VOS_SOUND2_3D_LISTENER& GetListener() const { return m_sListener; }
    const std::vector<clAudioEnvSoundData*>& GetEmitters() const { return m_emitters; }
    bool IsStopped() const { return m_bStopped; }
    bool IsReverb() const { return m_bReverbApplied; }

private:
    void DeleteEmitters();

    std::vector<clAudioEnvSoundData*> m_emitters;
    clAudioBank m_bank;
    VOS_SOUND2_3D_LISTENER m_sListener;
    bool m_bReverbWanted = false;
    bool m_bReverbApplied = false;
    int m_nLap = 1;
    bool m_bLapChanged = false;
    bool m_bStopped = false;
    std::string m_placements[ENV_COURSE_NUM];
};

}  // namespace nsAudio
