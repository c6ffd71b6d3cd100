// racegame: the whole life of the process on its main thread.
#include <pthread.h>
#include <xmmintrin.h>

#include <exception>
#include <iostream>

#include "camsim/CamSim.h"
#include "common/Config.h"
#include "common/ImageTable.h"
#include "common/Log.h"
#include "debug/DevEntry.h"
#include "debug/run/SeqFlowRun.h"
#include "game/GameObjectHooks.h"
#include "game/LineManager.h"
#include "game/Preload.h"
#include "game/ghost/GhostHooks.h"
#include "game/ghost/GhostManagerHooks.h"
#include "race_draw/BOManager.h"
#include "race_draw/CarFBOManagerHooks.h"
#include "race_draw/EffectManager.h"
#include "seq/AtractGame.h"
#include "seq/RaceEnvSoundPeers.h"
#include "seq/SeqFlowMain.h"
#include "seq/TestCarDisp.h"
#include "seq/util/menu/common/MenuObjectHooks.h"
#include "system/AppSystem.h"
#include "system/GameHooks.h"
#include "system/ProgramEntry.h"
#include "system/SystemSetup.h"

int main(int argc, char** argv) {
    // Denormal results become zero: the per-frame maths must never slow to a crawl.
    _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
    nsGhostManagerHooks::Install();
    nsGameObjectHooks::Install();
    nsGhostHooks::Install();
    nsCarFBOManagerHooks::Install();
    nsEffectHooks::Install();
    nsMenuObjectHooks::Install();
    clRaceEnvSoundPeers::Install();
    nsRunEntry::Install();
    nsLog::Info("system", "main: the program starts");
    unsigned long self = static_cast<unsigned long>(pthread_self());
    nsThreadConf::SetThreadAffinity(nsThreadConf::THREAD_MAIN, &self);

    const nsProgramEntry::stOptions opt = nsProgramEntry::ParseOptions(argc, argv);
    if (opt.usage) {
        nsProgramEntry::PrintUsage(std::cout);
        return 0;
    }
    if (opt.usageError || (opt.dev && !nsDevEntry::Find(opt.devName))) {
        if (opt.usageError) nsProgramEntry::PrintUsage(std::cout);
        std::cout << "developer screens:\n";
        nsDevEntry::PrintNames(std::cout);
        return 2;
    }
    nsProgramEntry::SetActiveOptions(opt);

    nsProgramEntry::CreateSaveDirectories(std::cout);
    // A machine without the cabinet's camera can name the generated one.
    if (nsCamSim::InstallFromSetting(CONFIG_FILE)) std::cout << "camera: generated" << std::endl;
    // Missing "-nitro_nos" pictures are read under their plain names.
    ExchangeImageFileNames();

    // The game's own start-up steps: the system library may not call them.
    clAtractGame::InstallHooks();
    nsGameHooks::pInitializeBreakObjects = &clBOManager::Initialize;
    nsGameHooks::pInitializeLines = &clLineManager::Initialize;
    nsGameHooks::pBootPreload = &clPreload::Wakeup;
    nsGameHooks::pStopNet = &nsSeqFlow::StopNet;
    clPreload::setFirstDrawBaseHook(&clTestCarDisp::SetFirstDrawBase);

    if (nsSystemSetup::SetupStage(opt.fullScreen, opt.vsync) != nsSystemSetup::SETUP_OK) return 1;

    const int status = nsProgramEntry::RunGameFlow(&SeqFlowMain, std::cerr);

    nsSystemSetup::TearDownStage();
    return status;
}
