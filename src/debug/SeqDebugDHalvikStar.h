// The star viewer: plays the star-award display with chosen numbers (stars
// held, stars gained, the flight frames of one star, the background colour),
// set on a console menu. Steps: input -> input data <-> input -> set -> init
// -> ready -> wait -> play -> playing -> finish wait -> end -> input. It runs
// until the framework ends it.
#pragma once

#include <cstdint>
#include <memory>

#include "system/Fiber.h"

class clNewDrawStar;
class clSpriteAnime;

class clSeqDebugDHalvikStarThread : public clFiber {
public:
    enum emStep {
        STEP_INPUT = 0,
        STEP_INPUT_DATA,
        STEP_SET,
        STEP_INIT,
        STEP_READY,
        STEP_WAIT,
        STEP_PLAY,
        STEP_PLAYING,
        STEP_FINISH_WAIT,
        STEP_END,
    };
    struct stPimpl {
        int32_t step = STEP_INPUT;
        int32_t held = 0;    // 0..9999
        int32_t gained = 1;  // from the gained index
        int32_t index = 1;   // 0..6
    };

    clSeqDebugDHalvikStarThread();
    ~clSeqDebugDHalvikStarThread() override;
    void Run(void*);
    void Draw() override;

    // One frame's menu and steps, before the display's update.
    void Frame();
    static const char* StepName(int step);
    // The stars gained of a gained index (0..6).
    static int GainedOf(int index);

    std::unique_ptr<clNewDrawStar> m_star;
    std::unique_ptr<stPimpl> m_p;
    std::unique_ptr<clSpriteAnime> m_title;
    int32_t m_move_frames = 10;
    uint8_t m_colour[3] = {229, 229, 229};
    int32_t m_cursor = 1;         // menu row 0..4
    int32_t m_colour_cursor = 0;  // 0 none, 1 red, 2 green, 3 blue

private:
    int m_wait = 0, m_play = 0, m_finish = 0;
    bool m_go_pending = false;  // "set" waits one frame between ready and go
};

int SeqDebugDHalvikStar();
