// What the environment sounds read of the game and the course line: the
// race's flags and scene, the car's speed and display matrix, and the
// player's entry on the course line. The sound layer links neither, so it
// asks through this one table; the game flow installs the real one at
// start-up. The default answers are those of a cabinet with no race running
// (scene 0, no course line), so the manager stays quiet until then.
#pragma once

#include "common/Vector.h"

namespace nsAudio {

class clAudioEnvSoundPeers {
public:
    virtual ~clAudioEnvSoundPeers();

    // The installed table, or the default one. The caller keeps an installed
    // table alive; null restores the default.
    static clAudioEnvSoundPeers& get();
    static void set(clAudioEnvSoundPeers* peers);

    // The player's entry on the course line.
    struct stTrack {
        clVector3f pos;  // the tracked position on the line
        int point = 0;   // its nearest point (the attribute's index)
        int lap = 0;     // the lap as the line counts it
    };

    virtual bool isAttractDemo() const { return false; }
    virtual bool isRaceFinished() const { return false; }
    virtual bool isTimeUp() const { return false; }
    virtual int getScene() const { return 0; }
    virtual float getSpeed() const { return 0.0f; }
    // Whether the course line object exists.
    virtual bool hasLine() const { return false; }
    // Fills the entry's position even when it is not tracked; false then.
    virtual bool getOwnTrack(stTrack& track) const {
        track = stTrack();
        return false;
    }
    virtual unsigned getAttribute(int point) const {
        (void)point;
        return 0;
    }
    // The first 4x4 matrix of the player car's display record, in storage order.
    virtual void getCarMatrix(float m[16]) const {
        for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    }
};

}  // namespace nsAudio
