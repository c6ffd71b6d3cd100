// Fault injection for the save-file tests: while armed, the process's calls to
// write, fsync, close and rename are counted, and the chosen call can kill the
// process, fail with EIO or (for write) take only half of its bytes. Unarmed,
// every call goes straight through.
#pragma once

namespace nsSaveFault {

enum emAction { ACTION_NONE, ACTION_KILL, ACTION_FAIL, ACTION_SHORT };

// Counts from 0; the call numbered `at` gets `action` (ACTION_SHORT applies to
// every write while armed).
void Arm(int at, emAction action);
// Stops counting; returns the number of calls counted while armed.
int Disarm();

}  // namespace nsSaveFault
