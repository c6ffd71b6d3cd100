/*
 * Looks up animations by key, creating missing ones, and updates or draws them all.
 */
#include "common/SpriteAnimeCluster.h"

clSpriteAnime& clSpriteAnimeCluster::operator[](int key) {
    auto it = m_list.lower_bound(key);
    // The temporary holds no file, so destroying it after the copy releases nothing.
    if (it == m_list.end() || it->first != key) it = m_list.emplace_hint(it, key, clSpriteAnime(nullptr));
    return it->second;
}

void clSpriteAnimeCluster::update() {
    for (auto& a : m_list) a.second.update();
}

void clSpriteAnimeCluster::draw() {
    for (auto& a : m_list) a.second.draw(false);
}
