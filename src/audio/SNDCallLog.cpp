/*
 * Keeps the recorded calls as text in order, and for each one-shot id a set number of "still
 * playing" answers that a play copies into a countdown and each question lowers by one.
 */
#include "audio/SNDCallLog.h"

#include <map>

namespace nsAudio {
namespace nsSNDCallLog {

bool g_recording = false;

namespace {
std::vector<std::string> l_calls;
std::map<int, int> l_playingTime;  // answers per play, by one-shot id
std::map<int, int> l_remaining;    // answers left of the current play
}  // namespace

void SetRecording(bool on) { g_recording = on; }

void Clear() {
    // Swapping with an empty vector also gives back the memory, which clear() need not do.
    std::vector<std::string>().swap(l_calls);
    l_playingTime.clear();
    l_remaining.clear();
}

const std::vector<std::string>& Calls() { return l_calls; }

int Count(const std::string& call) {
    // A bare name is matched with "(" added, so "SNDPlayNitro" counts "SNDPlayNitro(2)" but not
    // "SNDPlayNitro1()".
    const bool bare = call.find('(') == std::string::npos;
    int n = 0;
    for (const std::string& c : l_calls)
        if (bare ? c.compare(0, call.size() + 1, call + "(") == 0 : c == call) ++n;
    return n;
}

void SetOneshotPlayingTime(int id, int answers) { l_playingTime[id] = answers < 0 ? 0 : answers; }

void StartOneshot(int id) {
    const auto t = l_playingTime.find(id);
    l_remaining[id] = t == l_playingTime.end() ? 0 : t->second;
}

bool AnswerOneshotIsPlaying(int id) {
    const auto r = l_remaining.find(id);
    if (r == l_remaining.end() || r->second <= 0) return false;
    --r->second;
    return true;
}

void Append(std::string entry) { l_calls.push_back(std::move(entry)); }

}  // namespace nsSNDCallLog
}  // namespace nsAudio
