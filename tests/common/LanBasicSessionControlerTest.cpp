/*
 * Runs real servers and clients over loopback to check the life cycle of the session controller:
 * start, run, stop, failure and restart. The service loop works in the background, so start and
 * stop only request a change, and the tests wait for the state or for recorded events before going
 * on. Handlers collect the connect and disconnect events of the sessions, and their counts add up
 * across restarts.
 */
#include <gtest/gtest.h>

#include <thread>

#include "common/LanBasicSessionControler.h"
#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanTestSupport.h"

using namespace nsLanTest;
namespace asio = boost::asio;
using asio::ip::tcp;

TEST(LanControlerTest, FullServerRefusesUntilASessionStops) {
    const uint16_t port = FreePort();
    clRecorder events;
    // Room for two sessions, so the third connection meets a full server.
    clLanServer server(2);
    server.setHandler(&events);
    ASSERT_TRUE(server.setListenAddress("127.0.0.1", std::to_string(port).c_str()));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(WaitUntil([&] { return server.isRunningService(); }));

    asio::io_service io;
    const tcp::endpoint ep(asio::ip::address_v4::loopback(), port);
    tcp::socket a(io), b(io), c(io);
    a.connect(ep);
    b.connect(ep);
    ASSERT_EQ(events.waitCount(stEvent::CONNECT, 2), 2);
    // The server stops listening some time after the second CONNECT event, so the probe repeats
    // until it is refused. Each probe is local and closes again before the next try.
    ASSERT_TRUE(WaitUntil([&] {
        boost::system::error_code ec;
        tcp::socket probe(io);
        probe.connect(ep, ec);
        return ec == asio::error::connection_refused;
    }));
    a.close();
    ASSERT_EQ(events.waitCount(stEvent::DISCONNECT, 1), 1);
    ASSERT_TRUE(WaitUntil([&] {
        boost::system::error_code ec;
        // A failed connect leaves the socket open, so it is closed before each new attempt;
        // connect then opens it again.
        c.close();
        c.connect(ep, ec);
        return !ec;
    }));
    ASSERT_EQ(events.waitCount(stEvent::CONNECT, 3), 3);
    // The first client held session 0 and left, so the third connection gets index 0 again and not
    // a new one.
    EXPECT_EQ(events.events(stEvent::CONNECT)[2].index, 0);  // the session that stopped
}

TEST(LanControlerTest, PortInUseFailsUntilClearedAndRestarted) {
    asio::io_service io;
    // Port 0 lets the system choose a free port. The acceptor keeps it occupied until
    // holder.reset().
    auto holder = std::make_unique<tcp::acceptor>(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    const uint16_t port = holder->local_endpoint().port();
    clLanServer server(8);
    ASSERT_TRUE(server.setListenAddress(LOOPBACK, port));
    // Start succeeds even though the port is taken; the bind error shows up later as
    // STATUS_FAILED.
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(WaitUntil([&] { return server.getStatus() == clLanBasicSessionControler::STATUS_FAILED; }));
    EXPECT_FALSE(server.isRunningService());
    EXPECT_FALSE(server.start());
    holder.reset();
    // Freeing the port is not enough, as start is refused in the failed state. The error must be
    // cleared first, which brings the controller back to stopped.
    server.cleanError();
    EXPECT_TRUE(server.isStop());
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(WaitUntil([&] { return server.isRunningService(); }));
    EXPECT_EQ(server.getStatus(), clLanBasicSessionControler::STATUS_RUN);
}

TEST(LanControlerTest, StopStopsSessionsAndSecondStopIsRefused) {
    const uint16_t port = FreePort();
    clRecorder serverEvents, clientEvents;
    clLanServer server(8);
    clLanClient client(5);
    server.setHandler(&serverEvents);
    client.setHandler(&clientEvents);
    ASSERT_TRUE(server.setListenAddress(LOOPBACK, port));
    ASSERT_TRUE(server.start() && client.start());
    ASSERT_TRUE(WaitUntil([&] { return server.isRunningService() && client.isRunningService(); }));
    // Handler and address can't be changed while the service runs.
    EXPECT_FALSE(server.setHandler(nullptr));
    EXPECT_FALSE(server.setListenAddress(LOOPBACK, port));
    ASSERT_TRUE(client[0].setConnectAddress(LOOPBACK, port));
    ASSERT_TRUE(client[0].connect());
    ASSERT_EQ(serverEvents.waitCount(stEvent::CONNECT, 1), 1);

    ASSERT_TRUE(server.stop());
    // Refused whether the first stop is still in progress or already done.
    EXPECT_FALSE(server.stop());
    ASSERT_TRUE(WaitUntil([&] { return server.isStop(); }));
    EXPECT_FALSE(server.isRunningService());
    EXPECT_EQ(serverEvents.waitCount(stEvent::DISCONNECT, 1), 1);
    EXPECT_EQ(clientEvents.waitCount(stEvent::DISCONNECT, 1), 1);  // the peer saw the close

    // Restartable, and the client session reconnects.
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(WaitUntil([&] { return server.isRunningService(); }));
    // Neither side sets its address again: both the listen and the connect address survive the
    // stop.
    ASSERT_TRUE(client[0].connect());
    EXPECT_EQ(serverEvents.waitCount(stEvent::CONNECT, 2), 2);
}

TEST(LanControlerTest, StopEndsSessionsStillConnecting) {
    clFullListener full;
    const uint16_t port = full.port();
    clRecorder events;
    clLanClient client(5);
    client.setHandler(&events);
    ASSERT_TRUE(client.start());
    ASSERT_TRUE(WaitUntil([&] { return client.isRunningService(); }));
    ASSERT_TRUE(client[0].setConnectAddress(LOOPBACK, port));
    ASSERT_TRUE(client[0].connect());
    // Gives the connection attempt time to begin, so that stop meets a session that is still
    // connecting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(client.stop());
    ASSERT_TRUE(WaitUntil([&] { return client.isStop(); }, 3000));
    // The session reports a DISCONNECT even though it was stopped while connecting.
    EXPECT_EQ(events.waitCount(stEvent::DISCONNECT, 1), 1);
}

TEST(LanControlerTest, DestructorWaitsForTheLoop) {
    // Declared outside the inner block so that it outlives the client and can still be read after
    // the destructor.
    clRecorder events;
    {
        clLanClient client(5);
        client.setHandler(&events);
        ASSERT_TRUE(client.start());
        ASSERT_TRUE(WaitUntil([&] { return client.isRunningService(); }));
        ASSERT_TRUE(client[4].setListenAddress(LOOPBACK, FreePort(true)));
        ASSERT_TRUE(client[4].startUdp());
        // The session must be running before the block ends, or there would be no stop step to
        // wait for.
        ASSERT_TRUE(WaitUntil([&] { return client[4].isRun(); }));
    }
    // The UDP session's stop step ran before the destructor returned.
    EXPECT_EQ(events.events(stEvent::DISCONNECT).size(), 1u);
}
