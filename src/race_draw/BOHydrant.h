// The fire hydrant: a whole breakable object that, when knocked over, starts
// a water spray at its foot and shares one positional water sound with the
// race's other spraying hydrants (clWaterSoundManager).
#pragma once

#include "common/Singleton.h"
#include "race_draw/BOBase.h"

class clBO_Syoukasen01 : public clBO_Base {
public:
    clBO_Syoukasen01(const stEditorObjectInfo& record, const clCSVObject& table);
    ~clBO_Syoukasen01() override;
    void HitMoment(const clMatrix44f& carMatrix, const clVector3f& carVelocity) override;
    void Update() override;
    void Draw() override;

    void SetSoundIndex(int index) { m_soundIndex = index < 0 ? 0 : (index > 63 ? 63 : index); }
    int GetSoundIndex() const { return m_soundIndex; }
    clMatrix44f GetListenerMatrix() const { return m_listenerMatrix; }

    int m_soundIndex = 0;
    int m_sprayIndex = -1;
    bool m_sprayShown = false;
    clMatrix44f m_listenerMatrix;  // where it stood: the water keeps sounding there
};

class clWaterSoundManager : public teSingleton<clWaterSoundManager> {
public:
    enum { SLOTS = 64 };
    clWaterSoundManager();
    ~clWaterSoundManager();

    void SetUse(clBO_Syoukasen01* hydrant);
    void SetNoUse(int index);
    void Update();

    int m_useCount = 0;
    clBO_Syoukasen01* m_hydrants[SLOTS] = {};
};
