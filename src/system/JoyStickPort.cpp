/*
 * Wraps one joystick file descriptor, where -1 means closed: the queries then return false, Read
 * returns -1, and the other calls do nothing.
 */
#include "system/JoyStickPort.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

const char* const JOYSTICK_DEVICE_PATH = "/dev/input/js0";

clJoyStickPort::~clJoyStickPort() = default;

struct clJoyStickPortLinux::stPimpl {
    std::string path;
    int fd = -1;
};

clJoyStickPortLinux::clJoyStickPortLinux(const char* path) : m_p(new stPimpl) {
    m_p->path = path ? path : "";
}

clJoyStickPortLinux::~clJoyStickPortLinux() { Close(); }

bool clJoyStickPortLinux::Open() {
    // Opening again must first release the old descriptor, or it would leak.
    Close();
    m_p->fd = ::open(m_p->path.c_str(), O_RDONLY);
    return m_p->fd >= 0;
}

bool clJoyStickPortLinux::QueryName(char* name, size_t size) {
    return m_p->fd >= 0 && ::ioctl(m_p->fd, JSIOCGNAME(size), name) >= 0;
}

bool clJoyStickPortLinux::QueryAxes(unsigned char* count) {
    return m_p->fd >= 0 && ::ioctl(m_p->fd, JSIOCGAXES, count) >= 0;
}

bool clJoyStickPortLinux::QueryButtons(unsigned char* count) {
    return m_p->fd >= 0 && ::ioctl(m_p->fd, JSIOCGBUTTONS, count) >= 0;
}

void clJoyStickPortLinux::SetNonBlocking() {
    // F_SETFL replaces the status flags as a whole; the access mode set by open is not affected.
    if (m_p->fd >= 0) ::fcntl(m_p->fd, F_SETFL, O_NONBLOCK);
}

long clJoyStickPortLinux::Read(void* buffer, size_t size) {
    if (m_p->fd < 0) return -1;
    return static_cast<long>(::read(m_p->fd, buffer, size));
}

void clJoyStickPortLinux::Close() {
    if (m_p->fd >= 0) ::close(m_p->fd);
    // Resetting to -1 lets the destructor follow an explicit Close without closing the number
    // twice.
    m_p->fd = -1;
}
