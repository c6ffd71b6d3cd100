// The sound test screens: one family of the game's sounds each (music,
// one-shots, engine, car loops, "other", environment), two music endurance
// loops, a listener stub and a mixer test.
#pragma once

#include <memory>

#include "sound/VoSound2Types.h"
#include "system/Fiber.h"

// A sound test screen with a state record of its own, which the tests read
// through State().
template <class tdState>
class teDebugSoundScreen : public clFiber {
public:
    using stPimpl = tdState;
    const tdState& State() const { return *m_p; }

protected:
    std::unique_ptr<tdState> m_p = std::make_unique<tdState>();
};

struct stDebugSoundOneshotState {
    int cursor = 0;
    int id = 0;
    float volume = 1.0f;
    int frequency = 0;  // Hz offset
};
class clDebugSoundOneshotThread : public teDebugSoundScreen<stDebugSoundOneshotState> {
public:
    ~clDebugSoundOneshotThread() override;
    void Draw() override;
    void Run(void*);
};

struct stDebugSoundBgmState {
    int cursor = 0;
    int number = 0;
    int fade = 1000;  // ms
    int volume = 0;   // 0..15
};
class clDebugSoundBgmThread : public teDebugSoundScreen<stDebugSoundBgmState> {
public:
    clDebugSoundBgmThread();
    ~clDebugSoundBgmThread() override;
    void Draw() override;
    void Run(void*);
};

struct stDebugSoundEngineState {
    int cursor = 0;
    int car = 1;
    int rpm = 0;
    float volume = 1.0f;
    float listener_x = 0.0f;
    float engine_x = 0.0f;
};
class clDebugSoundEngineThread : public teDebugSoundScreen<stDebugSoundEngineState> {
public:
    ~clDebugSoundEngineThread() override;
    void Draw() override;
    void Run(void*);
};

struct stDebugSoundLoopState {
    int cursor = 0;
    int number = 0;
    int playing = -1;
    float volume = 1.0f;
    int frequency = 0;
};
class clDebugSoundLoopThread : public teDebugSoundScreen<stDebugSoundLoopState> {
public:
    ~clDebugSoundLoopThread() override;
    void Draw() override;
    void Run(void*);
};

struct stDebugSoundOtherState {
    int cursor = 0;
    int number = 0;
    int playing = -1;
    float volume = 1.0f;
    int frequency = 0;
    float position = 0.0f;
};
class clDebugSoundOtherThread : public teDebugSoundScreen<stDebugSoundOtherState> {
public:
    ~clDebugSoundOtherThread() override;
    void Draw() override;
    void Run(void*);
};

struct stDebugSoundEnvState {
    int cursor = 0;
    int tone = 0;
    VOS_SOUND2_3D_LISTENER listener = {{0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, -1};
};
class clDebugSoundEnvThread : public teDebugSoundScreen<stDebugSoundEnvState> {
public:
    ~clDebugSoundEnvThread() override;
    void Draw() override;
    void Run(void*);
};

class clDebugSoundListener : public clFiber {
public:
    void Draw() override;
    void Run(void*);
    int Cursor() const { return m_cursor; }

private:
    int m_cursor = 0;
};

struct stDebugSoundBgmLoopState {
    int cursor = 0;
    int tracks = 0;
    bool started = false;
    float seconds = 0.0f;
    int number = 0;
};
class clDebugSoundBgmLoopThread : public teDebugSoundScreen<stDebugSoundBgmLoopState> {
public:
    ~clDebugSoundBgmLoopThread() override;
    void Draw() override;
    void Run(void*);
};

class clDebugSoundBgmLoopFiberThread : public clFiber {
public:
    ~clDebugSoundBgmLoopFiberThread() override;
    void Draw() override;
    void Run(void*);
    // The music readied next and the tracks played, kept across fibers.
    static int BgmType();
    static int LoopCount();
    static void ResetCounters();

private:
    float m_seconds = 0.0f;
};

class clDebugSoundMixerTestThread : public clFiber {
public:
    ~clDebugSoundMixerTestThread() override;
    void Draw() override;
    void Run(void*);
    int Cursor() const { return m_cursor; }

private:
    int m_cursor = 0;
    int m_id = 7;
};

int SeqDebugFMerowSoundBgm(int);
int SeqDebugFMerowSoundOneshot(int);
int SeqDebugFMerowSoundEngine(int);
int SeqDebugFMerowSoundLoop(int);
int SeqDebugFMerowSoundOther(int);
int SeqDebugFMerowSoundEnv(int);
int SeqDebugFMerowSoundListener(int);
int SeqDebugFMerowSoundBgmLoop(int);
// Starts one short fiber per track for ever; leaves only when the frame loop
// returns 1 (the quit key) or no fiber slot is free.
int SeqDebugFMerowSoundBgmLoopFiber(int);
int SeqDebugFMerowSoundMixerTest(int);
