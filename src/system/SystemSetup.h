// The set-up and tear-down stages around the game flow. Set-up creates every
// process-wide singleton in a fixed order (later constructors use earlier
// singletons: the configuration sizes the screen, the service thread must run
// before the JVS callback is registered); tear-down destroys them in reverse.
// Each step is named in the step log, so the order can be checked.
#pragma once

#include <string>
#include <vector>

namespace nsSystemSetup {

enum emSetupResult {
    SETUP_OK = 0,
    SETUP_WINDOW_FAILED = 1,  // the program ends with exit status 1
    SETUP_GROUND_FAILED = 2,  // a ground-collision file is missing or damaged; also status 1
};

emSetupResult SetupStage(bool fullScreen, bool verticalSync);
void TearDownStage();

// The steps of the last set-up and tear-down, in the order they ran: the
// singleton's class name for a creation, "~" and the name for a destruction.
const std::vector<std::string>& StepLog();

}  // namespace nsSystemSetup
