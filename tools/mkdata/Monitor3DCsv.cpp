/*
 * Builds stereo display settings in memory, a 2D default and a variant with stereo on, and writes
 * a given one as text at the path clMonitor3D names; the registered writer saves the default.
 */
#include "mkdata/Monitor3DCsv.h"

#include "draw/Monitor3DFile.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

clMonitor3D::stSetting SampleMonitor3D() {
    clMonitor3D::stSetting s;
    s.use3D = false;
    s.sw = clMonitor3D::SWITCH_2D;
    s.type = clMonitor3D::TYPE_SIDE_BY_SIDE;
    // 2 atan(199 / 358.5) = 58.06 degrees, the menu car displays' own view.
    for (clMonitor3D::stParallaxParam& p : s.parallax) {
        p.conf.monitorLength = 358.5f;
        p.conf.monitorWidth = 708.0f;
        p.conf.monitorHeight = 398.0f;
    }
    // Layered 2D depth shows as soon as stereo is switched on.
    const float normal[3] = {1.0f, 0.5f, 0.0f}, max[3] = {1.5f, 0.75f, 0.0f};
    // The maximum level has 1.5 times the normal level's ratios, and the last layer stays at 0 in
    // both.
    for (int l = 0; l < 3; ++l) {
        s.parallax[clMonitor3D::PARALLAX_NORMAL].layerRatio[l] = normal[l];
        s.parallax[clMonitor3D::PARALLAX_MAX].layerRatio[l] = max[l];
    }
    return s;
}

clMonitor3D::stSetting StereoMonitor3D(clMonitor3D::enMonitorType type) {
    // Starting from the sample keeps its screen sizes and layer ratios in the variant.
    clMonitor3D::stSetting s = SampleMonitor3D();
    s.use3D = true;
    s.sw = clMonitor3D::SWITCH_3D_NORMAL;
    s.type = type;
    return s;
}

bool WriteMonitor3D(const std::string& root, const clMonitor3D::stSetting& s, std::string& error) {
    return WriteDataFile(root, clMonitor3D::PATH, nsMonitor3DFile::Text(s), error);
}

namespace {
bool WriteSample(const std::string& root, std::string& error) {
    return WriteMonitor3D(root, SampleMonitor3D(), error);
}
}  // namespace

}  // namespace nsMkdata

// WriteSample sits in an unnamed namespace inside nsMkdata, so the qualified name still finds it
// within this source file.
MKDATA_WRITER("csv/monitor_3d", nsMkdata::WriteSample);
