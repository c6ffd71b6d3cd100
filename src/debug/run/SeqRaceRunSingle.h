// The developer's single test race: the race set up on the run-select
// screen, without coins, lamps or after-race screens, logging every frame's
// timings; after a normal end the graph screen shows the log.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "engine/ekSInfo.h"
#include "system/Fiber.h"

class clRacePerformanceChecker;
class clRacePerformanceBar;
class clRaceScene;
class clRaceReadyCamera;
class clGameInput;
class clProductCamera;

class clSeqRaceRunSingleThread : public clFiber {
public:
    static constexpr int kClearFrames = 300;
    static constexpr int kExitBit = 0x800;
    static constexpr int kDispNowBit = 0x10;
    static constexpr int kDrawToggleBit = 0x100;

    clSeqRaceRunSingleThread();
    ~clSeqRaceRunSingleThread() override;
    void Run(void*);
    void Draw() override;

    // One race frame; true when the race has ended (tests drive it).
    bool Frame();

    // Read by tests.
    clRaceScene* GetScene() const { return m_scene; }
    int GetFadeFrame() const { return m_fade_frame; }
    int GetLastFinishFrame() const { return m_last_finish_frame; }
    int GetFinishFrame() const { return m_finish_frame; }
    bool IsGoal() const { return m_goal; }
    bool IsDrawOn() const { return m_draw_on; }
    const ek::SInfoCarCamera& GetCamera() const { return m_camera; }

    // The fixed car of each entry while ALL_CAR_SELECT is on: car id, then
    // colour, vinyl, aero, fin, wing, bonnet, wheel.
    static const int kAllCarSelect[11][8];

protected:
    // The battle twin: no log, bars, exit key or player-only handling.
    explicit clSeqRaceRunSingleThread(bool battle);
    void BuildCars();
    void InitRaceEngine();
    void EndSteps();
    // Every cabinet of the battle announces the gathering state.
    bool Gathered() const;
    void FinishCamera(int state);

    std::unique_ptr<clRacePerformanceChecker> m_perf_checker;
    std::unique_ptr<clRacePerformanceBar> m_perf_bar;
    clRaceScene* m_scene = nullptr;
    clRaceReadyCamera* m_ready_camera = nullptr;
    ek::SInfoCarCamera m_camera{};
    clGameInput* m_game_input = nullptr;
    clProductCamera* m_finish_camera = nullptr;
    bool m_goal = false;
    bool m_result_taken = false;
    bool m_hold_end = true;
    float m_end_timer = -1.0f;
    int m_fade_frame = 0;
    bool m_draw_on = true;
    clMatrix44f m_goal_view;
    int m_finish_frame = 0;
    clMatrix44f m_finish_view;

    int m_last_finish_frame = 0;  // L: the finish camera's last frame at this rate
    int m_clear_count = kClearFrames;
    int m_prev_state = 0;
    bool m_ready_started = false;
    int m_fps = 60;
    bool m_battle = false;
    unsigned char m_battle_cabinets = 0;
};

// The developer's link battle: the same race among the cabinets of the
// game's battle mask, gathering at join state 21; 22 while racing, 23 from
// the goal or time up and at destruction.
class clSeqRaceRunBattleThread : public clSeqRaceRunSingleThread {
public:
    clSeqRaceRunBattleThread();
};

// Empties the log, runs the race and, when it ended normally, the graph
// screen. The race's result: 0, the frame loop's code, or NO_SLOT.
int SeqRaceRunSingle();
int SeqRaceRunBattle();
