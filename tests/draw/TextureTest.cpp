/*
 * Checks texture loading in two stages: DDS bytes are first parsed into a description, which needs
 * no GL, and are then uploaded into a global table of reference-counted slots and read back from a
 * real GL context. WriteDds builds the inputs from a pixel function, usually one flat colour per
 * level and face, so that a misplaced level or face shows as a wrong colour. The GL tests share a
 * fixture that works in a temporary directory and creates the render state before the table. They
 * acquire a slot, fetch its GL name, bind that and query GL.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "draw/KITexDDS.h"
#include "draw/QVTexture.h"
#include "graphics/GLTestContext.h"
#include "graphics/RenderState.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {
using namespace nsMkdata;

// The pixel position is ignored, so a level of a face is one flat colour. Reading a single pixel
// is then enough to tell which level and face GL holds.
const tdPixelFn kPalette = [](int level, int face, int, int) { return PaletteColor(level, face); };

// The description of a file; data stays null when it is refused.
std::unique_ptr<clKITEXDDS> Describe(const std::string& file) {
    std::unique_ptr<clKITEXDDS> d(new clKITEXDDS);
    d->getPic_(file.data(), static_cast<unsigned>(file.size()));
    return d;
}

TEST(DdsDescription, FormatRowsAndCutOutFlags) {
    const struct {
        emDdsFormat file;
        int format;
        int cutout;
    } cases[] = {
        {DDS_RGB888, 0, 1},   {DDS_ARGB8888, 1, 0}, {DDS_RGB565, 7, 1}, {DDS_ARGB1555, 8, 1},
        {DDS_ARGB4444, 9, 0}, {DDS_RGB332, 10, 1},  {DDS_DXT1, 3, 1},   {DDS_DXT1A, 4, 1},
        {DDS_DXT3, 5, 1},     {DDS_DXT5, 6, 0},
    };
    for (const auto& c : cases) {
        // Four levels are the full chain of an 8x8 picture: 8, 4, 2 and 1.
        const std::string file = WriteDds(c.file, 8, 8, 4, false, kPalette);
        const std::unique_ptr<clKITEXDDS> held = Describe(file);
        const clKITEXDDS& d = *held;
        ASSERT_NE(d.data, nullptr) << DdsFormatName(c.file);
        EXPECT_EQ(d.format, c.format) << DdsFormatName(c.file);
        EXPECT_EQ(d.alphaCutout, c.cutout) << DdsFormatName(c.file);
        EXPECT_EQ(d.mipCount, 4);
        EXPECT_EQ(d.cubeMap, 0);
    }
    // An unknown FourCC or mask set falls back to 32-bit RGBA without cut-out.
    std::string odd = WriteDds(DDS_DXT5, 8, 8, 1, false, kPalette);
    // 0x54 is the FourCC field: 4 bytes of magic, 72 bytes of header up to the pixel format at
    // 0x4c, then its size and flags.
    std::memcpy(&odd[0x54], "ATI2", 4);
    EXPECT_EQ(Describe(odd)->format, 1);
    EXPECT_EQ(Describe(odd)->alphaCutout, 0);
}

// The background alternates alpha 0 and 255 by column, and one pixel at (5, 2) is replaced. With 0
// or 255 there the picture stays two-valued and the flag is 0; a single 128 turns it to 1. The
// pixel is the 22nd of 64, so a scan that stops after the first row would miss it.
TEST(DdsDescription, AlphaScanFindsPartialAlpha) {
    auto alphaFile = [](uint8_t special) {
        return WriteDds(DDS_ARGB8888, 8, 8, 1, false, [special](int, int, int x, int y) {
            return stRGBA{10, 20, 30, static_cast<uint8_t>(x == 5 && y == 2 ? special : (x % 2) * 255)};
        });
    };
    EXPECT_EQ(Describe(alphaFile(0))->alphaCutout, 0);
    EXPECT_EQ(Describe(alphaFile(255))->alphaCutout, 0);
    EXPECT_EQ(Describe(alphaFile(128))->alphaCutout, 1);
}

// Block formats count 4x4 blocks with both sides rounded up. A 6x6 DXT1 level has 2 * 2 blocks of
// 8 bytes, 32 in all, while a 1x1 DXT5 level still takes one whole block of 16.
TEST(DdsDescription, LevelSizesAndLimits) {
    clKITEXDDS d;
    d.format = 6;
    d.width = d.height = 1;
    EXPECT_EQ(d.levelBytes(0), 16u);  // one DXT5 block
    d.format = 3;
    d.width = 8;
    d.height = 4;
    EXPECT_EQ(d.levelBytes(0), 16u);  // two DXT1 blocks
    d.width = d.height = 6;
    EXPECT_EQ(d.levelBytes(0), 32u);  // partial blocks round up
    d.format = 0;
    d.width = d.height = 3;
    // 3 * 3 pixels of 3 bytes: rows are packed. Padding them to 4 bytes would give 36.
    EXPECT_EQ(d.levelBytes(0), 27u);

    std::string wide = WriteDds(DDS_RGB332, 8192, 1, 1, false, kPalette);
    uint32_t w = 10000;
    // Overwrites the width at 0x10 with 10000. The description limits it to 8192, which at one
    // byte per pixel is also what the file really holds.
    std::memcpy(&wide[0x10], &w, 4);
    EXPECT_EQ(Describe(wide)->width, 8192);
}

TEST(DdsDescription, DamagedFilesAreRefused) {
    // A DXT1 face of 16x16 with five levels takes 128 + 32 + 8 + 8 + 8 = 184 bytes, and six faces
    // follow the 128-byte header. Cutting 8 bytes off the end therefore loses just the 1x1 level
    // of the last face, the smallest loss of a whole block.
    const std::string good = WriteDds(DDS_DXT1, 16, 16, 5, true, kPalette);
    // The undamaged file has to be accepted first, or the refusals below would prove nothing about
    // the damage.
    ASSERT_NE(Describe(good)->data, nullptr);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"header only", good.substr(0, 128)},
        {"short header", good.substr(0, 100)},
        {"last face cut", good.substr(0, good.size() - 8)},
        {"zero width",
         [&] {
             std::string s = good;
             std::memset(&s[0x10], 0, 4);
             return s;
         }()},
        {"absurd mip count",
         [&] {
             std::string s = good;
             uint32_t m = 1000000;
             // 0x1c is the mip count field. The file still has data for five levels, so the count
             // cannot be taken at its word.
             std::memcpy(&s[0x1c], &m, 4);
             return s;
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(c.bytes)->data, nullptr) << c.what;
}

// Fixture for the tests that need GL. Members are built in declaration order and destroyed in
// reverse, so dir must stay above cwd, whose constructor takes its path, and gl stays first so
// that the context outlives the rest.
class TextureTest : public ::testing::Test {
protected:
    TextureTest() : cwd(dir.path()) {}
    void SetUp() override {
        if (!gl.ok()) {
            // A skip in SetUp leaves out the test body, but GoogleTest still calls TearDown, which
            // then finds no table.
            GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        }
        rs.reset(new clRenderState);
        ASSERT_EQ(qvCreateTextureControler(), 1);
    }
    void TearDown() override {
        // The table may be gone already: SetUp may have skipped, or the test may have destroyed it
        // itself, as TableLifeAndAlphaFlags does. Otherwise it goes before the render state, the
        // reverse of SetUp.
        if (qv_control_texture) {
            EXPECT_EQ(qvDestoryTextureControler(), 1);
        }
        rs.reset();
    }
    // Writes a file into the temporary directory and returns the bare name, which works as a
    // relative path because the fixture has made that directory current. The returned string lives
    // until the end of the full expression, so c_str() on it may be passed straight to
    // acquireTexture.
    std::string put(const std::string& name, const std::string& bytes) {
        nsTest::WriteFile(dir.file(name), bytes);
        return name;
    }
    // Takes the binding target, GL_TEXTURE_CUBE_MAP for a cube map, whereas Pixel needs the target
    // of a single face.
    static int Param(int target, int pname) {
        GLint v = 0;
        glGetTexParameteriv(target, pname, &v);
        return v;
    }
    // RGBA of the first pixel of a level of the bound texture.
    static stRGBA Pixel(int target, int level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &h);
        // The buffer starts zeroed and holds at least one pixel. A level that was not uploaded
        // reports size 0 and so comes back as black instead of being read out of bounds.
        std::vector<unsigned char> px(static_cast<size_t>(std::max(w * h, 1)) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return {px[0], px[1], px[2], px[3]};
    }
    // Alpha is left out because several formats store none. The default tolerance of 3 absorbs the
    // rounding of packed and compressed colours.
    static bool Same(const stRGBA& a, const stRGBA& b, int tol = 3) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    nsTest::clGLTestContext gl;
    std::unique_ptr<clRenderState> rs;
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd;
};

TEST_F(TextureTest, EveryFormatUploadsEveryLevelWithItsColours) {
    const struct {
        emDdsFormat file;
        int internalFormat;
    } cases[] = {
        {DDS_RGB888, GL_RGB},
        {DDS_ARGB8888, GL_RGBA},
        {DDS_RGB565, GL_RGB},
        {DDS_ARGB1555, GL_RGBA},
        {DDS_ARGB4444, GL_RGBA},
        {DDS_RGB332, GL_RGB},
        {DDS_DXT1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
        {DDS_DXT1A, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT},
        {DDS_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT},
        {DDS_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
    };
    for (const auto& c : cases) {
        const std::string name = DdsFormatName(c.file);
        // 16x8 with five levels goes 16x8, 8x4, 4x2, 2x1, 1x1, so the shorter side has to stop at
        // 1 while the longer one still shrinks.
        const int slot = clQVTEXCTRL::acquireTexture(
            put(name + ".dds", WriteDds(c.file, 16, 8, 5, false, kPalette)).c_str(), GL_CLAMP_TO_EDGE);
        ASSERT_GE(slot, 0) << name;
        const int tex = clQVTEXCTRL::getTexture(slot);
        ASSERT_GT(tex, 0) << name;
        EXPECT_EQ(qv_control_texture[slot].width, 16);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
        GLint internal = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        EXPECT_EQ(internal, c.internalFormat) << name;
        // Levels have colours of their own, so a wrong byte offset into the file shows up at the
        // first level it affects.
        for (int level = 0; level < 5; ++level) {
            const stRGBA got = Pixel(GL_TEXTURE_2D, level), want = PaletteColor(level, 0);
            EXPECT_TRUE(Same(got, want))
                << name << " level " << level << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
        EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR) << name;
        EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR) << name;
        // The highest level index, one less than the five levels of the file.
        EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL), 4) << name;
        EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE) << name;
        // GL starts a texture with a LOD range of -1000 to 1000 and an anisotropy of 1, so the
        // values expected below must have been set by the load.
        GLfloat lod[2] = {0, 0}, aniso = 0;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, &lod[0]);
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, &lod[1]);
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
        EXPECT_EQ(lod[0], -10.0f) << name;
        EXPECT_EQ(lod[1], 10.0f) << name;
        EXPECT_EQ(aniso, 2.0f) << name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name;
    }
    // The upload leaves the render state as it found it.
    EXPECT_EQ(rs->GetPushDepth(), 0);
    EXPECT_EQ(rs->GetTextureState()[0].enable, false);
}

TEST_F(TextureTest, SampleTexturesAllLoad) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/textures", dir.path(), error)) << error;
    int count = 0;
    for (const char* sub : {"data/model/sample/tex", "data/model/car/othercar", "data/model/stage/sample"}) {
        const nsTest::stRunResult ls = nsTest::Run({"/bin/ls", dir.file(sub)});
        ASSERT_EQ(ls.status, 0);
        size_t start = 0;
        // Splits the listing at newlines. ls ends each name with one, so the last name is not
        // lost, and an empty listing runs the loop zero times.
        for (size_t end; (end = ls.out.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string path = std::string(sub) + "/" + ls.out.substr(start, end - start);
            const int slot = clQVTEXCTRL::acquireTexture(path.c_str(), GL_REPEAT);
            ASSERT_GE(slot, 0) << path;
            // A slot number alone does not prove a load, since missing and damaged files get one
            // too. Their placeholder is 1 pixel wide, which is why the width must be above 1.
            EXPECT_GT(qv_control_texture[slot].width, 1) << path << " holds the placeholder";
            ++count;
        }
    }
    // Keeps the test from passing on empty directories, where the checks in the loop would not
    // run.
    EXPECT_EQ(count, 18);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureTest, LoadedTextureDrawsOnScreen) {
    const int slot = clQVTEXCTRL::acquireTexture(
        put("draw.dds", WriteDds(DDS_DXT1, 16, 16, 5, false, kPalette)).c_str(), GL_REPEAT);
    ASSERT_GT(clQVTEXCTRL::getTexture(slot), 0);
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    // With both matrices at identity, the quad from -1 to 1 covers the whole 64x64 viewport, and
    // the pixel read at (32, 32) lies in its middle.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(clQVTEXCTRL::getTexture(slot)));
    // GL_REPLACE shows the texel as it is; the default mode would multiply it by the current
    // vertex colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glEnd();
    glFinish();
    // Magnified: level 0, red.
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 255, 0, 0));
    glDisable(GL_TEXTURE_2D);
}

// The slots are requested with GL_CLAMP_TO_EDGE, yet GL_REPEAT is expected: for cube maps the wrap
// argument is overridden. One block-compressed and one plain format are tried.
TEST_F(TextureTest, CubeMapsUploadEveryFaceAndRepeat) {
    for (emDdsFormat f : {DDS_DXT1, DDS_RGB888}) {
        const std::string name = std::string("cube_") + DdsFormatName(f) + ".dds";
        const int slot = clQVTEXCTRL::acquireTexture(
            put(name, WriteDds(f, 16, 16, 3, true, kPalette)).c_str(), GL_CLAMP_TO_EDGE);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(clQVTEXCTRL::isCubeMap(slot), 1);
        glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(clQVTEXCTRL::getTexture(slot)));
        for (int face = 0; face < 6; ++face)
            for (int level = 0; level < 3; ++level) {
                // The six face targets are consecutive enum values starting at positive X, in the
                // order in which DDS stores the faces.
                const stRGBA got = Pixel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level);
                EXPECT_TRUE(Same(got, PaletteColor(level, face)))
                    << name << " face " << face << " level " << level;
            }
        EXPECT_EQ(Param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(Param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// NEAREST in the file name selects nearest filtering. With one level the minifying filter must not
// use mipmaps; with several it becomes GL_NEAREST_MIPMAP_LINEAR, which is nearest within a level
// but still blends between two. The third file, without the word, is the control.
TEST_F(TextureTest, NearestNamesFilterNearest) {
    const int one = clQVTEXCTRL::acquireTexture(
        put("a_NEAREST.dds", WriteDds(DDS_ARGB8888, 4, 4, 1, false, kPalette)).c_str(), GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(clQVTEXCTRL::getTexture(one)));
    EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    const int mips = clQVTEXCTRL::acquireTexture(
        put("b_NEAREST.dds", WriteDds(DDS_DXT5, 8, 8, 4, false, kPalette)).c_str(), GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(clQVTEXCTRL::getTexture(mips)));
    EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR);
    EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    const int plain = clQVTEXCTRL::acquireTexture(
        put("c.dds", WriteDds(DDS_ARGB8888, 4, 4, 1, false, kPalette)).c_str(), GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(clQVTEXCTRL::getTexture(plain)));
    EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

// The key is the file name without its directory, so two paths to different files can end in one
// slot, and the first path is the one kept. The count goes 2, 1, 0, and the GL texture is deleted
// at the step to 0.
TEST_F(TextureTest, SlotsAreSharedByFileNameAndReleasedByTheLastHolder) {
    ASSERT_EQ(nsTest::Run({"/bin/mkdir", "-p", dir.file("other")}).status, 0);
    const std::string bytes = WriteDds(DDS_ARGB8888, 4, 4, 1, false, kPalette);
    put("tex.dds", bytes);
    put("other/tex.dds", bytes);
    const int a = clQVTEXCTRL::acquireTexture("tex.dds", GL_REPEAT);
    const int b = clQVTEXCTRL::acquireTexture("other/tex.dds", GL_REPEAT);  // same key
    ASSERT_GE(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qv_control_texture[a].refCount, 2);
    EXPECT_STREQ(qv_control_texture[a].name, "tex.dds");
    EXPECT_STREQ(qv_control_texture[a].path, "tex.dds");
    // Kept in a local because getTexture gives -1 once the slot is free, and the deleted name is
    // still needed for glIsTexture.
    const GLuint tex = static_cast<GLuint>(clQVTEXCTRL::getTexture(a));
    EXPECT_EQ(clQVTEXCTRL::findFreeSlot(), a + 1);

    ASSERT_TRUE(qv_control_texture->dumpFile("dump.txt"));
    // Two holders of one slot make one line in the dump.
    EXPECT_EQ(nsTest::ReadFile(dir.file("dump.txt")), "tex.dds\n");

    clQVTEXCTRL::releaseTexture(a);
    EXPECT_EQ(clQVTEXCTRL::getTexture(a), static_cast<int>(tex));
    clQVTEXCTRL::releaseTexture(a);
    EXPECT_EQ(clQVTEXCTRL::getTexture(a), -1);
    EXPECT_FALSE(glIsTexture(tex));
    EXPECT_STREQ(qv_control_texture[a].name, "");
    clQVTEXCTRL::releaseTexture(a);  // already free: ignored
    // The extra release must not take the count to -1.
    EXPECT_EQ(qv_control_texture[a].refCount, 0);

    // Out-of-range indices answer like an empty slot. This matters because acquireTexture itself
    // returns -1 on failure, and callers may hand that on.
    for (int bad : {-1, 1024, 5000}) {
        EXPECT_EQ(clQVTEXCTRL::getTexture(bad), -1);
        EXPECT_EQ(clQVTEXCTRL::isAlphaCutout(bad), 0);
        EXPECT_EQ(clQVTEXCTRL::isCubeMap(bad), 0);
        clQVTEXCTRL::releaseTexture(bad);
    }
}

TEST_F(TextureTest, FullTableGivesNoSlotAndNoTexture) {
    put("late.dds", WriteDds(DDS_ARGB8888, 4, 4, 1, false, kPalette));
    // Marks all slots as held without loading anything. The names are distinct and none equals
    // late.dds, so the acquire below can neither share a slot nor find a free one.
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i) {
        std::snprintf(qv_control_texture[i].name, clQVTEXCTRL::NAME_SIZE, "t%d", i);
        qv_control_texture[i].refCount = 1;
    }
    EXPECT_EQ(clQVTEXCTRL::findFreeSlot(), clQVTEXCTRL::SLOT_COUNT);
    GLuint probe = 0;
    EXPECT_EQ(clQVTEXCTRL::acquireTexture("late.dds", GL_REPEAT), -1);
    glGenTextures(1, &probe);
    // Relies on the driver handing out texture names from 1 upward in a fresh context.
    EXPECT_EQ(probe, 1u);  // nothing was generated before
    glDeleteTextures(1, &probe);
    EXPECT_EQ(clQVTEXCTRL::getTexture(-1), -1);
    // These slots own no GL texture, so their counts are cleared before TearDown destroys the
    // table.
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i) qv_control_texture[i].refCount = 0;
}

TEST_F(TextureTest, MissingOrDamagedFilesHoldAPlaceholder) {
    std::string truncated = WriteDds(DDS_DXT1, 64, 64, 7, false, kPalette);
    // The full file is 128 + 2744 = 2872 bytes. Half of it, 1436, leaves 1308 bytes of pixels,
    // less than the 2048 that level 0 alone needs.
    truncated.resize(truncated.size() / 2);
    put("cut.dds", truncated);
    put("junk.dds", "not a texture");
    // Larger than the read buffer: refused from disk.
    put("huge.dds", WriteDds(DDS_ARGB8888, 2048, 1025, 1, false, kPalette));
    for (const char* path : {"missing.dds", "cut.dds", "junk.dds", "huge.dds"}) {
        const int slot = clQVTEXCTRL::acquireTexture(path, GL_REPEAT);
        ASSERT_GE(slot, 0) << path;
        const int tex = clQVTEXCTRL::getTexture(slot);
        ASSERT_GT(tex, 0) << path;
        // A failed load is shared by name like a good one, so a second request raises the count
        // instead of taking another slot.
        EXPECT_EQ(clQVTEXCTRL::acquireTexture(path, GL_REPEAT), slot) << path;
        EXPECT_EQ(qv_control_texture[slot].refCount, 2) << path;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
        EXPECT_TRUE(Same(Pixel(GL_TEXTURE_2D, 0), stRGBA{255, 255, 255, 255})) << path;
        EXPECT_EQ(qv_control_texture[slot].width, 1);
        EXPECT_EQ(clQVTEXCTRL::isLoaded(slot), 0) << path;
        clQVTEXCTRL::releaseTexture(slot);
        clQVTEXCTRL::releaseTexture(slot);
        EXPECT_EQ(clQVTEXCTRL::getTexture(slot), -1) << path;
        // The placeholder is a GL texture belonging to the slot, and is deleted with the last of
        // the two releases.
        EXPECT_FALSE(glIsTexture(static_cast<GLuint>(tex))) << path;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A real 1x1 white picture looks like the placeholder in every other field.
TEST_F(TextureTest, LoadedPicturesAreToldFromThePlaceholder) {
    const std::string white = WriteDds(DDS_ARGB8888, 1, 1, 1, false, [](int, int, int, int) {
        return stRGBA{255, 255, 255, 255};
    });
    const int onDisk = clQVTEXCTRL::acquireTexture(put("white.dds", white).c_str(), GL_REPEAT);
    // The name must differ from white.dds: slots are keyed by file name, so an equal one could
    // return the slot from disk.
    const int inMemory = clQVTEXCTRL::acquireTextureFromMemory(
        "mem/white2.dds", white.data(), static_cast<unsigned>(white.size()), GL_REPEAT);
    const int missing = clQVTEXCTRL::acquireTexture("gone.dds", GL_REPEAT);
    // Just the four magic bytes, with no header behind them.
    const int damaged = clQVTEXCTRL::acquireTextureFromMemory("mem/bad.dds", "DDS ", 4, GL_REPEAT);
    EXPECT_EQ(qv_control_texture[onDisk].width, 1);
    EXPECT_EQ(clQVTEXCTRL::isLoaded(onDisk), 1);
    EXPECT_EQ(clQVTEXCTRL::isLoaded(inMemory), 1);
    EXPECT_EQ(clQVTEXCTRL::isLoaded(missing), 0);
    EXPECT_EQ(clQVTEXCTRL::isLoaded(damaged), 0);
    // A freed slot takes the state of whatever is loaded into it next.
    clQVTEXCTRL::releaseTexture(missing);
    EXPECT_EQ(clQVTEXCTRL::isLoaded(missing), 0);
    // The freed slot is the lowest free one, so the next new name lands in it. The state is
    // checked in both directions, placeholder to picture and back, to show that nothing is left
    // over from the previous holder.
    EXPECT_EQ(clQVTEXCTRL::acquireTexture(put("later.dds", white).c_str(), GL_REPEAT), missing);
    EXPECT_EQ(clQVTEXCTRL::isLoaded(missing), 1);
    clQVTEXCTRL::releaseTexture(missing);
    EXPECT_EQ(clQVTEXCTRL::acquireTexture("gone2.dds", GL_REPEAT), missing);
    EXPECT_EQ(clQVTEXCTRL::isLoaded(missing), 0);
    for (int slot : {-1, static_cast<int>(clQVTEXCTRL::SLOT_COUNT), 1000})
        EXPECT_EQ(clQVTEXCTRL::isLoaded(slot), 0) << slot;
}

TEST_F(TextureTest, UploadsFromMemoryLeaveTheBufferAlone) {
    const std::string bytes = WriteDds(DDS_ARGB4444, 8, 8, 1, false, kPalette);
    const std::string copy = bytes;
    const int slot = clQVTEXCTRL::acquireTextureFromMemory("mem/x_NEAREST.dds", bytes.data(),
                                                           static_cast<unsigned>(bytes.size()), GL_REPEAT);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(bytes, copy);
    // The slot keeps no pointer to the pixels after the upload, so it does not depend on the
    // caller's buffer staying alive.
    EXPECT_EQ(qv_control_texture[slot].pixels, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(clQVTEXCTRL::getTexture(slot)));
    // Four bits per channel give steps of 255 / 15 = 17, hence the wider tolerance.
    EXPECT_TRUE(Same(Pixel(GL_TEXTURE_2D, 0), PaletteColor(0, 0), 17));
    EXPECT_EQ(Param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
}

TEST_F(TextureTest, TableLifeAndAlphaFlags) {
    EXPECT_EQ(qvCreateTextureControler(), 0);  // one table only
    put("bin.dds", WriteDds(DDS_ARGB8888, 4, 4, 1, false, [](int, int, int x, int) {
            return stRGBA{1, 2, 3, static_cast<uint8_t>(x % 2 ? 255 : 0)};
        }));
    put("half.dds", WriteDds(DDS_ARGB8888, 4, 4, 1, false, [](int, int, int, int) {
            return stRGBA{1, 2, 3, 128};
        }));
    EXPECT_EQ(clQVTEXCTRL::isAlphaCutout(clQVTEXCTRL::acquireTexture("bin.dds", GL_REPEAT)), 0);
    const int half = clQVTEXCTRL::acquireTexture("half.dds", GL_REPEAT);
    EXPECT_EQ(clQVTEXCTRL::isAlphaCutout(half), 1);
    const GLuint tex = static_cast<GLuint>(clQVTEXCTRL::getTexture(half));
    // Destroying the table also deletes textures that are still held: half has not been released
    // here.
    EXPECT_EQ(qvDestoryTextureControler(), 1);
    EXPECT_FALSE(glIsTexture(tex));
    EXPECT_EQ(qvDestoryTextureControler(), 0);
    // half.dds is still on disk and loaded before, so -1 comes from the absence of a table.
    EXPECT_EQ(clQVTEXCTRL::acquireTexture("half.dds", GL_REPEAT), -1);
    EXPECT_EQ(clQVTEXCTRL::getTexture(0), -1);
}

}  // namespace

namespace {
// No file row gives the 8-bit intensity format; a description can still name it.
TEST_F(TextureTest, IntensityRowTakesSingleChannelPixels) {
    // A 128-byte header followed by four one-byte pixels, 2x2. A row is 2 bytes, so an unpack
    // alignment of 4 would place the second row beyond the end of the buffer.
    std::string file(128 + 4, '\0');
    file[128] = static_cast<char>(200);
    file[129] = file[130] = file[131] = static_cast<char>(200);
    clKITEXDDS d;
    // The description points into file, which is declared first and therefore outlives it.
    d.data = file.data();
    d.size = static_cast<unsigned>(file.size());
    d.width = d.height = 2;
    d.mipCount = 1;
    d.format = 2;
    qv_control_texture->loadTextureData(d, "i.dds", "i.dds", 0, true, false, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(clQVTEXCTRL::getTexture(0)));
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GL_INTENSITY);
    const stRGBA px = Pixel(GL_TEXTURE_2D, 0);
    // GL returns an intensity texture as RGBA with the value in red and zero in green and blue, so
    // red alone is compared.
    EXPECT_NEAR(px.r, 200, 3) << int(px.r) << "," << int(px.g) << "," << int(px.b) << "," << int(px.a);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
}  // namespace
