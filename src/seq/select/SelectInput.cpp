/*
 * Collects one frame's decide, cursor and ten-key input into a single record. A source that has
 * been set replaces the devices completely.
 */
#include "seq/select/SelectInput.h"

#include <utility>

#include "system/InputDevice.h"
#include "system/InputDevicePinKey.h"
#include "system/MenuInput.h"

namespace nsSeqSelect {
namespace {

std::function<stInput()> l_source;

}  // namespace

stInput ReadInput() {
    if (l_source) return l_source();
    stInput in;
    if (const clInputDevice* dev = clInputDevice::getInstance()) {
        in.accel = dev->getTrigger(0x2, 0xFF);
        in.nitro = dev->getTrigger(0x400000, 0xFF);
        // The mask keeps bits 0 to 11; without a ten-key the field stays 0.
        if (dev->m_pinkey) in.pinKeys = dev->m_pinkey->m_trigger & 0xFFFu;
    }
    if (const clMenuInput* menu = clMenuInput::getInstance()) in.move = menu->getMoveCursor();
    return in;
}

void SetInputSource(std::function<stInput()> source) { l_source = std::move(source); }

}  // namespace nsSeqSelect
