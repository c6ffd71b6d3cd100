#include "system/SystemSetup.h"

#include <stdlib.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <thread>

#include "audio/clAudio.h"
#include "audio/clAudioEnvSound.h"
#include "common/CSVObjectManager.h"
#include "common/CommandRunner.h"
#include "common/Config.h"
#include "common/FastMath.h"
#include "common/FileCacheManager.h"
#include "common/FileSaveSystemThread.h"
#include "common/FileSizeManager.h"
#include "common/GzipASync.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/Locale.h"
#include "common/Log.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVTexture.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"
#include "network/Net.h"
#include "system/AppSystem.h"
#include "system/CameraDeviceManager.h"
#include "system/Coin.h"
#include "system/CoinErrorProc.h"
#include "system/Console.h"
#include "system/CreateHitData.h"
#include "system/DrawError.h"
#include "system/GameHooks.h"
#include "system/Graphics.h"
#include "system/InitSystem.h"
#include "system/InputDevice.h"
#include "system/PerformanceMonitor.h"
#include "system/PlatformSetting.h"
#include "system/ProgramEntry.h"
#include "system/SignalService.h"
#include "system/SignalSystemR5.h"
#include "system/SystemR5.h"
#include "system/SystemR5Setting.h"
#include "testmode/TestMode.h"

namespace nsSystemSetup {
namespace {

// A thread that is joined at the latest when the set-up ends, on every path.
class clJoinedThread {
public:
    explicit clJoinedThread(std::thread t) : m_thread(std::move(t)) {}
    ~clJoinedThread() { join(); }
    void join() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::thread m_thread;
};

std::vector<std::string> l_steps;

// Each step's line gives the time it ended and how long it took.
std::string l_current;
double l_current_start = 0.0;

void EndStep() {
    if (l_current.empty()) return;
    const double now = nsLog::Uptime();
    nsLog::Info("setup", "%s: %.1f ms", l_current.c_str(), (now - l_current_start) * 1e3);
    l_current.clear();
}

void Step(const char* name) {
    EndStep();
    l_steps.emplace_back(name);
    l_current = name;
    l_current_start = nsLog::Uptime();
}

template <class T, class... Args>
void CreateSingleton(const char* name, Args... args) {
    Step(name);
    if (!T::getInstance()) new T(args...);
}

// Singleton destructors clear the instance pointer themselves.
template <class T>
void DestroySingleton(const char* name) {
    l_steps.push_back(std::string("~") + name);
    delete T::getInstance();
}

constexpr int ROOT_COMMAND_MS = 10000;

}  // namespace

const std::vector<std::string>& StepLog() { return l_steps; }

emSetupResult SetupStage(bool fullScreen, bool verticalSync) {
    l_steps.clear();
    Step("fastmath_init");
    fastmath_init();
    Step("clAppSystem");
    clAppSystem::create();

    CreateSingleton<clConfig>("clConfig");
    const clConfig* cfg = clConfig::getInstance();
    SCREEN_REAL_W = cfg->VIDEO_XSIZE;
    SCREEN_REAL_H = cfg->VIDEO_YSIZE;
    SCREEN_W = cfg->MAIN_XSIZE;
    SCREEN_H = cfg->MAIN_YSIZE;
    SCREEN_RENDER_W = cfg->RENDER_3D_XSIZE;
    SCREEN_RENDER_H = cfg->RENDER_3D_YSIZE;
    nsPixelScale::SetDivisor(cfg->RENDER_PIXEL_DIVISOR);
    // Whether root commands run or are recorded holds from the first one on.
    nsPlatformSetting::Apply();

    // Screen-sized render targets take their sizes before the table freezes.
    Step("render target overrides");
    using nsPixelScale::ToPixels;
    ApplyFrameBufferObjectOverrides(ToPixels(SCREEN_W), ToPixels(SCREEN_H), ToPixels(SCREEN_RENDER_W),
                                    ToPixels(SCREEN_RENDER_H), cfg->USE_RENDER_STENCIL, cfg->FSAA);

    // The cabinet runs without the link when it cannot be made.
    try {
        CreateSingleton<clNet>("clNet");
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }

    // The sound layer: starts the library, the core's mixing thread and the
    // output plug-in (a missing plug-in or device ends the program).
    CreateSingleton<nsAudio::clAudio>("nsAudio::clAudio");
    CreateSingleton<nsAudio::clAudioEnvSound>("nsAudio::clAudioEnvSound");

    // The JVS link's connection is a fixed run of reset and request ticks
    // (about 1.9 s with a board): it runs beside the window and GL set-up and
    // is joined where the link's step stands, so every later step sees the
    // finished link. It reads only its own setting, loaded here first.
    nsSystemR5Setting::Get();
    const bool jamma = cfg->USE_JAMMA_DEVICE;
    clJoinedThread jvsInit{std::thread([jamma] { clSystemR5::init(jamma, false); })};

    // The window: a failure (or a GL error right after it) ends the program.
    Step("window");
    if (!InitSystem(fullScreen, verticalSync)) {
        EndStep();
        return SETUP_WINDOW_FAILED;
    }

    // GL-dependent and resource singletons.
    Step("texture controller");
    qvCreateTextureControler();
    Step("model and motion pools");
    clModel::initPool(256);
    clMotion::initPool(128);
    CreateSingleton<clLocale>("clLocale");
    CreateSingleton<clPerformanceMonitor>("clPerformanceMonitor");
    CreateSingleton<clDrawManager>("clDrawManager");
    CreateSingleton<clFrameBufferObjectManager>("clFrameBufferObjectManager");
    CreateSingleton<clShaderManager>("clShaderManager");  // a failed shader build ends the program
    CreateSingleton<clRenderState>("clRenderState");
    CreateSingleton<clMatrixStack>("clMatrixStack");
    CreateSingleton<clFileSizeManager>("clFileSizeManager");
    CreateSingleton<clFileCacheManager>("clFileCacheManager");
    CreateSingleton<clFileSaveSystemThread>("clFileSaveSystemThread");
    Step("clCarFBOManager");
    if (nsGameHooks::pCreateCarFBOManager) nsGameHooks::pCreateCarFBOManager();
    CreateSingleton<clCSVObjectManager>("clCSVObjectManager", 64u);
    CreateSingleton<clGzipASync>("clGzipASync");
    Step("clImageResourceManager");
    clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT);
    try {
        CreateSingleton<clGraphics>("clGraphics");
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
    Step("clInputDevice");
    clInputDevice::create();
    Step("clSignalService");
    clSignalService::create();
    Step("clGhostManager");
    if (nsGameHooks::pCreateGhostManager) nsGameHooks::pCreateGhostManager();

    // The ground-collision files: without any one of them no race can run.
    Step("clCreateHitData");
    if (!clCreateHitData::getInstance()) {
        clCreateHitData* hit = new clCreateHitData;
        std::string failed;
        if (!hit->load(failed)) {
            std::cerr << "ground collision: cannot use " << failed << std::endl;
            delete hit;
            return SETUP_GROUND_FAILED;
        }
    }

    // The game clock is UTC; the system clock follows the hardware clock. The
    // command's outcome does not matter: without it the clock runs as it is.
    Step("clock");
    setenv("TZ", "UTC", 1);
    tzset();
    clCommandRunner::getInstance().runRoot({"hwclock", "--hctosys"}, ROOT_COMMAND_MS);

    // The operator's settings; without them the cabinet runs on their start values.
    try {
        CreateSingleton<clTestMode>("clTestMode");
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
    Step("clConsole");
    clConsole::Init();

    // The JVS link and its 60 Hz callback on the service thread.
    Step("clSystemR5");
    jvsInit.join();
    if (!clSignalSystemR5::sm_instance) {
        Step("clSignalSystemR5");
        clSignalSystemR5* jvs = new clSignalSystemR5;
        jvs->getPimpl()->key = -1;
        jvs->getPimpl()->reconnect = false;
        clSystemR5::execFirstStep();
        clSignalService::getInstance()->add(&clSignalSystemR5::signalFunction, jvs->getPimpl(),
                                            &jvs->getPimpl()->key);
    }
    // The cabinet check below follows the link's first exchanges on the 60 Hz
    // callback: two ticks are enough (the link came up in init already), and
    // without the link there is nothing to wait for.
    if (clSystemR5::sm_jamma_flag) usleep(2 * 16667);

    CreateSingleton<clCameraDeviceManager>(
        "clCameraDeviceManager");  // comes up step by step in the frame loop
    Step("clDrawError");
    clDrawError::create();
    Step("clCoinErrorProc");
    clCoinErrorProc::create();
    Step("clAtractGame");
    if (nsGameHooks::pCreateAtractGame) nsGameHooks::pCreateAtractGame();
    Step("clBOManager::Initialize");
    if (nsGameHooks::pInitializeBreakObjects) nsGameHooks::pInitializeBreakObjects();
    Step("clLineManager::Initialize");
    if (nsGameHooks::pInitializeLines) nsGameHooks::pInitializeLines();

    // Input devices: the joypad and keyboard only on a development key-pad
    // board; the ten-key pad always; the cabinet only with a healthy JVS link.
    Step("input devices");
    clInputDevice* input = clInputDevice::getInstance();
    if (cfg->USE_KEY_PAD_BOARD_DEVICE)
        input->addDevice(clInputDevice::DEVICE_JOYPAD | clInputDevice::DEVICE_KEY);
    input->addDevice(clInputDevice::DEVICE_PINKEY);
    if (clSystemR5::sm_jamma_flag && !clSystemR5::isError()) input->addDevice(clInputDevice::DEVICE_JAMMA);

    // The coin unit's own getInstance would create it: ask the singleton slot.
    Step("clCoin");
    if (!teSingleton<clCoin>::getInstance()) new clCoin;
    EndStep();
    return SETUP_OK;
}

void TearDownStage() {
    l_steps.emplace_back("~clAtractGame");
    if (nsGameHooks::pDestroyAtractGame) nsGameHooks::pDestroyAtractGame();
    // The link's threads call into the save thread and the game state.
    l_steps.emplace_back("stop link threads");
    if (nsGameHooks::pStopNet) nsGameHooks::pStopNet();

    l_steps.emplace_back("~clCoin");
    delete teSingleton<clCoin>::getInstance();
    l_steps.emplace_back("~clCameraDeviceManager");
    delete clCameraDeviceManager::getInstance();

    // The JVS callback leaves the service thread first (del waits for a tick
    // in progress), so the link can be closed without any lock held.
    if (clSignalSystemR5* jvs = clSignalSystemR5::sm_instance) {
        l_steps.emplace_back("~clSignalSystemR5");
        if (clSignalService* service = clSignalService::getInstance()) service->del(jvs->getPimpl()->key);
        clSystemR5::final();
        delete jvs;
    }
    l_steps.emplace_back("~clConsole");
    clConsole::Quit();
    DestroySingleton<clCreateHitData>("clCreateHitData");
    l_steps.emplace_back("~clGhostManager");
    if (nsGameHooks::pDestroyGhostManager) nsGameHooks::pDestroyGhostManager();
    DestroySingleton<clSignalService>("clSignalService");  // stops the callbacks before what they touch
    DestroySingleton<clInputDevice>("clInputDevice");
    DestroySingleton<clGraphics>("clGraphics");
    DestroySingleton<clFileSaveSystemThread>("clFileSaveSystemThread");  // serves its pending writes first
    DestroySingleton<clFileCacheManager>("clFileCacheManager");
    DestroySingleton<clFileSizeManager>("clFileSizeManager");
    DestroySingleton<clImageResourceManager>("clImageResourceManager");
    DestroySingleton<clShaderManager>("clShaderManager");
    DestroySingleton<clCSVObjectManager>("clCSVObjectManager");
    l_steps.push_back("~clCarFBOManager");
    if (nsGameHooks::pDestroyCarFBOManager) nsGameHooks::pDestroyCarFBOManager();
    DestroySingleton<clFrameBufferObjectManager>("clFrameBufferObjectManager");
    DestroySingleton<clDrawManager>("clDrawManager");
    DestroySingleton<clPerformanceMonitor>("clPerformanceMonitor");
    l_steps.emplace_back("~texture controller");
    qvDestoryTextureControler();
    DestroySingleton<clGzipASync>("clGzipASync");
    DestroySingleton<clCoinErrorProc>("clCoinErrorProc");
    DestroySingleton<clDrawError>("clDrawError");
    DestroySingleton<nsAudio::clAudioEnvSound>("nsAudio::clAudioEnvSound");
    DestroySingleton<nsAudio::clAudio>("nsAudio::clAudio");
    DestroySingleton<clNet>("clNet");
    DestroySingleton<clTestMode>("clTestMode");
    DestroySingleton<clMatrixStack>("clMatrixStack");
    DestroySingleton<clRenderState>("clRenderState");
    DestroySingleton<clConfig>("clConfig");
    DestroySingleton<clLocale>("clLocale");
    l_steps.emplace_back("~clAppSystem");
    clAppSystem::destroy();
    // Every image row gets its own name back.
    l_steps.emplace_back("~image names");
    RestoreImageFileNames();
    l_steps.emplace_back("~window");
    QuitSystem();  // the window closes last
}

}  // namespace nsSystemSetup
