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
constexpr int kMaxSide = 16384;

int32_t Le32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
int16_t Le16(const uint8_t* p) { return int16_t(uint16_t(p[0]) | uint16_t(p[1]) << 8); }
}  // namespace

bool Parse(const std::vector<uint8_t>& file, stBitmap* out, std::ostream& log) {
    if (file.size() < kFileHeader + 4) return false;
    const uint8_t* b = file.data();
    const uint32_t headerSize = uint32_t(Le32(b + kFileHeader));
    if (headerSize != 12 && headerSize != 40) return false;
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
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    const int64_t stride = (width * (bpp / 8) + 3) / 4 * 4;
    const int64_t need = stride * height;
    // The pixels start right after the header; the file header's offset is not used.
    const size_t start = kFileHeader + headerSize;
    if (int64_t(file.size() - start) < need) return false;
    out->width = int(width);
    out->height = int(height);
    out->bpp = bpp;
    out->pixels.assign(file.begin() + long(start), file.begin() + long(start + size_t(need)));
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
        m_p->saved3D = monitor->Use3D();
        monitor->set3D(false);
    }
    if (!LoadData()) std::cout << "texture load failer - seq/seq_vmj_sample_test. 152" << std::endl;
}

clSeqVMJSampleTestThread::~clSeqVMJSampleTestThread() {
    if (m_p->texture) glDeleteTextures(1, &m_p->texture);
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->set3D(m_p->saved3D);
}

unsigned clSeqVMJSampleTestThread::Texture() const { return m_p->texture; }

bool clSeqVMJSampleTestThread::LoadData() {
    std::ifstream in(PATTERN_FILE, std::ios::binary);
    if (m_p->texture) {
        glDeleteTextures(1, &m_p->texture);
        m_p->texture = 0;
    }
    if (!in) return false;
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nsVMJBitmap::stBitmap bitmap;
    if (!nsVMJBitmap::Parse(file, &bitmap, std::cout)) return false;
    clRenderState* rs = clRenderState::getInstance();
    if (rs)
        rs->SetActiveTexture(GL_TEXTURE0);
    else
        glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glGenTextures(1, &m_p->texture);
    glBindTexture(GL_TEXTURE_2D, m_p->texture);
    const bool alpha = bitmap.bpp == 32;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : GL_RGB, bitmap.width, bitmap.height, 0,
                 alpha ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    // The texture binding and enable went behind the render state's cache.
    if (rs) rs->Setup();
    return true;
}

void clSeqVMJSampleTestThread::Run(void*) {
    for (;;) {
        if (nsDebugScreen::Button(2) || nsDebugScreen::Button(4)) return;
        Yield();
    }
}

void clSeqVMJSampleTestThread::Draw() {
    clRenderState* rs = clRenderState::getInstance();
    if (rs) {
        rs->Push();
        rs->SetLighting(false);
        rs->Setup();
    }
    // Fixed-function texturing: no shader program of an earlier pass.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    quad.texture = int(m_p->texture);
    // The render state's set-up leaves its last unit active; the quad's
    // coordinates go to unit 0.
    if (rs)
        rs->SetActiveTexture(GL_TEXTURE0);
    else
        glActiveTexture(GL_TEXTURE0);
    if (m_p->texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_p->texture);
    }
    glColor4f(1, 1, 1, 1);
    quad.drawVertices();
    if (m_p->texture) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glUseProgram(static_cast<GLuint>(program));
    if (rs) {
        rs->Pop();
        rs->Setup();
    }
}

int SeqVMJSampleTest() { return nsDebugScreen::Run<clSeqVMJSampleTestThread>(); }
