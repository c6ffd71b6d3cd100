/*
 * Appends call names to one shared list that can be read, counted or cleared.
 */
#include "race_draw/standin/StandinLog.h"

#include <algorithm>

namespace nsStandinLog {
namespace {

std::vector<std::string>& Log() {
    // Built on first use, so logging does not depend on static initialisation order.
    static std::vector<std::string> log;
    return log;
}

}  // namespace

void Add(const std::string& call) { Log().push_back(call); }
const std::vector<std::string>& Calls() { return Log(); }
void Clear() { Log().clear(); }
int Count(const std::string& call) { return static_cast<int>(std::count(Log().begin(), Log().end(), call)); }

}  // namespace nsStandinLog
