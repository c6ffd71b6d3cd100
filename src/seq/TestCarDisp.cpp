#include "seq/TestCarDisp.h"

namespace {

int l_first_draw_count = 0;  // shared by every scene

}  // namespace

void clTestCarDisp::SetFirstDrawBase(int base) {
    if (base >= 0 && base < 1024) l_first_draw_count = base;
}

int clTestCarDisp::GetFirstDrawBase() { return l_first_draw_count; }
