// The object view run's models: a sample box at every row of its list that no
// other writer has placed, and a short turning motion for every row with a
// motion file. It runs after the writers of real sample models (its name
// sorts last but for the preload placeholders), so those are kept.
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "seq/BootObjsList.h"

namespace nsMkdata {

namespace {

stModelDesc ViewBox() {
    stModelDesc d;
    d.materials.resize(1);
    d.materials[0].diffuse[0] = 0.8f;
    d.materials[0].diffuse[1] = 0.6f;
    d.materials[0].diffuse[2] = 0.2f;
    stNodeDesc box;
    box.name = "box";
    box.meshes.push_back(BoxMesh(10, 10, 10, 0));
    box.boundRadius = box.meshes[0].boundRadius;
    box.motion = true;
    d.nodes = {box};
    d.roots = {0};
    return d;
}

stMotionDesc ViewBoxMotion() {
    stMotionDesc m;
    m.startFrame = 0;
    m.endFrame = 30;
    m.frameRate = 30;
    stMotionNodeDesc box;
    box.name = "box";
    box.tracks[4] = {{0, 0.0f}, {30, 3.14159265f}};  // half a turn about y
    m.nodes = {box};
    return m;
}

bool WriteBootViewModels(const std::string& root, std::string& error) {
    const std::string model = WriteModelContainer(ViewBox());
    const std::string motion = WriteMotionContainer(ViewBoxMotion());
    for (const nsBoot::nsObj::stObj& row : nsBoot::nsObj::OBJS_LIST) {
        if (!WasWritten(row.model) && !WriteDataFile(root, row.model, model, error)) return false;
        if (row.motion && !WasWritten(row.motion) && !WriteDataFile(root, row.motion, motion, error))
            return false;
    }
    return true;
}

}  // namespace

MKDATA_WRITER("~boot/view_models", WriteBootViewModels);

}  // namespace nsMkdata
