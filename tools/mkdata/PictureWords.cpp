#include "mkdata/PictureWords.h"

#include <vector>

#include "common/ImageTable.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {

namespace {

std::vector<tdPictureTextFn>& Sources() {
    static std::vector<tdPictureTextFn> s;
    return s;
}

}  // namespace

std::string PictureStem(int id) {
    if (id < 0 || id >= IMAGE_FILE_COUNT || !ImageFileList[id].fileName) return std::string();
    std::string path = ImageFileList[id].fileName;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) path.erase(0, slash + 1);
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) path.erase(dot);
    return path;
}

stPictureTextRegistrar::stPictureTextRegistrar(tdPictureTextFn fn) { Sources().push_back(fn); }

std::string PictureText(int id, stRGBA* ink) {
    for (tdPictureTextFn fn : Sources()) {
        stRGBA colour = TextInk(SpriteColor(id));
        std::string text = fn(id, &colour);
        if (text.empty()) continue;
        if (ink) *ink = colour;
        return text;
    }
    return std::string();
}

}  // namespace nsMkdata
