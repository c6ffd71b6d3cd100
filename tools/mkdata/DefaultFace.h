// The default opponents' photos under data/ghost/default/camera/jp/.
#pragma once

#include <string>
#include <vector>

namespace nsMkdata {

// Game-data paths of every file the default photo sets name, sorted, each once.
std::vector<std::string> DefaultFaceFiles();
// The photo written for one of them: PIXCAM_BUFFER_SIZE bytes showing its file name.
std::string DefaultFacePhoto(const std::string& path);

}  // namespace nsMkdata
