/*
 * Reads a 24 or 32 bit Windows bitmap into a GL texture and draws it over the whole viewport until
 * a button ends the screen. The constructor turns the monitor's 3D off and calls LoadData, which
 * has Parse check and unpack the file and then uploads the rows. Draw takes the texture name from
 * the pimpl, and the destructor deletes that texture and puts the 3D setting back. A texture name
 * of 0 stands for "no picture" throughout, so a failed load still leaves a screen that runs and
 * can be left. Loading, drawing and destruction all call GL and need its context current.
 */
#include "debug/SeqVMJSampleTest.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "debug/DebugScreen.h"
#include "draw/Monitor3D.h"
#include "graphics/DrawScreen.h"
#include "graphics/RenderState.h"

namespace nsVMJBitmap {

namespace {
constexpr size_t kFileHeader = 14;
// Keeps the size arithmetic and the allocation bounded: 16384 pixels of 4 bytes in 16384 rows come
// to 1 GiB at most.
constexpr int kMaxSide = 16384;

// Built from single bytes, so neither the host's byte order nor the pointer's alignment matters.
// The shifts are done unsigned, and the cast brings the sign back: FE FF FF FF reads as -2.
int32_t Le32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
int16_t Le16(const uint8_t* p) { return int16_t(uint16_t(p[0]) | uint16_t(p[1]) << 8); }
}  // namespace

bool Parse(const std::vector<uint8_t>& file, stBitmap* out, std::ostream& log) {
    // The header size field must be inside the file before it is read on the next lines.
    if (file.size() < kFileHeader + 4) return false;
    const uint8_t* b = file.data();
    const uint32_t headerSize = uint32_t(Le32(b + kFileHeader));
    if (headerSize != 12 && headerSize != 40) return false;
    // With the whole header present, the fixed offsets below need no checks of their own: the
    // furthest read ends at byte 46 of 54, or at 26 of 26 for the short header.
    if (file.size() < kFileHeader + headerSize) return false;
    int64_t width, height;
    int bpp;
    if (headerSize == 12) {
        width = Le16(b + 18);
        height = Le16(b + 20);
        bpp = Le16(b + 24);
    } else {
        width = Le32(b + 18);
        height = Le32(b + 22);
        bpp = Le16(b + 28);
        log << width << ", " << height << " : " << Le32(b + 34) << " : " << Le32(b + 38) << ", "
            << Le32(b + 42) << " : " << std::endl;
    }
    if (bpp != 24 && bpp != 32) return false;
    // A negative height marks rows stored from the top. Height is 64 bits wide, so negating even
    // the smallest 32-bit value cannot overflow.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    // Rows are rounded up to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, stored
    // as 16.
    const int64_t stride = (width * (bpp / 8) + 3) / 4 * 4;
    const int64_t need = stride * height;
    // The pixels start right after the header; the file header's offset is not used.
    const size_t start = kFileHeader + headerSize;
    // The subtraction cannot wrap, because the header check above proved the file at least `start`
    // bytes long.
    if (int64_t(file.size() - start) < need) return false;
    out->width = int(width);
    out->height = int(height);
    out->bpp = bpp;
    out->pixels.assign(file.begin() + long(start), file.begin() + long(start + size_t(need)));
    // Swaps row r with its mirror until the middle. With 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    if (topDown) {
        std::vector<uint8_t> row(static_cast<size_t>(stride));
        for (int64_t r = 0; r < height / 2; ++r) {
            uint8_t* a = out->pixels.data() + r * stride;
            uint8_t* z = out->pixels.data() + (height - 1 - r) * stride;
            std::memcpy(row.data(), a, size_t(stride));
            std::memcpy(a, z, size_t(stride));
            std::memcpy(z, row.data(), size_t(stride));
        }
    }
    return true;
}

}  // namespace nsVMJBitmap

struct clSeqVMJSampleTestThread::stPimpl {
    unsigned texture = 0;
    bool saved3D = false;
};

const char* const clSeqVMJSampleTestThread::PATTERN_FILE = "data/other/vmj5view_test_pattern.bmp";

clSeqVMJSampleTestThread::clSeqVMJSampleTestThread() : m_p(new stPimpl) {
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) {
        // The setting must be read before it is switched off, as the destructor writes this value
        // back.
        m_p->saved3D = monitor->Use3D();
        monitor->SetUse3D(false);
    }
    // A missing or bad picture is only reported; Draw then shows a plain white quad.
    if (!LoadData()) std::cout << "texture load failer - seq/seq_vmj_sample_test. 152" << std::endl;
}

clSeqVMJSampleTestThread::~clSeqVMJSampleTestThread() {
    if (m_p->texture) glDeleteTextures(1, &m_p->texture);
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->SetUse3D(m_p->saved3D);
}

unsigned clSeqVMJSampleTestThread::Texture() const { return m_p->texture; }

bool clSeqVMJSampleTestThread::LoadData() {
    std::ifstream in(PATTERN_FILE, std::ios::binary);
    // The old texture goes before the file is looked at, so after a failed reload Texture()
    // returns 0 and not the earlier picture.
    if (m_p->texture) {
        glDeleteTextures(1, &m_p->texture);
        m_p->texture = 0;
    }
    if (!in) return false;
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nsVMJBitmap::stBitmap bitmap;
    if (!nsVMJBitmap::Parse(file, &bitmap, std::cout)) return false;
    clRenderState* rs = clRenderState::getInstance();
    // The binding query and the upload below act on the active unit, so unit 0 is selected first,
    // through the render state where there is one.
    if (rs)
        rs->SetActiveTexture(GL_TEXTURE0);
    else
        glActiveTexture(GL_TEXTURE0);
    // The upload binds the texture behind the render state's cache; the unit's
    // binding goes back as it was, so the cache still tells the truth.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &m_p->texture);
    glBindTexture(GL_TEXTURE_2D, m_p->texture);
    const bool alpha = bitmap.bpp == 32;
    // Matches the four-byte row padding that Parse guarantees; a different alignment left by
    // another upload could shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Bitmap pixels are stored blue first, hence the BGR and BGRA source formats. Only a 32-bit
    // file brings an alpha channel.
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : GL_RGB, bitmap.width, bitmap.height, 0,
                 alpha ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL's default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest sampling also keeps neighbouring pixels, which belong to different
    // views, from being blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return true;
}

void clSeqVMJSampleTestThread::Run(void*) {
    for (;;) {
        if (nsDebugScreen::Button(2) || nsDebugScreen::Button(4)) return;
        Yield();
    }
}

void clSeqVMJSampleTestThread::Draw() {
    // Fixed-function texturing: no shader program of an earlier pass.
    GLint program = 0;
    // Remembered so that the last line of Draw can hand the caller its program back.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // With the model-view matrix at identity, coordinates from 0 to 1 cover the viewport, the
    // origin at the bottom left.
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    quad.texture = int(m_p->texture);
    if (clRenderState* rs = clRenderState::getInstance()) {
        // Every switch goes through the render state: the passes after this
        // one (the main buffer's flip among them) send only what differs from
        // its cache, so a texture or test changed behind it would stay wrong.
        rs->Push();
        stTextureState t = rs->GetTextureState();
        // All units go off first, since a texture left on a higher unit would be combined with the
        // picture.
        for (int u = 0; u < stTextureState::UNIT_COUNT; ++u) t[u].enable = false;
        t[0].enable = m_p->texture != 0;
        t[0].bind_type = GL_TEXTURE_2D;
        t[0].bind_id = int(m_p->texture);
        t[0].tex_env = GL_MODULATE;
        // Generated coordinates would replace the quad's own.
        t[0].b.is_gen_s = t[0].b.is_gen_t = t[0].b.is_gen_r = 0;
        stWriteState w = rs->GetWriteState();
        w.b.is_depth_test = 0;
        w.b.is_alpha_test = 0;
        w.b.is_cull = 0;
        w.b.is_color_mask_r = w.b.is_color_mask_g = w.b.is_color_mask_b = w.b.is_color_mask_a = 1;
        stColorState c = rs->GetColorState();
        c.b.is_color_blend = 0;
        c.b.is_color_material = 0;
        // White leaves the texels as they are under GL_MODULATE (0.4 x 1.0 = 0.4), and is what
        // shows when no texture is loaded.
        for (float& k : c.color) k = 1.0f;
        rs->SetTextureState(t);
        rs->SetWriteState(w);
        rs->SetColorState(c);
        // Lighting would put a computed colour in place of the white set below.
        rs->SetLighting(false);
        rs->Setup();
        // The render state leaves its last unit active; the quad's coordinates go to unit 0.
        rs->SetActiveTexture(GL_TEXTURE0);
        // The colour the cache now holds, in case a pass set GL's behind it.
        glColor4f(1, 1, 1, 1);
        quad.drawVertices();
        rs->Pop();
        // Pop brings the saved states back in the render state; Setup runs again so that GL
        // follows them.
        rs->Setup();
    } else {
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        if (m_p->texture) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, m_p->texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }
        glColor4f(1, 1, 1, 1);
        quad.drawVertices();
        if (m_p->texture) {
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
        }
    }
    // Each matrix mode has its own stack, so each pop needs its mode selected first. The
    // model-view mode is left current.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glUseProgram(static_cast<GLuint>(program));
}

int SeqVMJSampleTest() { return nsDebugScreen::Run<clSeqVMJSampleTestThread>(); }
