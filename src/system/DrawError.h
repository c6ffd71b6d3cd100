// clDrawError: the system error panel drawn over whatever screen runs, for
// steering-drive, I/O-board and camera faults, the camera-off notice and the
// coin faults, and the operator test mode's status lines. The panel is a
// sprite animation whose parts 76 to 78 show the three text lines.
#pragma once

#include <string>
#include <vector>

#include "common/Singleton.h"
#include "common/SpriteAnime.h"
#include "common/SpriteFont.h"

class clDrawError : public teSingleton<clDrawError> {
public:
    enum { LINE_SIZE = 256 };

    struct stErrorEntry {
        int number;
        const char* drive_code;  // the steering drive's code that raises it, or null
        const char* code;        // the code line
        const char* message;     // the message line
    };
    // Screen numbers 1..14, 16..19; 15 has no screen.
    static const std::vector<stErrorEntry>& Table();

    // One status line of the test-mode menu.
    struct stStatusLine {
        unsigned colour;
        float x, y;
        int datum;
        std::string text;
    };

    static void create();
    clDrawError();
    ~clDrawError();

    void setError(int number, int unused);
    // Maps the first three characters of a steering-drive code; -1 when none.
    int setError(const char* code, int unused);
    void SetErrorCoin(int number);
    void update();
    void draw();
    void TestModeDrawError();

    int m_error_no = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_angle = 0.0f;
    int m_blink_count = 0;
    bool m_disp = false;       // the panel is shown
    bool m_disp_coin = false;  // the coin panel is shown
    bool m_camera_watch = false;
    bool m_io_error = false;
    int m_error_scene = 1;

    // What the panel shows: message, code and third line, their font type,
    // and the panel animation with its three arguments.
    std::string m_line[3];
    int m_font_type = 6;
    int m_anime = 6;
    int m_anime_arg[3] = {0, 0, 1};
    int m_draw_count = 0;  // panel draws
    clSpriteAnime m_panel{nullptr};
    clSpriteFont m_text[3] = {clSpriteFont(nullptr), clSpriteFont(nullptr), clSpriteFont(nullptr)};
    std::vector<stStatusLine> m_status_lines;  // the test-mode lines of the last call

private:
    void setTexts(int count);
};
