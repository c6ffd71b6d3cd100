/*
 * Keeps the installed screen link in one file-local pointer, without owning it.
 */
#include "system/MenuScreen.h"

namespace {
clMenuScreen* l_screen = nullptr;
}

clMenuScreen::~clMenuScreen() = default;
clMenuScreen* clMenuScreen::get() { return l_screen; }
void clMenuScreen::set(clMenuScreen* screen) { l_screen = screen; }
