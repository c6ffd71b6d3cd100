// What every developer screen shares: the sequence start (a fiber in a free
// slot, run by the frame loop to its end), the button reads over all input
// devices, and the text drawing, which tests can record.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "common/PrintFormat.h"
#include "system/Application.h"

namespace nsDebugScreen {

// Start's result when no fiber slot was free: nothing was built or run.
constexpr int NO_SLOT = -1;

// Starts T in a free slot (the fiber manager names it "...::construct" for the
// device log), registers it for drawing and runs the frame loop until it ends.
template <class T, class... tArgs>
int Start(tArgs&&... args) {
    clApplication* app = clApplication::getInstance();
    if (!app || app->SearchFiberControl() < 0) return NO_SLOT;
    T* fiber = app->CreateFiber<T>(std::forward<tArgs>(args)...);
    if (!fiber) return NO_SLOT;
    if (!fiber->IsKilled()) app->RegisterDrawFiber(fiber);
    return app->Exec(fiber);
}
// Start for entries that report to callers ignoring the no-slot case.
template <class T, class... tArgs>
int Run(tArgs&&... args) {
    const int r = Start<T>(std::forward<tArgs>(args)...);
    return r == NO_SLOT ? 0 : r;
}

// The frame loop's result as a screen ends normally.
void SetResultZero();

// Button bits of the developer screens.
enum : int {
    BUTTON_A = 0x1,
    BUTTON_DECIDE = 0x2,
    BUTTON_BACK = 0x4,
    BUTTON_SHARP = 0x8,
    BUTTON_SLOW = 0x40,
    BUTTON_SKIP = 0x400000,
    BUTTON_UP = 0x10000000,
    BUTTON_DOWN = 0x20000000,
    BUTTON_LEFT = 0x40000000,
    BUTTON_RIGHT = static_cast<int>(0x80000000u),
};
// Over every input device; false without the input hub.
bool Trigger(int bits);
bool Button(int bits);
bool Repeat(int bits);

// A text's colour as the font's modulate colour: red, green, blue, alpha.
struct stColour {
    float r = 1, g = 1, b = 1, a = 1;
};
// One text in a sprite font on the default sprite manager.
void Text(int font, float x, float y, int datum, const std::string& text, const stColour& colour = {});
// Where the text would start: the top-left corner of its first line.
void StartPosition(int font, float x, float y, int datum, const std::string& text, float* left, float* top);

// printf-style formatting, one conversion per argument.
inline void FormatRest(std::ostringstream& out, const char* p) { out << p; }
template <class T, class... R>
void FormatRest(std::ostringstream& out, const char* p, T value, R... rest) {
    p = PrintFormatApply(out, p);
    out << value;
    FormatRest(out, p, rest...);
}
template <class... A>
std::string Format(const char* format, A... args) {
    std::ostringstream out;
    FormatRest(out, format, args...);
    return out.str();
}

// The texts drawn since the last ClearTexts, while recording (tests only).
struct stText {
    int font;
    float x, y;
    int datum;
    std::string text;
    stColour colour;
};
void SetRecording(bool on);
void ClearTexts();
std::vector<stText> Texts();
// The first recorded text at (x, y), or "" when there is none.
std::string TextAt(float x, float y);

}  // namespace nsDebugScreen
