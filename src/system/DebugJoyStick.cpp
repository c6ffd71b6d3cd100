/*
 * Keeps the latest state of a joypad from the Linux joystick events read through a clJoyStickPort.
 * The constructor opens the port, asks for name and counts and sizes the value arrays; update()
 * then writes events into them and the getters read them. The open flag gates update() and the
 * closing of the port.
 */
#include "system/DebugJoyStick.h"

#include <linux/joystick.h>

#include <cstring>
#include <new>
#include <vector>

#include "system/JoyStickPort.h"

namespace {
struct stJoyValue {
    int value = 0;
    int reserved = 0;
};
}  // namespace

struct clDebugJoyStick::stPimpl {
    char name[128] = {};
    std::unique_ptr<clJoyStickPort> port;
    bool open = false;
    int axis_num = 0;
    int button_num = 0;
    std::vector<stJoyValue> axes;
    std::vector<stJoyValue> buttons;
};

clDebugJoyStick::clDebugJoyStick(std::unique_ptr<clJoyStickPort> port) : m_p(new stPimpl) {
    m_p->port = port ? std::move(port) : std::make_unique<clJoyStickPortLinux>();
    clJoyStickPort& dev = *m_p->port;
    if (!dev.Open()) return;
    unsigned char axes = 0, buttons = 0;
    // All three queries must succeed, otherwise the port is closed and the counts stay 0.
    if (!dev.QueryName(m_p->name, sizeof m_p->name) || !dev.QueryAxes(&axes) || !dev.QueryButtons(&buttons)) {
        dev.Close();
        return;
    }
    // Guarantees an end to the string even if a long name filled the whole array.
    m_p->name[sizeof m_p->name - 1] = '\0';
    // Without this the read loop in update() would wait for the next event once the queue is
    // empty.
    dev.SetNonBlocking();
    m_p->open = true;
    try {
        m_p->axes.assign(axes, stJoyValue{});
        m_p->axis_num = axes;
        m_p->buttons.assign(buttons, stJoyValue{});
        m_p->button_num = buttons;
    } catch (const std::bad_alloc&) {
        dev.Close();
        m_p->open = false;
    }
}

clDebugJoyStick::~clDebugJoyStick() { cleanup(); }

void clDebugJoyStick::cleanup() {
    if (m_p->open) m_p->port->Close();
    // Lowering the flag keeps the destructor from closing the port a second time after an explicit
    // cleanup().
    m_p->open = false;
    m_p->axes.clear();
    m_p->buttons.clear();
}

void clDebugJoyStick::update() {
    if (!m_p->open) return;
    js_event ev;
    static_assert(sizeof ev == 8, "js_event records are 8 bytes");
    // An empty queue, a read error and a short record all end the loop.
    while (m_p->port->Read(&ev, sizeof ev) == static_cast<long>(sizeof ev)) {
        // The driver's initial-state events count like live ones.
        const int type = ev.type & ~JS_EVENT_INIT;
        const int value = static_cast<int16_t>(ev.value);
        // Events numbered beyond the reported counts are dropped, since the arrays are never
        // resized here.
        if (type == JS_EVENT_BUTTON && ev.number < m_p->buttons.size()) {
            m_p->buttons[ev.number].value = value;
        } else if (type == JS_EVENT_AXIS && ev.number < m_p->axes.size()) {
            m_p->axes[ev.number].value = value;
        }
    }
}

int clDebugJoyStick::getAxisNum() const { return m_p->axis_num; }
int clDebugJoyStick::getButtonNum() const { return m_p->button_num; }

int clDebugJoyStick::getAxis(int i) const {
    // After cleanup() the array is empty, so every index reads as 0.
    if (i < 0 || i >= static_cast<int>(m_p->axes.size())) return 0;
    return m_p->axes[i].value;
}

int clDebugJoyStick::getButton(int i) const {
    if (i < 0 || i >= static_cast<int>(m_p->buttons.size())) return 0;
    return m_p->buttons[i].value;
}

uint32_t clDebugJoyStick::getButtons() const {
    uint32_t bits = 0;
    for (size_t i = 0; i < m_p->buttons.size(); ++i) {
        // Buttons 32 apart share a bit: bit 1 is set while button 1 or button 33 is held.
        if (m_p->buttons[i].value != 0) bits |= 1u << (i % 32);
    }
    return bits;
}

const char* clDebugJoyStick::getName() const { return m_p->name; }
