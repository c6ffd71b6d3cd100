#include "system/UVC/UVCCameraDevice.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class clUVCCameraDeviceLinux : public clUVCCameraDevice {
public:
    bool isCharDevice(const char* path) override {
        struct stat st;
        return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
    }
    int open(const char* path, int flags) override { return ::open(path, flags); }
    int close(int fd) override { return ::close(fd); }
    int ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
    void* mmap(size_t length, int prot, int flags, int fd, long offset) override {
        return ::mmap(nullptr, length, prot, flags, fd, static_cast<off_t>(offset));
    }
    int munmap(void* address, size_t length) override { return ::munmap(address, length); }
};

clUVCCameraDeviceLinux l_linux;
clUVCCameraDevice* l_device = &l_linux;

}  // namespace

clUVCCameraDevice::~clUVCCameraDevice() = default;
clUVCCameraDevice& clUVCCameraDevice::get() { return *l_device; }
void clUVCCameraDevice::set(clUVCCameraDevice* device) { l_device = device ? device : &l_linux; }
