/*
 * Sends the console's sound calls to an installed sink, or to the game's sound layer while s_sink
 * is null; the choice is made anew on each call.
 */
#include "race_console/ConsoleSound.h"

#include "audio/SNDApi.h"

namespace nsRaceConsoleSound {

namespace {
// Borrowed, as nothing here deletes it: the installer must keep the sink alive until SetSink
// replaces it.
clSink* s_sink = nullptr;
}

void SetSink(clSink* sink) { s_sink = sink; }

void OneshotPlay(int id) {
    if (s_sink)
        s_sink->OneshotPlay(id);
    else
        nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id));
}

bool OneshotIsPlaying(int id) {
    return s_sink ? s_sink->OneshotIsPlaying(id) : nsAudio::SNDOneshotIsPlaying(nsAudio::emOneshotType(id));
}

void OneshotStop(int id) {
    if (s_sink)
        s_sink->OneshotStop(id);
    else
        nsAudio::SNDOneshotStop(nsAudio::emOneshotType(id));
}

void StreamReady(int tone) {
    if (s_sink)
        s_sink->StreamReady(tone);
    else
        nsAudio::SNDStreamReady(tone, nsAudio::SND_READY_WAIT);
}

void StreamGo(int fade) {
    if (s_sink)
        s_sink->StreamGo(fade);
    else
        nsAudio::SNDStreamGo(fade);
}

}  // namespace nsRaceConsoleSound
