// The game's copy of the race engine's per-car records for one race frame:
// display, effect and hit record of each of the eleven entries and the race
// camera, each with a flag telling whether the last copy succeeded.
#pragma once

#include "engine/ekSInfo.h"

// Index of a car entry of a race: 0..3 the linked humans by link index, 4..10
// the seven ghost slots.
enum enGameEntry : int { GAME_ENTRY_MIN = 0, GAME_ENTRY_GHOST = 4, GAME_ENTRY_MAX = 10 };

class clRaceCarParam {
public:
    static constexpr int kEntryNum = 11;

    clRaceCarParam();

    void Init();
    // Refresh from the engine, once per race frame.
    void Update();

    bool GetSInfoCarCamera(ek::SInfoCarCamera* out) const;
    const ek::SInfoCarCamera* GetSInfoCarCamera() const { return &m_camera; }
    void SetSInfoCarCamera(const ek::SInfoCarCamera& camera);

    // Copying getters and setters take only entries 0..10; the pointer
    // getters read entry 0 for any other entry.
    bool GetSInfoCarDisp(enGameEntry entry, ek::SInfoCarDisp* out) const;
    const ek::SInfoCarDisp* GetSInfoCarDisp(enGameEntry entry) const;
    void SetSInfoCarDisp(enGameEntry entry, const ek::SInfoCarDisp& disp);
    bool GetSInfoCarHit(enGameEntry entry, ek::SInfoCarHit* out) const;
    const ek::SInfoCarHit* GetSInfoCarHit(enGameEntry entry) const;
    bool GetSInfoCarHitResult(enGameEntry entry) const;
    void SetSInfoCarHit(enGameEntry entry, const ek::SInfoCarHit& hit);
    bool GetSInfoCarEffect(enGameEntry entry, ek::SInfoCarEffect* out) const;
    const ek::SInfoCarEffect* GetSInfoCarEffect(enGameEntry entry) const;
    void SetSInfoCarEffect(enGameEntry entry, const ek::SInfoCarEffect& effect);

    ek::SInfoCarCamera m_camera;
    ek::SInfoCarDisp m_disp[kEntryNum];
    ek::SInfoCarHit m_hit[kEntryNum];
    ek::SInfoCarEffect m_effect[kEntryNum];
    bool m_cameraValid;
    bool m_dispValid[kEntryNum];
    bool m_hitValid[kEntryNum];
    bool m_effectValid[kEntryNum];
};
