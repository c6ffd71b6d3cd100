// clUVCCameraDevice: the system calls the camera driver makes on its V4L2
// device node (look-up, open, close, ioctl, mmap, munmap). The default is the
// real device; a generated source can stand behind the same calls. Results
// and errno follow the system calls they mirror.
#pragma once

#include <cstddef>

class clUVCCameraDevice {
public:
    virtual ~clUVCCameraDevice();
    virtual bool isCharDevice(const char* path) = 0;  // exists and is a character device
    virtual int open(const char* path, int flags) = 0;
    virtual int close(int fd) = 0;
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
    virtual void* mmap(size_t length, int prot, int flags, int fd, long offset) = 0;
    virtual int munmap(void* address, size_t length) = 0;

    // The installed layer; the real device when none was set.
    static clUVCCameraDevice& get();
    // Null restores the real device. The caller keeps the layer alive.
    static void set(clUVCCameraDevice* device);
};
