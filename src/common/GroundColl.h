// Ground collision: the course's drivable surface as a regular grid over x/z,
// each cell listing the ground triangles and wall lines that overlap it.
//
// The files are read whole at start-up and used in place. Their stored
// offsets stay offsets (a 32-bit field cannot hold an address); every access
// adds the header's address, which is the buffer's first byte. `mapping`
// checks a file once, so the queries can then trust every count and offset.
//
// The point queries are static and work on the two selectable layers
// (`setGround`). An object of the class follows one moving thing over the
// ground layer: two last positions snapped onto the ground, the step between
// them tested against the walls, and three responses to a wall hit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/FastMath.h"
#include "common/Vector.h"

// File header, 44 bytes at offset 0.
struct stGroundCollHeader {
    int32_t columns;  // cells along x
    int32_t rows;     // cells along z
    float cellWidth;
    float cellDepth;
    uint32_t reserved[4];  // not read
    float xOffset;         // added to a world x before dividing by the cell width
    float zOffset;
    uint32_t cellTable;  // offset of columns x rows cells and the terminating record
};

// One grid cell (16 bytes); offsets count from the file's first byte.
struct stGroundColl {
    uint32_t planes;  // never 0 for a real cell: 0 ends the table
    int32_t planeCount;
    uint32_t walls;
    int32_t wallCount;
};

// Ground triangle (112 bytes).
struct stGroundCollPlane {
    float minX, minZ, maxX, maxZ;  // bounding rectangle on the ground plane
    stVector3 p[3];
    stVector3 e[3];      // edge j runs from p[j] to p[(j + 1) % 3]; x and z are read
    uint32_t wallMask;   // bit j: edge j is a wall
    uint32_t attribute;  // handed to callers; bit 31 marks a wall polygon
    float a, b, c, d;    // a x + b y + c z + d = 0; (a, b, c) is the normal
};

// Wall line (32 bytes).
struct stGroundCollWall {
    float minX, minZ, maxX, maxZ;
    float x0, z0, x1, z1;
};

static_assert(sizeof(stGroundCollHeader) == 44, "file layout");
static_assert(sizeof(stGroundColl) == 16, "file layout");
static_assert(sizeof(stGroundCollPlane) == 112, "file layout");
static_assert(sizeof(stGroundCollWall) == 32, "file layout");

class clGroundColl {
public:
    enum emGroundLayerId { emGroundLayerHit = 0, emGroundLayerShadow = 1 };

    // A step on the ground plane: from (x0, z0) to (x1, z1).
    struct stLine {
        float x0, z0, x1, z1;
    };

    static stGroundCollHeader* headlist[2];  // index = layer; null when none is selected
    static float high_y;                     // kept for callers; no query reads it

    // Checks a loaded file of `size` bytes and returns it as its header, or
    // null when any count or offset would lead outside it. Changes no byte.
    static stGroundCollHeader* mapping(void* file, size_t size);

    static void setGround(stGroundCollHeader* hit, stGroundCollHeader* shadow);

    // Layer outside 0..1, no layer set, or a point off the grid: false.
    static bool chkPoint(int layer, const stVector3* p, float* y, stVector3* normal,
                         unsigned long* attribute);
    static bool chkPoint2(int layer, const stVector3* p, float* y, stVector3* normal);
    static bool chkPointC(int layer, const stVector3* p, float* y, stVector3* normal);
    // Highest ground at or below p raised by lift, else the nearest ground
    // (`nearest` true). No ground: y = -100000.
    static bool chkPointHeightDifference(int layer, const stVector3* p, float lift, float* y,
                                         stVector3* normal, unsigned long* attribute, bool* nearest);
    // The 3 x 3 cells around (x, z), rows outer; null outside the grid and
    // all null without a layer.
    static void getBlock(float x, float z, int layer, stGroundColl** out);
    static float setWallHigh(float h);
    static void ReadGround(int course);

    // Offset views of a mapped file.
    static stGroundColl* cells(const stGroundCollHeader* h);
    static stGroundCollPlane* planes(const stGroundCollHeader* h, const stGroundColl* cell);
    static stGroundCollWall* walls(const stGroundCollHeader* h, const stGroundColl* cell);
    // The cell under (x, z), or null off the grid.
    static stGroundColl* cellAt(const stGroundCollHeader* h, float x, float z);
    static bool insidePlane(const stGroundCollPlane& t, float x, float z);
    static float planeHeight(const stGroundCollPlane& t, float x, float y, float z);

    // Moving-object API, on the ground layer.
    clGroundColl(float x, float y, float z);
    ~clGroundColl() {}
    void init(float x, float y, float z);
    bool setPosition(float x, float y, float z);
    float getPosX() const { return m_pos[m_current].x; }
    float getPosY() const { return m_pos[m_current].y; }
    float getPosZ() const { return m_pos[m_current].z; }
    const float* getPos() const { return &m_pos[m_current].x; }
    bool getFlag() const { return m_pos[m_current].onGround != 0; }
    stGroundCollPlane* getGrdPlane() const { return m_pos[m_current].plane; }
    unsigned getGrdAtrb() const { return m_pos[m_current].plane ? m_pos[m_current].plane->attribute : 0u; }
    const stVector3* getWallNormal() const { return &m_wallNormal; }
    const stVector3* getWallHitPos() const { return &m_wallHitPos; }
    const stVector3* getRetVec() const { return &m_retVec; }
    float getReflectPower() const { return m_reflectPower; }
    bool chkWall();
    bool stop();
    void slide();
    bool reflect(stVector3* dir);

    static bool chk2Point(int layer, const stVector3* from, const stVector3* to, stVector3* hit,
                          stVector3* normal);
    // Registers the ground layer's bit-31 triangles with the plane hit
    // manager, once per cell that lists them. -1 without a manager, 0 without
    // a ground layer.
    static int createWall();

private:
    struct stSlot {
        stGroundColl* cell;
        stGroundCollPlane* plane;
        float x, y, z;
        uint8_t onGround;
    };

    bool chkGround_(float x, float y, float z);
    bool snap_();
    bool chkBlockWall_(const stGroundColl* cell, const stLine* line);
    bool chkPlaneWall_(const stGroundCollPlane* plane, const stLine* line);
    static bool chkLineCross_(float ax, float az, float bx, float bz, float cx, float cz, float dx, float dz,
                              stVector3* out);
    void setWallNormal_(float qx, float qz, float rx, float rz);

    stSlot m_pos[2];
    stVector3 m_wallNormal;
    stVector3 m_wallHitPos;
    int32_t m_current;
    float m_reflectPower;
    stVector3 m_retVec;
};
