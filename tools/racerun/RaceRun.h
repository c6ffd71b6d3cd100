// A solo race of the player's car stepped frame by frame without a screen:
// set-up with the own cabinet present, Init, Exec per frame with scripted or
// auto-pilot input until Goal or time-up, End.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nsRaceRun {

// Auto cruises at a fixed speed; Pace follows the course's speed table.
enum class enInput { Auto, Pace, Full, Idle };

struct stOptions {
    int course = 1;        // 1..4
    int mode = 1;          // enGameMode: 1 single, 4 debug
    int transmission = 1;  // 1 AT, 2 MT
    enInput input = enInput::Auto;
    float targetKmh = 260;  // auto-pilot cruise speed
    int maxFrames = 60 * 200;
    std::string record;                // the player's run is written here when set
    std::vector<std::string> targets;  // recorded runs raced on grids 1..7, in order
    bool bandOff = false;
    bool dump = false;       // the set-up dump, before the race, at the head of the trace
    std::string speedTable;  // speed-table file fed from the player car's road frame, or empty
    int rivals = 0;          // own target entries after the targets left without a run: CPU rivals
    // A battle's common target list: this many CPU rivals per cabinet id, listed
    // alike on every cabinet after the own targets (empty: the own rivals only).
    std::vector<int> cabinetRivals;
    // A battle through the hub: its address, this cabinet's id and the cabinets taking part.
    std::string link;
    int pcb = 0;
    int cabinets = 1;
    int lag = 0;                      // lock-step: frame k waits for the partners' frame k - 1 - lag
    int waitMs = 500;                 // longest wait for a partner's frame (below the hub's idle time)
    std::function<void()> afterExec;  // called once per frame after CSeq::Exec (the sound step)
};

struct stResult {
    bool initOk = false;
    int finalState = 0;  // EPlayState
    int frames = 0;
    bool goal = false;
    int place = -1;
    float goalTime = 0;
    int skill = 0;
    bool camerasFinite = true;
    int wallFrames = 0;                            // frames in contact with a roadside wall
    float timeLimit = 0;                           // s, of the race's split record
    std::string trace;                             // one line per second, then the end line
    float lapTime = 0;                             // the recorder's lap time at the goal
    int initStatusLoad = 0, initStatusCourse = 0;  // bit per target entry
    bool targetSave = false;                       // the end status reported a failed save
    bool speedTableOk = true;  // the speed table opened, and every line and the close went out
    int initStatusCpu = 0;     // bit per own target slot driven by a CPU rival
    int initError = 0;         // the init status's error summary
    bool rivalsFinite = true;  // every rival's link record finite on every frame
    int rivalsStopped = 0;     // bit per slot whose rival entered Stop
    int rivalsRacing = 0;      // bit per slot whose rival was racing at the end
    int linkWaitFrames = 0;    // frames that reported "Link Waiting"
    int linkedSeen = 0;        // bit per linked car shown at least once
    bool linkedFinite = true;  // every linked car's record finite when shown
    std::string goalList;      // the combined goal list at the end
    float delay[3] = {};       // the link table's delay estimates at the end
    std::string areaPath;      // the player car's areas in the order driven ("1 4 5"); ends a battle's trace
};

// Parses "single" or "timeattack"; 0 when unknown.
int ParseMode(const std::string& s);

// Parses "1".."4" or a course name; 0 when unknown.
int ParseCourse(const std::string& s);
stResult Run(const stOptions& o);

}  // namespace nsRaceRun
