/*
 * Reads a DDS header from memory, picks the matching row of the GL format table and works out how
 * many bytes the announced levels take. getPic_ fills in size, level count and format first,
 * because the byte counts it then checks against the file are computed from those members. On
 * success the object points into the caller's buffer instead of copying it, so that buffer must
 * outlive the use of data.
 */
#include "draw/KITexDDS.h"

#include <algorithm>
#include <cstring>

#include "graphics/GL.h"

char clKITEXDDS::sm_Pool[clKITEXDDS::POOL_SIZE];

// getPic_ and FileFormatList refer to these rows by number, so reordering them changes how files
// are interpreted.
const clKITEXDDS::stColorData clKITEXDDS::ColorDataList[FORMAT_COUNT] = {
    {GL_RGB, GL_BGR, GL_UNSIGNED_BYTE, 24, false},
    {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, 32, false},
    // GL takes no GL_INTENSITY pixel data: the single channel comes as luminance.
    {GL_INTENSITY, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 4, true},
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 4, true},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 8, true},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 8, true},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false},
    {GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 16, false},
    {GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 16, false},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, 8, false},
};

namespace {
struct stFileFormat {
    uint32_t r, g, b, a;
    unsigned char alphaCutout;
    int format;
};
// Four channel masks, the initial alphaCutout and a row number in ColorDataList. The order matters
// here too, since getPic_ singles out row 1 for its alpha scan.
const stFileFormat FileFormatList[6] = {
    {0xFF0000, 0xFF00, 0xFF, 0, 1, 0}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0, 1},
    {0xF800, 0x7E0, 0x1F, 0, 1, 7},    {0x7C00, 0x3E0, 0x1F, 0x8000, 1, 8},
    {0xF00, 0xF0, 0xF, 0xF000, 0, 9},  {0xE0, 0x1C, 0x3, 0, 1, 10},
};

uint32_t U32(const char* p, unsigned off) {
    uint32_t v;
    // Copying avoids an unaligned read. The bytes are taken in host order, which fits the
    // little-endian file on a little-endian machine.
    std::memcpy(&v, p + off, 4);
    return v;
}
}  // namespace

clKITEXDDS::~clKITEXDDS() {
    // getPic_ does not touch ownsData, so the buffer is freed only if someone else has set the
    // flag.
    if (ownsData) delete[] data;
}

int clKITEXDDS::levelCount() const {
    return ColorDataList[format].compressed ? std::max(mipCount, 0) : std::max(mipCount, 1);
}

unsigned clKITEXDDS::levelBytes(int level) const {
    const stColorData& f = ColorDataList[format];
    // The shift is defined only below 32, which holds because getPic_ rejects more than 32 levels.
    // Past 1x1 the size stays at 1.
    const unsigned w = std::max(static_cast<unsigned>(width) >> level, 1u);
    const unsigned h = std::max(static_cast<unsigned>(height) >> level, 1u);
    // Partial blocks count as whole ones. A 256x256 DXT1 level has 64 * 64 blocks of 4 * 2 = 8
    // bytes, 32768 in all, and its 1x1 level still takes 8.
    if (f.compressed) return ((w + 3) / 4) * ((h + 3) / 4) * static_cast<unsigned>(f.size) * 2;
    // The largest case, 8192 * 8192 * 32 bits, is 2^31 and still fits in 32 unsigned bits before
    // the division.
    return w * h * static_cast<unsigned>(f.size) / 8;
}

unsigned clKITEXDDS::faceBytes() const {
    unsigned total = 0;
    for (int i = 0; i < levelCount(); ++i) total += levelBytes(i);
    return total;
}

bool clKITEXDDS::getPic_(const char* file, unsigned fileSize) {
    data = nullptr;
    if (!file || fileSize < HEADER_SIZE) return false;
    const uint32_t flags = U32(file, 0x08);
    // Limiting the value while it is unsigned keeps a huge header number from turning into a
    // negative int.
    width = static_cast<int>(std::min<uint32_t>(U32(file, 0x10), MAX_SIZE));
    height = static_cast<int>(std::min<uint32_t>(U32(file, 0x0c), MAX_SIZE));
    const uint32_t mips = (flags & 0x20000) ? U32(file, 0x1c) : 1;
    // No dimension exceeds 8192, so 14 levels reach 1x1; a header that
    // announces more than 32 is not a texture.
    if (width < 1 || height < 1 || mips > 32) return false;
    mipCount = static_cast<int>(mips);
    cubeMap = (U32(file, 0x70) & 0x200) ? 1 : 0;

    const uint32_t pfFlags = U32(file, 0x50);
    // An unlisted four-character code or set of masks keeps this default, the 32-bit BGRA row.
    format = 1;
    alphaCutout = 0;
    bool scanAlpha = false;
    if (pfFlags & 0x4) {
        const char* cc = file + 0x54;
        if (std::memcmp(cc, "DXT1", 4) == 0) {
            format = (pfFlags & 0x1) ? 4 : 3;
            alphaCutout = 1;
        } else if (std::memcmp(cc, "DXT3", 4) == 0) {
            format = 5;
            alphaCutout = 1;
        } else if (std::memcmp(cc, "DXT5", 4) == 0) {
            format = 6;
        }
    } else {
        const uint32_t r = U32(file, 0x5c), g = U32(file, 0x60), b = U32(file, 0x64), a = U32(file, 0x68);
        for (const stFileFormat& row : FileFormatList)
            if (row.r == r && row.g == g && row.b == b && row.a == a) {
                format = row.format;
                alphaCutout = row.alphaCutout;
                scanAlpha = &row == &FileFormatList[1];
                break;
            }
    }

    // Every level of every face must be in the file (64-bit sum: no wrap).
    const uint64_t need = static_cast<uint64_t>(faceBytes()) * (cubeMap ? 6 : 1);
    // The subtraction cannot wrap, because files shorter than the header were refused at the top.
    // Extra bytes after the last level are accepted.
    if (need > fileSize - HEADER_SIZE) return false;

    // Row 1 (32-bit with alpha): any alpha between 0 and 255 means blended
    // edges, not a cut-out.
    if (scanAlpha) {
        const unsigned char* px = reinterpret_cast<const unsigned char*>(file + HEADER_SIZE);
        // Only the top level of the first face is scanned, and the first partial alpha ends both
        // loops. The size check has to come first, as it guarantees that these pixels lie inside
        // the file.
        for (int y = height - 1; y >= 0 && !alphaCutout; --y)
            for (int x = 0; x < width; ++x) {
                const unsigned char alpha = px[(static_cast<size_t>(y) * width + x) * 4 + 3];
                if (alpha != 0 && alpha != 255) {
                    alphaCutout = 1;
                    break;
                }
            }
    }
    size = fileSize;
    // Set last, so data remains null after any failure, even though other members may already have
    // been filled in.
    data = file;
    return true;
}
