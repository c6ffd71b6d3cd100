#include "system/TestModeFont.h"

#include <cstdarg>
#include <cstdio>

#include "common/SpriteFont.h"

namespace nsTestMode {
namespace {
std::vector<stTraceText> l_frame;
}  // namespace

void DrawFont(const clPoint2f& position, const char* text, int colour, DATRUMS_ID anchor, FONT_ID font) {
    if (!text) return;
    // The font has no tab glyph; a tab inside a label stands for four blanks.
    std::string s;
    for (const char* p = text; *p; ++p) {
        if (*p == '\t')
            s += "    ";
        else
            s += *p;
    }
    const unsigned c = static_cast<unsigned>(colour);
    l_frame.push_back({s, position.x, position.y, anchor, c});
    // The graphics' manager is the default one while the window exists.
    clSpriteManager* manager = clSpriteManager::getDefault();
    if (!manager) return;
    clSpriteFont f(manager);
    f.setFontType(font);
    f.setPosition(position.x, position.y);
    f.setDatrums(anchor);
    f.setString(s, false);
    f.setModulateColor(((c >> 24) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f,
                       (c & 0xFF) / 255.0f);
    f.layer = nsSpriteLayer::LAYER_SCREEN;
    f.draw();
}

void DrawFontNum(int colour, const clPoint2f& position, DATRUMS_ID anchor, const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DrawFont(position, buffer, colour, anchor, 5);
}

const std::vector<stTraceText>& FrameTexts() { return l_frame; }
void BeginFrame() { l_frame.clear(); }

}  // namespace nsTestMode
