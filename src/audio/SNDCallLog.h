// A test-only record of the SND functions' calls. Off unless a test switches
// it on; the game never does, so a long session grows nothing. Each entry is
// the function's name and its arguments, as "SNDOneshotPlay(36)" or
// "SNDStreamFade(500,0.85)". While it is on, SNDOneshotIsPlaying answers from
// the playing times a test sets instead of the library, so a sequence that
// waits for a one-shot runs the same with or without a sound device.
// Main thread or the running sequence fiber only, as the SND functions.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace nsAudio {
namespace nsSNDCallLog {

extern bool g_recording;

// Switching on or off keeps the entries; Clear empties them and the playing times.
void SetRecording(bool on);
inline bool IsRecording() { return g_recording; }
void Clear();
const std::vector<std::string>& Calls();
// The number of entries exactly equal to `call` ("SNDOneshotPlay(36)"), or,
// for a bare name ("SNDStreamStop"), of every call of that function.
int Count(const std::string& call);

// While recording: after each SNDOneshotPlay of `id`, the next `answers`
// questions SNDOneshotIsPlaying(id) are answered true, then false. The
// default is 0: a one-shot reads as ended at once.
void SetOneshotPlayingTime(int id, int answers);
void StartOneshot(int id);
bool AnswerOneshotIsPlaying(int id);

void Append(std::string entry);

inline void Args(std::ostringstream&) {}
template <class T, class... R>
void Args(std::ostringstream& out, T first, R... rest) {
    out << first;
    if (sizeof...(rest) > 0) out << ',';
    Args(out, rest...);
}
template <class... A>
void Record(const char* name, A... args) {
    if (!g_recording) return;
    std::ostringstream out;
    out << name << '(';
    Args(out, args...);
    out << ')';
    Append(out.str());
}

}  // namespace nsSNDCallLog
}  // namespace nsAudio
