// racegame: the whole life of the process on its main thread.
#include "system/AppSystem.h"
#include "system/InitSystem.h"
#include "system/ProgramEntry.h"

#include <pthread.h>
#include <xmmintrin.h>

#include <iostream>

int main(int argc, char** argv) {
    // Denormal results become zero: the per-frame maths must never slow to a crawl.
    _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
    std::cout << "main" << std::endl;
    unsigned long self = static_cast<unsigned long>(pthread_self());
    nsThreadConf::SetThreadAffinity(nsThreadConf::THREAD_MAIN, &self);

    const nsProgramEntry::stOptions opt = nsProgramEntry::ParseOptions(argc, argv);
    if (opt.usage) {
        nsProgramEntry::PrintUsage(std::cout);
        return 0;
    }

    nsProgramEntry::CreateSaveDirectories(std::cout);

    // The set-up stage, the game flow and tear-down join here as their
    // subsystems are built; the window step exits with status 1 on failure.
    if (!InitSystem(opt.fullScreen, opt.vsync)) return 1;

    QuitSystem();
    return 0;
}
