/*
 * Runs two input test screens whose loops yield once per frame. The joystick screen opens its port
 * once, then reads at most one event per frame, stores it in the axis or button table and rebuilds
 * its console lines from both tables. The keyboard screen switches the keyboard device off for its
 * own lifetime and empties the window's queue each frame. The token splitter serves the axis
 * binding, which the joystick loop itself does not call.
 */
#include "debug/SeqDebugDHalvikInput.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "debug/DebugScreen.h"
#include "system/Console.h"
#include "system/InputDevice.h"
#include "system/InputDeviceKey.h"
#include "system/XSystem.h"
// Xlib last: its macros clash with names above.
#include <X11/Xlib.h>

namespace {

constexpr int kWhite = -1;  // 0xFFFFFFFF
constexpr int kLineMax = 255;
constexpr int kTokenSize = 80;
constexpr unsigned char kInitFlag = 0x80;  // initial-state events after opening

// A function-local static is built on first use, so a factory can be set even during another
// file's static initialisation.
clSeqDebugDHalvikJoystickThread::tdPortFactory& Factory() {
    static clSeqDebugDHalvikJoystickThread::tdPortFactory f;
    return f;
}

// The port object stays owned by the pad; fd -1 is what makes updateJoyPad return before it reads
// from the closed port.
void ClosePad(JoyPad* pad) {
    if (pad->port) pad->port->Close();
    pad->fd = -1;
}

// "%2d:%6d  " per entry after the head, cut at 255 characters.
template <class T>
std::string ValueLine(const char* head, const T* table, int count) {
    // An entry takes 11 characters for a 16-bit value and a two-digit index, so after "Axes: " the
    // 23rd entry brings the line to 259 and the loop stops; the resize then cuts it to 255.
    std::string line = head;
    char item[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(item, sizeof item, "%2d:%6d  ", i, static_cast<int>(table[i].value));
        line += item;
        if (line.size() >= kLineMax) break;
    }
    if (line.size() > kLineMax) line.resize(kLineMax);
    return line;
}

void PrintLines(const JoyPad& pad) {
    // No event has come yet, so there is nothing to repeat.
    if (pad.lines[0].empty()) return;
    clConsole::Print(0, 1, kWhite, "%s", pad.lines[0].c_str());
    clConsole::Print(0, 2, kWhite, "%s", pad.lines[1].c_str());
    clConsole::Print(0, 3, kWhite, "%s", pad.lines[2].c_str());
}

}  // namespace

clSeqDebugDHalvikJoystickThread::~clSeqDebugDHalvikJoystickThread() {
    if (m_pad.fd >= 0) ClosePad(&m_pad);
}

void clSeqDebugDHalvikJoystickThread::SetPortFactory(tdPortFactory factory) {
    Factory() = std::move(factory);
}

void clSeqDebugDHalvikJoystickThread::initJoyPad(JoyPad* pad, const char* path) {
    pad->axes = pad->buttons = 0;
    pad->axis.reset();
    pad->button.reset();
    // An unset factory tests false and gives the Linux port; one that returns null is caught by
    // the next check.
    pad->port = Factory() ? Factory()(path) : std::unique_ptr<clJoyStickPort>(new clJoyStickPortLinux(path));
    if (!pad->port || !pad->port->Open()) return;
    pad->fd = 1;
    unsigned char axes = 0, buttons = 0;
    if (!pad->port->QueryName(pad->name, sizeof pad->name) || !pad->port->QueryAxes(&axes) ||
        !pad->port->QueryButtons(&buttons)) {
        ClosePad(pad);
        return;
    }
    pad->name[sizeof pad->name - 1] = 0;
    pad->port->SetNonBlocking();
    // A count of 0 still makes one entry, so null below means a failed allocation only. The
    // trailing () zeroes the entries, including the keys.
    pad->axis.reset(new (std::nothrow) JoyPad::stAxis[axes ? axes : 1]());
    pad->button.reset(new (std::nothrow) JoyPad::stButton[buttons ? buttons : 1]());
    if (!pad->axis || !pad->button) {
        ClosePad(pad);
        return;
    }
    // Set last, once both tables exist, so an index below a count has memory behind it.
    pad->axes = axes;
    pad->buttons = buttons;
}

int clSeqDebugDHalvikJoystickThread::updateJoyPad(JoyPad* pad) {
    if (pad->fd < 0 || !pad->port) return -1;
    unsigned char event[8];
    // The joystick device delivers 8-byte events: a time stamp, the value at offset 4, the type at
    // 6 and the number at 7. A shorter read changes nothing.
    if (pad->port->Read(event, sizeof event) != 8) return -1;
    int16_t value;
    std::memcpy(&value, event + 4, sizeof value);
    // Clearing the flag treats 0x81 like 1, a button, and 0x82 like 2, an axis, so the state
    // reported on opening fills the tables too.
    const int type = event[6] & ~kInitFlag;
    const int number = event[7];
    if (type == 1 && number < pad->buttons) pad->button[number].value = value;
    if (type == 2 && number < pad->axes) pad->axis[number].value = value;
    pad->lines[0] = "Joystick Test";
    pad->lines[1] = ValueLine("Axes: ", pad->axis.get(), pad->axes);
    pad->lines[2] = ValueLine("Button: ", pad->button.get(), pad->buttons);
    PrintLines(*pad);
    return 0;
}

int clSeqDebugDHalvikJoystickThread::gettok(const char* text, char* buf, int size, const char** cursor) {
    // On "a  bc" the first call gives "a", the second skips both spaces and gives "bc", and the
    // third finds the end and returns 0.
    const char* p = cursor && *cursor ? *cursor : text;
    if (!p || !buf || size <= 0 || *p == 0) return 0;
    while (*p == ' ') ++p;
    if (*p == 0) return 0;
    const char* start = p;
    while (*p && *p != ' ') ++p;
    const long n = p - start;
    // One character is kept for the terminator: with size 80 a token of 79 fits, and one of 80
    // returns 0 with buf and cursor unchanged.
    if (n > size - 1) return 0;
    std::memcpy(buf, start, static_cast<size_t>(n));
    buf[n] = 0;
    if (cursor) *cursor = p;
    return 1;
}

int clSeqDebugDHalvikJoystickThread::bindAxes(JoyPad* pad, const char* text) {
    char name[kTokenSize];
    const char* cursor = text;
    const int want = 2 * pad->axes;
    int bound = 0;
    // Names come in pairs per axis: with two axes "a d w s" sets axis 0 to key2 a, key1 d and axis
    // 1 to key2 w, key1 s. Too few or too many names return -1, but the keys set until then stay.
    while (gettok(text, name, sizeof name, &cursor)) {
        // Tested before the table is indexed, since bound / 2 would equal the axis count here.
        if (bound >= want) return -1;
        // Xlib returns NoSymbol, 0, for an unknown name, which is stored and counted like any
        // other.
        const int sym = static_cast<int>(XStringToKeysym(name));
        JoyPad::stAxis& axis = pad->axis[bound / 2];
        if (bound % 2 == 0)
            axis.key2 = sym;
        else
            axis.key1 = sym;
        ++bound;
    }
    return bound == want ? 0 : -1;
}

int clSeqDebugDHalvikJoystickThread::bindButtons(JoyPad*, const char*) { return 0; }

void clSeqDebugDHalvikJoystickThread::Run(void*) {
    initJoyPad(&m_pad, JOYSTICK_DEVICE_PATH);
    for (;;) {
        // The frame loop clears the console each frame: the last lines are
        // written again every frame, an event or not.
        if (updateJoyPad(&m_pad) != 0) PrintLines(m_pad);
        Yield();
    }
}

namespace {
clInputDeviceKey* KeyDevice() {
    clInputDevice* in = clInputDevice::getInstance();
    return in ? in->m_key : nullptr;
}
}  // namespace

clSeqDebugDHalvikKeyboardThread::clSeqDebugDHalvikKeyboardThread() {
    if (clInputDeviceKey* key = KeyDevice()) {
        m_key_was_active = key->m_active;
        key->m_active = false;
        // Nothing it read before stays held or triggered.
        key->m_button = key->m_trigger = key->m_repeat = 0;
    }
}

clSeqDebugDHalvikKeyboardThread::~clSeqDebugDHalvikKeyboardThread() {
    // The device is looked up again instead of kept as a pointer, and gets back the state it had,
    // which may have been inactive.
    if (clInputDeviceKey* key = KeyDevice()) key->m_active = m_key_was_active;
}

void clSeqDebugDHalvikKeyboardThread::Run(void*) {
    stWindowEvent event;
    for (int count = 0;; ++count) {
        clConsole::Print(0, 1, kWhite, "Joystick Test");
        clConsole::Print(0, 2, kWhite, "count=%d", count);
        // The condition does the work: each call takes one event, which is dropped, until none is
        // left.
        while (PollEvent(&event)) {
        }
        Yield();
    }
}

int SeqDebugDHalvikJoystick() { return nsDebugScreen::Run<clSeqDebugDHalvikJoystickThread>(); }
int SeqDebugDHalvikKeyboard() { return nsDebugScreen::Run<clSeqDebugDHalvikKeyboardThread>(); }
