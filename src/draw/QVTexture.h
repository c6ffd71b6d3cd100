// clQVTEXCTRL: one slot of the process-wide texture table (1024 slots behind
// qv_control_texture). Every user of a texture file name shares its slot by
// reference count; the last release deletes the GL texture. A file that is
// missing or damaged still fills its slot with a 1x1 white placeholder, so
// every holder's release stays balanced; isLoaded tells the two apart.
#pragma once

#include <cstdint>

class clKITEXDDS;

class clQVTEXCTRL {
public:
    enum { SLOT_COUNT = 1024, NAME_SIZE = 256 };

    char name[NAME_SIZE];  // file name without directory; empty when free
    char path[NAME_SIZE];
    uint32_t glTexture;
    int refCount;  // free below 1
    const char* pixels;
    int width, height;
    unsigned char alphaCutout;  // 1: draw alpha-tested in the opaque pass
    unsigned char cubeMap;
    unsigned char placeholder;  // 1: the file could not be read; the slot holds 1x1 white

    // Loaders, called on the table's first slot. The unnamed flag is ignored;
    // decal selects GL_DECAL over GL_MODULATE; wrap is the 2D wrap mode.
    // Each fills `slot` with one reference and returns 1.
    int loadTexture(const char* path, const char* name, int slot, bool, bool decal, int wrap);
    int loadTextureFromMemory(const char* buffer, unsigned size, const char* path, const char* name, int slot,
                              bool, bool decal, int wrap);
    int loadTextureData(const clKITEXDDS& dds, const char* path, const char* name, int slot, bool, bool decal,
                        int wrap);
    // The paths of the used slots, one a line; false when the file cannot be written.
    bool dumpFile(const char* file) const;

    // Slot operations on the table.
    static int findTexture(const char* name);  // a hit adds one reference; -1 on a miss
    static int findFreeSlot();                 // SLOT_COUNT when every slot is used
    // The whole acquire: shares the slot of the path's file name or loads it
    // (from the file cache when it holds the file); -1 when no slot is free.
    static int acquireTexture(const char* path, int wrap, bool decal = false);
    static int acquireTextureFromMemory(const char* path, const char* data, unsigned size, int wrap);
    static int getTexture(int slot);  // the GL name, -1 for none
    static int isAlphaCutout(int slot);
    static int isCubeMap(int slot);
    // 1 when the slot is in use and holds its file's picture, 0 when it is
    // free, out of range or holds the placeholder.
    static int isLoaded(int slot);
    static void releaseTexture(int slot);
    // The key of a path: the text after its last '/'.
    static const char* keyOf(const char* path);
};

extern clQVTEXCTRL* qv_control_texture;

int qvCreateTextureControler();
int qvDestoryTextureControler();
