// The camera's answers are outside input: whatever a device behind the V4L2
// calls reports (capabilities, formats, buffer counts and lengths, dequeued
// indexes, error codes), the driver's set-up, streaming and captures stay in
// the memory it mapped and end with everything unmapped and closed.
//
// Input: read in order as the device answers. Each ioctl takes one byte: with
// bit 7 set it fails with the errno its low bits pick; otherwise as many bytes
// as the request's structure holds overwrite it (zeros once the input ends).
// The first byte picks how many look-ups find no node; mmap maps what it is
// asked for up to 1 MiB.
#include <errno.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "system/UVC/UVCCameraDevice.h"
#include "system/UVC/drUVCCamera.h"

namespace {

constexpr int kFd = 77;

class clFuzzDevice : public clUVCCameraDevice {
public:
    clFuzzDevice(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    ~clFuzzDevice() override {
        for (auto& m : m_maps) std::free(m.first);
    }
    bool isCharDevice(const char*) override { return m_missingNodes-- <= 0; }
    int open(const char*, int) override {
        if (m_open) {
            errno = EBUSY;
            return -1;
        }
        m_open = true;
        return kFd;
    }
    int close(int fd) override {
        if (fd != kFd || !m_open) {
            errno = EBADF;
            return -1;
        }
        m_open = false;
        return 0;
    }
    int ioctl(int fd, unsigned long request, void* arg) override {
        if (fd != kFd || !m_open) std::abort();  // a call on a closed device
        static const int kErrors[] = {EINTR, EINVAL, EIO, EAGAIN, EBUSY, ENOMEM, ENODEV, EFAULT};
        const uint8_t b = next();
        if (b & 0x80) {
            errno = kErrors[b & 7];
            return -1;
        }
        if (_IOC_DIR(request) & _IOC_READ) {
            uint8_t* out = static_cast<uint8_t*>(arg);
            for (size_t i = 0; i < _IOC_SIZE(request); ++i) out[i] = next();
        }
        return 0;
    }
    void* mmap(size_t length, int, int, int fd, long) override {
        if (fd != kFd || length == 0 || length > (1u << 20)) return MAP_FAILED;
        void* p = std::calloc(1, length);
        if (!p) return MAP_FAILED;
        m_maps[p] = length;
        return p;
    }
    int munmap(void* address, size_t length) override {
        auto it = m_maps.find(address);
        if (it == m_maps.end() || it->second != length) std::abort();  // not what was mapped
        std::free(address);
        m_maps.erase(it);
        return 0;
    }
    bool clean() const { return m_maps.empty() && !m_open; }
    void setMissingNodes(int n) { m_missingNodes = n; }

private:
    uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    const uint8_t* m_data;
    size_t m_size, m_at = 0;
    int m_missingNodes = 0;
    bool m_open = false;
    std::map<void*, size_t> m_maps;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    clFuzzDevice device(data + 1, size - 1);
    device.setMissingNodes(data[0] % 8);
    clUVCCameraDevice::set(&device);
    drUVCCameraInit();
    for (int i = 0; i < 700 && drUVCCameraInitProgress() == 0; ++i) {
    }
    if (drUVCCameraGetInitComplete() && !drUVCCameraGetError()) {
        drUVCCameraSetCaptureTrim(0, 0, 640, 480);
        drUVCCameraStartStreaming();
        for (int i = 0; i < 8; ++i) drUVCCameraCapture();
        drUVCCameraStopStreaming();
    }
    drUVCCameraExit();
    clUVCCameraDevice::set(nullptr);
    if (!device.clean()) std::abort();  // a mapping or the device left behind
    return 0;
}
