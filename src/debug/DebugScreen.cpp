/*
 * Gives the debug screens their input tests and text drawing. Text sends each string to the test
 * mode frame text and to a sprite font, and also stores it while recording is on, so that Texts
 * and TextAt can read back what was drawn. Stored texts pile up until ClearTexts is called.
 */
#include "debug/DebugScreen.h"

#include <mutex>

#include "common/SpriteFont.h"
#include "system/InputDevice.h"
#include "system/TestModeFont.h"

namespace nsDebugScreen {

namespace {
constexpr unsigned char kAllDevices = 255;
bool s_recording = false;
// Draw runs on the main thread, tests read between frames; the lock keeps a
// reader on another thread honest too.
std::mutex s_lock;
std::vector<stText> s_texts;

// 0xRRGGBBAA, as the text trace writes colours.
unsigned PackedColour(const stColour& c) {
    // Clamps to 0 to 1 and rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<unsigned>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}
}  // namespace

void SetResultZero() {
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

// Accepts a press from any device and reads as not pressed when there is no input device.
bool Trigger(int bits) {
    const clInputDevice* in = clInputDevice::getInstance();
    return in && in->getTrigger(bits, kAllDevices);
}
bool Button(int bits) {
    const clInputDevice* in = clInputDevice::getInstance();
    return in && in->getButton(bits, kAllDevices);
}
bool Repeat(int bits) {
    const clInputDevice* in = clInputDevice::getInstance();
    return in && in->getRepeat(bits, kAllDevices);
}

void Text(int font, float x, float y, int datum, const std::string& text, const stColour& colour) {
    if (s_recording) {
        std::lock_guard<std::mutex> hold(s_lock);
        s_texts.push_back({font, x, y, datum, text, colour});
    }
    nsTestMode::AddFrameText({text, x, y, datum, PackedColour(colour)});
    clSpriteFont f;
    f.setFontType(font);
    f.setPosition(x, y);
    f.setDatrums(datum);
    f.setModulateColor(colour.r, colour.g, colour.b, colour.a);
    f.setString(text, false);
    f.draw();
}

// Sets the font up as Text does but draws nothing, so the two must stay alike for the position to
// match.
void StartPosition(int font, float x, float y, int datum, const std::string& text, float* left, float* top) {
    clSpriteFont f;
    f.setFontType(font);
    f.setPosition(x, y);
    f.setDatrums(datum);
    f.setString(text, false);
    f.getStartPosition(left, top, nullptr, nullptr);
}

void SetRecording(bool on) { s_recording = on; }
void ClearTexts() {
    std::lock_guard<std::mutex> hold(s_lock);
    s_texts.clear();
}
std::vector<stText> Texts() {
    std::lock_guard<std::mutex> hold(s_lock);
    return s_texts;
}
std::string TextAt(float x, float y) {
    std::lock_guard<std::mutex> hold(s_lock);
    // Coordinates must match exactly, and the earliest text recorded there wins.
    for (const stText& t : s_texts)
        if (t.x == x && t.y == y) return t.text;
    return "";
}

}  // namespace nsDebugScreen
