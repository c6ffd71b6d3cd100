// The operator test mode's text drawing: one temporary font object per text,
// drawn at once on the graphics' default sprite manager, coloured by a
// 0xRRGGBBAA value. The current frame's texts are kept for the text trace.
#pragma once

#include <string>
#include <vector>

#include "common/SpriteFontTable.h"
#include "common/Vector.h"

namespace nsTestMode {

enum : int {
    COLOR_WHITE = static_cast<int>(0xFFFFFFFFu),
    COLOR_RED = static_cast<int>(0xFF0000FFu),
    COLOR_GREEN = 0x00FF00FF,
    COLOR_YELLOW = static_cast<int>(0xFFFF00FFu),
};

void DrawFont(const clPoint2f& position, const char* text, int colour, DATRUMS_ID anchor, FONT_ID font);
// Formats into at most 63 characters (longer texts are cut), then draws in font 5.
void DrawFontNum(int colour, const clPoint2f& position, DATRUMS_ID anchor, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

struct stTraceText {
    std::string text;
    float x, y;
    int anchor;
    unsigned colour;
};
// The texts drawn since the last BeginFrame, in order.
const std::vector<stTraceText>& FrameTexts();
// A text another helper drew this frame (developer screens, the console),
// so the trace shows it beside the test mode's own.
void AddFrameText(const stTraceText& text);
void BeginFrame();
// Appends this frame's texts to the file, headed by the frame number, when
// they differ from the texts it appended last; one line per text:
// x y anchor RRGGBBAA text.
void AppendTrace(const std::string& path, long frame);

}  // namespace nsTestMode
