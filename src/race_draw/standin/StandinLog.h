// The call log of the stand-ins that hold the place of classes still to be
// built: each records "Class::Operation" in one shared list, so tests can read
// both what was asked and in which order.
#pragma once

#include <string>
#include <vector>

namespace nsStandinLog {

void Add(const std::string& call);
const std::vector<std::string>& Calls();
void Clear();
// Number of times the call was recorded.
int Count(const std::string& call);

}  // namespace nsStandinLog
