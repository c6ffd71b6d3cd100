#include "draw/Monitor3D.h"

namespace {
clMonitor3D* s_monitor = nullptr;
}

clMonitor3D* GetGraphicsMonitor3D() { return s_monitor; }
void SetGraphicsMonitor3D(clMonitor3D* monitor) { s_monitor = monitor; }
