// clLensFlare: eight flare sprites laid along the line from the sun's screen
// point through a point below the screen centre, added onto the finished
// picture while the sun is on screen and not hidden. Hiding is decided by an
// occlusion query of one 10-pixel point at the sun, issued after the scene is
// drawn and read only once the GL reports the result available, so it never
// stalls; until then the last answer holds. The flare shows and hides with
// the answer, without a fade.
#pragma once

#include <memory>

#include "common/Vector.h"
#include "draw/DrawPolygonFixed.h"

// One GL_SAMPLES_PASSED query, at most one in flight.
struct clOcclusionQuery {
    bool pending = false;
    bool available = true;  // the last result was collected
    unsigned samples = 1;
    unsigned name = 0;  // 0: none was made (no counter bits)
};

struct clFlarePolygon {
    int size = 100;  // pixels; the template square is 100 x 100
    int x = 0, y = 0;
    float factor = 0;  // place along the line: 0 the sun, 1 the flare centre
    int slot = -1;     // index of its texture (0..2)
    clDrawPolygonFixed<16, DrawPolygon::stVertex> polygon;
};

class clLensFlare {
public:
    static constexpr const char* TEXTURE_PATH[3] = {
        "data/model/effect/lensflare/ef_lensflare01.dds",
        "data/model/effect/lensflare/ef_lensflare02.dds",
        "data/model/effect/lensflare/ef_lensflare03.dds",
    };
    enum { SPRITE_COUNT = 8 };

    struct clObject {
        int slot[3] = {-1, -1, -1};  // texture-table slots
        clFlarePolygon sprite[SPRITE_COUNT];
    };

    clLensFlare();
    ~clLensFlare();
    clLensFlare(const clLensFlare&) = delete;
    clLensFlare& operator=(const clLensFlare&) = delete;

    void SetSunVector(const clVector3f& sun);  // stored as given
    void Check();
    void Draw(int unused);
    void Update() {}

    // The flare centre in render pixels (y down).
    static void Centre(int* x, int* y);

    bool m_enable = true;  // first field: the hub and the attract demo write it directly
    bool m_visible = true;
    clVector3f m_sun{0, 1, 0};
    std::unique_ptr<clObject> m_data;
    std::unique_ptr<clOcclusionQuery> m_query;
    clDrawPolygonFixed<1, DrawPolygon::stVertex3D> m_sun_point;
    // The last Draw placed the sprites (the sun on screen).
    bool m_placed = false;

private:
    clDrawPolygonFixed<16, DrawPolygon::stVertex> m_scratch;  // one sprite in screen units
};
