// The owner of the game's sound layer: starts the sound library (and with it
// the core's mixing thread and the output plug-in), holds the slot
// controller, steps the library once per frame and sets the mix buses from
// the operator's volume levels.
#pragma once

#include <string>

#include "audio/SNDApi.h"
#include "common/Singleton.h"

class clAudioStreamManage;

namespace nsAudio {

class clAudioControl;

class clAudio : public teSingleton<clAudio> {
public:
    enum InitType { INIT_LIBRARY = 0, INIT_3D = 1 };

    clAudio();
    ~clAudio();

    // Whether start-up succeeded (the slot controller exists).
    static bool IsReady() { return getInstance() && audioControl; }

    void update();
    void setBgmVolume(int level);
    void setSeVolume(int level);
    void setEngineVolume(int level);
    void setVoiceVolume(int level);
    void setMasterVolume(int index, bool apply);
    void setAttractVolume(int index, bool apply);
    void switchVolumeType(emVolumeType type);
    void loadVolumeCSVData();
    bool isPlayCoinZeroVolume() const { return m_bSeZero || m_nMasterIndex == 0; }
    void stopAll();
    int getTotalPlayNum() const;
    // The frequency value of loops 0..8 back to 22050.
    void setLoopDefaultFreq();
    // The accelerator state is not tracked: always true.
    bool getAccelState(int) const { return true; }
    static bool InitVOSound2(InitType type, const char* path);
    int getOutputDecibel(int i) const { return i >= 0 && i < 16 ? m_nOutputDb[i] : 0; }

    static clAudioControl* audioControl;
    static clAudioStreamManage* audioStream;

private:
    bool m_bSeZero = false;
    int m_nMasterIndex = 1;
    int m_nAttractIndex = 1;
    emVolumeType m_eVolumeType = VOLUME_TYPE_ATTRACT;
    int m_nOutputDb[16] = {};
};

// The error list's text of a library result; with bEmptyOk the success code
// gives the empty text; a code without a row gives "unkown error".
std::string GetErrorLog(int code, bool bEmptyOk);

}  // namespace nsAudio
