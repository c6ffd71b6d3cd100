// clApplication: owns the 16 fiber slots and runs the frame loop every screen
// of the game goes through. Exec(fiber) runs frames until that fiber ends or
// is killed and returns the next sequence id. The hooks of the loop (test
// switch, game start from the title loop, error screens, link watch,
// developer keys) end the running sequence from outside by setting
// m_next_seq and killing fibers.
#pragma once

#include <memory>
#include <string>

#include "common/DateTime.h"
#include "common/Singleton.h"
#include "draw/DrawHost.h"
#include "system/FiberManager.h"

class clMonitor3DSetting;

class clApplication : public clFiberManager, public teSingleton<clApplication>, public clDrawKeepAlive {
public:
    using teSingleton<clApplication>::getInstance;

    struct stDelaySequenceMove {
        bool active = false;
        int countdown = 0;  // frames
        float fade = 0.0f;  // 0 black .. 1 clear
        bool fade_on_end = false;
        int coin_mode = -1;  // -1 none, 1 or 2: consumes the game cost
    };

    struct stStrDeviceLogger {
        std::string path;
        std::string seq_name = "initialize sequence";
        int state = 0;
        int count[4] = {};  // episodes since the last log line
        int total[4] = {};  // episodes since start
    };

    clApplication();
    ~clApplication() override;

    int Exec(clFiber* fiber);
    // Between two screens: presents a cleared (black) frame, as the screen
    // change shows, while the next screen is built a piece at a time.
    void PresentHeldFrame();
    long HeldFrames() const { return m_held_frames; }
    void Update();
    void Draw();
    void DrawSequence();
    void SyncSystems() override;
    void SetUseSyncSystems(bool on) { m_use_sync_systems = on; }
    clDateTime GetDate() const;
    void SetCoin(int id, int kind);
    void SetCoinFlag(bool on) { m_coin_flag = on; }
    bool GetCoinFlag() const { return m_coin_flag; }
    bool IsAttractGameStart() const;
    void SetFade();
    void CutNet();

    // Hooks of the frame loop.
    void SeqMoveTestMode();
    void TitleLoopSeqMove(clFiber* fiber);
    void FirstNetErrorCheck();
    void SecondNetErrorCheck();
    // The link fault's error panel over the next screen for `ticks` system ticks.
    void ShowLinkFault(int ticks);
    void NetConnectionError(clFiber* fiber);
    void UpdateDebug(clFiber* fiber);
    void ShowError();
    void SetError(int number);

    // Run form of a sequence start: starts T in a free slot, registers it for
    // drawing and runs it to its end; with no free slot Exec(nullptr).
    template <class T, class... tArgs>
    int RunSequence(tArgs&&... args);
    // Puts a started fiber in the draw table after the highest used entry.
    void RegisterDrawFiber(clFiber* fiber);

    // The in-game stereoscopic setting menu's lock, held by a race while it runs.
    void LockMonitor3DSetting();
    void UnlockMonitor3DSetting();
    bool IsLockMonitor3DSetting() const;
    // Hands the stereoscopic setting menu's nitro and nitro depth-of-field
    // settings of both views to the effect hub; without an application (the
    // tools) the hub library's hook loads them from the nitro table.
    static void SetupMonitor3DSettingToEffectManager();
    clMonitor3DSetting& GetMonitor3DSetting() { return *m_monitor3d_setting; }
    // Set by the monitor test while its list is shown: the service button
    // then opens the stereoscopic setting menu.
    void SetMonitor3DSettingOpenable(bool on) { m_monitor3d_openable = on; }
    // Whether the sprite pass running now is the frame's first view: steps
    // that must run once per frame run only then.
    bool IsFirstDrawView() const { return m_first_draw_view; }

    static bool IsAttractScene(int scene) { return (scene >= 1 && scene <= 8) || scene == 34; }
    // The battle-entry watchdog counter, shared by the tick and NetConnectionError.
    static int sm_battle_entry_count;

    int m_next_seq = 0;
    bool m_test_mode = false;
    bool m_error_active = false;
    int m_coin = 0;
    bool m_no_error_check = true;
    bool m_error_pending = false;
    bool m_link_trouble = false;
    bool m_link_lost = false;
    int m_battle_entrants = 0;
    int m_link_peak = 0;
    int m_link_count = 0;
    int m_error_no = 0;
    int m_error_count = 0;
    bool m_coin_flag = false;
    bool m_coin_inserted = false;
    bool m_coin_changed = false;
    stStrDeviceLogger m_str_logger;
    bool m_draw = true;
    bool m_use_sync_systems = false;
    double m_sync_time = 0.0;
    int m_attract_state = 0;
    int m_test_frame = 0;
    int m_test_exit_count = 0;
    bool m_test_switch = false;
    bool m_link_first_lost = false;
    bool m_link_force_error = false;
    // Set by the battle race while it has waited too long at the start line;
    // the second link check treats it as a connection error. The game flow clears it.
    unsigned char m_battle_start_timeout = 0;
    bool m_link_ended = false;
    // Ticks the connection error panel of a battle the link check ended
    // still stays up; it goes at 0.
    int m_link_fault_ticks = 0;
    // Per cabinet, for the link check: counted as playing at the last check,
    // counted into the peak since the peak was last set (a late packet can
    // leave a member uncounted for a check), and dropped as a battle entry
    // that never reaches the rules.
    bool m_link_counted[4] = {};
    bool m_link_in_peak[4] = {};
    bool m_link_stalled[4] = {};
    // The error mode screen runs (a cabinet that cannot go on until serviced).
    bool m_error_mode = false;
    bool m_in_sync = false;
    std::unique_ptr<stDelaySequenceMove> m_delay_move;

    // The test switch's hold counter and switch-seen flag.
    int m_test_hold = 0;
    bool m_test_seen = false;
    // The screenshot search goes on from here.
    int m_screenshot_no = 0;
    // Frames run and system ticks made by Exec, for tests and benchmarks.
    long m_frame_count = 0;
    long m_held_frames = 0;
    long m_tick_count = 0;

private:
    void SystemTick();
    void BattleEntryWatchdog();
    void LinkErrorCheck();
    void CompleteDelayMove();
    void WriteStrDeviceLog();
    void DropCaches();

    void UpdateMonitor3D();

    std::unique_ptr<clMonitor3DSetting> m_monitor3d_setting;
    bool m_monitor3d_openable = false;
    bool m_first_draw_view = true;
};

namespace nsApplication {
// Seconds since the epoch (gettimeofday).
double Now();
// The pacing sleep after a frame: the frame time less the fractional part of
// the time the frame took, never negative.
long PacingRequestNs(long frameNs, double elapsed);
// Whether the system tick is due.
bool IsTickDue(bool useSyncSystems, double syncTime, double now, double limit);
// The tick limit: the frame time less 2 ms, computed in float.
double TickLimit(float frameSec);

constexpr int SCREENSHOT_TRIES = 513;
// The next free screenshot pair from *counter on (neither file exists); the
// counter moves past every number tried. -1 when all 513 tried are taken.
int FindScreenshot(int* counter, std::string* colour, std::string* depth);
// Where the player database goes: the USB stick when it is there.
std::string GhostExportPath(bool usbDisk, const std::string& time);
// The "start NAME" line of a sequence: Exec prints it, and a sequence that
// runs another inside its own frames (the after-race screens) at its resume.
void LogSequenceStart(const clFiber* fiber);
// Waits until the file-system work asked for around sequences (syncs, the
// cache drop) is done; it runs beside the frames.
void WaitFileSystemJobs();
}  // namespace nsApplication

template <class T, class... tArgs>
int clApplication::RunSequence(tArgs&&... args) {
    T* fiber = CreateFiber<T>(std::forward<tArgs>(args)...);
    if (!fiber) return Exec(nullptr);
    if (!fiber->IsKilled()) RegisterDrawFiber(fiber);
    return Exec(fiber);
}
