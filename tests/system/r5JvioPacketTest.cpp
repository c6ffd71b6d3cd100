/*
 * Tests the byte level of the link on a pseudo terminal, with the test itself writing and reading
 * at the other end in place of a board. It covers opening the line, framing and escaping, the
 * checks on received packets, timeouts, the answer parsers under random input and the error text.
 * Bytes must be on the line before a read starts, and any send throws away what was waiting, which
 * fixes the order of steps in these tests.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "system/r5Jvio.h"

namespace {

// The line with nobody but the test at the other end.
class r5JvioPacketTest : public ::testing::Test {
protected:
    // The test keeps its own slave descriptor open: on Linux, reading the master fails once no
    // slave is open, and the driver closes its side during some tests.
    int master = -1, slave = -1;
    char text[512] = {};

    void SetUp() override {
        char name[256];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        struct termios t;
        tcgetattr(master, &t);
        // Raw mode keeps the terminal layer from echoing or translating bytes, which would alter
        // binary packets.
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        r5JvioSetDevicePath(name);
        ASSERT_EQ(r5JvioInit("R", text, sizeof text), 1);
    }
    void TearDown() override {
        r5JvioEnd();
        close(slave);
        close(master);
    }
    void Put(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // Let the line deliver everything before the read starts.
        usleep(2000);
    }
    std::vector<uint8_t> Sent() {
        std::vector<uint8_t> out;
        uint8_t buf[600];
        struct pollfd p {
            master, POLLIN, 0
        };
        // Collects until the line has been quiet for 20 ms, since one read may return only part of
        // a frame.
        while (poll(&p, 1, 20) > 0) {
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }
};

TEST_F(r5JvioPacketTest, InitReportsTheLineAndTheReconnectionOption) {
    EXPECT_NE(std::string(text).find("open \""), std::string::npos);
    EXPECT_NE(std::string(text).find("tcsetattr 0\n"), std::string::npos);
    EXPECT_NE(std::string(text).find("reconnection ON\n"), std::string::npos);
    // The fixture has already opened the line with the option on, so it is closed before opening
    // it again without.
    r5JvioEnd();
    char plain[512] = {};
    ASSERT_EQ(r5JvioInit("", plain, sizeof plain), 1);
    EXPECT_EQ(std::string(plain).find("reconnection ON"), std::string::npos);
}

TEST_F(r5JvioPacketTest, MissingDeviceFailsWithItsLine) {
    r5JvioEnd();
    r5JvioSetDevicePath("/nonexistent/tty");
    char t[256] = {};
    EXPECT_EQ(r5JvioInit("R", t, sizeof t), -1);
    // The system error 2 is ENOENT, no such file.
    EXPECT_NE(std::string(t).find(" open err -1, errno 2\n"), std::string::npos);
    r5JvioEnd();
}

TEST_F(r5JvioPacketTest, FramesAreEscapedAfterTheSyncByte) {
    // Data 0xE0 and 0xD0 are escaped; this sum (01+04+E0+D0+2B = 0xE0) is too.
    const uint8_t data[] = {0xE0, 0xD0, 0x2B};
    // Ten bytes go out on the line, while tx_ix is 6, the index of the sum in the frame before
    // escaping. Each of the three escaped bytes becomes 0xD0 followed by its value less one, and
    // the leading sync byte is sent as it is.
    EXPECT_EQ(r5JvioTxFrame(1, data, 3), 10);
    EXPECT_EQ(r5jvio_info.tx_ix, 6);
    const std::vector<uint8_t> want = {0xE0, 0x01, 0x04, 0xD0, 0xDF, 0xD0, 0xCF, 0x2B, 0xD0, 0xDF};
    EXPECT_EQ(Sent(), want);
}

TEST_F(r5JvioPacketTest, ReceivedPacketsAreCheckedByTheirRules) {
    struct stCase {
        const char* what;
        std::vector<uint8_t> line;
        int result;
    };
    // A positive result is the packet's size after unescaping, sync and sum included: the escaped
    // case has 7 bytes on the line and gives 6. A later sync byte starts over, so the last packet
    // decides, whether it is good or bad.
    const stCase cases[] = {
        {"plain answer", {0xE0, 0x00, 0x03, 0x01, 0x01, 0x05}, 6},
        {"noise before the sync is ignored", {0x12, 0xD0, 0x99, 0xE0, 0x00, 0x03, 0x01, 0x01, 0x05}, 6},
        {"escaped data byte", {0xE0, 0x00, 0x03, 0x01, 0xD0, 0xDF, 0xE4}, 6},
        {"answer to another node", {0xE0, 0x01, 0x03, 0x01, 0x01, 0x06}, -23},
        {"zero length", {0xE0, 0x00, 0x00}, -24},
        {"wrong sum", {0xE0, 0x00, 0x03, 0x01, 0x01, 0x07}, -25},
        {"second packet wins", {0xE0, 0x00, 0x03, 0x01, 0x01, 0x07, 0xE0, 0x00, 0x02, 0x01, 0x03}, 5},
        {"a bad packet after a good one wins", {0xE0, 0x00, 0x02, 0x01, 0x03, 0xE0, 0x01}, -23},
    };
    for (const stCase& c : cases) {
        Put(c.line);
        EXPECT_EQ(r5JvioRx(), c.result) << c.what;
    }
    EXPECT_EQ(r5jvio_info.rxbuf[3], 0x01);
}

TEST_F(r5JvioPacketTest, SilenceTimesOutAfterAboutAMillisecond) {
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(r5JvioRx(), -22);
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    // Only a lower bound is checked, because a busy machine may lengthen the wait by any amount.
    EXPECT_GE(us.count(), 900);
}

TEST_F(r5JvioPacketTest, EverySendDiscardsUnreadAnswers) {
    // A complete, valid answer, which would be accepted if the send after it did not discard it.
    Put({0xE0, 0x00, 0x03, 0x01, 0x01, 0x05});
    const uint8_t data[] = {0x10};
    r5JvioTxFrame(1, data, 1);
    EXPECT_EQ(r5JvioRx(), -22);
}

TEST_F(r5JvioPacketTest, ABabblingLineCannotHoldTheReaderPastATick) {
    // Bytes that never form a packet keep arriving while the reader waits.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const std::vector<uint8_t> noise(64, 0x55);
        while (!stop) {
            if (write(master, noise.data(), noise.size()) < 0) usleep(50);
        }
    });
    usleep(1000);
    // Returning at all is the point: a reader that began its wait anew with each byte would stay
    // here as long as the noise lasts.
    const int r = r5JvioRx();
    stop = true;
    writer.join();
    EXPECT_EQ(r, -22);
}

// Whatever a board sends in a well-formed packet, the answer parsers stay
// within it and report a result.
TEST_F(r5JvioPacketTest, RandomAnswersAreParsedSafely) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 rng(11);
    int parsed = 0;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    r5jvio_info.node_n = 1;
    R5JVIO_NODE& n = r5jvio_data[1];
    n.flag = 1;
    n.status = 2;
    n.pck = R5JVIO_PCK{2, 64, 4, 16, 8, 1, 2, 8, 240, 8, 64, 1, 1, 8};
    n.unique.pl = 1;
    for (int i = 0; i < 1500; ++i) {
        // At most 254 data bytes, because the length byte also counts the sum and cannot go past
        // 255.
        const int count = 1 + static_cast<int>(rng() % 254);
        std::vector<uint8_t> frame{0xE0, 0x00, static_cast<uint8_t>(count + 1)};
        // The first byte is a good status, and about three in four of the others are 1, the value
        // of a good report. Purely random bytes would stop the parsers at the first report and
        // leave the code behind it untried.
        for (int k = 0; k < count; ++k)
            frame.push_back(static_cast<uint8_t>(k == 0 ? 1 : rng() % 4 ? 1 : rng()));
        unsigned sum = 0;
        // The sum runs over everything after the sync byte, before escaping.
        for (size_t k = 1; k < frame.size(); ++k) sum += frame[k];
        frame.push_back(static_cast<uint8_t>(sum));
        std::vector<uint8_t> raw{0xE0};
        for (size_t k = 1; k < frame.size(); ++k) {
            // Escaped by the same rule the driver uses, so each packet arrives well formed and
            // only its content is odd.
            if (frame[k] == 0xE0 || frame[k] == 0xD0) {
                raw.push_back(0xD0);
                raw.push_back(static_cast<uint8_t>(frame[k] - 1));
            } else {
                raw.push_back(frame[k]);
            }
        }
        const int kind = i % 5;
        r5jvio_info.trx_node = 1;
        // The exchange parser reads an answer against the request sent last. That request has to
        // go out before the packet is written, since sending discards unread input.
        if (kind == 0) {
            n.pl_repeat = 1;
            r5JvioTxVsync(1);
        }
        ASSERT_EQ(write(master, raw.data(), raw.size()), static_cast<ssize_t>(raw.size()));
        int r = 0;
        switch (kind) {
            case 0:
                r = r5JvioAckTxVsync();
                break;
            case 1:
                r = r5JvioAckTxIoId();
                break;
            case 2:
                r = r5JvioAckTxFunction();
                break;
            case 3:
                r = r5JvioAckTxRevision();
                break;
            default:
                r = r5JvioAckTxCoin();
                break;
        }
        EXPECT_TRUE(r == 1 || r < 0) << i;
        // Rounds that timed out did not reach a parser. Requiring more than 1400 of 1500 keeps the
        // test from passing on silence.
        if (r != -22) ++parsed;
        EXPECT_LE(std::strlen(n.id), 100u);
        uint8_t drain[600];
        // Empties the line of the driver's own requests, which would fill it over the rounds. The
        // loop ends because the descriptor does not block.
        while (read(master, drain, sizeof drain) > 0) {
        }
    }
    EXPECT_GT(parsed, 1400);
    // The node was made up by hand and must not look connected to later tests.
    r5jvio_info.node_n = 0;
}

TEST(r5JvioErrorText, LinesByCodeAndBoundedBySize) {
    struct stCase {
        int code, value, err;
        const char* line;
    };
    const stCase cases[] = {
        {-1, -1, 2, " open err -1, errno 2\n"},
        {-11, 0, 0, " I/O Board is not connected\n"},
        {-17, 0, 0, " JV revision mismatch 0 0\n"},
        {-22, 0, 0, " Acknowledge time out 0\n"},
        {-41, 0, 0, " Dec coin err 0\n"},
        {-50, 0, 0, " Acknowledge parameter busy 0\n"},
        {-99, 0, 0, " ? -99\n"},
    };
    for (const stCase& c : cases) {
        char t[128] = "ab";
        // The text is added at offset 2 behind "ab", and the result counts only the added
        // characters.
        const int n = SetErrReport(t, sizeof t, 2, c.code, c.value, c.err, 0, 0);
        EXPECT_EQ(std::string(t + 2), c.line);
        EXPECT_EQ(n, static_cast<int>(std::string(c.line).size()));
        EXPECT_EQ(r5jvio_info.err_code, c.code);
    }
    char small[4] = "abc";
    // Offset 3 in a buffer of 4 leaves room for the closing zero alone, so nothing is added and
    // the result is 0.
    EXPECT_EQ(SetErrReport(small, sizeof small, 3, -22, 0, 0, 0, 0), 0);
    EXPECT_STREQ(small, "abc");
}

}  // namespace
