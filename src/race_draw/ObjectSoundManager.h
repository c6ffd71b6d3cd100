// The one door through which breakable street objects start and stop their
// one-shot sounds. Silent during the attract demo. Created and deleted by the
// break-object manager, so each race starts with a fresh one.
#pragma once

#include "audio/SNDApi.h"
#include "common/Singleton.h"

class clObjectSoundManager : public teSingleton<clObjectSoundManager> {
public:
    clObjectSoundManager();
    // Stops every one-shot, also those other subsystems started.
    ~clObjectSoundManager();

    bool Play(nsAudio::emOneshotType id, float volume, int rate);
    void Stop(nsAudio::emOneshotType id);
    void StopAll();
    void Update() {}

private:
    int m_voice[nsAudio::ONESHOT_NUM];
};
