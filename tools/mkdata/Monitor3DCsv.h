// The stereo settings file of the sample data, and its variants for tests.
#pragma once

#include <string>

#include "draw/Monitor3D.h"

namespace nsMkdata {

// What a new cabinet starts with: stereo off, the menus' car field of view.
clMonitor3D::stSetting SampleMonitor3D();
// The sample with stereo on at 3D-NORMAL on one monitor type.
clMonitor3D::stSetting StereoMonitor3D(clMonitor3D::enMonitorType type);
bool WriteMonitor3D(const std::string& root, const clMonitor3D::stSetting& s, std::string& error);

}  // namespace nsMkdata
