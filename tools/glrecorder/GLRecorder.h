// Records the GL calls the rendering layer makes while recording is on. Only
// programs that link this tool see it; the game calls libGL unchanged.
#pragma once

#include <string>
#include <vector>

namespace nsGLRecorder {

struct stCall {
    std::string name;
    std::vector<double> args;  // scalars in order; pointed-to values appended
};

void Start();  // clears the log and starts recording
void Stop();
void Clear();
const std::vector<stCall>& Calls();
int Count(const std::string& name);
// Calls with this name whose first argument is arg0.
int Count(const std::string& name, double arg0);
// "glEnable(2929) glDisable(3042)": the log as one line, for messages.
std::string Text();

}  // namespace nsGLRecorder
