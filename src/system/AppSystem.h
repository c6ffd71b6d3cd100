// clAppSystem: the process-wide frame rate and the main thread's identity.
// Every per-frame quantity of the game is scaled by getFramePer() so that it
// behaves the same at 60 and 30 frames per second.
// It is the frame rate the lower layers read through clFrameRate.
#pragma once

#include <memory>

#include "common/FrameRate.h"
#include "common/ThreadConf.h"

class clAppSystem : public clFrameRate {
public:
    static void create();
    static void destroy();
    static clAppSystem* getInstance() { return sm_instance; }

    // Rates of 0 or below are ignored: they would give an infinite frame time.
    void setFrameRate(int rate);
    int getFrameRate() const override;
    float getFrameSec() const;
    float getFramePer() const override;

    void setFrameControl(bool on);
    bool isFrameControl() const;

    bool isMainThread() const;

    int getVRamMax() const { return -1; }
    int getVRamFree() const { return -1; }

private:
    clAppSystem();
    ~clAppSystem() override;

    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
    static clAppSystem* sm_instance;
};
