/*
 * Copies, scales, overlays and frames raw pixel buffers one pixel at a time, with all state in the
 * caller's arguments. Each function that touches pixels itself first passes its bytes-per-pixel
 * arguments through Bpp and then finds pixels through Px, so these two helpers fix the memory
 * layout for the whole set. The two plain Resize functions hand the full source as the window to
 * their TrimResize counterparts, which do the averaging: one with exact integer weights, the other
 * in floats with a shortcut for enlargement. No window is checked against its image; the unnamed
 * parameters are the image heights that go unused.
 */
#include "system/UVC/drUVCCameraUtil.h"

#include <algorithm>

namespace {

uint32_t Bpp(uint32_t bpp) { return bpp == 4 ? 4 : 3; }

// The width is the row length of the whole buffer, not of a window inside it. The 64-bit
// coordinates keep y * width + x from wrapping at 32 bits.
unsigned char* Px(void* image, uint32_t bpp, uint32_t width, uint64_t x, uint64_t y) {
    return static_cast<unsigned char*>(image) + (y * width + x) * bpp;
}
const unsigned char* Px(const void* image, uint32_t bpp, uint32_t width, uint64_t x, uint64_t y) {
    return static_cast<const unsigned char*>(image) + (y * width + x) * bpp;
}

// Copies a pixel; the alpha byte is the source's when both have one, else 255.
void CopyPixel(unsigned char* d, uint32_t dBpp, const unsigned char* s, uint32_t sBpp) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    if (dBpp == 4) d[3] = sBpp == 4 ? s[3] : 255;
}

}  // namespace

void drUVCCameraUtilImageTrim(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, const void* src,
                              uint32_t srcBpp, uint32_t srcW, uint32_t, uint32_t left, uint32_t top) {
    dstBpp = Bpp(dstBpp);
    srcBpp = Bpp(srcBpp);
    // The source index advances by srcW per row and the destination by dstW, so the window comes
    // out packed. With left 10 and top 5, destination (0, 0) is read from source (10, 5).
    for (uint32_t r = 0; r < dstH; ++r)
        for (uint32_t c = 0; c < dstW; ++c)
            CopyPixel(Px(dst, dstBpp, dstW, c, r), dstBpp, Px(src, srcBpp, srcW, left + c, top + r), srcBpp);
}

void drUVCCameraUtilImageResize(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, const void* src,
                                uint32_t srcBpp, uint32_t srcW, uint32_t srcH, bool mirrorLR, bool mirrorTB) {
    // srcW goes in twice, first as the source row length and then as the window width.
    drUVCCameraUtilImageTrimResize(dst, dstBpp, dstW, dstH, src, srcBpp, srcW, srcH, 0, 0, srcW, srcH,
                                   mirrorLR, mirrorTB);
}

// On a super-grid where a source pixel is dstW x dstH cells and a destination
// pixel W x H cells, every run between two boundaries lies in one source pixel.
void drUVCCameraUtilImageTrimResize(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, const void* src,
                                    uint32_t srcBpp, uint32_t srcW, uint32_t, uint32_t left, uint32_t top,
                                    uint32_t W, uint32_t H, bool mirrorLR, bool mirrorTB) {
    dstBpp = Bpp(dstBpp);
    srcBpp = Bpp(srcBpp);
    // An empty window would make area a zero divisor. An empty destination needs no test: the
    // loops do not run, so no division by dstW or dstH is reached.
    if (W == 0 || H == 0) return;
    // The weights of one destination pixel add up to exactly W * H, which makes this the divisor.
    // The 32-bit sums hold while 255 * W * H fits, that is for windows of up to 16,843,009 pixels.
    const uint32_t area = W * H;
    for (uint32_t j = 0; j < dstH; ++j) {
        const uint64_t rowEnd = static_cast<uint64_t>(j + 1) * H;
        for (uint32_t i = 0; i < dstW; ++i) {
            const uint64_t colEnd = static_cast<uint64_t>(i + 1) * W;
            uint32_t sum[4] = {0, 0, 0, 0};
            for (uint64_t sr = static_cast<uint64_t>(j) * H; sr < rowEnd;) {
                // The run stops at the next source row boundary or at the destination pixel's
                // edge, whichever comes first.
                const uint64_t runEnd = std::min(rowEnd, (sr / dstH + 1) * dstH);
                const uint64_t sy = sr / dstH;
                // The flip is made inside the window, before top is added: with H 4, window row 0
                // becomes row 3.
                const uint64_t row = mirrorTB ? H - 1 - sy : sy;
                // With W 3 and dstW 2, destination column 0 covers cells 0 to 3: two cells of
                // source column 0, then one of column 1. Column 1 covers cells 3 to 6: one cell of
                // source column 1, then two of column 2.
                for (uint64_t sc = static_cast<uint64_t>(i) * W; sc < colEnd;) {
                    const uint64_t cEnd = std::min(colEnd, (sc / dstW + 1) * dstW);
                    const uint64_t sx = sc / dstW;
                    const uint64_t col = mirrorLR ? W - 1 - sx : sx;
                    const uint32_t weight = static_cast<uint32_t>((cEnd - sc) * (runEnd - sr));
                    const unsigned char* s = Px(src, srcBpp, srcW, left + col, top + row);
                    sum[0] += s[0] * weight;
                    sum[1] += s[1] * weight;
                    sum[2] += s[2] * weight;
                    // A source without alpha counts as opaque, so its average comes out as exactly
                    // 255.
                    sum[3] += (srcBpp == 4 ? s[3] : 255u) * weight;
                    sc = cEnd;
                }
                sr = runEnd;
            }
            unsigned char* d = Px(dst, dstBpp, dstW, i, j);
            for (uint32_t k = 0; k < dstBpp; ++k) d[k] = static_cast<unsigned char>(sum[k] / area);
        }
    }
}

void drUVCCameraUtilImageResizeF(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, const void* src,
                                 uint32_t srcBpp, uint32_t srcW, uint32_t srcH) {
    drUVCCameraUtilImageTrimResizeF(dst, dstBpp, dstW, dstH, src, srcBpp, srcW, srcH, 0, 0, srcW, srcH);
}

void drUVCCameraUtilImageTrimResizeF(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH,
                                     const void* src, uint32_t srcBpp, uint32_t srcW, uint32_t, uint32_t left,
                                     uint32_t top, uint32_t W, uint32_t H) {
    dstBpp = Bpp(dstBpp);
    srcBpp = Bpp(srcBpp);
    if (dstW == 0 || dstH == 0) return;
    const float fx = static_cast<float>(W) * (1.0f / static_cast<float>(dstW));
    const float fy = static_cast<float>(H) * (1.0f / static_cast<float>(dstH));
    // The inverse of the source area under one destination pixel: halving both sides covers 4
    // source pixels and gives 0.25.
    const float norm = static_cast<float>(dstW) * static_cast<float>(dstH) / (static_cast<float>(W) * H);
    for (uint32_t j = 0; j < dstH; ++j) {
        // Both edges are computed from the index instead of by adding fy repeatedly, so rounding
        // does not build up down the image.
        const float y0 = static_cast<float>(top) + static_cast<float>(j) * fy;
        const float y1 = static_cast<float>(top) + static_cast<float>(j + 1) * fy;
        for (uint32_t i = 0; i < dstW; ++i) {
            const float x0 = static_cast<float>(left) + static_cast<float>(i) * fx;
            const float x1 = static_cast<float>(left) + static_cast<float>(i + 1) * fx;
            unsigned char* d = Px(dst, dstBpp, dstW, i, j);
            // A destination pixel whose edges truncate to the same source pixel is a plain copy.
            // Going from 2 to 8 columns, fx is 0.25: columns 0 to 2 pass the column test, while
            // column 3 ends at 1.0 and goes through the sums.
            if (static_cast<uint32_t>(x0) == static_cast<uint32_t>(x1) &&
                static_cast<uint32_t>(y0) == static_cast<uint32_t>(y1)) {
                CopyPixel(d, dstBpp,
                          Px(src, srcBpp, srcW, static_cast<uint32_t>(x0), static_cast<uint32_t>(y0)),
                          srcBpp);
                continue;
            }
            float sum[4] = {0, 0, 0, 0};
            for (float y = y0; y < y1;) {
                const float yEnd = std::min(y1, static_cast<float>(static_cast<uint32_t>(y) + 1));
                for (float x = x0; x < x1;) {
                    const float xEnd = std::min(x1, static_cast<float>(static_cast<uint32_t>(x) + 1));
                    const float w = (xEnd - x) * (yEnd - y);
                    const unsigned char* s =
                        Px(src, srcBpp, srcW, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                    // Whole source pixels skip the multiplication. With a 3-byte source sum[3]
                    // stays 0, which is why the alpha below is chosen by srcBpp.
                    for (uint32_t k = 0; k < srcBpp; ++k) sum[k] += w == 1.0f ? s[k] : s[k] * w;
                    x = xEnd;
                }
                y = yEnd;
            }
            for (uint32_t k = 0; k < 3; ++k)
                d[k] = static_cast<unsigned char>(static_cast<int>(sum[k] * norm));
            if (dstBpp == 4)
                d[3] = srcBpp == 4 ? static_cast<unsigned char>(static_cast<int>(sum[3] * norm)) : 255;
        }
    }
}

void drUVCCameraUtilImageBlendRGBA(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t, uint32_t left,
                                   uint32_t top, const uint32_t* overlay, uint32_t overlayW,
                                   uint32_t overlayH) {
    dstBpp = Bpp(dstBpp);
    for (uint32_t r = 0; r < overlayH; ++r)
        for (uint32_t c = 0; c < overlayW; ++c) {
            const uint32_t word = overlay[static_cast<uint64_t>(r) * overlayW + c];
            const uint32_t a = word >> 24;
            // Fully transparent overlay pixels leave the destination as it was, its alpha byte
            // included.
            if (a == 0) continue;
            unsigned char* d = Px(dst, dstBpp, dstW, left + c, top + r);
            for (int k = 0; k < 3; ++k) {
                const uint32_t s = (word >> (8 * k)) & 0xFF;
                // The overlay's lowest byte goes to byte 0 of the pixel. With alpha 128, 200 over
                // 100 gives (100 * 127 + 200 * 128) / 255 = 150, rounded down.
                d[k] = static_cast<unsigned char>(a == 255 ? s : (d[k] * (255 - a) + s * a) / 255);
            }
            if (dstBpp == 4) d[3] = 255;
        }
}

void drUVCCameraUtilImageDrawFrameLine(void* image, uint32_t bpp, uint32_t width, uint32_t height,
                                       uint32_t rows, uint32_t columns, uint32_t colour) {
    bpp = Bpp(bpp);
    auto fill = [&](uint32_t x, uint32_t y) {
        unsigned char* d = Px(image, bpp, width, x, y);
        for (uint32_t k = 0; k < bpp; ++k) d[k] = static_cast<unsigned char>((colour >> (8 * k)) & 0xFF);
    };
    for (uint32_t y = 0; y < height; ++y) {
        // The min keeps the unsigned subtraction from wrapping. With height 10, 3 rows fill 0 to 2
        // and 7 to 9, and 12 rows fill the whole image.
        const bool band = y < rows || y >= height - std::min(rows, height);
        if (band) {
            for (uint32_t x = 0; x < width; ++x) fill(x, y);
            continue;
        }
        for (uint32_t x = 0; x < columns && x < width; ++x) fill(x, y);
        // When columns exceeds the width, the loop above has already filled the row, and width -
        // columns would wrap.
        if (columns > 0 && columns <= width)
            for (uint32_t x = width - columns; x < width; ++x) fill(x, y);
    }
}
