// The console's sound calls. They go to the game's sound layer; a test
// installs a sink of its own to see the calls and to say how long a voice
// plays, so that the voice chains can be followed frame by frame.
#pragma once

namespace nsRaceConsoleSound {

class clSink {
public:
    virtual ~clSink() = default;
    virtual void OneshotPlay(int id) = 0;
    virtual bool OneshotIsPlaying(int id) = 0;
    virtual void OneshotStop(int id) = 0;
    virtual void StreamReady(int tone) = 0;  // prepared, waits for the go
    virtual void StreamGo(int fade) = 0;
};

// null restores the sound layer.
void SetSink(clSink* sink);

void OneshotPlay(int id);
bool OneshotIsPlaying(int id);
void OneshotStop(int id);
void StreamReady(int tone);
void StreamGo(int fade);

}  // namespace nsRaceConsoleSound
