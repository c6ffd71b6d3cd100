// Runs a ground-collision file through the mapping and, when it is taken,
// through every query over its whole grid. Shared by the fuzz target and the
// test that replays its seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/GroundColl.h"
#include "common/PlaneHitManager.h"

namespace nsTestGround {

// True when mapping took the file.
inline bool Exercise(const uint8_t* data, size_t size) {
    // Word-aligned like start-up's buffers, and exactly `size` bytes long for
    // the mapping to check against.
    std::vector<uint32_t> words(size / 4 + 1);
    if (size) std::memcpy(words.data(), data, size);
    stGroundCollHeader* h = clGroundColl::mapping(words.data(), size);
    if (!h) return false;
    clGroundColl::setGround(h, h);
    const float x0 = -h->xOffset, z0 = -h->zOffset;
    const float w = h->cellWidth * static_cast<float>(h->columns),
                d = h->cellDepth * static_cast<float>(h->rows);
    volatile float sink = 0;
    for (int i = -1; i <= 5; ++i)
        for (int j = -1; j <= 5; ++j) {
            const stVector3 p = {x0 + w * static_cast<float>(i) / 4.0f, 1.0f,
                                 z0 + d * static_cast<float>(j) / 4.0f};
            float y = 0;
            stVector3 n;
            unsigned long a = 0;
            bool nearest = false;
            for (int layer : {0, 1}) {
                if (clGroundColl::chkPoint(layer, &p, &y, &n, &a)) sink = sink + y;
                if (clGroundColl::chkPoint2(layer, &p, &y, &n)) sink = sink + y;
                if (clGroundColl::chkPointHeightDifference(layer, &p, 2.0f, &y, &n, &a, &nearest))
                    sink = sink + y;
            }
            stGroundColl* block[9];
            clGroundColl::getBlock(p.x, p.z, 0, block);
            clGroundColl o(p.x, p.y, p.z);
            o.setPosition(p.x + w / 3.0f, p.y, p.z + d / 5.0f);
            if (o.chkWall()) {
                stVector3 dir;
                o.reflect(&dir);
                o.slide();
            }
            const stVector3 q = {p.x - w / 2.0f, 0.0f, p.z + d / 3.0f};
            stVector3 hit;
            clGroundColl::chk2Point(0, &p, &q, &hit, &n);
        }
    clPlaneHitManager::create({nullptr, 0}, 0);
    clGroundColl::createWall();
    delete clPlaneHitManager::getInstance();
    clGroundColl::setGround(nullptr, nullptr);
    return true;
}

}  // namespace nsTestGround
