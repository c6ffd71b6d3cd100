// Ground and drop-shadow layers for tests: flat cells of 10 over a
// rectangle, each cell's attribute and presence from the caller, mapped as
// layers 0 and 1 until the object goes.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/GroundColl.h"
#include "mkdata/GroundHit.h"

namespace nsTest {

// Attribute of the cell around (x, z); a negative one leaves a hole.
using tdCellAttribute = std::function<int64_t(float x, float z)>;

inline std::string FlatGround(float x0, float x1, float z0, float z1, float y, const tdCellAttribute& attribute) {
    nsMkdata::stGroundGrid g;
    g.cellWidth = g.cellDepth = 10;
    g.columns = static_cast<int>((x1 - x0) / 10);
    g.rows = static_cast<int>((z1 - z0) / 10);
    g.xOffset = -x0;
    g.zOffset = -z0;
    std::vector<nsMkdata::stGroundTri> t;
    for (float x = x0; x < x1; x += 10)
        for (float z = z0; z < z1; z += 10) {
            const int64_t a = attribute(x + 5, z + 5);
            if (a < 0) continue;
            nsMkdata::stGroundTri p, q;
            p.p[0] = {x, y, z};
            p.p[1] = {x, y, z + 10};
            p.p[2] = {x + 10, y, z + 10};
            q.p[0] = p.p[0];
            q.p[1] = p.p[2];
            q.p[2] = {x + 10, y, z};
            p.attribute = q.attribute = static_cast<uint32_t>(a);
            t.push_back(p);
            t.push_back(q);
        }
    return nsMkdata::BuildGroundFile(g, t, {});
}

class clGroundLayers {
public:
    clGroundLayers(const std::string& ground, const std::string& shadow) {
        Map(m_ground, ground);
        Map(m_shadow, shadow);
        clGroundColl::setGround(
            ground.empty() ? nullptr : clGroundColl::mapping(m_ground.data(), ground.size()),
            shadow.empty() ? nullptr : clGroundColl::mapping(m_shadow.data(), shadow.size()));
    }
    ~clGroundLayers() { clGroundColl::setGround(nullptr, nullptr); }
    clGroundLayers(const clGroundLayers&) = delete;
    clGroundLayers& operator=(const clGroundLayers&) = delete;

private:
    static void Map(std::vector<uint32_t>& store, const std::string& bytes) {
        store.assign(bytes.size() / 4 + 1, 0);
        if (!bytes.empty()) std::memcpy(store.data(), bytes.data(), bytes.size());
    }
    std::vector<uint32_t> m_ground;
    std::vector<uint32_t> m_shadow;
};

}  // namespace nsTest
