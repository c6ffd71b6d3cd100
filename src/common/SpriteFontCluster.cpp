/*
 * Finds or inserts a text with one tree search, since lower_bound's result doubles as the
 * insertion hint.
 */
#include "common/SpriteFontCluster.h"

clSpriteFont& clSpriteFontCluster::operator[](int key) {
    auto it = m_list.lower_bound(key);
    if (it == m_list.end() || it->first != key) it = m_list.emplace_hint(it, key, clSpriteFont(nullptr));
    return it->second;
}

void clSpriteFontCluster::draw() {
    for (auto& t : m_list) t.second.draw();
}
