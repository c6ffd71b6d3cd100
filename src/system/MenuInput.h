// clMenuInput: menus on the cabinet are driven with the wheel. Turns the
// merged input into a cursor step of -1, 0 or +1 from how far the wheel is
// turned (with its own repeat) and newly pressed decide, up and down; a step
// clicks the wheel by dropping the centring force for a few frames.
#pragma once

#include "common/Singleton.h"

class clMenuInput : public teSingleton<clMenuInput> {
public:
    enum { BUTTON_DECIDE = 1, BUTTON_UP = 2, BUTTON_DOWN = 4 };

    static void create();
    ~clMenuInput();

    void setEnable(bool on);
    void exec();  // once per frame, by the frame loop
    int getMoveCursor() const { return m_move; }
    int getButton() const { return m_button_trigger; }
    bool chkSW(unsigned long bits) const;
    void waitMode() { m_wait = true; }

    void onTrq();
    void offTrq();
    void offFFB();
    void execFFB();

    bool m_enable = false;
    bool m_wait = true;
    int m_step_count = 0;
    int m_zone = 0;
    int m_click_counter = 0;
    int m_repeat_timer = 0;
    int m_move = 0;
    int m_button_trigger = 0;
    int m_button_held = 0;
    int m_repeat_interval = 20;

private:
    clMenuInput() = default;
    int readButtons() const;
};
