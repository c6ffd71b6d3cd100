#include "system/UVC/drUVCCamera.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "system/UVC/UVCCameraDevice.h"

namespace {

const char* const DEVICE_NODE = "/dev/video0";
const int FRAME_BYTES = DR_UVCCAMERA_WIDTH * DR_UVCCAMERA_HEIGHT * 2;
const int LINE_BYTES = DR_UVCCAMERA_WIDTH * 2;
const int RETRY_LIMIT = 600;     // calls of one initialisation step, frames with a bad buffer
const int EINTR_REPEATS = 4096;  // a streaming request interrupted in a row
const int DRAIN_LIMIT = 2048;
const int DONE = 9;

struct stBuffer {
    void* start;
    size_t length;
};

struct stRect {
    int32_t left, top, width, height;
};

}  // namespace

int dr_uvccamera_fd = -1;
int dr_uvccamera_init_step = 0;
int dr_uvccamera_init_retry = 0;
int dr_uvccamera_init_loops = 0;
stRect dr_uvccamera_init_v4l2_cropcap_defrect = {0, 0, 0, 0};
int dr_uvccamera_buffer_num = 0;
stBuffer* dr_uvccamera_buffer_ptr = nullptr;
int dr_uvccamera_streaming = 0;
int dr_uvccamera_value_error = 0;
int dr_uvccamera_trim_left = 0;
int dr_uvccamera_trim_top = 0;
int dr_uvccamera_trim_width = DR_UVCCAMERA_WIDTH;
int dr_uvccamera_trim_height = DR_UVCCAMERA_HEIGHT;
unsigned char dr_uvccamera_rgbimage_buffer[DR_UVCCAMERA_WIDTH * DR_UVCCAMERA_HEIGHT * 3];

namespace {

clUVCCameraDevice& Dev() { return clUVCCameraDevice::get(); }

// A streaming request, repeated while it is interrupted. *interrupted tells
// whether every attempt was.
int Xioctl(unsigned long request, void* arg, bool* interrupted) {
    for (int i = 0; i < EINTR_REPEATS; ++i) {
        const int r = Dev().ioctl(dr_uvccamera_fd, request, arg);
        if (r != -1 || errno != EINTR) {
            *interrupted = false;
            return r;
        }
    }
    *interrupted = true;
    errno = EINTR;
    return -1;
}

void CloseDevice() {
    if (dr_uvccamera_fd != -1) Dev().close(dr_uvccamera_fd);
    dr_uvccamera_fd = -1;
}

void FreeBuffers() {
    if (dr_uvccamera_buffer_ptr) {
        for (int i = 0; i < dr_uvccamera_buffer_num; ++i)
            if (dr_uvccamera_buffer_ptr[i].start)
                Dev().munmap(dr_uvccamera_buffer_ptr[i].start, dr_uvccamera_buffer_ptr[i].length);
        std::free(dr_uvccamera_buffer_ptr);
    }
    dr_uvccamera_buffer_ptr = nullptr;
    dr_uvccamera_buffer_num = 0;
}

void CloseAfterFault() {
    if (dr_uvccamera_streaming && dr_uvccamera_fd != -1) {
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        bool interrupted;
        Xioctl(VIDIOC_STREAMOFF, &type, &interrupted);
    }
    dr_uvccamera_streaming = 0;
    FreeBuffers();
    CloseDevice();
    dr_uvccamera_init_step = DONE;
    dr_uvccamera_value_error = 0;
}

// A failed request of steps 3-8: interrupted ones are tried again next call.
int RetryOrFail() {
    const int interrupted = errno == EINTR;
    if (interrupted && ++dr_uvccamera_init_retry < RETRY_LIMIT) return 0;
    CloseDevice();
    dr_uvccamera_init_step = DONE;
    return 1;
}

int Fail() {
    CloseDevice();
    dr_uvccamera_init_step = DONE;
    return 1;
}

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

inline unsigned char* PutPixel(unsigned char* out, int y, int u, int v) {
    const int Y = 512 * y;
    out[0] = static_cast<unsigned char>(Clamp255((Y + 718 * (v - 128)) >> 9));
    out[1] = static_cast<unsigned char>(Clamp255((Y - 176 * (u - 128) - 366 * (v - 128)) >> 9));
    out[2] = static_cast<unsigned char>(Clamp255((Y + 906 * (u - 128)) >> 9));
    return out + 3;
}

}  // namespace

void drUVCCameraConvert(const unsigned char* yuyv, unsigned char* rgb, int left, int top, int width,
                        int height) {
    if (width <= 0 || height <= 0) return;
    const int end = left + width;
    for (int r = 0; r < height; ++r) {
        const unsigned char* row = yuyv + static_cast<size_t>(top + r) * LINE_BYTES;
        unsigned char* out = rgb + static_cast<size_t>(r) * width * 3;
        if (left & 1) {
            const unsigned char* p = row + (left & ~1) * 2;
            out = PutPixel(out, p[2], p[1], p[3]);
        }
        for (int col = (left + 1) & ~1; col < (end & ~1); col += 2) {
            const unsigned char* p = row + col * 2;
            out = PutPixel(out, p[0], p[1], p[3]);
            out = PutPixel(out, p[2], p[1], p[3]);
        }
        if (end & 1) {
            const unsigned char* p = row + (end & ~1) * 2;
            PutPixel(out, p[0], p[1], p[3]);
        }
    }
}

void drUVCCameraInit() {
    dr_uvccamera_fd = -1;
    dr_uvccamera_init_step = 0;
    dr_uvccamera_init_retry = 0;
    dr_uvccamera_init_loops = 0;
    dr_uvccamera_init_v4l2_cropcap_defrect = {0, 0, 0, 0};
    dr_uvccamera_buffer_num = 0;
    dr_uvccamera_buffer_ptr = nullptr;
    dr_uvccamera_streaming = 0;
    dr_uvccamera_value_error = 0;
    dr_uvccamera_trim_left = 0;
    dr_uvccamera_trim_top = 0;
    dr_uvccamera_trim_width = DR_UVCCAMERA_WIDTH;
    dr_uvccamera_trim_height = DR_UVCCAMERA_HEIGHT;
}

int drUVCCameraInitProgress() {
    for (;;) {
        const int fd = dr_uvccamera_fd;
        switch (dr_uvccamera_init_step) {
            case 0:
                dr_uvccamera_init_retry = 0;
                break;
            case 1:
                // The node may still be appearing after the camera was plugged in.
                if (!Dev().isCharDevice(DEVICE_NODE)) {
                    if (++dr_uvccamera_init_retry >= RETRY_LIMIT) {
                        dr_uvccamera_init_step = DONE;
                        return 1;
                    }
                    return 0;
                }
                break;
            case 2:
                dr_uvccamera_fd = Dev().open(DEVICE_NODE, O_RDWR | O_NONBLOCK);
                if (dr_uvccamera_fd == -1) {
                    dr_uvccamera_init_step = DONE;
                    return 1;
                }
                break;
            case 3: {
                v4l2_capability cap;
                std::memset(&cap, 0, sizeof cap);
                if (Dev().ioctl(fd, VIDIOC_QUERYCAP, &cap) == -1) return RetryOrFail();
                if (!(cap.capabilities & V4L2_CAP_VIDEO_CAPTURE) || !(cap.capabilities & V4L2_CAP_STREAMING))
                    return Fail();
                break;
            }
            case 4: {
                v4l2_cropcap cc;
                std::memset(&cc, 0, sizeof cc);
                cc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                if (Dev().ioctl(fd, VIDIOC_CROPCAP, &cc) == -1) return RetryOrFail();
                dr_uvccamera_init_v4l2_cropcap_defrect = {cc.defrect.left, cc.defrect.top,
                                                          static_cast<int32_t>(cc.defrect.width),
                                                          static_cast<int32_t>(cc.defrect.height)};
                break;
            }
            case 5: {
                v4l2_crop crop;
                std::memset(&crop, 0, sizeof crop);
                crop.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                const stRect& d = dr_uvccamera_init_v4l2_cropcap_defrect;
                crop.c.left = d.left;
                crop.c.top = d.top;
                crop.c.width = static_cast<__u32>(d.width);
                crop.c.height = static_cast<__u32>(d.height);
                // EINVAL: the camera does not crop, which is fine.
                if (Dev().ioctl(fd, VIDIOC_S_CROP, &crop) == -1 && errno != EINVAL) return RetryOrFail();
                break;
            }
            case 6: {
                v4l2_format fmt;
                std::memset(&fmt, 0, sizeof fmt);
                fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                fmt.fmt.pix.width = DR_UVCCAMERA_WIDTH;
                fmt.fmt.pix.height = DR_UVCCAMERA_HEIGHT;
                fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
                fmt.fmt.pix.field = V4L2_FIELD_NONE;
                if (Dev().ioctl(fd, VIDIOC_S_FMT, &fmt) == -1) return RetryOrFail();
                // The conversion reads 640 x 480 YUYV rows of 1280 bytes; any other
                // picture would be read wrongly or beyond its buffer.
                if (fmt.fmt.pix.width != DR_UVCCAMERA_WIDTH || fmt.fmt.pix.height != DR_UVCCAMERA_HEIGHT ||
                    fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV || fmt.fmt.pix.bytesperline != LINE_BYTES)
                    return Fail();
                break;
            }
            case 7: {
                v4l2_requestbuffers req;
                std::memset(&req, 0, sizeof req);
                req.count = 2;
                req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                req.memory = V4L2_MEMORY_MMAP;
                if (Dev().ioctl(fd, VIDIOC_REQBUFS, &req) == -1) return RetryOrFail();
                // No V4L2 device holds more than VIDEO_MAX_FRAME buffers: a larger
                // grant is a broken answer, never a table to allocate.
                if (req.count < 2 || req.count > VIDEO_MAX_FRAME) return Fail();
                dr_uvccamera_buffer_ptr = static_cast<stBuffer*>(std::calloc(req.count, sizeof(stBuffer)));
                if (!dr_uvccamera_buffer_ptr) return Fail();
                dr_uvccamera_buffer_num = static_cast<int>(req.count);
                dr_uvccamera_init_loops = 0;
                break;
            }
            case 8: {
                while (dr_uvccamera_init_loops < dr_uvccamera_buffer_num) {
                    v4l2_buffer b;
                    std::memset(&b, 0, sizeof b);
                    b.index = static_cast<__u32>(dr_uvccamera_init_loops);
                    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                    b.memory = V4L2_MEMORY_MMAP;
                    if (Dev().ioctl(fd, VIDIOC_QUERYBUF, &b) == -1) return RetryOrFail();
                    dr_uvccamera_init_retry = 0;
                    if (b.length < static_cast<__u32>(FRAME_BYTES)) return Fail();
                    stBuffer& e = dr_uvccamera_buffer_ptr[dr_uvccamera_init_loops];
                    e.length = b.length;
                    void* p = Dev().mmap(b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                                         static_cast<long>(b.m.offset));
                    if (p == MAP_FAILED) {
                        FreeBuffers();
                        return Fail();
                    }
                    e.start = p;
                    ++dr_uvccamera_init_loops;
                }
                dr_uvccamera_init_step = DONE;
                return 1;
            }
            default:
                return 1;
        }
        ++dr_uvccamera_init_step;
        dr_uvccamera_init_retry = 0;
    }
}

int drUVCCameraGetInitComplete() { return dr_uvccamera_init_step == DONE ? 1 : 0; }
int drUVCCameraGetError() { return dr_uvccamera_fd == -1 ? 1 : 0; }
int drUVCCameraGetStreaming() { return dr_uvccamera_streaming; }

void drUVCCameraStartStreaming() {
    if (dr_uvccamera_fd == -1 || dr_uvccamera_streaming) return;
    bool interrupted;
    for (int i = 0; i < dr_uvccamera_buffer_num; ++i) {
        v4l2_buffer b;
        std::memset(&b, 0, sizeof b);
        b.index = static_cast<__u32>(i);
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        if (Xioctl(VIDIOC_QBUF, &b, &interrupted) == -1 && errno != EAGAIN) {
            CloseAfterFault();
            return;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Xioctl(VIDIOC_STREAMON, &type, &interrupted) == -1 && errno != EAGAIN) {
        CloseAfterFault();
        return;
    }
    dr_uvccamera_streaming = 1;
    dr_uvccamera_value_error = 0;
}

void drUVCCameraStopStreaming() {
    dr_uvccamera_value_error = 0;
    if (dr_uvccamera_fd == -1 || !dr_uvccamera_streaming) {
        dr_uvccamera_streaming = 0;
        return;
    }
    bool interrupted;
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Xioctl(VIDIOC_STREAMOFF, &type, &interrupted);
    if (interrupted) {
        CloseAfterFault();
        return;
    }
    for (int n = 0; n < DRAIN_LIMIT; ++n) {
        v4l2_buffer b;
        std::memset(&b, 0, sizeof b);
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        if (Xioctl(VIDIOC_DQBUF, &b, &interrupted) == -1) {
            if (interrupted) break;
            dr_uvccamera_streaming = 0;
            return;
        }
    }
    CloseAfterFault();
}

void drUVCCameraCapture() {
    if (dr_uvccamera_fd == -1 || !dr_uvccamera_streaming) return;
    v4l2_buffer b;
    std::memset(&b, 0, sizeof b);
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    bool interrupted;
    if (Xioctl(VIDIOC_DQBUF, &b, &interrupted) == -1) {
        if (!interrupted && errno == EAGAIN) return;  // no frame ready
        CloseAfterFault();
        return;
    }
    if (b.index >= static_cast<__u32>(dr_uvccamera_buffer_num) || !dr_uvccamera_buffer_ptr[b.index].start) {
        ++dr_uvccamera_value_error;
    } else {
        dr_uvccamera_value_error = 0;
        if (dr_uvccamera_trim_height > 0)
            drUVCCameraConvert(static_cast<const unsigned char*>(dr_uvccamera_buffer_ptr[b.index].start),
                               dr_uvccamera_rgbimage_buffer, dr_uvccamera_trim_left, dr_uvccamera_trim_top,
                               dr_uvccamera_trim_width, dr_uvccamera_trim_height);
    }
    Xioctl(VIDIOC_QBUF, &b, &interrupted);
    if (interrupted) {
        CloseAfterFault();
        return;
    }
    if (dr_uvccamera_value_error >= RETRY_LIMIT) CloseAfterFault();
}

void drUVCCameraSetCaptureTrim(int left, int top, int width, int height) {
    // Kept inside the frame: the conversion reads the driver's buffer there.
    dr_uvccamera_trim_left = std::clamp(left, 0, DR_UVCCAMERA_WIDTH);
    dr_uvccamera_trim_top = std::clamp(top, 0, DR_UVCCAMERA_HEIGHT);
    dr_uvccamera_trim_width = std::clamp(width, 0, DR_UVCCAMERA_WIDTH - dr_uvccamera_trim_left);
    dr_uvccamera_trim_height = std::clamp(height, 0, DR_UVCCAMERA_HEIGHT - dr_uvccamera_trim_top);
}

void drUVCCameraExit() {
    if (dr_uvccamera_streaming) drUVCCameraStopStreaming();
    FreeBuffers();
    CloseDevice();
    dr_uvccamera_streaming = 0;
    dr_uvccamera_init_step = DONE;
    dr_uvccamera_value_error = 0;
}
