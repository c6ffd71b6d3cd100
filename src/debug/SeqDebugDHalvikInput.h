// The input test screens: the joystick test lists every axis and button of
// the Linux joystick device, the keyboard test counts frames while it empties
// the window's event queue. Both print to the developer console only and
// run until the framework ends them. The joystick screen also carries the
// pad facility that binds keyboard keys to axes from a text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "system/Fiber.h"
#include "system/JoyStickPort.h"

struct JoyPad {
    struct stAxis {
        int32_t value;
        int32_t key1;  // the pair's second key
        int32_t key2;  // the pair's first key
    };
    struct stButton {
        int32_t value;
    };
    char name[128] = {};
    int32_t fd = -1;  // 1 while the port is open
    int32_t axes = 0;
    int32_t buttons = 0;
    std::unique_ptr<stAxis[]> axis;
    std::unique_ptr<stButton[]> button;
    std::unique_ptr<clJoyStickPort> port;
    // The console lines of the last event; empty before the first.
    std::string lines[3];
};

class clSeqDebugDHalvikJoystickThread : public clFiber {
public:
    ~clSeqDebugDHalvikJoystickThread() override;
    void Run(void*);

    // Opens the pad's port on `path`, queries its name and counts and makes
    // the tables. A failed open or query leaves the port closed and the counts 0.
    static void initJoyPad(JoyPad* pad, const char* path);
    // One event read and applied: 0, or -1 when no whole event was there.
    static int updateJoyPad(JoyPad* pad);
    static int bindAxes(JoyPad* pad, const char* text);
    static int bindButtons(JoyPad* pad, const char* text);
    // The next space-separated token into buf (at most size - 1 characters):
    // 1 with *cursor after it, 0 at the end or for a token too long.
    static int gettok(const char* text, char* buf, int size, const char** cursor);

    // The port initJoyPad opens; tests give their own. Default: the Linux device.
    using tdPortFactory = std::function<std::unique_ptr<clJoyStickPort>(const char* path)>;
    static void SetPortFactory(tdPortFactory factory);

    const JoyPad& Pad() const { return m_pad; }

private:
    // Owned by the screen, so that the kill path (its only end) closes it.
    JoyPad m_pad;
};

class clSeqDebugDHalvikKeyboardThread : public clFiber {
public:
    // The keyboard device reads the window's events before the screen runs in
    // each frame; it is held off while the screen lives, so the drain takes
    // every event and the device sees none.
    clSeqDebugDHalvikKeyboardThread();
    ~clSeqDebugDHalvikKeyboardThread() override;
    void Run(void*);

private:
    bool m_key_was_active = false;
};

int SeqDebugDHalvikJoystick();
int SeqDebugDHalvikKeyboard();
