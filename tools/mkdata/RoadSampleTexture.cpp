// The road texture of the debug road display: grey asphalt with a white
// centre line, so that the strips' orientation shows on screen.
#include <string>

#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

bool WriteRoadSample(const std::string& root, std::string& error) {
    const std::string dds = WriteDds(DDS_RGB888, 64, 64, 1, false, [](int, int, int x, int) {
        const bool line = x >= 30 && x < 34;
        const uint8_t g = line ? 255 : 96;
        return stRGBA{g, g, g, 255};
    });
    return WriteDataFile(root, "data/model/test/debug_menu/road_sample.dds", dds, error);
}

}  // namespace

MKDATA_WRITER("model/road_sample", WriteRoadSample);

}  // namespace nsMkdata
