// nsThreadConf: the hook every thread entry calls first with its kind.
#pragma once

namespace nsThreadConf {
enum emThreadID {
    THREAD_MAIN = 0,
    THREAD_FIBER = 1,
    THREAD_SERVICE = 2,
    THREAD_FILE_CACHE = 5,
    THREAD_SAVE = 6,
    THREAD_GZIP = 7,
};
// Where a thread's processor affinity would be set; threads stay unpinned.
int SetThreadAffinity(emThreadID kind, unsigned long* threadId);
}  // namespace nsThreadConf
