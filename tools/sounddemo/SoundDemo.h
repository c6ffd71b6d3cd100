// The sound demo: builds nsAudio::clAudio and nsAudio::clAudioEnvSound in a
// data tree and plays a scene script through the game's sound functions at
// 60 frames a second in real time, printing what it does with time stamps.
//
// A script is one command a line ('#' starts a comment); times in ms,
// positions in game units, angles in degrees (0 ahead, 90 to the right):
//   wait MS                       run frames for MS
//   volume LEVEL                  all buses' levels 0..15 (15 at start)
//   music ready ID | go | play ID [FADE] | fadeout MS | stop
//                                 (each pass of a piece's loop logs "music loop")
//   engine load SLOT CAR | play SLOT | rpm SLOT RPM | sweep SLOT FROM TO MS
//   engine shiftup SLOT | shiftdown SLOT | accel SLOT on|off | release
//   engine passby SLOT DIST SPEED MS   the slot's engine passing in front, left
//                                 to right, its velocity set every frame
//   loop init | play TYPE | stop TYPE | volume TYPE V | release
//   oneshot ID [VOL HZ]           a one-shot (3D ids at their position)
//   oneshot3d ID AZ DIST          a 3D one-shot at that azimuth and distance
//   orbit ID DIST MS              a 3D one-shot circling the listener once
//   passby DIST SPEED MS          the distant car passing in front, left to right (SPEED units/s)
//   course N                      a race on course N's placements (N 0..4)
//   car X Y Z | speed S | lap L | point P
//   drive X Z MS                  the car moves there in a straight line
//   reverb FROM TO                course-line points FROM..TO are reverberant
//   finish                        the race ends (race-finished flag)
#pragma once

#include <ostream>
#include <string>

namespace nsSoundDemo {

// Runs the script file in the data tree dir (the working directory while
// it runs). 0 when it ran, 1 when the sound layer did not start, 2 for a
// script that cannot be read or has a bad line (named on out).
int Run(const std::string& dir, const std::string& scriptPath, std::ostream& out);
// The same with the script's text.
int RunText(const std::string& dir, const std::string& script, std::ostream& out);

}  // namespace nsSoundDemo
