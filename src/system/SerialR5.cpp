/*
 * Opens a tty in raw mode and moves bytes without waiting. The descriptor is -1 while the port is
 * closed, and every method tests it. open() must succeed before send() or receive() can move data.
 */
#include "system/SerialR5.h"

#include <errno.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

clSerialR5::clSerialR5(const clSerialParam& param) : m_fd(-1), m_param(param) {}

clSerialR5::clSerialR5(const clSerialParam& param, const std::string& devicePath)
    : m_fd(-1), m_param(param), m_device_path(devicePath) {}

clSerialR5::~clSerialR5() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool clSerialR5::open() {
    if (m_fd >= 0) return true;
    if (m_param.port < 0 || m_param.port > 3) return false;
    static const char* const DEVICES[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
    const char* path = m_device_path.empty() ? DEVICES[m_param.port] : m_device_path.c_str();
    // O_NOCTTY keeps the port from becoming the controlling terminal; O_NONBLOCK makes reads and
    // writes return at once.
    m_fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) return false;

    static const speed_t SPEEDS[3] = {B9600, B19200, B38400};
    struct termios t;
    // The baud index is checked before it selects from SPEEDS.
    if (m_param.baud < 0 || m_param.baud > 2 || tcgetattr(m_fd, &t) != 0) {
        close();
        return false;
    }
    const bool parity = m_param.parity != 0;
    t.c_iflag = parity ? INPCK : 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    // CLOCAL ignores the modem lines, so no carrier signal is needed.
    t.c_cflag = CS8 | CREAD | HUPCL | CLOCAL;
    if (parity) t.c_cflag |= PARENB | (m_param.parity == 1 ? PARODD : 0);
    if (m_param.flow) t.c_cflag |= CRTSCTS;
    cfsetispeed(&t, SPEEDS[m_param.baud]);
    cfsetospeed(&t, SPEEDS[m_param.baud]);
    // Waits for pending output before the settings change, then drops unread input.
    tcdrain(m_fd);
    tcflush(m_fd, TCIFLUSH);
    if (tcsetattr(m_fd, TCSANOW, &t) != 0) {
        close();
        return false;
    }
    return true;
}

bool clSerialR5::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return true;
}

int clSerialR5::send(unsigned char* data, int length) {
    if (m_fd < 0) return -1;
    ssize_t n = ::write(m_fd, data, static_cast<size_t>(length));
    // 0 means try again later, -2 a real error and -1 a closed port. A short write returns its
    // count, and the caller must send the rest.
    if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -2;
    return static_cast<int>(n);
}

int clSerialR5::receive(unsigned char* buffer, int size) {
    if (m_fd < 0) return -1;
    ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(size));
    if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -2;
    return static_cast<int>(n);
}
