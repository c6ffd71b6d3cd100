// The set-up and tear-down stages around the game flow. Set-up creates every
// process-wide singleton in a fixed order (later constructors use earlier
// singletons: the configuration sizes the screen, the service thread must run
// before the JVS callback is registered); tear-down destroys them in reverse.
#pragma once

namespace nsSystemSetup {

enum emSetupResult {
    SETUP_OK = 0,
    SETUP_WINDOW_FAILED = 1,  // the program ends with exit status 1
};

emSetupResult SetupStage(bool fullScreen, bool verticalSync);
void TearDownStage();

}  // namespace nsSystemSetup
