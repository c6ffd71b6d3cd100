// What the environment sounds read of a running race: the game's flags, scene
// and speed, the own car's display matrix and its entry on the course line.
// The sound layer links neither the game nor the course line, so the program
// installs this table at start-up (Install); the race fibers then place the
// course's emitters through SetStage and Reset.
#pragma once

#include "audio/clAudioEnvSoundPeers.h"

class clRaceEnvSoundPeers : public nsAudio::clAudioEnvSoundPeers {
public:
    bool isAttractDemo() const override;
    bool isRaceFinished() const override;
    bool isTimeUp() const override;
    int getScene() const override;
    float getSpeed() const override;
    bool hasLine() const override;
    bool getOwnTrack(stTrack& track) const override;
    unsigned getAttribute(int point) const override;
    void getCarMatrix(float m[16]) const override;

    // Makes the program's one table the installed one.
    static void Install();
};
