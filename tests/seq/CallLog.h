// A shared list of the calls and steps the scene tests observe ("Class::Op",
// a step name), so a test reads both what was asked and in which order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace nsCallLog {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
inline void Add(const std::string& call) { Log().push_back(call); }
inline const std::vector<std::string>& Calls() { return Log(); }
inline void Clear() { Log().clear(); }
// Number of times the call was recorded.
inline int Count(const std::string& call) { return static_cast<int>(std::count(Log().begin(), Log().end(), call)); }

}  // namespace nsCallLog
