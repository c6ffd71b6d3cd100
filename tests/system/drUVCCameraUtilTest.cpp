/*
 * Checks the image helpers on small computed pictures: trimming, resizing, mirroring, conversion
 * from three to four bytes per pixel, blending an overlay and drawing a border. Make builds the
 * source pictures and Px reads single channels back, so expected values can be worked out from the
 * source coordinates. The helpers write into buffers that the caller has sized beforehand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "system/UVC/drUVCCameraUtil.h"

namespace {

using tdImage = std::vector<unsigned char>;

// A w x h 3-byte image whose pixel (x, y) is {f(x, y), 2 f, 3 f}.
tdImage Make(int w, int h, int (*f)(int, int)) {
    // The cast comes first so that the product is computed in size_t.
    tdImage im(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                im[(y * w + x) * 3 + k] = static_cast<unsigned char>(f(x, y) * (k + 1));
    // The channels hold one, two and three times f, so swapped channels show up. Values above 255
    // wrap.
    return im;
}
int Px(const tdImage& im, int w, int x, int y, int k = 0, int bpp = 3) { return im[(y * w + x) * bpp + k]; }

TEST(drUVCCameraUtilTest, IntegerAreaAveraging) {
    // 4 x 4 into 2 x 2: each pixel the truncated mean of its 2 x 2 block.
    const tdImage src = Make(6, 6, [](int x, int y) { return x * 7 + y * 3; });
    tdImage dst(2 * 2 * 3);
    // The source window is 4 x 4 at (1, 1) in a 6 x 6 picture, so neither offset nor row length
    // can be mixed up unnoticed. The first pixel averages 10, 17, 13 and 20 to 60 / 4 = 15.
    drUVCCameraUtilImageTrimResize(dst.data(), 3, 2, 2, src.data(), 3, 6, 6, 1, 1, 4, 4, false, false);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += Px(src, 6, 1 + 2 * i + dx, 1 + 2 * j + dy, k);
                EXPECT_EQ(Px(dst, 2, i, j, k), sum / 4) << i << "," << j << " channel " << k;
            }

    // 2 x 2 into 3 x 3: the corners are the corner pixels, the centre the mean of all four.
    const tdImage four = Make(2, 2, [](int x, int y) { return 10 + x * 20 + y * 40; });
    tdImage nine(3 * 3 * 3);
    // Each target pixel covers two thirds of a source pixel in both directions. The corners lie
    // inside a single source pixel, while the centre takes equal parts of all four, which gives
    // 160 / 4 = 40.
    drUVCCameraUtilImageResize(nine.data(), 3, 3, 3, four.data(), 3, 2, 2, false, false);
    EXPECT_EQ(Px(nine, 3, 0, 0), 10);
    EXPECT_EQ(Px(nine, 3, 2, 0), 30);
    EXPECT_EQ(Px(nine, 3, 0, 2), 50);
    EXPECT_EQ(Px(nine, 3, 2, 2), 70);
    EXPECT_EQ(Px(nine, 3, 1, 1), (10 + 30 + 50 + 70) / 4);
}

TEST(drUVCCameraUtilTest, MirroringStaysInsideTheWindow) {
    const tdImage src = Make(200, 4, [](int x, int y) { return (x + y * 50) % 250; });
    tdImage dst(10 * 4 * 3);
    drUVCCameraUtilImageTrimResize(dst.data(), 3, 10, 4, src.data(), 3, 200, 4, 100, 0, 10, 4, true, false);
    // The window covers columns 100 to 109, so mirrored pixel 0 comes from column 109. Mirroring
    // the whole picture instead would read from column 99 downwards.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Px(dst, 10, i, 0), Px(src, 200, 109 - i, 0)) << i;
    drUVCCameraUtilImageTrimResize(dst.data(), 3, 10, 4, src.data(), 3, 200, 4, 100, 0, 10, 4, false, true);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(Px(dst, 10, 0, j), Px(src, 200, 100, 3 - j)) << j;
}

TEST(drUVCCameraUtilTest, ThreeBytesIntoFourGetAnOpaqueAlpha) {
    const tdImage src = Make(4, 4, [](int x, int y) { return x + y; });
    for (int mode = 0; mode < 3; ++mode) {
        // Filled with 0, so an alpha of 255 must have been written by the helper.
        tdImage dst(2 * 2 * 4, 0);
        if (mode == 0) drUVCCameraUtilImageResize(dst.data(), 4, 2, 2, src.data(), 3, 4, 4, false, false);
        if (mode == 1) drUVCCameraUtilImageResizeF(dst.data(), 4, 2, 2, src.data(), 3, 4, 4);
        if (mode == 2) drUVCCameraUtilImageTrim(dst.data(), 4, 2, 2, src.data(), 3, 4, 4, 1, 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[i * 4 + 3], 255) << mode;
    }
    // The single-precision family agrees with the integer one on whole blocks.
    tdImage a(2 * 2 * 3), b(2 * 2 * 3);
    // Each target pixel covers a whole 2 x 2 block, and every block sum divides evenly by 4 (the
    // first is 0 + 1 + 1 + 2 = 4), so rounding cannot separate the two versions.
    drUVCCameraUtilImageResize(a.data(), 3, 2, 2, src.data(), 3, 4, 4, false, false);
    drUVCCameraUtilImageResizeF(b.data(), 3, 2, 2, src.data(), 3, 4, 4);
    EXPECT_EQ(a, b);
}

TEST(drUVCCameraUtilTest, OverlayAndBorder) {
    tdImage im(4 * 3 * 3, 0);
    const uint32_t overlay[2] = {0x80FF0000u, 0x00FFFFFFu};  // alpha 128, third channel 255; then transparent
    drUVCCameraUtilImageBlendRGBA(im.data(), 3, 4, 3, 1, 1, overlay, 2, 1);
    EXPECT_EQ(Px(im, 4, 1, 1, 0), 0);
    EXPECT_EQ(Px(im, 4, 1, 1, 1), 0);
    // Over black, 255 at alpha 128 gives 255 * 128 / 255 = 128.
    EXPECT_EQ(Px(im, 4, 1, 1, 2), 128);
    EXPECT_EQ(Px(im, 4, 2, 1, 2), 0) << "alpha 0 leaves the pixel";

    tdImage frame(5 * 4 * 3, 0);
    drUVCCameraUtilImageDrawFrameLine(frame.data(), 3, 5, 4, 0, 0, 0x0000FFu);
    // With both line widths 0 nothing is drawn, so all 60 bytes are still 0.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), static_cast<long>(frame.size()));
    // The first width alone paints the top and bottom rows. The lowest byte of the colour goes to
    // channel 0.
    drUVCCameraUtilImageDrawFrameLine(frame.data(), 3, 5, 4, 1, 0, 0x0000FFu);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Px(frame, 5, x, y, 0), (y == 0 || y == 3) ? 255 : 0) << x << "," << y;
    // The second width adds the left and right columns. The picture is not cleared in between, so
    // the checks use rows 1 and 2, which the previous call left black.
    drUVCCameraUtilImageDrawFrameLine(frame.data(), 3, 5, 4, 1, 1, 0x0000FFu);
    EXPECT_EQ(Px(frame, 5, 0, 1, 0), 255);
    EXPECT_EQ(Px(frame, 5, 4, 2, 0), 255);
    EXPECT_EQ(Px(frame, 5, 2, 2, 0), 0);
}

}  // namespace
