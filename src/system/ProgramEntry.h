// The program entry's own steps, kept out of main() so tests can run them:
// the command-line switches, the usage text, the save directories and the
// exit status of the game flow.
#pragma once

#include <iosfwd>
#include <string>

#include "common/ScreenSize.h"

namespace nsProgramEntry {

constexpr int DIRECTORY_COUNT = 24;
extern const char* const DIRECTORY_LIST[DIRECTORY_COUNT];

struct stOptions {
    bool fullScreen = false;
    bool vsync = true;
    bool usage = false;  // "-h": print the usage text and end with status 0
    // "-dev NAME": run that developer screen instead of the game. A "-dev"
    // without a name is a usage error (status 2).
    bool dev = false;
    std::string devName;
    bool usageError = false;
};

// Tests each argument that begins with '-' by substring, first match wins.
stOptions ParseOptions(int argc, const char* const* argv);
void PrintUsage(std::ostream& out);

// The options main() parsed, for the flows that start after set-up (the game
// flow reads the developer name there). Defaults until main() sets them.
void SetActiveOptions(const stOptions& opt);
const stOptions& ActiveOptions();

// Creates each missing save directory in order, one level at a time. An error
// prints its text on `out` and the loop goes on with the next entry.
void CreateSaveDirectories(std::ostream& out);

// Runs the game flow. A standard exception that leaves it is a failure: its
// type and text go to `err` on one line and the result is status 1; a flow
// that returns gives 0. Tear-down follows either way.
int RunGameFlow(int (*flow)(), std::ostream& err);

}  // namespace nsProgramEntry
