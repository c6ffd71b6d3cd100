/*
 * Runs the frame loop of the game and the work tied to it. Exec drives one fiber until it is
 * killed: each pass counts down a pending delayed move, lets Update step input, fibers and game,
 * lets Draw fill the sequence buffer, swaps, and then ticks audio and network through SystemTick.
 * After the loop it completes the delayed move, runs the fibers twice more and returns m_next_seq,
 * which hooks may have set meanwhile. SyncSystems does coin, audio and network steps from inside
 * long loads; it shares m_sync_time and m_in_sync with SystemTick so that the two neither nest nor
 * tick too often. Slow disk work goes to a detached worker thread, and the destructor waits for
 * it.
 */
#include "system/Application.h"

#include <sys/time.h>
#include <unistd.h>

#include <cxxabi.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <typeinfo>

#include "common/CommandRunner.h"
#include "common/Config.h"
#include "common/FileSaveSystem.h"
#include "common/Locale.h"
#include "common/Log.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DMeshManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/AppSystem.h"
#include "system/ApplicationPeers.h"
#include "system/CoinErrorProc.h"
#include "system/Console.h"
#include "system/DrawError.h"
#include "system/FrameLog.h"
#include "system/GameHooks.h"
#include "system/Graphics.h"
#include "system/InputDevice.h"
#include "system/KXJVDeviceLogger.h"
#include "system/MenuInput.h"
#include "system/Monitor3DSetting.h"
#include "system/SystemR5.h"
#include "system/PerformanceMonitor.h"
#include "system/PlatformSetting.h"
#include "system/TestModeFont.h"
#include "system/XSystem.h"

int clApplication::sm_battle_entry_count = 0;

namespace nsApplication {

// This is the wall clock, not a monotonic one, so it can jump when the system time is set;
// IsTickDue allows for a step back.
double Now() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

long PacingRequestNs(long frameNs, double elapsed) {
    // Only the fraction of a second is taken off: a frame of 1.005 s is
    // followed by a sleep of the frame time less 5 ms.
    const long spent = static_cast<long>((elapsed - static_cast<long>(elapsed)) * 1e9);
    // At 60 frames per second a frame that took 5 ms leaves about 11.7 ms to sleep. One that took
    // 20 ms gives a negative value here, which becomes no sleep at all.
    const long ns = frameNs - spent;
    return ns > 0 ? ns : 0;
}

// Without sync systems every frame ticks. With them, a tick made by SyncSystems 10 ms ago holds
// the next one back at 60 frames per second, where the limit is about 14.7 ms. A negative syncTime
// counts as no time elapsed.
bool IsTickDue(bool useSyncSystems, double syncTime, double now, double limit) {
    if (!useSyncSystems) return true;
    const double elapsed = syncTime < 0.0 ? 0.0 : now - syncTime;
    return elapsed >= limit || elapsed < 0.0;  // a clock that went back ticks at once
}

// The 2 ms of slack let a frame that comes slightly early still tick; with the full frame time as
// the limit it would miss its tick and wait for the next frame.
double TickLimit(float frameSec) { return static_cast<double>(frameSec - 0.002f); }

}  // namespace nsApplication

namespace {

// The time to the first frame is read from the log after a start.
bool l_first_frame_logged = false;

// The file-system work around each sequence: three syncs as it starts, and a
// sync, the cache drop and a sync after it ends. On a busy disk a sync takes
// seconds, so the work runs beside the frames, one job after the other in the
// order asked; a job asked for while the same job already waits is not queued
// twice. Save files do not depend on it: each save is on the disk when it
// reports success (the syncs go through the save files, which count on them
// for copies untouched since). The state is never destroyed, so a job still
// running at exit touches nothing freed.
enum emFileSystemJob { JOB_SEQUENCE_START, JOB_SEQUENCE_END };

// The mutex guards both the queue and the running flag. The worker clears the flag only when it
// finds the queue empty under that mutex, so a false flag means that no job waits or runs.
struct stFileSystemJobs {
    std::mutex mutex;
    std::condition_variable idle;
    // Each job with whether root commands were recorded when it was asked for.
    std::deque<std::pair<emFileSystemJob, bool>> queue;
    // Set before the worker thread is made and cleared as its last step, both under the mutex, so
    // there is at most one worker and jobs never overlap.
    bool running = false;
};

stFileSystemJobs& FileSystemJobs() {
    static stFileSystemJobs* const jobs = new stFileSystemJobs;
    return *jobs;
}

void RunFileSystemJob(emFileSystemJob job, bool recorded) {
    if (job == JOB_SEQUENCE_START) {
        for (int i = 0; i < 3; ++i) clFileSaveSystem::syncAll();
        return;
    }
    clFileSaveSystem::syncAll();
    // Its result does not matter: a cabinet without the right only keeps its
    // caches. A drop asked for while commands were recorded is never run.
    clCommandRunner& runner = clCommandRunner::getInstance();
    // The one case skipped is a job asked for while recording whose turn comes after recording was
    // switched off: the command would then run for real.
    if (!recorded || runner.isRecord())
        runner.runRoot({"sysctl", "-w", "vm.drop_caches=3"}, 10000, "/dev/null");
    clFileSaveSystem::syncAll();
}

void AskFileSystemJob(emFileSystemJob job) {
    stFileSystemJobs& jobs = FileSystemJobs();
    // Read on the asking thread, because the recording state may have changed by the time the
    // worker reaches the job.
    const bool recorded = clCommandRunner::getInstance().isRecord();
    std::lock_guard<std::mutex> lock(jobs.mutex);
    // Only the last waiting job is compared, so start, end, start all queue in that order, while a
    // second end right behind a waiting end is dropped. A job already taken off the queue does not
    // count: asking for it again while it runs queues it once more.
    if (!jobs.queue.empty() && jobs.queue.back().first == job) return;
    jobs.queue.emplace_back(job, recorded);
    // A running worker looks at the queue again under this mutex before it stops, so it is sure to
    // find the job just added.
    if (jobs.running) return;
    jobs.running = true;
    std::thread([&jobs] {
        std::unique_lock<std::mutex> lock(jobs.mutex);
        while (!jobs.queue.empty()) {
            const auto next = jobs.queue.front();
            jobs.queue.pop_front();
            // The job runs with the mutex released; otherwise a frame asking for another job would
            // block for as long as the disk takes.
            lock.unlock();
            RunFileSystemJob(next.first, next.second);
            lock.lock();
        }
        jobs.running = false;
        jobs.idle.notify_all();
    }).detach();
}

// Falls back to 60 frames per second, so the loop and the tick limit also work without a
// clAppSystem.
float FrameSec() {
    const clAppSystem* app = clAppSystem::getInstance();
    return app ? app->getFrameSec() : 1.0f / 60.0f;
}

bool FrameControl() {
    const clAppSystem* app = clAppSystem::getInstance();
    return app ? app->isFrameControl() : true;
}

// Takes a pointer to the config member, so a missing config reads as false for any key.
bool ConfigFlag(bool clConfig::*key) {
    const clConfig* cfg = clConfig::getInstance();
    return cfg && cfg->*key;
}

// A stable name of the fiber's class for the device logs.
std::string SequenceName(const clFiber* fiber) {
    // The fiber must not be null here: typeid on a dereferenced null pointer throws. Exec and
    // LogSequenceStart both test it before they call.
    if (const char* own = fiber->SeqName()) return own;
    const char* name = typeid(*fiber).name();
    if (!name || !*name) return "unknown sequence";
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : name;
    // The demangled name is allocated with malloc and belongs to the caller. On failure the
    // pointer is null, which free accepts.
    std::free(plain);
    return out;
}

}  // namespace

void nsApplication::LogSequenceStart(const clFiber* fiber) {
    if (fiber) nsLog::Info("seq", "start %s", SequenceName(fiber).c_str());
}

namespace {

bool StrDeviceLog() { return clSystemR5::sm_jamma_flag && ConfigFlag(&clConfig::USE_STR_DEVICE_LOG); }

}  // namespace

clApplication::clApplication() : m_delay_move(new stDelaySequenceMove), m_monitor3d_setting(new clMonitor3DSetting) {
    clDrawKeepAlive::set(this);
    // The credit is taken over as the starting value, so the first Update does not see coins
    // already present as a change.
    m_coin = clApplicationPeers::get().getCoin();
    m_str_logger.path = "save0/tmp/str_device_log_" + clDateTime().toString() + ".log";
    if (nsGameHooks::pCreateGame) nsGameHooks::pCreateGame();
    if (nsGameHooks::pCreateGhost) nsGameHooks::pCreateGhost();
    // The tick interval counts from here; left at 0, the time since the epoch would count as
    // elapsed.
    m_sync_time = nsApplication::Now();
    if (const clMonitor3D* monitor = GetGraphicsMonitor3D()) m_monitor3d_setting->Initialize(*monitor);
    // The pointer is not kept, because the logger is reached through getInstance, and the
    // destructor deletes it the same way. One that already exists is used as it is and is deleted
    // there too.
    if (ConfigFlag(&clConfig::USE_KXJV_DEVICE_LOG) && !clKXJVDeviceLogger::getInstance())
        new clKXJVDeviceLogger("save0/tmp/kxjv/");
    if (nsGameHooks::pCreateMenuObjects) nsGameHooks::pCreateMenuObjects();
}

clApplication::~clApplication() {
    // Live sequences end while the game objects they use still exist.
    EndAllFibers();
    // The last sequence's cache drop ends before what it uses goes.
    nsApplication::WaitFileSystemJobs();
    // Only its own registration is taken back; a host set later by someone else stays.
    if (clDrawKeepAlive::get() == this) clDrawKeepAlive::set(nullptr);
    if (nsGameHooks::pDestroyMenuObjects) nsGameHooks::pDestroyMenuObjects();
    delete clKXJVDeviceLogger::getInstance();
    if (nsGameHooks::pDestroyGhost) nsGameHooks::pDestroyGhost();
    if (nsGameHooks::pDestroyGame) nsGameHooks::pDestroyGame();
}

void clApplication::SetupMonitor3DSettingToEffectManager() {
    if (clApplication* app = getInstance()) {
        app->m_monitor3d_setting->SetupEffectManager();
        return;
    }
    if (nsGameHooks::pSetupMonitor3DSettingToEffectManager) nsGameHooks::pSetupMonitor3DSettingToEffectManager();
}

void clApplication::LockMonitor3DSetting() { m_monitor3d_setting->Lock(); }
void clApplication::UnlockMonitor3DSetting() { m_monitor3d_setting->Unlock(); }
bool clApplication::IsLockMonitor3DSetting() const { return m_monitor3d_setting->IsLock(); }

clDateTime clApplication::GetDate() const { return clDateTime(); }

// The new entry goes behind the highest used one, so it is drawn after all others: with entries 1
// and 3 used it becomes 4, and the gap at 2 stays. An empty table gives entry 1. When the last
// entry is in use the fiber is not registered, and it runs without being drawn.
void clApplication::RegisterDrawFiber(clFiber* fiber) {
    int top = 0;
    for (int i = 0; i < nsFiber::FIBER_MAX; ++i)
        if (m_draw_fiber[i]) top = i;
    if (top + 1 < nsFiber::FIBER_MAX) m_draw_fiber[top + 1] = fiber;
}

int clApplication::Exec(clFiber* fiber) {
    // Cleared before anything runs, so a sequence that ends without a next one being chosen
    // returns 0 and not the choice of the sequence before.
    m_next_seq = 0;
    // No free slot: there is no sequence to run frames for.
    if (!fiber) return 0;

    // Read once per sequence: a frame-rate change made while it runs reaches the pacing sleep only
    // with the next Exec.
    const float frameSec = FrameSec();
    const long frameNs = static_cast<long>(frameSec * 1e9);
    timespec request{0, frameNs};
    // Chooses between two ways of pacing. With it, each pass begins with a sleep for what the last
    // frame left over; without it, only a rate of 30 is timed, after the swap.
    const bool syncControl = ConfigFlag(&clConfig::USE_SYNC_CONTROL);

    if (clGraphics::getInstance()) glFinish();
    AskFileSystemJob(JOB_SEQUENCE_START);

    const std::string seqName = SequenceName(fiber);
    nsApplication::LogSequenceStart(fiber);
    if (StrDeviceLog()) m_str_logger.seq_name = seqName;
    if (clKXJVDeviceLogger* logger = clKXJVDeviceLogger::getInstance()) logger->SetSeqName(seqName.c_str());

    clApplicationPeers& peers = clApplicationPeers::get();
    const std::string frameLog = nsPlatformSetting::Get().frame_log_file;
    double frameStart = nsApplication::Now();
    // With 0 here the first remaining time comes out far below zero, so the first frame at 30 does
    // not wait.
    double mark30 = 0.0;
    while (!fiber->IsKilled()) {
        if (syncControl && FrameControl()) {
            timespec remain{0, 0};
            if (nanosleep(&request, &remain) != 0 && errno == EINTR) {
                // The next pass sleeps the rest.
                request = remain;
                continue;
            }
            frameStart = nsApplication::Now();
        }
        ++m_frame_count;
        clPerformanceMonitor* perf = clPerformanceMonitor::getInstance();
        if (perf) perf->start(PERF_TOTAL);
        clDrawError* drawError = clDrawError::getInstance();
        if (peers.getScene() != 34 && !(drawError && drawError->m_disp))
            if (clCoinErrorProc* coin = clCoinErrorProc::getInstance()) coin->update(fiber);
        if (drawError) drawError->update();
        TitleLoopSeqMove(fiber);

        stDelaySequenceMove& move = *m_delay_move;
        // The countdown is lowered before it is tested, so a value of 1 ends the sequence in this
        // very pass and a value of 3 in the third.
        if (move.active && --move.countdown <= 0) {
            if (move.fade_on_end) {
                // SetFade puts the fader at 1.0 and turns the refresh back on; the call after it
                // then sets the level the move asked for. Swapped, the move's level would be lost.
                SetFade();
                peers.setFade(move.fade, move.fade, 0.0f, true);
            }
            if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->SceneEndExit();
            // The rest of this pass still runs, and the loop ends at its next test. The move stays
            // active on purpose, so that CompleteDelayMove still finds it and takes the coins.
            fiber->Kill();
        }

        {
            clPerformanceScope job(PERF_JOB);
            Update();
        }
        // With m_draw off the frame is still updated, swapped and ticked; only the drawing is left
        // out.
        if (m_draw) {
            clPerformanceScope draw(PERF_DRAW);
            Draw();
        }
        clConsole::Clear();
        if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->ClearMatrix();
        {
            clPerformanceScope swap(PERF_SWAP);
            XSystemSwapBuffers();
        }
        if (!frameLog.empty()) nsFrameLog::Swap(seqName, m_frame_count);
        if (!l_first_frame_logged) {
            l_first_frame_logged = true;
            nsLog::Info("frame", "first frame presented");
        }

        if (!syncControl && clAppSystem::getInstance() && clAppSystem::getInstance()->getFrameRate() == 30) {
            // Measured from the end of the last wait: if 12 ms have passed since then, about 21.3
            // ms are left to sleep.
            const double remaining = 1.0 / 30.0 - (nsApplication::Now() - mark30);
            if (remaining > 0.0) {
                timespec req{0, static_cast<long>(remaining * 1e9)}, rem{0, 0};
                while (nanosleep(&req, &rem) != 0)
                    if (errno == EINTR) req = rem;
            }
            mark30 = nsApplication::Now();
        }

        SystemTick();
        // The frame's work ends here; the debug step closes the frame's timers.
        if (perf) perf->stop(PERF_TOTAL);
        UpdateDebug(fiber);

        // Counts from the end of the sleep at the top of the pass, so this frame's work shortens
        // the next sleep. The first pass of a sequence sleeps a whole frame time.
        if (syncControl && FrameControl())
            request = {0, nsApplication::PacingRequestNs(frameNs, nsApplication::Now() - frameStart)};
    }

    nsFrameLog::Flush(frameLog);
    CompleteDelayMove();
    Run();
    Run();
    WriteStrDeviceLog();
    if (clInputDevice* input = clInputDevice::getInstance()) input->m_joypad_clear = true;
    DropCaches();
    if (clKXJVDeviceLogger* logger = clKXJVDeviceLogger::getInstance()) {
        // What the device logger records between two sequences goes under the old name with this
        // ending. A name too long for the buffer is cut short but still terminated.
        char name[256];
        std::snprintf(name, sizeof name, "%s::seq-change", seqName.c_str());
        logger->SetSeqName(name);
    }
    return m_next_seq;
}

// Runs no update and no system tick, and leaves m_frame_count alone. The held frame is counted
// even without graphics.
void clApplication::PresentHeldFrame() {
    if (clGraphics::getInstance()) {
        // Drawn with the raw calls and every touched state put back, so the
        // render-state cache still matches what the build left.
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        GLboolean mask[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        // A clear obeys the scissor box and the colour mask, so both are opened first; otherwise
        // parts of the old picture could stay on screen.
        if (scissor) glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        XSystemSwapBuffers();
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
    }
    ++m_held_frames;
    const std::string& frameLog = nsPlatformSetting::Get().frame_log_file;
    if (!frameLog.empty()) nsFrameLog::Swap("screen change build", m_frame_count);
}

// Runs after every sequence, so a move is also completed when the fiber ended by itself before the
// countdown ran out. If the countdown did run out, the fade and the scene exit are simply applied
// a second time; the coins are taken only here.
void clApplication::CompleteDelayMove() {
    stDelaySequenceMove& move = *m_delay_move;
    clApplicationPeers& peers = clApplicationPeers::get();
    if (move.active) {
        if (move.fade_on_end) {
            SetFade();
            peers.setFade(move.fade, move.fade, 0.0f, true);
        }
        if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->SceneEndExit();
        if (move.coin_mode >= 1) {
            peers.enoughCoin();
            peers.setcheckCoinFlag(true);
            // Read again after the cost was taken, so the next Update does not see the lower
            // credit as a change.
            m_coin = peers.getCoin();
            peers.saveCoin();
            m_coin_flag = false;
        }
    }
    // Reset whether or not a move was active, so the next sequence starts without one.
    move.active = false;
    move.coin_mode = -1;
}

// Adds one line per sequence, and only if a counter went up. A counter of 2 with a total of 5 is
// written as ON/2/5, one of 0 as OFF/0/5.
void clApplication::WriteStrDeviceLog() {
    if (!StrDeviceLog()) return;
    stStrDeviceLogger& log = m_str_logger;
    bool any = false;
    for (int c : log.count) any = any || c > 0;
    if (!any) return;
    std::ofstream out(log.path, std::ios::app);
    if (out) {
        const clDateTime now;
        out << now.getYear() << "/" << now.getMonth() << "/" << now.getDay() << "/" << now.getHour() << ":"
            << now.getMinute() << ":" << now.getSecond() << " " << log.seq_name;
        for (int i = 0; i < 4; ++i)
            out << " " << (log.count[i] > 0 ? "ON" : "OFF") << "/" << log.count[i] << "/" << log.total[i];
        out << "\n";
    }
    // Cleared even when the file could not be opened; those episodes then show only in the totals,
    // which are never reset here.
    for (int& c : log.count) c = 0;
}

void clApplication::DropCaches() { AskFileSystemJob(JOB_SEQUENCE_END); }

void nsApplication::WaitFileSystemJobs() {
    stFileSystemJobs& jobs = FileSystemJobs();
    std::unique_lock<std::mutex> lock(jobs.mutex);
    // Returns at once when no worker runs. Work asked for during the wait prolongs it, since the
    // worker takes that too before it stops.
    jobs.idle.wait(lock, [&jobs] { return !jobs.running; });
}

void clApplication::SystemTick() {
    clApplicationPeers& peers = clApplicationPeers::get();
    const double now = nsApplication::Now();
    const bool due =
        nsApplication::IsTickDue(m_use_sync_systems, m_sync_time, now, nsApplication::TickLimit(FrameSec()));
    // Guards against re-entry: a SyncSystems call made from inside one of these updates returns at
    // once.
    m_in_sync = true;
    if (due) {
        ++m_tick_count;
        // Takes the time from before the updates, so their own duration counts towards the next
        // interval. SyncSystems stores the time after its work instead.
        m_sync_time = now;
        peers.audioUpdate();
    }
    // Runs every frame, even when SyncSystems has just ticked and the rest is not due.
    peers.envSoundUpdate();
    if (due) {
        peers.netUpdate();
        peers.updateNewPinCode();
        BattleEntryWatchdog();
        LinkErrorCheck();
    }
    m_in_sync = false;
}

// Keeps coins, audio and network going while a load holds up the frame loop. It can be called as
// often as a loader likes, because it does nothing until the tick limit has passed since the last
// tick.
void clApplication::SyncSystems() {
    if (!m_use_sync_systems || m_in_sync) return;
    const double limit = nsApplication::TickLimit(FrameSec());
    const double now = nsApplication::Now();
    const double elapsed = m_sync_time < 0.0 ? 0.0 : now - m_sync_time;
    if (elapsed < limit) return;
    clApplicationPeers& peers = clApplicationPeers::get();
    m_in_sync = true;
    ++m_tick_count;
    if (peers.hasCoin()) {
        peers.coinUpdate();
        const int coin = peers.getCoin();
        if (coin != m_coin) {
            m_coin = coin;
            // As m_coin is already up to date, the next Update finds no difference and leaves this
            // flag set. Update clears it when it sees a change itself.
            m_coin_changed = true;
        }
    }
    peers.audioUpdate();
    if (peers.hasNet()) {
        // A loader calls this from deep inside its loop: a link failure must not end the load.
        try {
            peers.netUpdate();
            if (peers.hasGame()) peers.updateNewPinCode();
        } catch (const std::exception&) {
        }
    }
    m_in_sync = false;
    m_sync_time = nsApplication::Now();
}

void clApplication::Update() {
    clApplicationPeers& peers = clApplicationPeers::get();
    // Compared before coinUpdate runs further down, so a change made there is noticed by this test
    // only in the next Update.
    if (peers.hasCoin() && peers.getCoin() != m_coin) {
        m_coin = peers.getCoin();
        m_coin_changed = false;
    }
    if (clInputDevice* input = clInputDevice::getInstance()) input->update();
    if (clMenuInput* menu = clMenuInput::getInstance()) menu->exec();
    if (peers.hasCoin()) peers.coinUpdate();
    peers.cameraUpdate();
    SeqMoveTestMode();

    const int scene = peers.getScene();
    const clCoinErrorProc* coin = clCoinErrorProc::getInstance();
    const bool coinError = coin && coin->m_enable && coin->m_error;
    // m_no_error_check starts as true, so no board or drive error is looked for until it is
    // cleared.
    if (scene != 31 && !m_no_error_check && !coinError) ShowError();

    bool step;
    // Fibers and game stand still under an error, while input and drawing go on. A coin error lets
    // them run only in scenes 28, 30 and 32, any other error panel only in scene 32.
    if (coinError) {
        step = scene == 28 || scene == 30 || scene == 32;
    } else {
        const clDrawError* de = clDrawError::getInstance();
        step = !(de && de->m_disp) || scene == 32;
    }
    if (step) {
        Run();
        peers.gameUpdate();
        if (nsGameHooks::pMenuObjectsUpdate) nsGameHooks::pMenuObjectsUpdate();
    }

    if (clLocale::getInstance()) {
        const clDateTime now;
        // The whole second matches, about 60 frames at 60 frames per second. The counter limits
        // the reset to the first of them and returns to 0 once the second is over.
        if (now.getYear() == 2011 && now.getMonth() == 1 && now.getDay() == 1 && now.getHour() == 0 &&
            now.getMinute() == 0 && now.getSecond() == 0) {
            // A clock that fell back to its earliest time: the power-on count restarts from it.
            if (clLocale::m_time_count == 0) peers.resetPowerOnStamps();
            ++clLocale::m_time_count;
        } else {
            clLocale::m_time_count = 0;
        }
    }
    UpdateMonitor3D();
}

void clApplication::UpdateMonitor3D() {
    clApplicationPeers& peers = clApplicationPeers::get();
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    const clInputDevice* input = clInputDevice::getInstance();
    const int scene = peers.getScene();
    const bool strengthScene =
        !IsAttractScene(scene) && scene != 0 && scene != 14 && scene != 30 && scene != 32 && scene != 33;
    // The 2D/3D button steps the strength only where a stereo picture is shown.
    if (strengthScene && !m_test_mode && peers.isEffect3D() && monitor && monitor->Use3D() &&
        monitor->GetUseSetting() && input && input->getTrigger(0x800000, 255)) {
        static const int SWITCH_3D_VOICE[3] = {125, 126, 127};
        monitor->SetNextSwitch();
        const int v = monitor->GetSwitch();
        // All three voices are stopped first, so quick presses do not pile them up. A switch value
        // of 0 then plays 126, 1 plays 127 and 2 wraps round to 125.
        for (int voice : SWITCH_3D_VOICE) peers.oneshotStop(voice);
        peers.oneshotPlay(SWITCH_3D_VOICE[(v + 1) % 3]);
    }
    clMonitor3DSetting& menu = *m_monitor3d_setting;
    if (m_monitor3d_openable && input && input->getTrigger(2, 255)) {
        // Initialised only while the menu is closed, so a press while it is open does not load the
        // monitor's values again.
        if (!menu.IsStart() && monitor) menu.Initialize(*monitor);
        menu.Start();
    }
    menu.Update();
    if (menu.IsStart()) menu.Setup(monitor);
}

// A fault must last before it is shown. The first call that sees it picks the number and marks it
// pending, each call while it stays active counts up, and the 50th raises the panel and cuts the
// network. If the fault goes away, everything returns to the start. The I/O board error comes
// before a drive error.
void clApplication::ShowError() {
    clApplicationPeers& peers = clApplicationPeers::get();
    clDrawError* de = clDrawError::getInstance();
    const bool ioError = peers.isIOBoardError();
    const std::string driveError = peers.hasKickback() ? peers.getKickbackError() : std::string();
    if (!m_error_active && !m_error_pending) {
        if (ioError) {
            m_error_no = 13;
            m_error_pending = true;
        } else if (!driveError.empty()) {
            m_error_no = de ? de->setError(driveError.c_str(), 0) : -1;
            // A text that gives no error number leaves nothing pending, so it is looked up again
            // on the next call.
            m_error_pending = m_error_no != -1;
        }
        // Written until an error is pending or active, so it keeps the scene in which the fault
        // began.
        if (de) de->m_error_scene = peers.getScene();
    }
    if (peers.hasKickback()) m_error_active = ioError || (!driveError.empty() && peers.isSteeringPower());
    if (!m_error_active) {
        m_error_pending = false;
        m_error_count = 0;
    } else if (m_error_pending) {
        ++m_error_count;
        if (m_error_count == 50 && m_error_no != -1) {
            if (de) de->setError(m_error_no, 0);
            if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(false);
            CutNet();
        }
        // Held at 100, beyond the 50 that raises the panel, so a lasting fault raises it once and
        // the counter cannot overflow.
        if (m_error_count > 100) m_error_count = 100;
    }
}

// Raises the panel at once, without the 50 calls ShowError waits for.
void clApplication::SetError(int number) {
    if (clDrawError* de = clDrawError::getInstance()) de->setError(number, 0);
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(false);
    CutNet();
    m_error_pending = true;
}

void clApplication::Draw() {
    const bool finish = ConfigFlag(&clConfig::FINISH_CALL);
    clApplicationPeers::get().gameDraw();
    clGraphics* g = clGraphics::getInstance();
    if (g && finish) glFinish();
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor) monitor->Apply();
    m_first_draw_view = true;
    if (monitor && monitor->Use3D()) {
        // Each view the monitor type needs gets its own sprite pass into its target.
        for (int v = 0; v < monitor->GetScreenMax(); ++v) {
            // A view whose target cannot be bound is skipped before the first-view flag is
            // cleared, so the once-per-frame steps move on to the first view really drawn.
            if (!monitor->IsUseScreen(v) || !monitor->BindFBO(v)) continue;
            clRenderState* rs = clRenderState::getInstance();
            if (g && g->isRefresh() && rs) {
                rs->Push();
                stWriteState w = rs->GetWriteState();
                // A clear obeys the write masks, so colour and depth writing are switched on for
                // it. The second Setup after Pop puts the earlier state back into GL.
                w.b.is_color_mask_r = w.b.is_color_mask_g = w.b.is_color_mask_b = w.b.is_color_mask_a = 1;
                w.b.is_depth_mask = 1;
                rs->SetWriteState(w);
                rs->Setup();
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                rs->Pop();
                rs->Setup();
            }
            DrawSequence();
            m_first_draw_view = false;
            monitor->UnbindFBO(v);
        }
        // Set again so that outside the view loop IsFirstDrawView answers true, as it does with a
        // single view.
        m_first_draw_view = true;
        // The merge draws the finished views into the sequence buffer, so that must be bound after
        // the last view target is released.
        if (g) g->bindSequence();
        monitor->DrawMerge();
    } else {
        if (g) g->bindSequence();
        if (g && g->isViewClear()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawSequence();
    }
    // Drawn once over the merged picture, not into each view.
    m_monitor3d_setting->Draw();
    if (g) {
        g->unbindSequence();
        g->flipSequence();
        if (finish) glFinish();
    }
}

void clApplication::DrawSequence() {
    clGraphics* g = clGraphics::getInstance();
    nsTestMode::BeginFrame();
    if (g) g->beginSprite();
    // Taken by reference so that entries of ended fibers are emptied here. That also lowers the
    // highest used entry from which RegisterDrawFiber counts.
    for (clFiber*& f : m_draw_fiber) {
        if (!f) continue;
        const stFiberControl* c = f->getFiberControl();
        if (c && nsFiber::IsLive(c->state)) {
            f->Draw();
        } else {
            f = nullptr;
        }
    }
    if (nsGameHooks::pMenuObjectsDraw) nsGameHooks::pMenuObjectsDraw();
    // A view's alpha meshes never reach the next view's depth pass.
    if (clMonitor3DMeshManager* meshes = clMonitor3DMeshManager::getInstance()) meshes->ClearAlphaMesh();
    clDrawError* de = clDrawError::getInstance();
    if (de) de->TestModeDrawError();
    // The fade steps once per frame, however many views are drawn.
    if (g) g->drawFader(m_first_draw_view);
    clConsole::Draw();
    if (clApplicationPeers::get().getScene() != 34)
        if (clCoinErrorProc* coin = clCoinErrorProc::getInstance()) coin->draw();
    if (de) de->draw();
    if (g) {
        g->endSprite();
        g->drawSprite();  // the sprite lists of this pass reach the sequence buffer here
    }
    // With several views only the first pass is traced, so a frame does not appear in the trace
    // once per view.
    if (m_first_draw_view) nsTestMode::AppendTrace(nsPlatformSetting::Get().text_trace_file, m_frame_count);
    if (clKXJVDeviceLogger* logger = clKXJVDeviceLogger::getInstance()) logger->Draw();
}

// Only kinds 1 and 2 take the game cost; any other kind just chooses what Exec returns. The
// running fiber is not ended here.
void clApplication::SetCoin(int id, int kind) {
    clApplicationPeers& peers = clApplicationPeers::get();
    if (kind == 1 || kind == 2) {
        peers.enoughCoin();
        peers.setcheckCoinFlag(true);
    }
    m_next_seq = id;
    m_coin = peers.getCoin();
}

// Both tests are needed: m_next_seq keeps its value after the move is done, while
// CompleteDelayMove clears the active flag.
bool clApplication::IsAttractGameStart() const { return m_next_seq == 24 && m_delay_move->active; }

// Also undoes the setRefresh(false) of the error paths, so the picture is refreshed again once a
// new screen fades in.
void clApplication::SetFade() {
    clApplicationPeers::get().setFade(1.0f, 1.0f, 0.0f, true);
    if (clGraphics* g = clGraphics::getInstance()) {
        g->stoppedBuffer(false);
        g->setRefresh(true);
    }
}

void clApplication::CutNet() {
    clApplicationPeers& peers = clApplicationPeers::get();
    peers.clearAll(1, 1);
    peers.clearLinkPlay(true);
}
