#include "system/TestModeFont.h"

#include <cstdarg>
#include <cstdio>

#include "common/SpriteFont.h"

namespace nsTestMode {
namespace {
std::vector<stTraceText> l_frame;
std::vector<stTraceText> l_traced;
bool l_any_traced = false;

bool Same(const std::vector<stTraceText>& a, const std::vector<stTraceText>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].x != b[i].x || a[i].y != b[i].y || a[i].anchor != b[i].anchor ||
            a[i].colour != b[i].colour)
            return false;
    return true;
}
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
void AddFrameText(const stTraceText& text) { l_frame.push_back(text); }
void BeginFrame() { l_frame.clear(); }

void AppendTrace(const std::string& path, long frame) {
    if (path.empty() || (l_any_traced && Same(l_frame, l_traced))) return;
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return;
    std::fprintf(f, "frame %ld\n", frame);
    for (const stTraceText& t : l_frame)
        std::fprintf(f, "%g %g %d %08X %s\n", static_cast<double>(t.x), static_cast<double>(t.y), t.anchor, t.colour,
                     t.text.c_str());
    std::fclose(f);
    l_traced = l_frame;
    l_any_traced = true;
}

}  // namespace nsTestMode
