// clSpriteAnimeCluster: a keyed set of animations a screen updates and draws
// with one call each, in ascending key order. An animation comes into being
// on the default sprite manager the first time its key is used.
#pragma once

#include <cstddef>
#include <map>

#include "common/SpriteAnime.h"

class clSpriteAnimeCluster {
public:
    clSpriteAnime& operator[](int key);
    void update();
    void draw();
    void clear() { m_list.clear(); }
    void clear(int key) { m_list.erase(key); }
    size_t size() const { return m_list.size(); }

private:
    std::map<int, clSpriteAnime> m_list;
};
