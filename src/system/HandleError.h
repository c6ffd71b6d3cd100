// clHandleError: a two-line display of a steering-drive fault ("E2 Overrun
// error" over "Wheel error occurred") in a text cluster on the screen layer,
// with a frame counter that runs 60 frames round once a fault is set.
// A complete display kept beside the error panel; the frame loop uses the panel.
#pragma once

#include "common/SpriteFontCluster.h"

class clHandleError {
public:
    enum { LINE_FAULT = 0, LINE_NOTICE = 1 };  // the cluster's two keys

    // Texts go to the sprite manager that is the default when this is built.
    clHandleError();

    // The first three characters of a drive code; an unknown code counts as a link error.
    void setError(const char* code);
    void setError(int number);
    void update();
    void draw();

    clSpriteFontCluster m_lines;
    int m_counter = 0;
};
