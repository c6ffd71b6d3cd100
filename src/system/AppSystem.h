// clAppSystem: the process-wide frame rate and the main thread's identity.
// Every per-frame quantity of the game is scaled by getFramePer() so that it
// behaves the same at 60 and 30 frames per second.
// nsThreadConf: the hook every thread entry calls first with its kind.
#pragma once

#include <memory>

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

class clAppSystem {
public:
    static void create();
    static void destroy();
    static clAppSystem* getInstance() { return sm_instance; }

    // Rates of 0 or below are ignored: they would give an infinite frame time.
    void setFrameRate(int rate);
    int getFrameRate() const;
    float getFrameSec() const;
    float getFramePer() const;

    void setFrameControl(bool on);
    bool isFrameControl() const;

    bool isMainThread() const;

    int getVRamMax() const { return -1; }
    int getVRamFree() const { return -1; }

private:
    clAppSystem();
    ~clAppSystem();

    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
    static clAppSystem* sm_instance;
};
