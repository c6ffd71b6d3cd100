// The main menu's link shutdown with a server in error: it is reset and
// started again, so it ends stopped instead of staying in error. The link
// runs in a network namespace of this thread's own, so its fixed port and
// its multicast stay off the host.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <boost/asio/io_service.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <memory>
#include <thread>

#include "ScreenFixture.h"
#include "common/LanBasicSessionControler.h"
#include "common/LanServer.h"
#include "network/Net.h"
#include "network/NetTestSupport.h"
#include "testmode_screen/SeqTestMode.h"

namespace {

// Moves the calling thread into a fresh network namespace and back.
class clOwnNetNamespace {
public:
    clOwnNetNamespace() : m_home(open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
        m_ok = m_home >= 0 && unshare(CLONE_NEWNET) == 0;
    }
    ~clOwnNetNamespace() {
        if (m_ok) {
            EXPECT_EQ(setns(m_home, CLONE_NEWNET), 0);
        }
        if (m_home >= 0) close(m_home);
    }
    bool ok() const { return m_ok; }

private:
    int m_home;
    bool m_ok = false;
};

template <class Pred>
bool WaitFor(Pred done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

using LinkStopTest = nsScreenTest::clScreenTest;

TEST_F(LinkStopTest, ServerInErrorIsRestartedAndEndsStopped) {
    clOwnNetNamespace ns;
    ASSERT_TRUE(ns.ok()) << "no network namespace of its own";
    const int mac[6] = {2, 0, 0, 0, 0, 1};
    nsTest::WriteFile(m_dir.file("save0/ifconfig.txt"), nsNetTest::InterfaceLine(127, 0, 0, 1, mac));
    {
        clNet net;
        net.applySettings({0, 0, 1});
        ASSERT_TRUE(net.isAddressReady());
        clLanServer& server = net.getServer();

        // The port is taken: the server's start ends in error.
        auto io = std::make_unique<boost::asio::io_service>();
        auto taken = std::make_unique<boost::asio::ip::tcp::acceptor>(
            *io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::any(), clNet::PORT));
        ASSERT_TRUE(server.setListenAddress(0ul, clNet::PORT));
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(WaitFor([&] { return server.getStatus() == clLanBasicSessionControler::STATUS_FAILED; }));
        taken.reset();  // free again: only a restart can take it now

        clSeqTestModeThread::StopNet();
        ASSERT_TRUE(WaitFor([&] {
            const int s = server.getStatus();
            return s != clLanBasicSessionControler::STATUS_RUN && s != clLanBasicSessionControler::STATUS_STOPPING;
        }));
        EXPECT_EQ(server.getStatus(), clLanBasicSessionControler::STATUS_STOP);
        EXPECT_FALSE(server.isRunningService());
    }
}

}  // namespace
