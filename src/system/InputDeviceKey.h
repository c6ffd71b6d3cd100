// clInputDeviceKey: the developer's keyboard, from the key-press events of the
// program's X window. A key counts as held only in a frame that received a
// press for it since the last update (releases are not tracked).
#pragma once

#include <cstdint>
#include <memory>

#include "system/InputInterface.h"

class clInputDeviceKey : public clInputInterface {
public:
    // Key indexes; each reads the unshifted X keysym its name gives.
    // clang-format off
    // Fixed to int: the getters refuse ids outside the table, negative ones too.
    enum emKeyID : int {
        KEYID_NONE = 0, KEYID_BACKSPACE, KEYID_TAB, KEYID_CLEAR, KEYID_RETURN, KEYID_PAUSE, KEYID_ESCAPE,
        KEYID_SPACE, KEYID_EXCLAM, KEYID_QUOTEDBL, KEYID_NUMBERSIGN, KEYID_DOLLAR, KEYID_AMPERSAND,
        KEYID_APOSTROPHE, KEYID_PARENLEFT, KEYID_PARENRIGHT, KEYID_ASTERISK, KEYID_PLUS, KEYID_COMMA,
        KEYID_MINUS, KEYID_PERIOD, KEYID_SLASH, KEYID_0, KEYID_1, KEYID_2, KEYID_3, KEYID_4, KEYID_5,
        KEYID_6, KEYID_7, KEYID_8, KEYID_9, KEYID_COLON, KEYID_SEMICOLON, KEYID_LESS, KEYID_EQUAL,
        KEYID_GREATER, KEYID_QUESTION, KEYID_AT, KEYID_BRACKETLEFT, KEYID_BACKSLASH, KEYID_BRACKETRIGHT,
        KEYID_ASCIICIRCUM, KEYID_UNDERSCORE, KEYID_GRAVE, KEYID_A, KEYID_B, KEYID_C, KEYID_D, KEYID_E,
        KEYID_F, KEYID_G, KEYID_H, KEYID_I, KEYID_J, KEYID_K, KEYID_L, KEYID_M, KEYID_N, KEYID_O, KEYID_P,
        KEYID_Q, KEYID_R, KEYID_S, KEYID_T, KEYID_U, KEYID_V, KEYID_W, KEYID_X, KEYID_Y, KEYID_Z,
        KEYID_DELETE, KEYID_KP_0, KEYID_KP_1, KEYID_KP_2, KEYID_KP_3, KEYID_KP_4, KEYID_KP_5, KEYID_KP_6,
        KEYID_KP_7, KEYID_KP_8, KEYID_KP_9, KEYID_KP_SEPARATOR, KEYID_KP_DIVIDE, KEYID_KP_MULTIPLY,
        KEYID_KP_SUBTRACT, KEYID_KP_ADD, KEYID_KP_ENTER, KEYID_KP_EQUAL, KEYID_UP, KEYID_DOWN, KEYID_RIGHT,
        KEYID_LEFT, KEYID_INSERT, KEYID_HOME, KEYID_END, KEYID_PAGE_UP, KEYID_PAGE_DOWN, KEYID_F1, KEYID_F2,
        KEYID_F3, KEYID_F4, KEYID_F5, KEYID_F6, KEYID_F7, KEYID_F8, KEYID_F9, KEYID_F10, KEYID_F11,
        KEYID_F12, KEYID_F13, KEYID_F14, KEYID_F15, KEYID_NUM_LOCK, KEYID_CAPS_LOCK, KEYID_SCROLL_LOCK,
        KEYID_SHIFT_R, KEYID_SHIFT_L, KEYID_CONTROL_R, KEYID_CONTROL_L, KEYID_ALT_R, KEYID_ALT_L,
        KEYID_META_R, KEYID_META_L, KEYID_SUPER_L, KEYID_SUPER_R, KEYID_MODE_SWITCH, KEYID_MULTI_KEY,
        KEYID_HELP, KEYID_PRINT, KEYID_SYS_REQ, KEYID_BREAK, KEYID_MENU, KEYID_NONE2, KEYID_EURO,
        KEYID_UNDO, KEYID_MAX,
    };
    // clang-format on

    clInputDeviceKey();
    ~clInputDeviceKey() override;
    void update() override;

    // The X keysym that key index `key` reads; 0 outside the table.
    static unsigned getKeySym(int key);

    bool getButtonKey(emKeyID key) const;
    bool getTriggerKey(emKeyID key) const;
    bool getButtonArrayKey(const emKeyID* keys, unsigned count) const;  // true for an empty list
    bool isExit() const;                                                // Escape triggered at the last update

    // While a developer entry runs the keyboard also gives the buttons a
    // development pad has and the keyboard has not: BackSpace 0x4 (back),
    // A 0x1, S 0x8, Shift 0x40, N 0x400000. Off in the game.
    static void SetDevelopmentKeys(bool on);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
