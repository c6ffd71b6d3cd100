// Hands the file cache the functions that turn its loaded models, motions and
// textures into pooled resources. The pools and the texture table install
// them when they are made, so the cache converts only what can be received.
#pragma once

namespace nsDrawFileCache {
void InstallModelConverter();
void InstallMotionConverter();
void InstallTextureConverter();
void RemoveTextureConverter();
}  // namespace nsDrawFileCache
