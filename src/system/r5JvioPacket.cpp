// JVS packet layer: the board's serial line, framing with escapes and sums,
// the receive state machine, the tenth-of-a-millisecond timer and the error
// texts. Timing runs on the monotonic clock so that setting the system clock
// cannot stall or cut short a wait.
#include <errno.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "system/r5Jvio.h"
#include "system/r5JvioText.h"

// Frames, sends, receives and checks messages on the serial line, with the link state held in
// these shared tables. A request is laid out unescaped in txbuf, summed, escaped into txdbuf and
// written. Writing first throws away waiting input, so the answer to one request has to be read
// before the next goes out. Receiving polls the non-blocking port, undoes the escapes into rxbuf
// and returns a frame length or a negative code. Status and report bytes are turned into codes of
// the same negative range, which the error texts are chosen by.
R5JVIO_INFO r5jvio_info;
R5JVIO_NODE r5jvio_data[R5JVIO_NODE_MAX];
R5JVIO_IO r5jvio[R5JVIO_NODE_MAX];

namespace {

std::string g_device_path = "/dev/ttyS2";
// Longest wait for the next bytes of an answer, in 0.1 ms.
int g_rx_gap_tenths = 10;

// A babbling line must not hold the service thread: one tick at most per read.
constexpr int RX_TOTAL_LIMIT = 167;

// With true it stores the driver's running totals when the port is opened; with false, at the
// start of a receive, it stores what has been added since, so the figures cover this session and
// not the driver's whole life.
void ReadLineCounters(bool base) {
    R5JVIO_INFO& I = r5jvio_info;
    struct serial_icounter_struct ic;
    std::memset(&ic, 0, sizeof ic);
    // A port without counters (a pseudo-terminal refuses the ioctl) counts none.
    if (I.fd < 0 || ioctl(I.fd, TIOCGICOUNT, &ic) != 0) return;
    if (base) {
        I.line_rx_base = ic.rx;
        I.line_frame_base = ic.frame;
        I.line_overrun_base = ic.overrun;
        I.line_parity_base = ic.parity;
    } else {
        I.line_rx = ic.rx - I.line_rx_base;
        I.line_frame = ic.frame - I.line_frame_base;
        I.line_overrun = ic.overrun - I.line_overrun_base;
        I.line_parity = ic.parity - I.line_parity_base;
    }
}

void NowMonotonic(int* sec, int* usec) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    *sec = static_cast<int>(ts.tv_sec);
    *usec = static_cast<int>(ts.tv_nsec / 1000);
}

// Gives tenths of a millisecond. The microsecond part may be negative and the whole second makes
// up for it: from 5 s 999900 us to 6 s 400 us it is 10000 - 9995 = 5 tenths, or 500 us.
int ElapsedSince(int sec0, int usec0) {
    int sec, usec;
    NowMonotonic(&sec, &usec);
    return (sec - sec0) * 10000 + (usec - usec0) / 100;
}

}  // namespace

// The path is used by the next r5JvioInit; a port that is already open stays where it is.
void r5JvioSetDevicePath(const char* path) { g_device_path = (path && *path) ? path : "/dev/ttyS2"; }
// The pointer belongs to the stored string, so it must not be kept across a call of
// r5JvioSetDevicePath.
const char* r5JvioGetDevicePath() { return g_device_path.c_str(); }

// Zero and negative values fall back to 10, which is 1 ms. A limit of zero would make r5JvioRx
// give up at its first empty read.
void r5JvioSetRxGapTimeout(int tenths) { g_rx_gap_tenths = tenths > 0 ? tenths : 10; }
int r5JvioGetRxGapTimeout() { return g_rx_gap_tenths; }

// Returns 1 when the port is ready, or -1, -2 or -3 for a failed open, read or change of the
// terminal settings. Messages are added behind the text already in the buffer. After -2 and -3 the
// descriptor stays in I.fd, where r5JvioEnd can close it. An open port has to be ended before a
// new call, since the record of its descriptor is wiped here.
int r5JvioInit(const char* options, char* text, unsigned size) {
    using nsR5JvioText::Append;
    R5JVIO_INFO& I = r5jvio_info;
    std::memset(&I, 0, sizeof I);
    // Zero is a valid descriptor, so a closed port is marked by -1 and the other methods test for
    // fd < 0.
    I.fd = -1;
    unsigned len = text ? strnlen(text, size) : 0;

    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK makes read return
    // at once, which the time limits in r5JvioRx depend on.
    I.fd = open(g_device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    len = Append(text, size, len, "open \"%s\" fp=%x\n", g_device_path.c_str(), I.fd);
    if (I.fd < 0) {
        SetErrReport(text, size, len, -1, I.fd, errno, 0, 0);
        return -1;
    }
    int r = tcgetattr(I.fd, &I.term_keep);
    len = Append(text, size, len, "tcgetattr %d\n", r);
    if (r < 0) {
        SetErrReport(text, size, len, -2, r, errno, 0, 0);
        return -2;
    }
    I.ispeed_keep = cfgetispeed(&I.term_keep);
    I.ospeed_keep = cfgetospeed(&I.term_keep);
    I.term = I.term_keep;
    // Clearing these flags turns off character translation, software flow control, line editing
    // and echo, any of which would alter or hold back bytes of a binary frame.
    I.term.c_iflag = 0;
    I.term.c_oflag = 0;
    I.term.c_lflag = 0;
    I.term.c_cflag = CS8 | CREAD | HUPCL | CLOCAL;
    cfsetispeed(&I.term, B115200);
    cfsetospeed(&I.term, B115200);
    I.ispeed = cfgetispeed(&I.term);
    I.ospeed = cfgetospeed(&I.term);
    // Pending output leaves at the old speed before the change, and input received under the old
    // settings is dropped.
    tcdrain(I.fd);
    tcflush(I.fd, TCIFLUSH);
    r = tcsetattr(I.fd, TCSANOW, &I.term);
    len = Append(text, size, len, "tcsetattr %d\n", r);
    if (r < 0) {
        SetErrReport(text, size, len, -3, r, errno, 0, 0);
        return -3;
    }
    ReadLineCounters(true);
    I.err_code = I.err_value = I.err_errno = 0;

    std::memset(r5jvio_data, 0, sizeof r5jvio_data);
    std::memset(r5jvio, 0, sizeof r5jvio);
    I.con_mode = 0;
    // Entry 0 of the tables stands for the master, so boards are numbered from 1.
    I.node_ix = 1;
    I.address_err_ct = 0;

    // Null options are accepted. At most eight characters are looked at, and letters other than R
    // are passed over.
    for (int i = 0; options && i < 8 && options[i]; ++i) {
        if (options[i] == 'R') {
            I.rc_option = 1;
            len = Append(text, size, len, "reconnection ON\n");
        }
    }
    return 1;
}

// A second call does nothing because the descriptor is -1 by then. Output is drained before the
// kept settings return, so that the last frame still goes out whole at the speed it was meant for.
void r5JvioEnd() {
    R5JVIO_INFO& I = r5jvio_info;
    if (I.fd < 0) return;
    tcdrain(I.fd);
    tcflush(I.fd, TCIFLUSH);
    tcsetattr(I.fd, TCSANOW, &I.term_keep);
    close(I.fd);
    I.fd = -1;
}

// Adds up the node, the length byte and the data, keeps the low eight bits and stores them behind
// the data. For node FF, length 03 and data F0 D9 the total is 2CB, so CB goes to index 5.
unsigned char r5JvioSetJvCkSum() {
    R5JVIO_INFO& I = r5jvio_info;
    int L = I.txbuf[2];
    unsigned sum = 0;
    for (int i = 1; i < 2 + L; ++i) sum += I.txbuf[i];
    I.txbuf[2 + L] = static_cast<uint8_t>(sum);
    return static_cast<uint8_t>(sum);
}

int r5JvioTx() {
    R5JVIO_INFO& I = r5jvio_info;
    // Whatever goes out now is not the per-tick request any more.
    I.vsync.valid = false;
    // The length byte counts the data and the sum, so L + 2 is the index of the sum, the last byte
    // to send.
    int L = I.txbuf[2];
    I.tx_ix = L + 2;
    int n = 0;
    I.txdbuf[n++] = 0xE0;
    // Starts at 1 because the sync byte has to go out bare. In the content E0 becomes D0 DF and D0
    // becomes D0 CF, so a bare E0 on the line means the start of a frame. With 252 data bytes the
    // worst case is 1 + 2 * 255 = 511 bytes.
    for (int i = 1; i <= L + 2; ++i) {
        uint8_t b = I.txbuf[i];
        if (b == 0xE0 || b == 0xD0) {
            I.txdbuf[n++] = 0xD0;
            I.txdbuf[n++] = static_cast<uint8_t>(b - 1);
        } else {
            I.txdbuf[n++] = b;
        }
    }
    I.txed_ix = n;
    // Tested after the framing, so that txdbuf and txed_ix show the request even when no port is
    // open.
    if (I.fd < 0) {
        I.tx_errno = EBADF;
        return -1;
    }
    // A late or leftover answer would otherwise be read as the answer to this request.
    tcflush(I.fd, TCIFLUSH);
    ssize_t w = write(I.fd, I.txdbuf, n);
    I.tx_errno = w < 0 ? errno : 0;
    // A partial write counts as a failure too; tx_errno is 0 then, because the system reported no
    // error.
    return w < n ? -1 : I.txed_ix;
}

int r5JvioTxFrame(uint8_t node, const uint8_t* data, int count) {
    R5JVIO_INFO& I = r5jvio_info;
    // Sync, node, length, 252 data bytes and the sum make 256 bytes. A count outside the range is
    // refused with -16 before the buffers are touched.
    if (count < 0 || count > 252) return -16;
    I.txbuf[0] = 0xE0;
    I.txbuf[1] = node;
    I.txbuf[2] = static_cast<uint8_t>(count + 1);
    // With a count of zero, data is not read and may be null.
    if (count) std::memcpy(I.txbuf + 3, data, count);
    r5JvioSetJvCkSum();
    return r5JvioTx();
}

// Returns the length of a good frame from sync to sum, or -21 to -26 for a failure. It restarts
// the one shared timer, so a measurement the caller began with r5JvioTimerStart is lost.
int r5JvioRx() {
    R5JVIO_INFO& I = r5jvio_info;
    ReadLineCounters(false);
    I.rxlog_ct = 0;
    I.rx_errno = 0;
    I.rx_step = 0;
    I.rx_ix = 0;
    I.rxed_ix = 0;
    if (I.fd < 0) {
        I.rx_errno = EBADF;
        return -21;
    }
    int start_sec, start_usec;
    NowMonotonic(&start_sec, &start_usec);
    // This flag and I.rx_step outlive a single read, so a frame or an escape pair split over two
    // reads is still put together.
    bool escape = false;
    for (;;) {
        // Restarted for each chunk, so the gap limit measures silence on the line and not the
        // length of the whole answer.
        r5JvioTimerStart();
        uint8_t buf[512];
        int n;
        for (;;) {
            n = static_cast<int>(read(I.fd, buf, sizeof buf));
            // Nothing has arrived yet, or a signal cut in: both count as an empty read and are
            // polled again until the gap limit.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) n = 0;
            if (n < 0) {
                I.rx_errno = errno;
                return -21;
            }
            if (n > 0) break;
            if (r5JvioGetTimer() >= g_rx_gap_tenths) return -22;
        }
        // The log keeps the first R5JVIO_RXLOG bytes of this call; later bytes are left out of it
        // but are still decoded from buf.
        int room = R5JVIO_RXLOG - I.rxlog_ct;
        int keep = n < room ? n : room;
        std::memcpy(I.rxlog + I.rxlog_ct, buf, keep);
        I.rxlog_ct += keep;

        for (int i = 0; i < n; ++i) {
            uint8_t b = buf[i];
            I.receive_ct++;
            I.rx_code = b;
            int result = 0;
            // Content never carries a bare E0, so this byte starts a new frame in whatever state
            // the receiver is, and a broken frame before it is abandoned.
            if (b == 0xE0) {
                I.ack_time = ElapsedSince(start_sec, start_usec);
                I.rx_step = 1;
                I.rxbuf[0] = 0xE0;
                I.rxdbuf[0] = 0xE0;
                I.rx_ix = 1;
                I.rxed_ix = 1;
                escape = false;
                continue;
            }
            // Noise ahead of the first sync byte is skipped.
            if (I.rx_step == 0) continue;
            if (I.rxed_ix < static_cast<int>(sizeof I.rxdbuf)) I.rxdbuf[I.rxed_ix++] = b;
            if (b == 0xD0) {
                escape = true;
                continue;
            }
            // Undoes the sender's subtraction: DF after D0 gives E0 again. The D0 itself went into
            // rxdbuf, not into rxbuf.
            uint8_t v = escape ? static_cast<uint8_t>(b + 1) : b;
            escape = false;
            if (I.rx_ix < R5JVIO_TXBUF) I.rxbuf[I.rx_ix++] = v;
            switch (I.rx_step) {
                case 1:
                    // Answers are addressed to node 0, the master; another address belongs to a
                    // request or to garbage.
                    if (v == 0) {
                        I.rx_step = 2;
                    } else {
                        I.rx_step = 0;
                        result = -23;
                    }
                    break;
                case 2:
                    if (v != 0) {
                        I.rx_byte = v;
                        I.rx_step = 3;
                    } else {
                        I.rx_step = 0;
                        result = -24;
                    }
                    break;
                case 3:
                    // rx_byte counts down the data and the sum, so at zero v is the sum. For E0 00
                    // 03 01 01 05 the three counted bytes are 01 01 05, the total 0 + 3 + 1 + 1
                    // matches 05, and the result is 3 + 3 = 6.
                    if (--I.rx_byte == 0) {
                        I.rx_step = 0;
                        unsigned sum = 0;
                        for (int k = 1; k < I.rx_ix - 1; ++k) sum += I.rxbuf[k];
                        if (static_cast<uint8_t>(sum) == v) {
                            I.rx_packet_ct++;
                            result = I.rxbuf[2] + 3;
                        } else {
                            result = -25;
                        }
                    }
                    break;
                default:
                    I.rx_step = 0;
                    result = -26;
                    break;
            }
            // When another sync byte follows directly in the same chunk, this result is dropped
            // and decoding goes on, so the later frame counts.
            if (result != 0 && (i == n - 1 || buf[i + 1] != 0xE0)) return result;
        }
        if (ElapsedSince(start_sec, start_usec) >= RX_TOTAL_LIMIT) return -22;
    }
}

int r5JvioStatusCode(uint8_t status) {
    switch (status) {
        case 1:
            return 1;
        case 2:
            return -27;
        case 3:
            return -28;
        case 4:
            return -29;
        default:
            return -30;
    }
}

int r5JvioReportCode(uint8_t report) {
    switch (report) {
        case 1:
            return 1;
        case 2:
            return -31;
        case 3:
            return -32;
        case 4:
            return -50;
        default:
            return -33;
    }
}

// Looks at the frame r5JvioRx left in rxbuf. The status at index 3 covers the whole request and is
// judged first; index 4 is the report of the first command, and reports of further commands are
// not looked at here.
int r5JvioCheckAnswer() {
    const R5JVIO_INFO& I = r5jvio_info;
    if (I.rx_ix < 5) return -24;
    int r = r5JvioStatusCode(I.rxbuf[3]);
    if (r < 0) return r;
    return r5JvioReportCode(I.rxbuf[4]);
}

// There is one timer for all callers, so a new start replaces the one before. The returned value
// holds the seconds in its upper 32 bits and the microseconds in its lower 32 bits.
unsigned long long r5JvioTimerStart() {
    R5JVIO_INFO& I = r5jvio_info;
    NowMonotonic(&I.timer_sec, &I.timer_usec);
    return (static_cast<unsigned long long>(static_cast<unsigned>(I.timer_sec)) << 32) |
           static_cast<unsigned>(I.timer_usec);
}

unsigned long long r5JvioTmcClear() { return r5JvioTimerStart(); }

int r5JvioGetTimer() { return ElapsedSince(r5jvio_info.timer_sec, r5jvio_info.timer_usec); }

int r5JvioTmcGet() { return r5JvioGetTimer(); }

// Spins on the clock without sleeping, so the calling thread keeps its processor busy for the
// whole wait.
void r5JvioTmcWait(unsigned tenths) {
    r5JvioTimerStart();
    while (r5JvioGetTimer() < static_cast<int>(tenths)) {
    }
}

// 167 tenths are 16.7 ms, about one picture at 60 Hz, counted from the call and not lined up with
// the display.
void r5JvioWaitVsync() { r5JvioTmcWait(167); }

int r5JvioGetSense() {
    int lines = 0;
    if (r5jvio_info.fd >= 0) ioctl(r5jvio_info.fd, TIOCMGET, &lines);
    return 0;
}

// Records the error even when there is no room for text. The message goes behind the first length
// characters, and the return value is the number of characters added.
int SetErrReport(char* text, unsigned size, unsigned length, int code, int value, int errnoValue,
                 unsigned char, unsigned char) {
    using nsR5JvioText::Append;
    R5JVIO_INFO& I = r5jvio_info;
    I.err_code = code;
    I.err_value = value;
    I.err_errno = errnoValue;
    if (!text || length >= size) return 0;
    const char* fmt = nullptr;
    switch (code) {
        case -1:
            fmt = " open err %d, errno %d\n";
            break;
        case -2:
            fmt = " tcgetattr err %d, errno %d\n";
            break;
        case -3:
            fmt = " tcsetattr err %d, errno %d\n";
            break;
        case -4:
            fmt = " ioctl get err %d, errno %d\n";
            break;
        case -5:
            fmt = " ioctl set err %d, errno %d\n";
            break;
        default:
            break;
    }
    unsigned end;
    if (fmt) {
        end = Append(text, size, length, fmt, value, errnoValue);
    } else {
        switch (code) {
            case -11:
                end = Append(text, size, length, " I/O Board is not connected\n");
                break;
            case -12:
                end = Append(text, size, length, " Node err %x\n", 0);
                break;
            case -13:
                end = Append(text, size, length, " Function err %x\n", 0);
                break;
            case -14:
                end = Append(text, size, length, " I/O Board dose not have this function %x\n", 0);
                break;
            case -15:
                end = Append(text, size, length, " Undefined function %x\n", 0);
                break;
            case -16:
                end = Append(text, size, length, " Overflow of send buffer %x\n", 0);
                break;
            case -17:
                end = Append(text, size, length, " JV revision mismatch %x %x\n", 0, 0);
                break;
            case -21:
                end = Append(text, size, length, " Receive err %x\n", 0);
                break;
            case -22:
                end = Append(text, size, length, " Acknowledge time out %x\n", 0);
                break;
            case -23:
                end = Append(text, size, length, " Node err of received packet %x\n", 0);
                break;
            case -24:
                end = Append(text, size, length, " Byte count err of received packet %x\n", 0);
                break;
            case -25:
                end = Append(text, size, length, " Sum err of received packet %x\n", 0);
                break;
            case -26:
                end = Append(text, size, length, " Step err %x\n", 0);
                break;
            case -27:
                end = Append(text, size, length, " Acknowledge status is command unknown %x\n", 0);
                break;
            case -28:
                end = Append(text, size, length, " Acknowledge status is sum err %x\n", 0);
                break;
            case -29:
                end = Append(text, size, length, " Acknowledge status is overflow %x\n", 0);
                break;
            case -30:
                end = Append(text, size, length, " Acknowledge status is err %x\n", 0);
                break;
            case -31:
                end = Append(text, size, length, " Acknowledge parameter err2 %x\n", 0);
                break;
            case -32:
                end = Append(text, size, length, " Acknowledge parameter err3 %x\n", 0);
                break;
            case -33:
                end = Append(text, size, length, " Acknowledge parameter err %x\n", 0);
                break;
            case -34:
                end = Append(text, size, length, " Node mismatch: Send=%x, Receive=%x\n", 0, 0);
                break;
            case -40:
            case -41:
                end = Append(text, size, length, " Dec coin err %x\n", 0);
                break;
            case -50:
                end = Append(text, size, length, " Acknowledge parameter busy %x\n", 0);
                break;
            default:
                end = Append(text, size, length, " ? %d\n", code);
                break;
        }
    }
    // One place is kept for the terminator: with size 64 and length 60 there is room for 4, so at
    // most 3 is returned.
    unsigned written = end - length;
    return static_cast<int>(written < size - length ? written : size - length - 1);
}
