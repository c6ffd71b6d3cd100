// clKITEXDDS: the description of one DDS file in memory (size, pixel format
// row, mip levels, cube map) that the texture table uploads. getPic_ checks
// that the file holds every level its header announces.
#pragma once

#include <cstdint>

class clKITEXDDS {
public:
    enum { MAX_SIZE = 8192, HEADER_SIZE = 128, FORMAT_COUNT = 11 };
    // The read buffer of every texture file loaded from disk.
    static constexpr unsigned POOL_SIZE = 8388608;
    static char sm_Pool[POOL_SIZE];

    // One row of the GL format table.
    struct stColorData {
        int internalFormat;
        int externalFormat;  // the file's byte order (BGR for the 8-bit rows)
        int type;
        int size;  // bits per pixel; compressed: half the bytes of a 4x4 block
        bool compressed;
    };
    static const stColorData ColorDataList[FORMAT_COUNT];

    clKITEXDDS() = default;
    ~clKITEXDDS();
    clKITEXDDS(const clKITEXDDS&) = delete;
    clKITEXDDS& operator=(const clKITEXDDS&) = delete;

    // Describes the file in data[0, size). False, leaving the description
    // empty (data null), when the file is shorter than its header, has no
    // pixels or holds fewer bytes than its levels need.
    bool getPic_(const char* data, unsigned size);

    // Bytes of level `level` of one face, and of one whole face.
    unsigned levelBytes(int level) const;
    unsigned faceBytes() const;
    int levelCount() const;  // levels uploaded: compressed mipCount, else at least 1

    int width = 0, height = 0;
    unsigned size = 0;
    const char* data = nullptr;
    int format = 0;
    unsigned char alphaCutout = 0;
    int mipCount = 0;
    unsigned char cubeMap = 0;
    unsigned char ownsData = 0;
};
