// The car lists of nsSeqCache: they need clCarData, so they live with the car
// display rather than with the other lists.
#include <cstring>
#include <string>

#include "common/FileCacheManager.h"
#include "common/SeqCache.h"
#include "race_draw/CarData.h"

namespace nsSeqCache {
namespace {

void Enter(clFileCacheManager& cache, const char* path, int key) {
    if (path && *path) cache.entry(path, key);
}

bool Contains(const char* text, const char* part) {
    return text && part && std::strstr(text, part) != nullptr;
}

// dir + name, at most 255 characters, unless skipIf holds.
void EnterJoined(clFileCacheManager& cache, const char* dir, const char* name, bool skipIf, int key) {
    if (!name || !*name || skipIf) return;
    std::string path = std::string(dir ? dir : "") + name;
    if (path.size() > 255) path.resize(255);
    cache.entry(path.c_str(), key);
}

}  // namespace

void EntryCarCache(const clCarConstructParam& param, bool menuScreen, int key) {
    const clCarData car(param, menuScreen);
    EntryCarCache(car, key);
}

void EntryCarCache(const clCarData& car, int key) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (!cache) return;
    const char* color = car.GetColorTexName();
    const char* specular = car.GetSpecularTexName();
    Enter(*cache, color, key);
    Enter(*cache, car.GetVinylTexName(), key);
    Enter(*cache, car.GetShadowTexName(), key);
    Enter(*cache, specular, key);
    // The body's base names are skipped when they already hold the merged
    // texture's name; the wheels' the other way round.
    EnterJoined(*cache, car.GetModelDirectory(), car.GetBaseTexName(), Contains(car.GetBaseTexName(), color),
                key);
    EnterJoined(*cache, car.GetModelDirectory(), car.GetBaseSpecularTexName(),
                Contains(car.GetBaseSpecularTexName(), specular), key);
    Enter(*cache, car.GetWheelHighColorTexture(), key);
    Enter(*cache, car.GetWheelLowColorTexture(), key);
    Enter(*cache, car.GetWheelHighSpecularMap(), key);
    Enter(*cache, car.GetWheelLowSpecularMap(), key);
    const char* wheelDir = car.GetWheelDirectory();
    if (car.IsMenu()) {
        EnterJoined(*cache, wheelDir, car.GetWheelHighBaseTexture(),
                    Contains(car.GetWheelHighColorTexture(), car.GetWheelHighBaseTexture()), key);
        EnterJoined(*cache, wheelDir, car.GetWheelHighBaseSpecularMap(),
                    Contains(car.GetWheelHighSpecularMap(), car.GetWheelHighBaseSpecularMap()), key);
    }
    EnterJoined(*cache, wheelDir, car.GetWheelLowBaseTexture(),
                Contains(car.GetWheelLowColorTexture(), car.GetWheelLowBaseTexture()), key);
    EnterJoined(*cache, wheelDir, car.GetWheelLowBaseSpecularMap(),
                Contains(car.GetWheelLowSpecularMap(), car.GetWheelLowBaseSpecularMap()), key);
}

}  // namespace nsSeqCache
