// clConsole: the developer's on-screen text console, a grid of 8 x 20 pixel
// cells over the video output with 15 target pages. Screens keep printing to
// it and the frame loop clears and draws it. Printing and drawing show
// nothing in the game; a developer entry switches them on (SetVisible), and
// then Print writes its text into the grid at cell (x, y) and Draw shows it
// (its lines also go to the text trace).
#pragma once

class clConsole {
public:
    enum { CELL_W = 8, CELL_H = 20, TARGET_MAX = 15 };

    static void Init();
    static void Quit();
    static void Clear();
    static void SetTarget(int page);  // page modulo 15, negatives wrap
    static void Print(int x, int y, int colour, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    static void Draw();
    // Off at start; the developer entry turns it on while it runs.
    static void SetVisible(bool on);
    static bool IsVisible();

    static char* buffer;  // height x (width + 1) bytes, null until Init
    static int width;
    static int height;
    static int target;
    static int capacity;  // bytes held by buffer
};
