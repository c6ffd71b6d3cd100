// Fault injection for the save-file tests: while armed, the process's calls to
// write, pwrite, fsync, fdatasync, close and rename are counted, and the chosen
// call can kill the process, fail with EIO or (for the writes) take only half
// of its bytes, or pretend to take them all. Unarmed, every call goes straight
// through.
#pragma once

namespace nsSaveFault {

// ACTION_LIE: a write stores half of its bytes and reports all of them, like a
// medium that loses data silently.
enum emAction { ACTION_NONE, ACTION_KILL, ACTION_FAIL, ACTION_SHORT, ACTION_LIE };

// Counts from 0; the call numbered `at` gets `action` (ACTION_SHORT and
// ACTION_LIE apply to every write while armed).
// ACTION_FAIL sets errno to `error` (ENOSPC, EDQUOT, EIO, EROFS, ...).
void Arm(int at, emAction action, int error = 5 /* EIO */);
// Stops counting; returns the number of calls counted while armed.
int Disarm();

}  // namespace nsSaveFault
