// Single requests that read or change the board's coin and hopper counters
// outside the per-tick frame, and a blocking change that verifies itself.
#include "system/r5Jvio.h"

namespace {

// Channels count from 1 and are measured against pck.coin, the number chosen with r5JvioSetFuncIo,
// not against what the board offers. Before that choice every channel is refused.
bool CoinChannelOk(unsigned char node, unsigned channel) {
    if (node >= R5JVIO_NODE_MAX) return false;
    const uint8_t n = r5jvio_data[node].pck.coin;
    return n != 0 && channel >= 1 && channel <= n;
}

bool HopperChannelOk(unsigned char node, unsigned channel) {
    if (node >= R5JVIO_NODE_MAX) return false;
    const uint8_t n = r5jvio_data[node].pck.hopper;
    return n != 0 && channel >= 1 && channel <= n;
}

// Remembers the node for the matching acknowledgement, which finds its record through trx_node.
// Another request sent in between would redirect the answer.
int Send(unsigned char node, const uint8_t* d, int count) {
    r5jvio_info.trx_node = node;
    r5JvioTxFrame(node, d, count);
    return r5jvio_info.tx_ix;
}

int SendChange(unsigned char node, uint8_t cmd, unsigned char channel, unsigned short amount) {
    // The amount goes high byte first: 300 is sent as 0x01, 0x2C.
    const uint8_t d[] = {cmd, channel, static_cast<uint8_t>(amount >> 8), static_cast<uint8_t>(amount)};
    return Send(node, d, 4);
}

int AckReportOnly() {
    int r = r5JvioRx();
    if (r < 0) return r;
    r = r5JvioCheckAnswer();
    return r < 0 ? r : 1;
}

int AnswerBytes() { return r5jvio_info.rxbuf[2] - 1; }

}  // namespace

int r5JvioTxCoin(unsigned char node) {
    if (node >= R5JVIO_NODE_MAX || r5jvio_data[node].pck.coin == 0) return -13;
    const uint8_t d[] = {0x21, r5jvio_data[node].pck.coin};
    return Send(node, d, 2);
}

int r5JvioAckTxCoin() {
    int r = AckReportOnly();
    if (r < 0) return r;
    R5JVIO_NODE& n = r5jvio_data[r5jvio_info.trx_node % R5JVIO_NODE_MAX];
    const uint8_t* b = r5jvio_info.rxbuf;
    // Status, report and two bytes per channel: two channels need 6 bytes. pck.coin must not
    // change between request and answer, since it sets both the expected length and the number of
    // channels read.
    if (AnswerBytes() < 2 + 2 * n.pck.coin) return -24;
    for (int c = 0; c < n.pck.coin && c < 4; ++c) {
        // The top two bits are the state and the other 14 the count. Bytes 0x41, 0x05 give status
        // 1 and 261 coins.
        n.coin[c].status = b[5 + 2 * c] >> 6;
        n.coin[c].coin = static_cast<uint16_t>((b[5 + 2 * c] & 0x3F) << 8 | b[6 + 2 * c]);
        n.coin[c].confirmed_coin = n.coin[c].coin;  // the next tick's answers start from it
    }
    return 1;
}

int r5JvioTxDecCoin(unsigned char node, unsigned char channel, unsigned short amount) {
    if (!CoinChannelOk(node, channel)) return -13;
    return SendChange(node, 0x30, channel, amount);
}
int r5JvioAckTxDecCoin() { return AckReportOnly(); }

int r5JvioTxIncCoin(unsigned char node, unsigned char channel, unsigned short amount) {
    if (!CoinChannelOk(node, channel)) return -13;
    return SendChange(node, 0x35, channel, amount);
}
int r5JvioAckTxIncCoin() { return AckReportOnly(); }

int r5JvioTxHopper(unsigned char node, unsigned char channel) {
    if (!HopperChannelOk(node, channel)) return -13;
    // The channel is kept here because r5JvioAckTxHopper picks the record to fill from
    // trx_channel, not from the answer.
    r5jvio_info.trx_channel = channel;
    const uint8_t d[] = {0x2E, channel};
    return Send(node, d, 2);
}

int r5JvioAckTxHopper() {
    int r = AckReportOnly();
    if (r < 0) return r;
    if (AnswerBytes() < 6) return -24;
    R5JVIO_NODE& n = r5jvio_data[r5jvio_info.trx_node % R5JVIO_NODE_MAX];
    const uint8_t* b = r5jvio_info.rxbuf;
    R5JVIO_HOPPER& h = n.hopper[(r5jvio_info.trx_channel - 1) & 7];
    h.status = b[5];
    // A 24-bit count, high byte first: 0x01, 0x00, 0x02 gives 65538.
    h.hopper = static_cast<uint32_t>(b[6] << 16 | b[7] << 8 | b[8]);
    return 1;
}

int r5JvioTxDecHopper(unsigned char node, unsigned char channel, unsigned short amount) {
    if (!HopperChannelOk(node, channel)) return -13;
    return SendChange(node, 0x36, channel, amount);
}
int r5JvioAckTxDecHopper() { return AckReportOnly(); }

int r5JvioTxIncHopper(unsigned char node, unsigned char channel, unsigned short amount) {
    if (!HopperChannelOk(node, channel)) return -13;
    return SendChange(node, 0x31, channel, amount);
}
int r5JvioAckTxIncHopper() { return AckReportOnly(); }

// A zero unit would divide by zero in the per-tick unit steps.
int r5JvioSetMechCoin(unsigned char node, unsigned char channel, unsigned short units) {
    // channel counts from 0 here, unlike the coin requests, where it counts from 1.
    if (node >= R5JVIO_NODE_MAX || channel >= 4 || units == 0) return -13;
    r5jvio_data[node].coin[channel].mech_coin = units;
    return 0;
}

// Despite the name it works both ways: a direction above 0 adds, anything else subtracts. kind 'H'
// selects a hopper, any other letter a coin channel. The call does not return until the change is
// confirmed or the attempts are used up.
int r5JvioDecCoin(unsigned char node, char kind, unsigned char channel, int direction,
                  unsigned short amount) {
    const bool hopper = kind == 'H';
    if (hopper ? !HopperChannelOk(node, channel) : !CoinChannelOk(node, channel)) return -13;
    R5JVIO_NODE& n = r5jvio_data[node];
    // Taken from the stored record, not from the board, so the counter should have been read
    // shortly before; expect is only as good as this value.
    const long now = hopper ? static_cast<long>(n.hopper[channel - 1].hopper) : n.coin[channel - 1].coin;
    const long expect = direction > 0 ? now + amount : now - amount;
    // These are the largest values the 24-bit hopper and 14-bit coin counts can hold. With 5 coins
    // stored, taking 6 returns -40 and nothing is sent.
    if (expect < 0 || expect > (hopper ? 0xFFFFFF : 0x3FFF)) return -40;
    const uint8_t cmd = hopper ? (direction > 0 ? 0x31 : 0x36) : (direction > 0 ? 0x35 : 0x30);

    auto readCounter = [&]() {
        int r;
        if (hopper) {
            r5JvioTxHopper(node, channel);
            do r = r5JvioAckTxHopper();
            while (r == 0);
        } else {
            r5JvioTxCoin(node);
            do r = r5JvioAckTxCoin();
            while (r == 0);
        }
        return r;
    };
    auto counter = [&]() -> long {
        return hopper ? static_cast<long>(n.hopper[channel - 1].hopper) : n.coin[channel - 1].coin;
    };

    int last = -22;
    for (int attempt = 0; attempt < 3;) {
        SendChange(node, cmd, channel, amount);
        int r;
        do r = AckReportOnly();
        while (r == 0);
        if (r > 0) {
            // Refreshes the stored count after a confirmed change; its result does not alter the
            // success.
            readCounter();
            return 1;
        }
        last = r;
        ++attempt;
        // The change may have taken effect with its acknowledgement lost.
        while (attempt < 3) {
            r = readCounter();
            if (r > 0) break;
            last = r;
            // Failed reads use up the same three attempts as failed changes. One failed change and
            // two failed reads end the call with the last error code.
            ++attempt;
        }
        // Reaching the expected count proves the change was made, so it must not be sent again.
        // Otherwise the loop repeats the change while attempts remain.
        if (r > 0 && counter() == expect) return 1;
    }
    return last;
}
