/*
 * Remembers which of the monitor's two blends is open and ends that one once: Exit disarms after
 * its call, so the destructor's second Exit does nothing.
 */
#include "seq/Monitor3DChangeSequence.h"

#include "draw/Monitor3D.h"

clMonitor3DChangeSequence::clMonitor3DChangeSequence(clMonitor3D* monitor)
    : m_monitor(monitor), m_mode(monitor ? MODE_START : MODE_NONE) {}

clMonitor3DChangeSequence::~clMonitor3DChangeSequence() { Exit(); }

void clMonitor3DChangeSequence::SetEnd() {
    if (m_monitor) m_mode = MODE_END;
}

void clMonitor3DChangeSequence::Exit() {
    if (m_monitor && m_mode == MODE_START) m_monitor->SceneStartExit();
    if (m_monitor && m_mode == MODE_END) m_monitor->SceneEndExit();
    m_mode = MODE_NONE;
}
