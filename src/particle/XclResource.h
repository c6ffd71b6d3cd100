// The effect tables under data/xcl/: the effect list (xcl_def.csv: id,
// folder, name), a course's placement file (id, effect name, position,
// rotation in degrees, start type and point, end type and point), the
// textures of the effects and the preloaded effect files. Every kept line is
// a row: the files have no title line.
//
// The readers stay within their rows: at most kRows rows per table (the rest
// is ignored with one line on standard error), a line with too few cells is
// skipped (one line per file), and a folder or name cell that starts with
// '/', holds a ".." component or a control byte names no file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file/FileManager.h"

class clCSVObject;

namespace nsXcl {
constexpr int kRows = 256;
// Whether a table cell may be part of a path below data/xcl/.
bool NamesFile(const char* cell);
}  // namespace nsXcl

class clXclTableResource {
public:
    enum { TEXT_SIZE = 64 };
    struct ResData {
        int32_t m_EffectID = 0;
        char m_EffectPath[TEXT_SIZE] = {};
        char m_EffectName[TEXT_SIZE] = {};
        bool m_NamesFile = false;  // both texts may be used in a path
    };

    int init() { return 1; }
    void cleanup() {}
    void unloadResource() {}
    int loadResource(const char* path);
    // The rows of a parsed table; `name` labels the messages.
    void read(const clCSVObject& csv, const char* name);
    const char* getPath(const char* name) const;
    const char* getName(const char* name) const;
    const char* getPath(unsigned index) const;
    const char* getName(unsigned index) const;
    // The row of that name (null when none).
    const ResData* find(const char* name) const;

    uint32_t m_Count = 0;
    ResData m_Data[nsXcl::kRows];
};

class clXclCourseResource {
public:
    enum { TEXT_SIZE = 64 };
    struct ResData {
        int32_t m_PlaceID = 0;
        char m_PlaceName[TEXT_SIZE] = {};
        float m_PosX = 0, m_PosY = 0, m_PosZ = 0;
        int32_t m_Rotate = 0;  // degrees about the vertical axis
        uint32_t m_StartType = 0;  // 1 at once, 2 once at the start point, 3 at every arrival
        uint32_t m_StartPoint = 0;
        uint32_t m_EndType = 0;  // 1 ended at the end point, 3 paused there
        uint32_t m_EndPoint = 0;
    };

    int init() { return 1; }
    void cleanup() {}
    void unloadResource() {}
    int loadResource(const char* path);
    void read(const clCSVObject& csv, const char* name);
    int32_t getId(unsigned index) const;
    // The first row with that id, or null.
    const ResData* find(int32_t id) const;
    const char* getName(int32_t id) const;
    void getPos(int32_t id, float* x, float* y, float* z) const;
    void getRotate(int32_t id, float* radians) const;
    // Of the last row with the id; returns the row count.
    int getStartTimming(int32_t id, uint32_t* type, uint32_t* point) const;
    // Of the first row with the id.
    void getEndTimming(int32_t id, uint32_t* type, uint32_t* point) const;

    ResData m_Data[nsXcl::kRows];
    uint32_t m_Count = 0;
};

class clXclTexResource {
public:
    enum { NAME_SIZE = 32 };
    struct ResData {
        int32_t m_TexSlot = -1;  // texture-table slot; -1 a free entry
        int32_t m_GLTextureID = -1;
        char m_TexName[NAME_SIZE] = {};
    };

    clXclTexResource() = default;
    // Gives back the reference each entry holds on its slot.
    virtual ~clXclTexResource();
    clXclTexResource(const clXclTexResource&) = delete;
    clXclTexResource& operator=(const clXclTexResource&) = delete;

    // Loads the textures a list names (all its lines but the last) from folder.
    int loadResource(const char* listPath, const char* folder);
    void read(const clCSVObject& csv, const char* name, const char* folder);
    // 1 registered; 0 already there, no free entry or no free texture slot.
    int setTextureFileName(const char* folder, const char* name);
    int getTextureId(const char* name) const;
    int getGLTextureId(const char* name) const;
    // The slot of a name held in a field of `size` bytes (up to its zero byte).
    int getTextureSlot(const char* name, size_t size) const;
    int deleteTexture(const char* name);
    // -1 when released; 0 kept (the slot held no loaded texture); 1 no such name.
    int leaveTexture(const char* name);
    int getEntryTable(const char* name) const;
    bool checkEntryTable(const char* name) const { return getEntryTable(name) >= 0; }
    int getFreeTable() const;
    int init();
    int clearTable();
    int cleanup();

    ResData m_Data[nsXcl::kRows];
};

class clXclResource {
public:
    enum { FILES = 32 };
    struct xclResData {
        clFileHandle m_Handle;
    };

    virtual ~clXclResource() = default;
    int init() { return 1; }
    int clearTable() { return 1; }
    int cleanup() { return 1; }
    int getFreeTable() const;
    // 1 loaded into the first free handle; 0 when all 32 are used.
    int setResource(const char* path);

    xclResData m_Data[FILES];
};
