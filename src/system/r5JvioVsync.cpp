// The per-tick exchange: one request frame asks for every selected input and
// carries every output and pending counter change; the next tick reads its
// answer into the node record. Also the service-button counter and the copy
// between the node records and the game-visible record r5jvio.
#include <atomic>
#include <cstring>

#include "system/r5Jvio.h"

namespace {

// Set by r5JvioAckTxVsync when node 1 shows its test bit and held until r5JvioClearTestSwitch, so
// a short press outlasts the answers that follow it.
bool g_test_latch = false;
// Holds 1 when the last r5JvioService call found a node whose service button was in the
// held-too-long state, otherwise 0.
std::atomic<int> g_service_error{0};

// Collects the request bytes before they go to r5JvioTxFrame; words go in high byte first.
struct stFrame {
    uint8_t d[300];
    int n = 0;
    void put(uint8_t b) {
        // A byte past the array is dropped but still counted, so the length check in r5JvioTxVsync
        // sees the size that was needed and refuses the frame.
        if (n < static_cast<int>(sizeof d)) d[n] = b;
        ++n;
    }
    void put16(unsigned v) {
        put(static_cast<uint8_t>(v >> 8));
        put(static_cast<uint8_t>(v));
    }
};

// Counter command of one coin channel, as its state asks.
bool CoinCommand(R5JVIO_COIN& c, int channel, stFrame& f) {
    // A mech_coin of 0 counts as 1 here, which keeps the division below from dividing by zero.
    const unsigned mech = c.mech_coin ? c.mech_coin : 1;
    auto sendInc = [&] {
        f.put(0x35);
        f.put(static_cast<uint8_t>(channel));
        f.put16(c.inc);
        c.mode = 3;
    };
    auto sendDec = [&] {
        f.put(0x30);
        f.put(static_cast<uint8_t>(channel));
        f.put16(c.dec);
        c.mode = 4;
    };
    // Mode 0 is idle; 1 and 2 send an increase or a decrease again; 3 and 4 wait for the report; 5
    // and 6 were accepted; 7 and 8 are in doubt until a counter reading decides. The return value
    // says whether command bytes were added, because the caller must expect one more report byte
    // for them.
    switch (c.mode) {
        case 0: {
            c.retry = 0;
            if (c.request != 0) {
                // A request is cut to the credits left. With mech 3, coin 2 and used 1, remain is
                // 5. A request of 1 makes u = 2, below 3, so it is settled locally: used 2, remain
                // 2 * 3 - 2 = 4. A request of 4 makes u = 5, so one coin is taken off the board's
                // counter and used becomes 5 % 3 = 2.
                unsigned a = c.remain < c.request ? c.remain : c.request;
                unsigned u = c.used + a;
                if (u < mech) {
                    c.used = static_cast<uint16_t>(u);
                    c.remain = static_cast<uint16_t>(c.coin * mech - u);
                    c.request = 0;
                } else {
                    // The request stays set, at the granted amount, until JudgeCounter ends the
                    // decrease, so a zero tells that the credits have been taken.
                    c.request = static_cast<uint16_t>(a);
                    c.dec = static_cast<uint16_t>(c.dec + u / mech);
                    c.used = static_cast<uint16_t>(u % mech);
                }
            }
            if (c.inc != 0) {
                unsigned cid = c.coin + c.inc;
                // The coin counter has 14 bits, so an increase that would reach 0x4000 is
                // discarded instead of sent. From 0x3FFE an inc of 1 still goes out; an inc of 2
                // does not.
                if (cid < 0x4000) {
                    // The count expected after the command is kept, so that a later reading can
                    // show whether the command took effect if its report is lost.
                    c.cid = static_cast<uint16_t>(cid);
                    sendInc();
                    return true;
                }
                c.inc = 0;
            } else if (c.dec != 0) {
                // A decrease is cut to the coins present, so the expected count cannot fall below
                // zero.
                if (c.dec > c.coin) c.dec = c.coin;
                if (c.dec != 0) {
                    c.cid = static_cast<uint16_t>(c.coin - c.dec);
                    sendDec();
                    return true;
                }
            }
            return false;
        }
        case 1:
            sendInc();
            return true;
        case 2:
            sendDec();
            return true;
        case 3:
            // Still being in mode 3 at the next request means no report was read for the command.
            // Sending it again at once could count it twice, so this request carries the reading
            // alone and JudgeCounter compares the result with cid.
            c.mode = 7;
            return false;
        case 4:
            c.mode = 8;
            return false;
        default:
            return false;
    }
}

bool HopperCommand(R5JVIO_HOPPER& h, int channel, stFrame& f) {
    auto sendInc = [&] {
        f.put(0x31);
        f.put(static_cast<uint8_t>(channel));
        f.put16(h.inc);
        h.mode = 3;
    };
    auto sendDec = [&] {
        f.put(0x36);
        f.put(static_cast<uint8_t>(channel));
        f.put16(h.dec);
        h.mode = 4;
    };
    switch (h.mode) {
        case 0:
            h.retry = 0;
            if (h.inc != 0) {
                // The hopper count is read as three bytes, so the limit is 0xFFFFFF, which is
                // itself still allowed. The sum is formed in a wider type before the test, and an
                // increase beyond the limit is discarded.
                unsigned long cid = static_cast<unsigned long>(h.hopper) + h.inc;
                if (cid <= 0xFFFFFF) {
                    h.cid = static_cast<uint32_t>(cid);
                    sendInc();
                    return true;
                }
                h.inc = 0;
            } else if (h.dec != 0) {
                // The same cut as for coins: a dec of 10 with a count of 4 becomes 4 and cid
                // becomes 0; with a count of 0 nothing is sent.
                if (h.dec > h.hopper) h.dec = static_cast<uint16_t>(h.hopper);
                if (h.dec != 0) {
                    h.cid = h.hopper - h.dec;
                    sendDec();
                    return true;
                }
            }
            return false;
        case 1:
            sendInc();
            return true;
        case 2:
            sendDec();
            return true;
        case 3:
            h.mode = 7;
            return false;
        case 4:
            h.mode = 8;
            return false;
        default:
            return false;
    }
}

// JudgeCounter serves both channel types through this overload pair; a hopper has nothing to clear
// here.
void ClearRequest(R5JVIO_COIN& c) { c.request = 0; }
void ClearRequest(R5JVIO_HOPPER&) {}

// The counter reading decides a command whose acknowledgement was lost.
template <class Ch, class V>
void JudgeCounter(Ch& c, V value) {
    switch (c.mode) {
        // An accepted command is closed at the reading after its report, without comparing counts.
        // Until then the channel is not idle, so no second command can start.
        case 5:
            c.inc = 0;
            c.mode = 0;
            break;
        case 6:
            ClearRequest(c);
            c.dec = 0;
            c.mode = 0;
            break;
        case 7:
        case 8: {
            // A match ends the doubt. A mismatch raises retry and sends the command again through
            // mode 1 or 2; the eighth mismatch gives up and drops it. Mode 0 resets retry for the
            // next command.
            bool done = (value == c.cid) || (++c.retry > 7);
            if (!done) {
                c.mode = c.mode == 7 ? 1 : 2;
            } else {
                if (c.mode == 7) {
                    c.inc = 0;
                } else {
                    ClearRequest(c);
                    c.dec = 0;
                }
                c.mode = 0;
            }
            break;
        }
        default:
            break;
    }
}

// One answer's coin channel bytes. The command states are judged by the
// reading itself; the counter and its condition move only when the previous
// answer read the same, and an unexplained rise is noted for the log.
void TakeCoinReading(R5JVIO_COIN& c, uint8_t hi, uint8_t lo) {
    const uint16_t reading = static_cast<uint16_t>(hi << 8 | lo);
    // The top two bits are the condition and the low 14 the count: hi 0x41 and lo 0x02 give status
    // 1 and count 0x0102, which is 258.
    const uint16_t count = static_cast<uint16_t>((hi & 0x3F) << 8 | lo);
    // Rises are looked at only while the channel is idle, since its own increase commands also
    // raise the count. The largest rise is the one kept.
    if (c.has_reading && c.mode == 0) {
        const int rise = count - (c.reading & 0x3FFF);
        if (rise > R5JVIO_COIN_STEP_MAX && rise > r5jvio_info.coin_jump) r5jvio_info.coin_jump = rise;
    }
    if (c.has_reading && reading == c.reading) {
        c.status = static_cast<uint8_t>(hi >> 6);
        c.confirmed_coin = count;
        c.confirmed = 1;
    }
    // The visible count follows the confirmed one, so a single odd reading changes neither it nor
    // the credits worked out from it below.
    c.coin = c.confirmed_coin;
    c.reading = reading;
    c.has_reading = 1;
    c.remain = static_cast<uint16_t>(c.mech_coin * c.coin - c.used);
    // The raw count is judged rather than the confirmed one, so a command in doubt need not wait
    // for a second equal reading.
    JudgeCounter(c, count);
}

// Report of a counter command: accepted moves 3 -> 5 and 4 -> 6, refused to 7 / 8.
template <class Ch>
int CommandReport(Ch& c, uint8_t report) {
    // The code is returned as well as used for the mode, because a negative one makes the parser
    // stop.
    int code = r5JvioReportCode(report);
    if (c.mode == 3)
        c.mode = code > 0 ? 5 : 7;
    else if (c.mode == 4)
        c.mode = code > 0 ? 6 : 8;
    return code;
}

}  // namespace

// Builds and sends one node's request. The groups are added in a fixed order, and q records what
// was asked so that ParseVsyncAnswer can walk the answer in the same order. Returns a negative
// code when nothing was sent, otherwise I.tx_ix.
int r5JvioTxVsync(unsigned char node) {
    R5JVIO_INFO& I = r5jvio_info;
    if (I.node_n == 0) return -11;
    if (node > I.node_n || node >= R5JVIO_NODE_MAX) return -12;
    // Reconnection gets its turn first, and no input request goes out while it is still running.
    if (I.rc_option) {
        r5JvioReconnection();
        if (I.reconnecting) return -19;
    }
    I.trx_node = node;
    R5JVIO_NODE& n = r5jvio_data[node];
    const R5JVIO_PCK& p = n.pck;
    R5JVIO_VSYNC_REQ q;
    // Groups left at zero are the ones the parser skips, so everything not asked for must start
    // cleared.
    std::memset(&q, 0, sizeof q);
    q.node = node;
    // Counts the answer bytes this request needs, starting with the status byte. It must grow by
    // exactly what the parser reads for each group, or the length check in r5JvioAckTxVsync no
    // longer protects the parser.
    q.expect = 1;
    stFrame f;

    if (p.player && p.button) {
        q.player = p.player;
        // Buttons are rounded up to whole bytes: 13 buttons need 2. For 2 players the answer then
        // holds a report, a system byte and 2 * 2 switch bytes, so expect grows by 6.
        q.sw_bytes = static_cast<uint8_t>((p.button + 7) / 8);
        f.put(0x20);
        f.put(p.player);
        f.put(q.sw_bytes);
        q.expect += 2 + q.player * q.sw_bytes;
    }
    if (p.coin) {
        q.coin = p.coin;
        f.put(0x21);
        f.put(p.coin);
        q.expect += 1 + 2 * p.coin;
        for (int c = 0; c < p.coin && c < 4; ++c) {
            // The command follows the counter read in the same frame, and a command adds one
            // report byte to the answer.
            q.coin_cmd[c] = CoinCommand(n.coin[c], c + 1, f);
            q.expect += q.coin_cmd[c];
        }
    }
    if (p.analog) {
        q.analog = p.analog;
        f.put(0x22);
        f.put(p.analog);
        q.expect += 1 + 2 * p.analog;
    }
    if (p.rotary) {
        q.rotary = p.rotary;
        f.put(0x23);
        f.put(p.rotary);
        q.expect += 1 + 2 * p.rotary;
    }
    if (p.keycode) {
        q.keycode = 1;
        f.put(0x24);
        q.expect += 2;
    }
    if (p.screen) {
        q.screen = p.screen;
        for (int c = 1; c <= p.screen; ++c) {
            f.put(0x25);
            f.put(static_cast<uint8_t>(c));
        }
        // Each screen channel has its own command, answered by a report and two 16-bit positions.
        q.expect += 5 * p.screen;
    }
    if (p.gsw) {
        q.gsw_bytes = static_cast<uint8_t>((p.gsw + 7) / 8);
        f.put(0x26);
        f.put(q.gsw_bytes);
        q.expect += 1 + q.gsw_bytes;
    }
    if (p.hopper) {
        q.hopper = p.hopper;
        // The reads for all hoppers come before the first counter command, and the parser relies
        // on that order. Each read is answered by a report, a status byte and three count bytes.
        for (int c = 1; c <= p.hopper; ++c) {
            f.put(0x2E);
            f.put(static_cast<uint8_t>(c));
        }
        q.expect += 5 * p.hopper;
        for (int c = 0; c < p.hopper && c < 8; ++c) {
            q.hopper_cmd[c] = HopperCommand(n.hopper[c], c + 1, f);
            q.expect += q.hopper_cmd[c];
        }
    }
    if (p.gout) {
        q.gout = true;
        int k = (p.gout + 7) / 8;
        f.put(0x32);
        f.put(static_cast<uint8_t>(k));
        for (int i = 0; i < k && i < 30; ++i) f.put(n.gout[i]);
        q.expect += 1;
    }
    if (p.aout) {
        q.aout = true;
        f.put(0x33);
        f.put(p.aout);
        for (int i = 0; i < p.aout && i < 8; ++i) f.put16(n.aout[i]);
        q.expect += 1;
    }
    // Text goes out only with a length of 1 to 127. An accepted answer sets chr_len to 0 unless
    // chr_repeat is 1, so text is normally sent once.
    if (p.chr && n.chr_len >= 1 && n.chr_len <= 127) {
        q.chr = true;
        f.put(0x34);
        f.put(n.chr_len);
        for (int i = 0; i < n.chr_len; ++i) f.put(n.chr_data[i]);
        q.expect += 1;
    }
    if (p.dipsw) {
        q.dipsw = true;
        f.put(0x70);
        f.put(0x03);
        q.expect += 2;
    }
    if (p.uh) {
        q.uh = p.uh;
        for (int c = 1; c <= p.uh; ++c) {
            f.put(0x74);
            f.put(0x11);
            f.put(static_cast<uint8_t>(c));
        }
        q.expect += 5 * p.uh;
        // The set values follow as a second run of commands after all the reads; each is answered
        // by a report alone.
        for (int c = 1; c <= p.uh && c <= 8; ++c) {
            f.put(0x74);
            f.put(0x12);
            f.put(static_cast<uint8_t>(c));
            f.put16(n.uh[c - 1].set_value);
        }
        q.uh_set = p.uh;
        q.expect += p.uh;
    }
    // pl_repeat is lowered when an answer is accepted, not when the request is sent, so a lost
    // exchange does not use up a repeat.
    if (n.unique.pl && n.pl_repeat != 0) {
        q.pl = true;
        const uint8_t pl[] = {0x70, 0x18, 0x50, 0x4C, 0x14, n.pl_value};
        for (uint8_t b : pl) f.put(b);
        q.expect += 2;
    }
    // Sum at byte 3 + data count must stay within the frame's 256 bytes.
    if (f.n > 252) return -16;
    r5JvioTxFrame(node, f.d, f.n);
    // The description is stored only after the frame has been handed over; r5JvioAckTxVsync needs
    // it to make sense of the answer.
    I.vsync = q;
    I.vsync.valid = true;
    r5jvio_data[0].ct++;
    return I.tx_ix;
}

namespace {

// The answer's groups in the order of the request: 1, or the code of the first
// report that was not accepted (the groups before it keep what they read).
int ParseVsyncAnswer(R5JVIO_NODE& n, const R5JVIO_VSYNC_REQ& q, const uint8_t* b) {
    int code;
    // Starts just after the status byte at b[3]. Nothing below checks the length, so the caller
    // must have compared the answer with q.expect first.
    int p = 4;
    auto report = [&]() { return r5JvioReportCode(b[p++]); };
    auto u16 = [&]() {
        uint16_t v = static_cast<uint16_t>(b[p] << 8 | b[p + 1]);
        p += 2;
        return v;
    };

    if (q.player) {
        if ((code = report()) < 0) return code;
        // A test press is taken when it holds for two answers.
        const uint8_t system = b[p++];
        // The top bit passes only if the previous answer had it too: 0x00 then 0x80 gives 0x00,
        // and one more 0x80 gives 0x80. A release counts at once, and the other bits are not
        // delayed.
        n.testsw = (n.testsw_read & 0x80) ? system : static_cast<uint8_t>(system & ~0x80);
        n.testsw_read = system;
        for (int pl = 0; pl < q.player; ++pl) {
            for (int k = 0; k < q.sw_bytes; ++k) {
                uint8_t v = b[p++];
                // Bytes without a place in the record are still read, so that the cursor stays in
                // step with the groups that follow.
                if (pl >= 4 || k >= 8) continue;
                uint16_t& w = n.sw[pl][k / 2];
                // The first byte of a pair fills the high half and clears the low one: 0x12 then
                // 0x34 gives 0x1200, then 0x1234.
                if (k % 2 == 0)
                    w = static_cast<uint16_t>(v << 8);
                else
                    w = static_cast<uint16_t>((w & 0xFF00) | v);
            }
        }
    }
    if (q.coin) {
        if ((code = report()) < 0) return code;
        for (int c = 0; c < q.coin; ++c) {
            uint8_t hi = b[p++], lo = b[p++];
            if (c >= 4) continue;
            R5JVIO_COIN& ch = n.coin[c];
            TakeCoinReading(ch, hi, lo);
        }
        // Reports come after all the channel readings. A command just sent is in mode 3 or 4 while
        // its reading is judged, which leaves it alone; its report then moves it on for the next
        // answer to close.
        for (int c = 0; c < q.coin && c < 4; ++c) {
            if (!q.coin_cmd[c]) continue;
            if ((code = CommandReport(n.coin[c], b[p++])) < 0) return code;
        }
    }
    if (q.analog) {
        if ((code = report()) < 0) return code;
        for (int c = 0; c < q.analog; ++c) {
            uint16_t v = u16();
            if (c < 16) n.analog[c] = v;
        }
    }
    if (q.rotary) {
        if ((code = report()) < 0) return code;
        for (int c = 0; c < q.rotary; ++c) {
            uint16_t v = u16();
            if (c < 8) n.rotary[c] = static_cast<int16_t>(v);
        }
    }
    if (q.keycode) {
        if ((code = report()) < 0) return code;
        n.key = b[p++];
    }
    for (int c = 0; c < q.screen; ++c) {
        if ((code = report()) < 0) return code;
        uint16_t x = u16(), y = u16();
        if (c < 2) {
            // Both x values come first in the array, then both y values: channel 0 uses entries 0
            // and 2, channel 1 uses 1 and 3.
            n.screen[c] = x;
            n.screen[2 + c] = y;
        }
    }
    if (q.gsw_bytes) {
        if ((code = report()) < 0) return code;
        for (int k = 0; k < q.gsw_bytes; ++k) {
            uint8_t v = b[p++];
            if (k >= 16) continue;
            uint16_t& w = n.gsw[k / 2];
            if (k % 2 == 0)
                w = static_cast<uint16_t>(v << 8);
            else
                w = static_cast<uint16_t>((w & 0xFF00) | v);
        }
    }
    if (q.hopper) {
        for (int c = 0; c < q.hopper; ++c) {
            if ((code = report()) < 0) return code;
            R5JVIO_HOPPER& h = n.hopper[c & 7];
            h.status = b[p++];
            // A three-byte count, high byte first: 1, 2, 3 gives 0x010203. Unlike a coin count, it
            // is taken without waiting for a second equal reading.
            h.hopper = static_cast<uint32_t>(b[p] << 16 | b[p + 1] << 8 | b[p + 2]);
            p += 3;
            JudgeCounter(h, h.hopper);
        }
        for (int c = 0; c < q.hopper && c < 8; ++c) {
            if (!q.hopper_cmd[c]) continue;
            if ((code = CommandReport(n.hopper[c], b[p++])) < 0) return code;
        }
    }
    if (q.gout && (code = report()) < 0) return code;
    if (q.aout && (code = report()) < 0) return code;
    if (q.chr) {
        if ((code = report()) < 0) return code;
        if (n.chr_repeat != 1) n.chr_len = 0;
    }
    if (q.dipsw) {
        if ((code = report()) < 0) return code;
        n.dipsw = b[p++];
    }
    for (int c = 0; c < q.uh; ++c) {
        if ((code = report()) < 0) return code;
        R5JVIO_UH& u = n.uh[c & 7];
        u.raw_status = static_cast<uint16_t>(b[p] << 8 | b[p + 1]);
        u.progress = static_cast<uint16_t>(b[p + 2] << 8 | b[p + 3]);
        p += 4;
    }
    for (int c = 0; c < q.uh_set; ++c)
        if ((code = report()) < 0) return code;
    if (q.pl) {
        if ((code = report()) < 0) return code;
        n.pl_answer = b[p++];
        if (n.pl_repeat > 0) n.pl_repeat--;
    }
    return 1;
}

}  // namespace

// Takes the answer to the last request. The node's ct counts failed answers in a row and goes back
// to 0 on a complete one; r5JvioService treats a nonzero ct as having no fresh input.
int r5JvioAckTxVsync() {
    R5JVIO_INFO& I = r5jvio_info;
    if (I.node_n == 0) return -11;
    if (I.rc_option && I.reconnecting) return -19;
    const int r = r5JvioRx();
    R5JVIO_NODE& n = r5jvio_data[I.trx_node % R5JVIO_NODE_MAX];
    if (r < 0) {
        n.ct++;
        return r;
    }
    // An answer to some other request: leave the record alone.
    if (!I.vsync.valid || I.vsync.node != I.trx_node) return -26;
    const R5JVIO_VSYNC_REQ& q = I.vsync;
    const uint8_t* b = I.rxbuf;
    // An answer that brings no input data counts as a missing one, so that a
    // board refusing every request (a sum error, a request garbled on the
    // line) leads to the reconnection and the I/O error as a silent one does,
    // and the inputs are not taken as fresh. A refused request answers with
    // its status alone.
    int code = r5JvioStatusCode(b[3]);
    if (code < 0) {
        n.ct++;
        return code;
    }
    // The count in b[2] includes the sum byte, hence the minus one. With expect at 7, b[2] must be
    // at least 8; a longer answer is accepted.
    if (b[2] - 1 < q.expect) {
        n.ct++;
        return -24;
    }
    code = ParseVsyncAnswer(n, q, b);
    if (code != 1) {
        n.ct++;
        return code;
    }
    n.ct = 0;
    if (r5jvio_data[1].testsw & 0x80) g_test_latch = true;
    // Parsing may have just rewritten testsw from the board, so the held bit has to be put back
    // after each good answer.
    if (g_test_latch) r5jvio_data[1].testsw |= 0x80;
    return 1;
}

// Turns the service button into a counter and then applies pending changes. Its times are numbers
// of calls, so it should run at a steady rate.
void r5JvioService() {
    // Stored once at the end: the main thread reads the flag while this runs.
    int error = 0;
    for (int i = 1; i <= r5jvio_info.node_n && i < R5JVIO_NODE_MAX; ++i) {
        R5JVIO_NODE& n = r5jvio_data[i];
        R5JVIO_SERVICE& s = n.service[0];
        // Without a fresh answer the button reads as released.
        const bool pressed = n.ct == 0 && (n.sw[0][0] & 0x4000);
        switch (s.mode) {
            case 0:
                if (pressed) {
                    s.timer = 1;
                    s.mode = 1;
                }
                break;
            case 1:
                if (!pressed) {
                    // A press released before the sixth call is treated as bounce: it returns to
                    // idle without having been counted.
                    if (s.timer < 6) {
                        s.mode = 0;
                    } else {
                        s.timer = 0;
                        s.mode = 2;
                    }
                } else {
                    ++s.timer;
                    // The press is counted once, on its sixth call, while the button is still
                    // down; the equality test keeps a longer hold from counting again.
                    if (s.timer == 6) ++s.service;
                    // A hold past 600 calls goes to mode 3, which reports an error from the next
                    // call on.
                    if (s.timer > 600) {
                        s.timer = 0;
                        s.mode = 3;
                    }
                }
                break;
            case 2:
                if (!pressed) {
                    // Four released calls in a row are needed before a new press can start; a
                    // contact in between restarts the count.
                    if (++s.timer > 3) s.mode = 0;
                } else {
                    s.timer = 0;
                }
                break;
            case 3:
                error = 1;
                if (!pressed) {
                    // The error ends after 60 released calls in a row, and pressing again restarts
                    // that wait.
                    if (++s.timer > 59) s.mode = 0;
                } else {
                    s.timer = 0;
                }
                break;
            default:
                s.mode = 0;
                break;
        }
        if (s.inc != 0) {
            // The increase is applied first and stops at 0x3FFF; the decrease below then stops at
            // 0. A count of 2 with inc 1 and dec 5 goes to 3, then to 0.
            unsigned v = s.service + s.inc;
            s.service = static_cast<uint16_t>(v > 0x3FFF ? 0x3FFF : v);
            s.inc = 0;
        }
        if (s.dec != 0) {
            s.service = static_cast<uint16_t>(s.dec > s.service ? 0 : s.service - s.dec);
            s.dec = 0;
        }
    }
    g_service_error = error;
}

// Inputs and counters go from the node records to r5jvio, while the two output arrays come back
// the other way. Values written into the coin or service part of r5jvio are overwritten by the
// next call.
void r5JvioService2() {
    if (g_test_latch) r5jvio_data[1].testsw |= 0x80;
    for (int i = 0; i < R5JVIO_NODE_MAX; ++i) {
        R5JVIO_NODE& n = r5jvio_data[i];
        R5JVIO_IO& io = r5jvio[i];
        io.flag = n.flag;
        io.status = n.status;
        io.ct = n.ct;
        io.testsw = n.testsw;
        io.dipsw = n.dipsw;
        io.key = n.key;
        std::memcpy(io.sw, n.sw, sizeof io.sw);
        std::memcpy(io.coin, n.coin, sizeof io.coin);
        std::memcpy(io.service, n.service, sizeof io.service);
        std::memcpy(io.analog, n.analog, sizeof io.analog);
        std::memcpy(io.gsw, n.gsw, sizeof io.gsw);
        std::memcpy(n.aout, io.aout, sizeof n.aout);
        std::memcpy(n.gout, io.gout, sizeof n.gout);
    }
}

// Drops the latch but leaves testsw as it is; the bit goes away when a later answer with switch
// data rewrites it.
void r5JvioClearTestSwitch() { g_test_latch = false; }

int r5JvioGetServiceError() { return g_service_error; }
