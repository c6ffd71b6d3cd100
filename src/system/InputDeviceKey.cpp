/*
 * Turns the window's key events into per-key bit sets and the shared button bits. Each update
 * drains the event queue into a flag table indexed by keysym, then walks the key table to build
 * the held set and derives the triggers from the set before it. The same held set feeds the button
 * bits that the input hub merges, while the single-key queries read the sets directly. Results
 * stand until the next update.
 */
#include "system/InputDeviceKey.h"

#include <X11/keysym.h>

#include <cstring>

#include "system/XSystem.h"

namespace {

// 136 keys at 32 bits a word need five words; four would hold only 128.
constexpr int KEY_WORDS = 5;  // 160 bits, KEYID_MAX used
constexpr int X_KEY_PRESS = 2;

// Indexes 55 and 56 read "k" and "l", so the whole alphabet is reachable.
const unsigned l_key_sym[] = {
    0,
    XK_BackSpace,
    XK_Tab,
    XK_Clear,
    XK_Return,
    XK_Pause,
    XK_Escape,
    0x20,
    0x21,
    0x22,
    0x23,
    0x24,
    0x26,
    0x27,
    0x28,
    0x29,
    0x2a,
    0x2b,
    0x2c,
    0x2d,
    0x2e,
    0x2f,
    0x30,
    0x31,
    0x32,
    0x33,
    0x34,
    0x35,
    0x36,
    0x37,
    0x38,
    0x39,
    0x3a,
    0x3b,
    0x3c,
    0x3d,
    0x3e,
    0x3f,
    0x40,
    0x5b,
    0x5c,
    0x5d,
    0x5e,
    0x5f,
    0x60,
    'a',
    'b',
    'c',
    'd',
    'e',
    'f',
    'g',
    'h',
    'i',
    'j',
    'k',
    'l',
    'm',
    'n',
    'o',
    'p',
    'q',
    'r',
    's',
    't',
    'u',
    'v',
    'w',
    'x',
    'y',
    'z',
    XK_Delete,
    XK_KP_Insert,
    XK_KP_End,
    XK_KP_Down,
    XK_KP_Page_Down,
    XK_KP_Left,
    XK_KP_Begin,
    XK_KP_Right,
    XK_KP_Home,
    XK_KP_Up,
    XK_KP_Page_Up,
    XK_KP_Separator,
    XK_KP_Divide,
    XK_KP_Multiply,
    XK_KP_Subtract,
    XK_KP_Add,
    XK_KP_Enter,
    XK_KP_Equal,
    XK_Up,
    XK_Down,
    XK_Right,
    XK_Left,
    XK_Insert,
    XK_Home,
    XK_End,
    XK_Page_Up,
    XK_Page_Down,
    XK_F1,
    XK_F2,
    XK_F3,
    XK_F4,
    XK_F5,
    XK_F6,
    XK_F7,
    XK_F8,
    XK_F9,
    XK_F10,
    XK_F11,
    XK_F12,
    XK_F13,
    XK_F14,
    XK_F15,
    XK_Num_Lock,
    XK_Caps_Lock,
    XK_Scroll_Lock,
    XK_Shift_R,
    XK_Shift_L,
    XK_Control_R,
    XK_Control_L,
    XK_Alt_R,
    XK_Alt_L,
    XK_Meta_R,
    XK_Meta_L,
    XK_Super_L,
    XK_Super_R,
    XK_Mode_switch,
    XK_Multi_key,
    XK_Help,
    XK_Print,
    XK_Sys_Req,
    XK_Break,
    XK_Menu,
    0,
    XK_EuroSign,
    XK_Undo,
};

// Only the length is checked. The order of the table must also follow emKeyID, because a key id is
// used directly as its index.
static_assert(sizeof l_key_sym / sizeof l_key_sym[0] == clInputDeviceKey::KEYID_MAX, "one keysym per key");
static_assert(clInputDeviceKey::KEYID_MAX == 136, "136 key indexes");

// The index is split into word and bit: 70 is bit 6 of word 2. There is no range check here, so
// callers test the index first.
bool TestBit(const uint32_t* set, int i) { return (set[i >> 5] >> (i & 31)) & 1u; }

}  // namespace

struct clInputDeviceKey::stPimpl {
    uint32_t held[KEY_WORDS] = {};
    uint32_t trigger[KEY_WORDS] = {};
    uint32_t previous[KEY_WORDS] = {};
    // One byte for each keysym from 0 to 0xFFFF, so an event is recorded without searching the key
    // table.
    unsigned char pressed[65536] = {};
};

clInputDeviceKey::clInputDeviceKey() : m_p(new stPimpl) { m_active = true; }
clInputDeviceKey::~clInputDeviceKey() = default;

// An index out of range returns 0, the same value as the table's empty entries.
unsigned clInputDeviceKey::getKeySym(int key) {
    if (key < 0 || key >= KEYID_MAX) return 0;
    return l_key_sym[key];
}

namespace {
// Shared by every keyboard device and off at the start. It gates only the extra button bits;
// getButtonKey and getTriggerKey see those keys either way.
bool s_development_keys = false;
}  // namespace

void clInputDeviceKey::SetDevelopmentKeys(bool on) { s_development_keys = on; }

void clInputDeviceKey::update() {
    if (!m_active) return;
    stPimpl& k = *m_p;
    // The flags start empty each time and releases are not tracked, so a key counts as held only
    // in an update that received a press event for it.
    std::memset(k.pressed, 0, sizeof k.pressed);
    stWindowEvent ev;
    // The loop runs until the queue is empty, and events of other types are taken off it and
    // dropped. Several presses of one key in the same update count once.
    while (PollEvent(&ev)) {
        if (ev.type != X_KEY_PRESS) continue;
        if (ev.keySym < 0 || ev.keySym > 0xFFFF) continue;  // outside the flag table
        k.pressed[ev.keySym] = 255;
    }
    // The old set must be copied before it is cleared, since the triggers below are the keys in
    // the new set and not in this one.
    std::memcpy(k.previous, k.held, sizeof k.held);
    std::memset(k.held, 0, sizeof k.held);
    for (int i = 0; i < KEYID_MAX; ++i) {
        if (k.pressed[l_key_sym[i]]) k.held[i >> 5] |= 1u << (i & 31);
    }
    for (int w = 0; w < KEY_WORDS; ++w) k.trigger[w] = k.held[w] & ~k.previous[w];

    uint32_t bits = 0;
    // Return sets two bits at once; 0x2 is also the bit the cabinet sets when the accelerator
    // passes 0.6.
    if (TestBit(k.held, KEYID_RETURN)) bits |= 0x2 | 0x100;
    if (TestBit(k.held, KEYID_UP)) bits |= 0x10000000u;
    if (TestBit(k.held, KEYID_DOWN)) bits |= 0x20000000u;
    if (TestBit(k.held, KEYID_LEFT)) bits |= 0x40000000u;
    if (TestBit(k.held, KEYID_RIGHT)) bits |= 0x80000000u;
    if (s_development_keys) {
        if (TestBit(k.held, KEYID_BACKSPACE)) bits |= 0x4;
        if (TestBit(k.held, KEYID_A)) bits |= 0x1;
        if (TestBit(k.held, KEYID_S)) bits |= 0x8;
        if (TestBit(k.held, KEYID_SHIFT_L) || TestBit(k.held, KEYID_SHIFT_R)) bits |= 0x40;
        if (TestBit(k.held, KEYID_N)) bits |= 0x400000;
        if (TestBit(k.held, KEYID_X)) bits |= 0x800;
        if (TestBit(k.held, KEYID_D)) bits |= 0x10;
        if (TestBit(k.held, KEYID_M)) bits |= 0x80;
    }
    // Uses m_button while it still holds the last update's bits, so it must come before the
    // assignment. With Up already held, adding Left triggers 0x40000000 alone.
    m_trigger = bits & ~m_button;
    m_button = bits;
}

bool clInputDeviceKey::getButtonKey(emKeyID key) const {
    return key >= 0 && key < KEYID_MAX && TestBit(m_p->held, key);
}

bool clInputDeviceKey::getTriggerKey(emKeyID key) const {
    return key >= 0 && key < KEYID_MAX && TestBit(m_p->trigger, key);
}

// True only when all the listed keys are held, so an out-of-range key makes it false. A count of
// zero returns true without reading the array.
bool clInputDeviceKey::getButtonArrayKey(const emKeyID* keys, unsigned count) const {
    for (unsigned i = 0; i < count; ++i) {
        if (!getButtonKey(keys[i])) return false;
    }
    return true;
}

// Tests the trigger, not the held state, so it is true just for the update in which Escape newly
// appears.
bool clInputDeviceKey::isExit() const { return getTriggerKey(KEYID_ESCAPE); }
