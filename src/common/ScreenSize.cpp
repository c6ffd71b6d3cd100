/*
 * Defines the three screen sizes, all 640 x 480 until changed.
 */
#include "common/ScreenSize.h"

int SCREEN_W = 640, SCREEN_H = 480;
int SCREEN_REAL_W = 640, SCREEN_REAL_H = 480;
int SCREEN_RENDER_W = 640, SCREEN_RENDER_H = 480;
