// A screen built over several frames. While a span is open on the drawing
// thread, each step of the construction presents the screen-change frame
// again (the picture on screen now) once a frame time has passed since the
// last swap, so a long construction is seen as a held picture, not as a
// frozen frame. Steps elsewhere (no span, another thread such as a sequence
// fiber) do nothing.
#pragma once

namespace nsLoadFrame {

// The label of the screen-change frames in the frame-interval log.
extern const char* const kScreenName;

// Opens a span for its lifetime on the calling thread; spans nest.
class clSpan {
public:
    clSpan();
    ~clSpan();
    clSpan(const clSpan&) = delete;
    clSpan& operator=(const clSpan&) = delete;
};

// Between two bounded pieces of a construction.
void Step();
// The frame loop presented a frame: the next step waits a frame time from
// now, and takes the fade that frame was drawn with as the one on screen (a
// screen's end may set the fader clear before the next screen draws).
void Presented();
// Screen-change frames presented since the program started.
long PresentedCount();

// A construction drew into the window's back buffer (a warm-up draw): until
// the next frame it no longer holds the picture on screen.
void BackBufferUsed();

// How the picture on screen is presented again: a covering fade (level 0),
// or a fade-out still under way to it (target 0: a screen may end before its
// fade has), is drawn covering; otherwise a copying swap left the picture in the
// back buffer (buffer age 1, nothing drawn there since): swap it as it is.
// Any other picture is not kept by the swap, so it is held without a swap,
// as a load did before.
enum class enRedraw { DRAW_COVER, SWAP_AS_IS, HOLD };
enRedraw ChooseRedraw(bool hasFader, float fadeLevel, float fadeTarget, unsigned bufferAge, bool backKept);

}  // namespace nsLoadFrame
