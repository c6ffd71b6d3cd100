// clHandleError: a two-line display of a steering-drive fault ("E2 Overrun
// error" over "Wheel error occurred"), blinking with a 60-frame counter.
// A complete display kept beside the error panel; the frame loop uses the panel.
#pragma once

#include <string>

class clHandleError {
public:
    clHandleError();

    // The first three characters of a drive code; an unknown code counts as a link error.
    void setError(const char* code);
    void setError(int number);
    void update();
    void draw();

    std::string m_line[2];
    float m_x[2] = {};
    float m_y[2] = {};
    int m_font_type = 6;
    int m_datum = 9;
    int m_counter = 0;
    int m_draw_count = 0;
};
