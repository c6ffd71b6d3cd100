// JVS answers: the board's function list and its answer to the per-tick
// request, as they arrive on the line, are parsed within the receive buffer
// and the node record whatever they hold.
//
// Input: one byte of mode, then two answers, each one length byte and its
// bytes. Mode bit 0 sends the answers as they are (line noise, bad sums and
// escapes); otherwise each is framed as a board would (sync, node 0, length,
// sum, escapes), so the parsers behind the framing are reached.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "system/r5Jvio.h"

namespace {

int g_board = -1;  // the board's end of the line

void Drain() {
    uint8_t buf[512];
    while (read(g_board, buf, sizeof buf) > 0) {
    }
}

std::vector<uint8_t> Frame(const uint8_t* data, size_t size) {
    std::vector<uint8_t> f = {0xE0};
    const uint8_t body[2] = {0x00, static_cast<uint8_t>(size + 1)};
    unsigned sum = 0;
    auto put = [&f](uint8_t b) {
        if (b == 0xE0 || b == 0xD0) {
            f.push_back(0xD0);
            f.push_back(static_cast<uint8_t>(b - 1));
        } else {
            f.push_back(b);
        }
    };
    for (uint8_t b : body) {
        put(b);
        sum += b;
    }
    for (size_t i = 0; i < size; ++i) {
        put(data[i]);
        sum += data[i];
    }
    put(static_cast<uint8_t>(sum));
    return f;
}

void Answer(bool raw, const uint8_t* data, size_t size) {
    Drain();
    const std::vector<uint8_t> bytes = raw ? std::vector<uint8_t>(data, data + size) : Frame(data, size);
    if (!bytes.empty() && write(g_board, bytes.data(), bytes.size()) < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) std::abort();
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    r5jvio_info.fd = fds[0];
    g_board = fds[1];
    r5JvioSetRxGapTimeout(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool raw = data[0] & 1u;
    size_t p = 1;
    const uint8_t* part[2] = {nullptr, nullptr};
    size_t len[2] = {0, 0};
    for (int k = 0; k < 2 && p < size; ++k) {
        len[k] = data[p++];
        if (len[k] > size - p) len[k] = size - p;
        if (!raw && len[k] > 250) len[k] = 250;  // a frame's length byte counts the sum too
        part[k] = data + p;
        p += len[k];
    }
    r5JvioResetNodeRecords();
    R5JVIO_INFO& I = r5jvio_info;
    I.node_n = 1;
    I.rc_option = 0;
    I.reconnecting = 0;
    r5jvio_data[0].status = 1;
    r5jvio_data[1].status = 2;
    r5JvioTxFunction(1);
    Answer(raw, part[0], len[0]);
    r5JvioAckTxFunction();
    r5JvioGetConnectionInfo(1);
    if (r5JvioTxVsync(1) >= 0) {
        Answer(raw, part[1], len[1]);
        r5JvioAckTxVsync();
    }
    return 0;
}
