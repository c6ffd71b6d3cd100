/*
 * Imitates a V4L2 capture device in memory, so that code written against the camera driver's
 * device calls can run without a camera. The calls share one state object and follow the driver's
 * usual order: a look-up that finds the node, open, format, REQBUFS to create the buffers, mmap,
 * QBUF, STREAMON, then DQBUF and QBUF in turn. DQBUF draws the next test picture straight into the
 * memory that mmap handed out. Fault settings are read when a call needs them, so a change in
 * mid-run shows at the next such call.
 */
#include "camsim/CamSim.h"

#include <errno.h>
#include <linux/videodev2.h>
#include <sys/mman.h>

#include <cstring>
#include <string>

#include "system/SettingValue.h"

namespace {
// YUYV spends two bytes on a pixel: a line is 640 * 2 = 1280 bytes and a frame 1280 * 480 =
// 614400.
const int W = 640, H = 480, LINE = W * 2, FRAME = LINE * H;
// A made-up descriptor: close, ioctl and mmap only compare against it, and no system call receives
// it.
const int FAKE_FD = 4242;
}  // namespace

struct clCamSim::stPimpl {
    stFaults faults;
    bool moving = true;
    int framesReady = -1;
    int lookups = 0;
    bool open = false;
    bool streaming = false;
    uint32_t buffers = 0;
    uint32_t length = 0;
    std::vector<std::vector<unsigned char>> memory;
    // Both run parallel to memory, one entry per buffer; queued marks the buffers that DQBUF may
    // hand out.
    std::vector<bool> mapped, queued;
    // Neither closing nor restarting the stream resets frame or served, so the bar carries on from
    // where it was.
    int frame = 0;
    int served = 0;
    // Equals the buffer count after the last buffer was served, so DQBUF takes it modulo that
    // count.
    size_t nextQueued = 0;
};

clCamSim::clCamSim() : m_p(new stPimpl) {}
clCamSim::~clCamSim() = default;
clCamSim::stFaults& clCamSim::faults() { return m_p->faults; }
void clCamSim::setMoving(bool moving) { m_p->moving = moving; }
void clCamSim::setFramesReady(int frames) { m_p->framesReady = frames; }
bool clCamSim::isOpen() const { return m_p->open; }
int clCamSim::framesServed() const { return m_p->served; }

int clCamSim::mappedBuffers() const {
    int n = 0;
    for (bool b : m_p->mapped) n += b;
    return n;
}

void clCamSim::Generate(int frame, bool moving, unsigned char* yuyv) {
    // Quadrants: top left red, top right green, bottom left blue, bottom right grey.
    static const unsigned char QUAD[4][3] = {{82, 90, 240}, {145, 54, 34}, {41, 240, 110}, {128, 128, 128}};
    // The bar moves 8 pixels a frame and starts again after 640 / 8 = 80 frames; frame 3 puts it
    // at x 24 to 39. When not moving it sits at -100, wholly left of the picture, so no pixel
    // matches.
    const int bar = moving ? (frame * 8) % W : -100;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; x += 2) {
            // Row 300, column 100 gives 1 * 2 + 0 = 2, the blue entry.
            const unsigned char* q = QUAD[(y >= H / 2) * 2 + (x >= W / 2)];
            unsigned char* p = yuyv + y * LINE + x * 2;
            const bool white = x >= bar && x < bar + 16;
            // Four bytes hold two pixels as Y U Y V; the pair shares one U and V, which is why x
            // steps by 2.
            p[0] = p[2] = white ? 235 : q[0];
            p[1] = white ? 128 : q[1];
            p[3] = white ? 128 : q[2];
        }
}

bool clCamSim::isCharDevice(const char* path) {
    if (std::string(path) != "/dev/video0") return false;
    // The count rises after the comparison: with nodeAfterLookups at 2, the first two look-ups
    // fail and the third succeeds.
    return m_p->lookups++ >= m_p->faults.nodeAfterLookups;
}

int clCamSim::open(const char* path, int) {
    // The count passes nodeAfterLookups only once a look-up has returned true, so opening without
    // looking first gives ENOENT even at the default of 0.
    if (std::string(path) != "/dev/video0" || m_p->lookups <= m_p->faults.nodeAfterLookups) {
        errno = ENOENT;
        return -1;
    }
    m_p->open = true;
    return FAKE_FD;
}

int clCamSim::close(int fd) {
    if (fd != FAKE_FD || !m_p->open) {
        errno = EBADF;
        return -1;
    }
    // Buffers and mappings outlive the close, so mappedBuffers still shows what the caller has not
    // unmapped.
    m_p->open = false;
    m_p->streaming = false;
    return 0;
}

int clCamSim::ioctl(int fd, unsigned long request, void* arg) {
    stPimpl& P = *m_p;
    if (fd != FAKE_FD || !P.open) {
        errno = EBADF;
        return -1;
    }
    // An interrupted request changes nothing but its own counter, so the caller can repeat it
    // unchanged. With a count of 2, two calls give EINTR and the third goes through.
    auto it = P.faults.interrupts.find(request);
    if (it != P.faults.interrupts.end() && it->second > 0) {
        --it->second;
        errno = EINTR;
        return -1;
    }
    switch (request) {
        case VIDIOC_QUERYCAP: {
            auto* c = static_cast<v4l2_capability*>(arg);
            std::strcpy(reinterpret_cast<char*>(c->driver), "camsim");
            c->capabilities = V4L2_CAP_VIDEO_CAPTURE | (P.faults.noStreaming ? 0 : V4L2_CAP_STREAMING);
            return 0;
        }
        case VIDIOC_CROPCAP: {
            auto* c = static_cast<v4l2_cropcap*>(arg);
            c->defrect = {0, 0, W, H};
            c->bounds = c->defrect;
            return 0;
        }
        case VIDIOC_S_CROP:
            if (P.faults.cropErrno) {
                errno = P.faults.cropErrno;
                return -1;
            }
            return 0;
        case VIDIOC_S_FMT: {
            auto* f = static_cast<v4l2_format*>(arg);
            f->fmt.pix.width = P.faults.reportedWidth;
            f->fmt.pix.height = H;
            // At 0 the format the caller asked for stays in the structure and reads as accepted.
            if (P.faults.pixelFormat) f->fmt.pix.pixelformat = P.faults.pixelFormat;
            // A padding of 64 reports 1280 + 64 = 1344 bytes a line and 1344 * 480 = 645120 for
            // the image.
            f->fmt.pix.bytesperline = f->fmt.pix.width * 2 + P.faults.linePadding;
            f->fmt.pix.sizeimage = f->fmt.pix.bytesperline * H;
            return 0;
        }
        case VIDIOC_REQBUFS: {
            auto* r = static_cast<v4l2_requestbuffers*>(arg);
            // Overwrites the count the caller asked for; the caller has to read back how many
            // buffers it got.
            r->count = P.faults.grantedBuffers;
            P.buffers = r->count;
            P.length = P.faults.bufferLength;
            // The buffer contents are set up anew here, so addresses from earlier mmap calls must
            // not be used after another REQBUFS.
            P.memory.assign(P.buffers, std::vector<unsigned char>(P.length));
            P.mapped.assign(P.buffers, false);
            P.queued.assign(P.buffers, false);
            return 0;
        }
        case VIDIOC_QUERYBUF: {
            auto* b = static_cast<v4l2_buffer*>(arg);
            if (b->index >= P.buffers) {
                errno = EINVAL;
                return -1;
            }
            b->length = P.length;
            // The offset is only a token that mmap divides by the same step: buffer 1 gets
            // 0x100000 and comes back as index 1. Change both places together.
            b->m.offset = b->index * 0x100000u;
            return 0;
        }
        case VIDIOC_QBUF: {
            auto* b = static_cast<v4l2_buffer*>(arg);
            if (b->index >= P.buffers) {
                errno = EINVAL;
                return -1;
            }
            P.queued[b->index] = true;
            return 0;
        }
        case VIDIOC_STREAMON:
            P.streaming = true;
            return 0;
        case VIDIOC_STREAMOFF:
            P.streaming = false;
            return 0;
        case VIDIOC_DQBUF: {
            auto* b = static_cast<v4l2_buffer*>(arg);
            // After STREAMOFF the queue is returned, then the driver reports EINVAL.
            size_t i = 0;
            while (i < P.queued.size() && !P.queued[(P.nextQueued + i) % P.queued.size()]) ++i;
            // The search starts at nextQueued and wraps, so buffers are served in turn. It also
            // ends here when there are no buffers at all, before any modulo by zero.
            if (i == P.queued.size()) {
                errno = P.streaming ? EAGAIN : EINVAL;
                return -1;
            }
            const size_t idx = (P.nextQueued + i) % P.queued.size();
            if (P.streaming) {
                // Checked before the queued mark is cleared, so the buffer stays queued for the
                // next try. A negative count is never lowered and so never runs out.
                if (P.framesReady == 0) {
                    errno = EAGAIN;
                    return -1;
                }
                if (P.framesReady > 0) --P.framesReady;
                // Generate writes a whole frame, so a shorter buffer is left unfilled rather than
                // overrun.
                if (P.length >= static_cast<uint32_t>(FRAME))
                    Generate(P.frame, P.moving, P.memory[idx].data());
                ++P.frame;
                ++P.served;
            }
            P.queued[idx] = false;
            P.nextQueued = idx + 1;
            b->index = static_cast<__u32>(idx);
            b->bytesused = P.streaming ? FRAME : 0;
            if (P.streaming && P.faults.badIndexFrames > 0) {
                --P.faults.badIndexFrames;
                P.queued[idx] = true;  // the driver keeps it; the host sees a bogus index
                b->index = 99;
            }
            return 0;
        }
        default:
            errno = ENOTTY;
            return -1;
    }
}

void* clCamSim::mmap(size_t length, int, int, int fd, long offset) {
    stPimpl& P = *m_p;
    const size_t idx = static_cast<size_t>(offset) / 0x100000u;
    // A negative offset becomes a huge index in the cast above and fails the range check, as does
    // a buffer that REQBUFS has not created.
    if (fd != FAKE_FD || P.faults.failMmap || idx >= P.buffers || length > P.length) return MAP_FAILED;
    P.mapped[idx] = true;
    return P.memory[idx].data();
}

int clCamSim::munmap(void* address, size_t) {
    // The address must be the start that mmap returned; the length is not looked at.
    for (size_t i = 0; i < m_p->memory.size(); ++i)
        if (m_p->memory[i].data() == address) {
            m_p->mapped[i] = false;
            return 0;
        }
    errno = EINVAL;
    return -1;
}

bool nsCamSim::InstallFromSetting(const char* configPath) {
    std::string source;
    if (!ReadSettingValue(configPath, "CAMERA_SOURCE", &source) || source != "generated") return false;
    // Static, so the device passed to set outlives this call. Later calls install the same camera
    // again.
    static clCamSim l_camera;
    clUVCCameraDevice::set(&l_camera);
    return true;
}
