// The screen sizes the program entry sets from the configuration at start-up:
// the 2D layout the sprites and fades are laid out on (SCREEN_W x SCREEN_H),
// the window's output (SCREEN_REAL_*) and the off-screen game render
// (SCREEN_RENDER_*).
#pragma once

extern int SCREEN_W, SCREEN_H;
extern int SCREEN_REAL_W, SCREEN_REAL_H;
extern int SCREEN_RENDER_W, SCREEN_RENDER_H;
