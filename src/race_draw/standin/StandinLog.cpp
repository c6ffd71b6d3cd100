#include "race_draw/standin/StandinLog.h"

#include <algorithm>

namespace nsStandinLog {
namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

bool& Recording() {
    static bool on = true;
    return on;
}

}  // namespace

void Add(const std::string& call) {
    if (Recording()) Log().push_back(call);
}
void SetRecording(bool on) { Recording() = on; }
const std::vector<std::string>& Calls() { return Log(); }
void Clear() { Log().clear(); }
int Count(const std::string& call) { return static_cast<int>(std::count(Log().begin(), Log().end(), call)); }

}  // namespace nsStandinLog
