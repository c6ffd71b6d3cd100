// The size of the 2D screen the sprites and fades are laid out on; the
// program entry sets it from the display at start-up.
#pragma once

extern int SCREEN_W, SCREEN_H;
