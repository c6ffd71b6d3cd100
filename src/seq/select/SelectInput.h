// What the selection screens read of the cabinet each frame: the decide
// triggers (accelerator 0x2, nitro 0x400000), the wheel's cursor step and
// the ten-key's new keys. Tests put their own source in place.
#pragma once

#include <cstdint>
#include <functional>

namespace nsSeqSelect {

struct stInput {
    bool accel = false;
    bool nitro = false;
    int move = 0;          // -1, 0, +1
    uint32_t pinKeys = 0;  // bits 0..11 of the ten-key, pressed this frame
};

// The current frame's input (from the devices unless a source is set).
stInput ReadInput();
// Null puts the devices back.
void SetInputSource(std::function<stInput()> source);

}  // namespace nsSeqSelect
