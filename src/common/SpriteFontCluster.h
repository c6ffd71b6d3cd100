// clSpriteFontCluster: a keyed set of texts drawn with one call, in
// ascending key order; a text comes into being on first use of its key.
#pragma once

#include <cstddef>
#include <map>

#include "common/SpriteFont.h"

class clSpriteFontCluster {
public:
    clSpriteFont& operator[](int key);
    void update() {}
    void draw();
    void clear() { m_list.clear(); }
    void clear(int key) { m_list.erase(key); }
    size_t size() const { return m_list.size(); }

private:
    std::map<int, clSpriteFont> m_list;
};
