// Where the sound core finds its output and the priority daemon. Filled before
// klarCoreInit; the defaults are the cabinet's.
#pragma once

#include <string>

struct stKlarCoreSettings {
    std::string pluginPath = "./pcmdrv.dll";
    std::string card = "default";
    std::string pcmDevice = "surround51";
    std::string priorityFifo = "/var/syspriod/pipe";
};

stKlarCoreSettings& klarCoreSettings();
