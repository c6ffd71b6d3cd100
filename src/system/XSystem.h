// The one X11 window of the program with its GLX context: opened once at
// start-up, kept for the whole run, closed last at tear-down. Also turns off
// the screen saver, hides the cursor, sets vertical-blank sync and hands key
// events to the keyboard device.
#pragma once

struct stInitializeXSystemData {
    bool fullScreen;
    bool verticalSync;
    bool keepSystemCursor;  // false hides the cursor over the window
    int multiSample;        // samples per pixel, 0 or less for none
    int width;
    int height;
    int depthBits;  // 16 or 24
};

struct stWindowEvent {
    int type;     // the X event type
    int keyCode;  // the key event's key code
    int keySym;   // the key code mapped at index 0
};

// True with the GL context current on the calling thread.
bool InitializeXSystem(const stInitializeXSystemData& request);
void QuitXSystem();  // safe when nothing is open
void XSystemSwapBuffers();
// Takes the next pending event without waiting; false when none is pending.
bool PollEvent(stWindowEvent* event);
