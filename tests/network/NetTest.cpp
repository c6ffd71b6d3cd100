/*
 * Checks how the link object sets, reports and reverts the cabinet's network address, working on
 * recorded commands so that no real interface is touched. The fixture supplies a fresh directory
 * and an empty record; a test may plant the file a site script would have written, drives a clNet,
 * then looks at its getters, its console output or the recorded commands. Reading the commands
 * also empties the record, so a read before a step discards the earlier ones and the next read
 * shows what that step ran.
 */
#include <algorithm>

#include "NetTestSupport.h"
#include "common/LanServer.h"
#include "network/Net.h"

using nsNetTest::clCabinetDirTest;

namespace {

std::string Join(const clCommandRunner::tdArgv& argv) {
    std::string s;
    // Arguments are joined without quoting, so {"a b"} and {"a", "b"} give the same text.
    for (const auto& a : argv) s += (s.empty() ? "" : " ") + a;
    return s;
}

std::vector<std::string> Commands() {
    std::vector<std::string> out;
    // Redirection and background running are kept outside argv; they are appended in shell form so
    // that one string comparison covers them too.
    for (const auto& r : clCommandRunner::getInstance().takeRecords())
        out.push_back(Join(r.argv) + (r.outFile.empty() ? "" : " > " + r.outFile) +
                      (r.background ? " &" : ""));
    return out;
}

bool Has(const std::vector<std::string>& cmds, const std::string& c) {
    return std::find(cmds.begin(), cmds.end(), c) != cmds.end();
}

}  // namespace

class NetTest : public clCabinetDirTest {};

TEST_F(NetTest, ConstructionStartsTheSiteScriptsWithoutKillingByName) {
    clNet net;
    const auto cmds = Commands();
    EXPECT_TRUE(Has(cmds, "perl ./data/ifconfig.pl > ./save0/ifconfig_def.txt"))
        << ::testing::PrintToString(cmds);
    EXPECT_TRUE(Has(cmds, "perl ./data/pinger.pl &"));
    EXPECT_TRUE(Has(cmds, "sh ./data/arping.sh ./save0/tmp/arping.txt ./save1/tmp/arping.txt &"));
    for (const auto& c : cmds) EXPECT_EQ(c.find("killall"), std::string::npos) << c;
    EXPECT_EQ(clNet::getInstance(), &net);
}

TEST_F(NetTest, AddressFollowsGroupIdAndCount) {
    clNet net;
    // Drops what the constructor recorded, so that the exact comparison below sees the commands of
    // applySettings alone.
    Commands();
    const int mac[6] = {2, 0, 0, 0, 0, 7};
    // The recorded script writes nothing, so its output has to be in place before applySettings
    // reads the address back.
    nsTest::WriteFile(file("save0/ifconfig.txt"), nsNetTest::InterfaceLine(192, 168, 63, 148, mac));
    net.applySettings({63, 3, 4});
    const auto cmds = Commands();
    const std::vector<std::string> want = {
        "ifconfig eth0 192.168.63.148 netmask 255.255.255.0 broadcast 192.168.63.255 multicast",
        "route del default",
        "route add default gw 192.168.63.4",
        "perl ./data/ifconfig.pl > ./save0/ifconfig.txt",
    };
    // Comparing whole vectors also fixes the order and rules out extra commands: the old default
    // route goes before the new one is added, and the settings are read back last.
    EXPECT_EQ(cmds, want);
    EXPECT_TRUE(net.isAddressReady());
    EXPECT_EQ(net.GetIPString(), "192.168.63.148");
    // The first octet sits in the highest byte: C0.A8.3F.94 is 192.168.63.148.
    EXPECT_EQ(net.getAddress(), 0xC0A83F94u);
    EXPECT_EQ(net.getMask(), 0xFFFFFF00u);
    EXPECT_EQ(net.GetMacAddress()[5], 7);
    EXPECT_EQ(net.getLinkDetect(), 1);

    net.setInterfaceAddress();  // unchanged settings: nothing runs
    EXPECT_TRUE(Commands().empty());
}

TEST_F(NetTest, SettingsAreClampedOrTakenAsAByte) {
    clNet net;
    net.setPcbId(7);
    net.setTotalMachine(9);
    // The group wraps instead of being clamped: 300 - 256 = 44.
    net.setGroup(300);
    EXPECT_EQ(net.getPcbId(), 3);
    EXPECT_EQ(net.getTotalMachine(), 4);
    EXPECT_EQ(net.getGroup(), 44);
    net.setPcbId(-2);
    EXPECT_EQ(net.getPcbId(), 0);
}

TEST_F(NetTest, FailedAddressSetUpKeepsTheLinkOff) {
    clNet net;
    // Set after construction, so the failing status 1 meets only the commands of the address
    // set-up.
    clCommandRunner::getInstance().setRecord(true, 1);
    testing::internal::CaptureStdout();
    net.applySettings({32, 1, 2});
    net.start();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[NET]failed to change eth0 settings"), std::string::npos);
    EXPECT_NE(out.find("the link stays off"), std::string::npos);
    EXPECT_FALSE(net.isAddressReady());
    EXPECT_TRUE(net.getServer().isStop());
    // Not retried until a setting changes.
    Commands();
    net.setInterfaceAddress();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(NetTest, RevertsTheSavedAddressAtTheEnd) {
    const int mac[6] = {};
    // Written before the object exists, as the settings found at the start; the destructor at the
    // end of the inner block reverts to them.
    nsTest::WriteFile(file("save0/ifconfig_def.txt"), nsNetTest::InterfaceLine(10, 1, 2, 3, mac));
    { clNet net; }
    const auto cmds = Commands();
    EXPECT_TRUE(Has(cmds, "ifconfig eth0 10.1.2.3 netmask 255.255.255.0 broadcast 192.168.2.255 multicast"));
    EXPECT_TRUE(Has(cmds, "route add default gw 192.168.2.250"));
}

// Recorded root commands write no script output: the missing reading is told
// as such, never as an interface without an address, and nothing is reverted.
TEST_F(NetTest, UnreadSettingsAreNotTakenForAMissingAddress) {
    // Capturing spans the whole life of the object, so messages from its constructor and
    // destructor are checked as well.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        clNet net;
        net.applySettings({32, 1, 2});
        EXPECT_FALSE(net.isAddressReady());
        // Empties the record just before the destructor runs, so anything found after the block
        // would be a revert.
        Commands();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("has no IPv4 address"), std::string::npos) << out;
    EXPECT_EQ(out.find("Revert IP Address"), std::string::npos) << out;
    EXPECT_NE(
        err.find("eth0's settings were not read (./save0/ifconfig.txt not written: root commands are only "
                 "recorded"),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("eth0's settings at the start were not read (./save0/ifconfig_def.txt"),
              std::string::npos)
        << err;
    EXPECT_TRUE(Commands().empty()) << "no revert";
}
