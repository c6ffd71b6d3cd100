/*
 * Ends an armed blend once, since Exit disarms itself afterwards.
 */
#include "seq/Monitor3DEndSequence.h"

#include "draw/Monitor3D.h"

void clMonitor3DEndSequence::Exit() {
    if (m_armed && m_monitor) m_monitor->SceneEndExit();
    m_armed = false;
}
