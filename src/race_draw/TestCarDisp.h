// The race scene's test car display. For now only its first-frame texture
// pass start: the first texture-table slot drawn on a race's first frame,
// which the boot preload sets once.
#pragma once

class clTestCarDisp {
public:
    // Kept when 0 <= base < 1024; other values leave it unchanged.
    static void SetFirstDrawBase(int base);
    static int GetFirstDrawBase();
};
