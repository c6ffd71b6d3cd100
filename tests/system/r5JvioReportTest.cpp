/*
 * Checks the text the driver produces about itself: monitor lines, keyed reports, decoded packets
 * and frame dumps. No board or line is involved; each test fills the global records by hand and
 * compares the resulting text. The fixture therefore clears those records first, as values from an
 * earlier test would change the output.
 */
#include <gtest/gtest.h>

#include <string>

#include "JvsTestSupport.h"

namespace {

class r5JvioReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&r5jvio_info, 0, sizeof r5jvio_info);
        std::memset(r5jvio_data, 0, sizeof r5jvio_data);
        // The zero left by the clearing would be a valid descriptor, so the line is marked closed
        // explicitly.
        r5jvio_info.fd = -1;
    }
    char text[1024];
};

TEST_F(r5JvioReportTest, MonitorLinesFollowTheNodeState) {
    struct stCase {
        int node, kind, status, ct;
        const char* line;
    };
    // 63 failed exchanges still read as a good link and the 64th turns it into an error. Kinds 1
    // and 2 give an empty line while the node has only an address.
    const stCase cases[] = {
        {0, 0, 0, 0, "Master (1.14):  Reset 0"},
        {0, 0, 1, 77, "Master (1.14):  77"},
        {1, 0, 0, 0, "I/O Board 1:  Nothing"},
        {1, 0, 1, 0, "I/O Board 1:  Address"},
        {1, 0, 2, 63, "I/O Board 1:  Link OK"},
        {1, 0, 2, 64, "I/O Board 1:  Link Error 64"},
        {1, 1, 1, 0, ""},
        {1, 2, 1, 0, ""},
    };
    for (const stCase& c : cases) {
        r5jvio_data[c.node].status = c.status;
        r5jvio_data[c.node].ct = c.ct;
        EXPECT_STREQ(r5JvioGetIoMonitor(static_cast<unsigned char>(c.node), c.kind, text, sizeof text),
                     c.line);
    }
    r5jvio_data[1].status = 2;
    r5jvio_data[1].func.player = 2;
    r5jvio_data[1].func.button = 13;
    r5jvio_data[1].func.coin = 2;
    r5jvio_data[1].func.analog = 8;
    r5jvio_data[1].func.gout = 32;
    r5jvio_data[1].func.aout = 4;
    EXPECT_STREQ(r5JvioGetIoMonitor(1, 2, text, sizeof text), " 2P-13Sw,2Coin,8Adin,32Gout,4Adout,0Spi");
}

TEST_F(r5JvioReportTest, ReportsByKeyAndTheirSizeLimit) {
    EXPECT_EQ(r5JvioReport(text, sizeof text, 1, 'X'), 0);
    EXPECT_STREQ(text, "");
    std::strcpy(r5jvio_data[0].id, "drelo ltd.;R5;Ver0.50;JPN");
    const int n = r5JvioReport(text, sizeof text, 0, 0);
    EXPECT_STREQ(
        text,
        "Master\n flag=0, status=0, ct=0\n id=\"drelo ltd.;R5;Ver0.50;JPN\"\nI/O Board is not connected.\n");
    EXPECT_EQ(n, static_cast<int>(std::strlen(text)));
    // Too small for the first line: the length it needed, nothing further.
    char small[4];
    // The result is the full length of "Master" and its line break, 7, although only three
    // characters and the closing zero fit.
    EXPECT_EQ(r5JvioReport(small, sizeof small, 0, 0), 7);
    EXPECT_STREQ(small, "Mas");
    r5jvio_data[1].pck.player = 2;
    r5jvio_data[1].pck.dipsw = 1;
    r5JvioReport(text, sizeof text, 1, 'P');
    EXPECT_EQ(std::string(text).substr(0, 60),
              " pck:\n   player=2, button=0, coin=0, rotary=0, key=0\n   anal");
    EXPECT_NE(std::string(text).find("   unique: sys=1\n"), std::string::npos);
    for (char key : {'V', 'F', 'I', 'O', 'C', 'H'})
        EXPECT_GT(r5JvioReport(text, sizeof text, 1, key), 20) << key;
}

TEST_F(r5JvioReportTest, PacketDecoderExplainsRequestAndAnswer) {
    const uint8_t request[] = {0xE0, 0x01, 0x08, 0x20, 0x01, 0x02, 0x21, 0x01, 0x32, 0x01, 0x00};
    // Read in step with the request: status 01, then one report 01 ahead of each command's data.
    // The coin word 0x4005 carries its condition in the top two bits, which leaves a count of 5.
    // The closing 00 is no real sum, so the decoder does not check it.
    const uint8_t answer[] = {0xE0, 0x00, 0x0A, 0x01, 0x01, 0x80, 0x12, 0x34, 0x01, 0x40, 0x05, 0x01, 0x00};
    r5JvioAnalyzePacket(request, answer, text, sizeof text);
    EXPECT_STREQ(text,
                 "?\n-> 01\n Sw 1player, 2byte\n  TestSw=80\n  1P 12 34 \n Coin 1channel\n  1 0005 \n"
                 " GeneralOutput 1byte 00   OK\n");
    const uint8_t reset[] = {0xE0, 0xFF, 0x03, 0xF0, 0xD9, 0x00};
    // A null answer is allowed; a reset gets none.
    r5JvioAnalyzePacket(reset, nullptr, text, sizeof text);
    EXPECT_STREQ(text, "?\n-> FF\n Reset ->\n");
    // The status is good but the first report is 04, so decoding stops there with one line for the
    // whole answer.
    const uint8_t busy[] = {0xE0, 0x00, 0x03, 0x01, 0x04, 0x00};
    r5JvioAnalyzePacket(request, busy, text, sizeof text);
    EXPECT_STREQ(text, "?\n-> 01\n  Busy\n");
    const uint8_t notJvs[] = {0x00};
    EXPECT_EQ(r5JvioAnalyzePacket(notJvs, answer, text, sizeof text), 0);
}

TEST_F(r5JvioReportTest, FrameDumpsAndLinkState) {
    r5jvio_info.txbuf[0] = 0xE0;
    r5jvio_info.txbuf[1] = 0x01;
    r5jvio_info.txbuf[2] = 0x02;
    r5jvio_info.txbuf[3] = 0x10;
    r5jvio_info.txbuf[4] = 0x13;
    // The dump takes its extent from the frame's own length byte: 2 covers the command and the
    // sum, which gives five bytes in all.
    r5jvio_info.txed_ix = 0;
    r5JvioTxReport(text, sizeof text);
    EXPECT_STREQ(text, "txbuf\nE0 01 02 10 13 \n\n\n");
    r5JvioJvioInfoReport(text, sizeof text);
    EXPECT_EQ(std::string(text).find("node_n=0, node_ix=0"), 0u);
    EXPECT_GT(r5JvioComReport(text, sizeof text), 100);
    // The speed constants are printed in hexadecimal: on Linux they are octal 15, which is D, and
    // octal 10002, which is 1002.
    EXPECT_NE(std::string(text).find(" B9600=D, B115200=1002\n"), std::string::npos);
}

}  // namespace
