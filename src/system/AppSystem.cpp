/*
 * A single instance holds the frame timing, derived from one frame rate, and remembers which
 * thread built it.
 */
#include "system/AppSystem.h"

#include <pthread.h>

struct clAppSystem::stPimpl {
    // Taken during construction, so create() has to run on the thread that isMainThread is to
    // recognise.
    pthread_t mainThread = pthread_self();
    bool frameControl = true;
    int frameRate = 60;
    float frameSec = 1.0f / 60.0f;
    float framePer = (1.0f / 60.0f) * 60.0f;
};

clAppSystem* clAppSystem::sm_instance = nullptr;

clAppSystem::clAppSystem() : m_pimpl(new stPimpl) {}
clAppSystem::~clAppSystem() = default;

void clAppSystem::create() {
    if (sm_instance) return;
    sm_instance = new clAppSystem;
    setInstance(sm_instance);
}

void clAppSystem::destroy() {
    // Unregistered before deletion, so the registration never points to a destroyed object.
    if (sm_instance) setInstance(nullptr);
    delete sm_instance;
    sm_instance = nullptr;
}

// Rates of zero or less are ignored, which avoids dividing by zero. framePer is the frame's length
// in sixtieths of a second: 30 gives 2, 60 gives 1.
void clAppSystem::setFrameRate(int rate) {
    if (rate <= 0) return;
    m_pimpl->frameRate = rate;
    m_pimpl->frameSec = 1.0f / static_cast<float>(rate);
    m_pimpl->framePer = m_pimpl->frameSec * 60.0f;
}

int clAppSystem::getFrameRate() const { return m_pimpl->frameRate; }
float clAppSystem::getFrameSec() const { return m_pimpl->frameSec; }
float clAppSystem::getFramePer() const { return m_pimpl->framePer; }
void clAppSystem::setFrameControl(bool on) { m_pimpl->frameControl = on; }
bool clAppSystem::isFrameControl() const { return m_pimpl->frameControl; }
bool clAppSystem::isMainThread() const { return pthread_equal(pthread_self(), m_pimpl->mainThread) != 0; }
