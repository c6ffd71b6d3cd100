/*
 * Each test drives a clSerialR5 through a fresh pseudo-terminal pair, so no serial hardware is
 * needed. The port opens the slave side by its path, while the test plays the far end by reading
 * and writing the master. Line settings are read back with tcgetattr on the port's own descriptor.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "system/SerialR5.h"

namespace {

class SerialR5Test : public ::testing::Test {
protected:
    void SetUp() override {
        char name[256];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        path = name;
    }
    void TearDown() override {
        close(slave);
        close(master);
    }
    // Holding the slave open here keeps the terminal alive, with its settings, while ports in a
    // test open and close it.
    int master = -1, slave = -1;
    std::string path;
};

TEST_F(SerialR5Test, PortIndexOutsideTheFourPortsOpensNothing) {
    // These values sit just below and above the range 0 to 3; the path is valid, so only the index
    // can make open() fail.
    for (int port : {-1, 4}) {
        clSerialParam p;
        p.port = port;
        clSerialR5 s(p, path);
        EXPECT_FALSE(s.open()) << port;
        EXPECT_EQ(s.getDescriptor(), -1);
        EXPECT_EQ(s.send(nullptr, 0), -1);
    }
}

TEST_F(SerialR5Test, OpensOnceSendsAndReceivesWithoutBlocking) {
    clSerialParam p;
    p.port = 1;
    clSerialR5 s(p, path);
    ASSERT_TRUE(s.open());
    const int fd = s.getDescriptor();
    EXPECT_TRUE(s.open());
    EXPECT_EQ(s.getDescriptor(), fd);
    unsigned char buf[16];
    // An open port with nothing pending gives 0, while a closed one gives -1 below.
    EXPECT_EQ(s.receive(buf, sizeof buf), 0);
    unsigned char out[] = {1, 2, 3};
    EXPECT_EQ(s.send(out, 3), 3);
    EXPECT_EQ(read(master, buf, sizeof buf), 3);
    ASSERT_EQ(write(master, "\x07\x08", 2), 2);
    // receive() does not wait, so the bytes need a moment to cross the pseudo-terminal first.
    usleep(2000);
    EXPECT_EQ(s.receive(buf, sizeof buf), 2);
    EXPECT_EQ(buf[1], 8);
    EXPECT_TRUE(s.close());
    EXPECT_EQ(s.receive(buf, sizeof buf), -1);
}

TEST_F(SerialR5Test, ParityAndFlowSettingsReachTheLine) {
    struct stCase {
        int parity;
        bool flow;
        tcflag_t cflagOn, cflagOff, iflag;
    };
    const stCase cases[] = {
        // A pseudo-terminal does not keep the parity-enable bit itself.
        {0, false, CS8 | CREAD | CLOCAL | HUPCL, PARODD | CRTSCTS, 0},
        {1, false, PARODD, 0, INPCK},
        {2, true, CRTSCTS, PARODD, INPCK},
    };
    for (const stCase& c : cases) {
        clSerialParam p;
        p.parity = c.parity;
        p.flow = c.flow;
        clSerialR5 s(p, path);
        ASSERT_TRUE(s.open());
        struct termios t;
        ASSERT_EQ(tcgetattr(s.getDescriptor(), &t), 0);
        EXPECT_EQ(t.c_cflag & c.cflagOn, c.cflagOn) << c.parity;
        EXPECT_EQ(t.c_cflag & c.cflagOff, 0u) << c.parity;
        // The whole input mask is compared, so a leftover flag such as ICRNL would fail too.
        EXPECT_EQ(t.c_iflag, c.iflag) << c.parity;
        EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    }
    clSerialParam bad;
    bad.baud = 3;
    clSerialR5 s(bad, path);
    EXPECT_FALSE(s.open());
    EXPECT_EQ(s.getDescriptor(), -1);
}

}  // namespace
