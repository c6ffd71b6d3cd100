// The default opponents' photos under data/ghost/default/camera/jp/.
#pragma once

#include <string>
#include <vector>

namespace nsMkdata {

// Game-data paths of every file the default photo sets name, sorted, each once.
std::vector<std::string> DefaultFaceFiles();
// The photo written for one of them: PIXCAM_BUFFER_SIZE bytes, a portrait of its
// own colours, bottom row first as the camera delivers a photo.
std::string DefaultFacePhoto(const std::string& path);

}  // namespace nsMkdata
