// Placeholders for the boot preload: every texture, sprite, model, motion and
// table the preload lists and no other writer wrote gets a small valid file of
// its kind. Named to run after every other writer; the owners of those files
// add their writers later and this step then skips their paths.
#include <string>

#include "common/ImageTable.h"
#include "game/Preload.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"

namespace nsMkdata {
namespace {

bool Placeholder(const std::string& root, const std::string& rel, const std::string& bytes,
                 std::string& error) {
    if (WasWritten(rel)) return true;
    return WriteDataFile(root, rel, bytes, error);
}

std::string SmallDds() {
    return WriteDds(DDS_ARGB8888, 4, 4, 1, false, [](int, int, int, int) {
        return stRGBA{128, 128, 128, 255};
    });
}

bool WritePlaceholders(const std::string& root, std::string& error) {
    using namespace Preload::Wakeup;
    const std::string dds = SmallDds();
    for (const std::string& t : TEXTURE_FILES)
        if (!Placeholder(root, t, dds, error)) return false;
    for (int id : SPRITE_FILES) {
        const char* file = id >= 0 && id < IMAGE_FILE_COUNT ? ImageFileList[id].fileName : nullptr;
        if (file && *file && !Placeholder(root, file, dds, error)) return false;
    }
    for (const stModelFile& m : MODEL_FILES) {
        stModelDesc model;
        model.nodes.resize(1);
        model.nodes[0].name = "root";
        model.roots = {0};
        if (m.textures && !WasWritten(m.path)) {
            // A texture of the model's own directory, named after the model.
            const std::string dir = m.path.substr(0, m.path.rfind('/') + 1);
            const std::string stem = m.path.substr(dir.size(), m.path.rfind('.') - dir.size());
            model.textures = {stem + "_col.dds"};
            if (!Placeholder(root, dir + model.textures[0], dds, error)) return false;
        }
        if (!Placeholder(root, m.path, WriteModelContainer(model), error)) return false;
    }
    for (const std::string& m : MOTION_FILES) {
        stMotionDesc motion;
        motion.endFrame = 1;
        motion.nodes.resize(1);
        motion.nodes[0].name = "root";
        if (!Placeholder(root, m, WriteMotionContainer(motion), error)) return false;
    }
    for (const std::string& c : CSV_FILES)
        if (!Placeholder(root, c, "name,value\n", error)) return false;
    return true;
}

MKDATA_WRITER("~preload/placeholders", WritePlaceholders);

}  // namespace
}  // namespace nsMkdata
