// The developer screens through the real frame loop: a script fiber started
// before the screen sets the fake joypad each frame from a list of button
// masks, and can look at the running screen.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "audio/SNDCallLog.h"
#include "debug/DebugScreen.h"
#include "system/ApplicationTestSupport.h"

namespace nsDebugTest {

using namespace nsDebugScreen;

// Holds the pad in each listed state for one frame.
class clPadScriptThread : public clFiber {
public:
    void Run(void*) {
        for (int frame = 0;; ++frame) {
            sm_frame = frame;
            if (sm_each) sm_each(frame);
            Yield();
        }
    }
    static inline std::function<void(int)> sm_each;
    static inline int sm_frame = 0;
};

template <class T>
T* FindFiber() {
    clApplication* app = clApplication::getInstance();
    for (clFiber* f : app->m_draw_fiber)
        if (T* t = dynamic_cast<T*>(f)) return t;
    return nullptr;
}

class DebugScreenFixture : public nsTest::ApplicationFixture {
protected:
    // Frames after the script's end before the test gives up on the screen.
    static constexpr int kGrace = 2000;

    void SetUp() override {
        nsTest::ApplicationFixture::SetUp();
        clPadScriptThread::sm_each = nullptr;
        m_script = app->CreateFiber<clPadScriptThread>();
        ASSERT_NE(m_script, nullptr);
        // The fake cabinet's wheel centred: raw 0 reads as full left.
        m_cabinet.raw.steering = 0x8000;
        nsDebugScreen::SetRecording(true);
        nsDebugScreen::ClearTexts();
    }
    void TearDown() override {
        clPadScriptThread::sm_each = nullptr;
        nsDebugScreen::SetRecording(false);
        nsAudio::nsSNDCallLog::SetRecording(false);
        nsAudio::nsSNDCallLog::Clear();
        nsTest::ApplicationFixture::TearDown();
    }

    // The pad for the next frame: buttons by their screen bits, the stick by
    // the four directions.
    void SetPad(int bits) {
        const unsigned b = static_cast<unsigned>(bits);
        static const struct {
            unsigned bit;
            int button;
        } kButtons[] = {{0x1, 0},  {0x2, 1},  {0x4, 2},  {0x8, 3},   {0x10, 4},
                        {0x20, 5}, {0x40, 6}, {0x80, 7}, {0x100, 8}, {0x200, 9}};
        for (const auto& k : kButtons) m_joy.Push(JS_EVENT_BUTTON, k.button, (b & k.bit) ? 1 : 0);
        const int x = (b & 0x40000000u) ? -32767 : ((b & 0x80000000u) ? 32767 : 0);
        const int y = (b & 0x10000000u) ? -32767 : ((b & 0x20000000u) ? 32767 : 0);
        m_joy.Push(JS_EVENT_AXIS, 0, x);
        m_joy.Push(JS_EVENT_AXIS, 1, y);
    }

    // Plays `steps` (one pad state a frame; 0 releases), calling `each` every
    // frame with the step index, then releases the pad. Past the script and
    // a grace period every other fiber is killed, so a stuck screen fails
    // the test instead of hanging it.
    void Script(std::vector<int> steps, std::function<void(int)> each = nullptr) {
        m_steps = std::move(steps);
        m_timed_out = false;
        int at = 0;
        long seen = -1;
        // The frame loop steps the fibers twice more after a screen ends
        // without a frame of input between: those passes do not count.
        clPadScriptThread::sm_each = [this, at, seen, each](int) mutable {
            if (app->m_frame_count == seen) return;
            seen = app->m_frame_count;
            if (each) each(at);
            SetPad(at < int(m_steps.size()) ? m_steps[at] : 0);
            ++at;
            if (at > int(m_steps.size()) + kGrace && !m_timed_out) {
                m_timed_out = true;
                for (clFiber* f : app->m_draw_fiber)
                    if (f && f != m_script) f->Kill();
                app->m_next_seq = 77;
            }
        };
    }
    // Presses: each mask for one frame, then one frame released.
    static std::vector<int> Presses(std::initializer_list<int> masks) {
        std::vector<int> out;
        for (int m : masks) {
            out.push_back(m);
            out.push_back(0);
        }
        return out;
    }

    clPadScriptThread* m_script = nullptr;
    std::vector<int> m_steps;
    bool m_timed_out = false;
};

}  // namespace nsDebugTest
