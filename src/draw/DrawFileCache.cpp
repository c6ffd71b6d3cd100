/*
 * Adapts the static functions of clModel, clMotion and clQVTEXCTRL to the callback shapes that
 * clFileCacheManager takes, and registers them in pairs, one pair per kind of resource. The
 * Install functions only hand over pointers; the conversion itself runs when the cache calls back.
 */
#include "draw/DrawFileCache.h"

#include "common/FileCacheManager.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVTexture.h"
#include "graphics/GL.h"

namespace {
int LoadModel(const char* path, char* buffer, unsigned size) { return clModel::load(path, buffer, size); }
void FreeModel(const char* path) { clModel::free(path); }
int LoadMotion(const char* path, char* buffer, unsigned size) { return clMotion::load(path, buffer, size); }
void FreeMotion(const char* path) { clMotion::free(path); }
// The unnamed second string is accepted only to fit the callback signature; path alone names the
// texture.
int AcquireTexture(const char* path, const char*, const char* data, unsigned size) {
    return clQVTEXCTRL::acquireTextureFromMemory(path, data, size, GL_REPEAT);
}
void ReleaseTexture(int slot) { clQVTEXCTRL::releaseTexture(slot); }
}  // namespace

namespace nsDrawFileCache {
void InstallModelConverter() { clFileCacheManager::setModelConverter(LoadModel, FreeModel); }
void InstallMotionConverter() { clFileCacheManager::setMotionConverter(LoadMotion, FreeMotion); }
void InstallTextureConverter() { clFileCacheManager::setTextureConverter(AcquireTexture, ReleaseTexture); }
void RemoveTextureConverter() { clFileCacheManager::setTextureConverter(nullptr, nullptr); }
}  // namespace nsDrawFileCache
