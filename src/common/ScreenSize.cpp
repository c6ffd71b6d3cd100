#include "common/ScreenSize.h"

int SCREEN_W = 640, SCREEN_H = 480;
