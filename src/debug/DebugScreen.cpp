#include "debug/DebugScreen.h"

#include <mutex>

#include "common/SpriteFont.h"
#include "system/InputDevice.h"

namespace nsDebugScreen {

namespace {
constexpr unsigned char kAllDevices = 255;
bool s_recording = false;
// Draw runs on the main thread, tests read between frames; the lock keeps a
// reader on another thread honest too.
std::mutex s_lock;
std::vector<stText> s_texts;
}  // namespace

void SetResultZero() {
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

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
    clSpriteFont f;
    f.setFontType(font);
    f.setPosition(x, y);
    f.setDatrums(datum);
    f.setModulateColor(colour.r, colour.g, colour.b, colour.a);
    f.setString(text, false);
    f.draw();
}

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
    for (const stText& t : s_texts)
        if (t.x == x && t.y == y) return t.text;
    return "";
}

}  // namespace nsDebugScreen
