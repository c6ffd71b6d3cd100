// A race run through the game object without a screen: set-up from the
// entries and the chooser's seven slots, the engine started, stepped per frame
// with auto-pilot input and ended, the places and distances printed once per
// second from the game state's copies.
#pragma once

#include <string>

#include "game/car_interface/SeqEndStatus.h"
#include "game/car_interface/SeqInitStatus.h"

namespace nsGameRun {

struct stOptions {
    int course = 1;          // 1..4
    int level = 1;           // 1..8, the default players' level
    float targetKmh = 260;   // auto-pilot cruise speed
    int maxFrames = 60 * 215;  // past the longest race time
};

struct stResult {
    bool initOk = false;  // the engine took the set-up
    SSeqInitStatus init{};
    SSeqEndStatus end{};
    int frames = 0;
    int finalState = 0;  // EPlayState at the end
    bool goal = false;
    int place = -1;      // 0 = first
    int targets = 0;     // target entries the engine reported present
    int placeChanges = 0;  // seconds at which some place differed from the second before
    // At the last frame, bit per entry: the engine has a display record for
    // it, and the game state's copy of it is valid.
    int engineEntries = 0, copiedEntries = 0;
    std::string trace;   // one line per second, then the end line
};

// Parses "1".."4" or a course name; 0 when unknown.
int ParseCourse(const std::string& s);

// Fills the chooser's seven slots with the course's default players of the
// level, owned by this cabinet. False without a chooser or for a course or
// level out of range.
bool FillDefaultSlots(int course, int level);

// Runs the race with the game object and chooser that exist (the caller sets
// the entries and slots): SetSConfigPlay, CSeqInit, per frame input, CSeqExec
// and UpdateInfo, then UpdateResult and CSeqEnd.
stResult Run(const stOptions& o);

// The set-up part of Run: SetSConfigPlay and CSeqInit; false (the engine
// ended again) when the engine refuses it. Frames follow, then the caller
// ends the race (UpdateResult, CSeqEnd).
bool Begin(stResult& res);

// One frame as the race fiber runs it, for the allocation test and the benchmark.
void Frame(int frame, float targetKmh);

}  // namespace nsGameRun
