// The stencil shadows' volume: one closed box about the origin of a car's
// body, a little wider and longer than the cars, reaching well below and
// above the ground plane so that the road under the car lies inside it.
// Geometry only: the stencil pass draws it without material or colour.
#include <string>

#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"

namespace nsMkdata {
namespace {

bool WriteStencilShadowVolume(const std::string& root, std::string& error) {
    stModelDesc d;
    d.materials.resize(1);
    stNodeDesc volume;
    volume.name = "shadow";
    volume.meshes.push_back(BoxMesh(18.0f, 20.0f, 44.0f, 0));  // game units, x across, z along the car
    volume.boundRadius = volume.meshes[0].boundRadius;
    d.nodes.push_back(volume);
    d.roots = {0};
    return WriteDataFile(root, "data/model/test/fd3s_sshadow/lo_shadow.bin", WriteModelContainer(d), error);
}

}  // namespace

MKDATA_WRITER("model/stencil_shadow", WriteStencilShadowVolume);

}  // namespace nsMkdata
