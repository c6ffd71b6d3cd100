// clInputDeviceKey: the developer's keyboard, from the key-press events of the
// program's X window. A key counts as held only in a frame that received a
// press for it since the last update (releases are not tracked).
#pragma once

#include <cstdint>
#include <memory>

#include "system/InputInterface.h"

class clInputDeviceKey : public clInputInterface {
public:
    enum emKeyID {
        KEY_NONE = 0,
        KEY_BACKSPACE, KEY_TAB, KEY_CLEAR, KEY_RETURN, KEY_PAUSE, KEY_ESCAPE,
        KEY_SPACE, KEY_EXCLAM, KEY_QUOTEDBL, KEY_NUMBERSIGN, KEY_DOLLAR, KEY_AMPERSAND, KEY_APOSTROPHE,
        KEY_PARENLEFT, KEY_PARENRIGHT, KEY_ASTERISK, KEY_PLUS, KEY_COMMA, KEY_MINUS, KEY_PERIOD, KEY_SLASH,
        KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
        KEY_COLON, KEY_SEMICOLON, KEY_LESS, KEY_EQUAL, KEY_GREATER, KEY_QUESTION, KEY_AT,
        KEY_BRACKETLEFT, KEY_BACKSLASH, KEY_BRACKETRIGHT, KEY_ASCIICIRCUM, KEY_UNDERSCORE, KEY_GRAVE,
        KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L,
        KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
        KEY_DELETE,
        KEY_KP_0, KEY_KP_1, KEY_KP_2, KEY_KP_3, KEY_KP_4, KEY_KP_5, KEY_KP_6, KEY_KP_7, KEY_KP_8, KEY_KP_9,
        KEY_KP_SEPARATOR, KEY_KP_DIVIDE, KEY_KP_MULTIPLY, KEY_KP_SUBTRACT, KEY_KP_ADD, KEY_KP_ENTER,
        KEY_KP_EQUAL,
        KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT,
        KEY_INSERT, KEY_HOME, KEY_END, KEY_PAGE_UP, KEY_PAGE_DOWN,
        KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
        KEY_F13, KEY_F14, KEY_F15,
        KEY_NUM_LOCK, KEY_CAPS_LOCK, KEY_SCROLL_LOCK, KEY_SHIFT_R, KEY_SHIFT_L, KEY_CONTROL_R, KEY_CONTROL_L,
        KEY_ALT_R, KEY_ALT_L, KEY_META_R, KEY_META_L, KEY_SUPER_L, KEY_SUPER_R, KEY_MODE_SWITCH,
        KEY_MULTI_KEY,
        KEY_HELP, KEY_PRINT, KEY_SYS_REQ, KEY_BREAK, KEY_MENU, KEY_NONE2, KEY_EURO, KEY_UNDO,
        KEY_MAX
    };

    clInputDeviceKey();
    ~clInputDeviceKey() override;
    void update() override;

    // The X keysym that key index `key` reads; 0 outside the table.
    static unsigned getKeySym(int key);

    bool getButtonKey(emKeyID key) const;
    bool getTriggerKey(emKeyID key) const;
    bool getButtonArrayKey(const emKeyID* keys, unsigned count) const;  // true for an empty list
    bool isExit() const;  // Escape triggered at the last update

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
