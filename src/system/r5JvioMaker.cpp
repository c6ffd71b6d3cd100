// Maker commands of the JVS master: the master identification, the PL command,
// and the unique-hopper commands and procedures. The reconnection that uses
// them is in r5JvioReconnection.cpp.
#include <cstring>

#include "system/r5Jvio.h"
#include "system/r5JvioText.h"

namespace {

void Line(char* text, int size, const char* fmt, int a = 0, int b = 0, int c = 0, int d = 0) {
    if (!text || size <= 0) return;
    text[0] = 0;
    nsR5JvioText::Append(text, static_cast<unsigned>(size), 0, fmt, a, b, c, d);
}

int CheckedRx() {
    int r = r5JvioRx();
    if (r < 0) return r;
    return r5JvioCheckAnswer();
}

// Broadcast form: up to 8 attempts per node, one tick apart.
template <class Send, class Accept>
void EachNodeWithRetry(bool (*allowed)(int, int), int arg, Send send, Accept accept) {
    // Sends and waits inside the call, so it can hold the caller for up to eight vsyncs per node.
    // A result of 0 counts as a failed attempt like an error does, and a node that stays silent is
    // passed over without notice.
    for (int node = 1; node <= r5jvio_info.node_n && node < R5JVIO_NODE_MAX; ++node) {
        if (!allowed(node, arg)) continue;
        for (int attempt = 0; attempt < 8; ++attempt) {
            send(node);
            r5JvioWaitVsync();
            if (CheckedRx() > 0) {
                // Has to run before the next send, because accept may read the answer from the
                // shared rxbuf.
                accept(node);
                break;
            }
        }
    }
}

// Boards recognised by their maker string may be told the master identification at once; others
// need r5JvioTxMasterIdOpenGate first.
bool MasterIdAllowed(int node, int) {
    const R5JVIO_NODE& n = r5jvio_data[node];
    return n.unique.drelo || n.master_id_get == R5JVIO_MASTER_ID_GATE;
}

// force must equal R5JVIO_PL_FORCE exactly; other nonzero values do not override the missing pl
// flag.
bool PlAllowed(int node, int force) { return r5jvio_data[node].unique.pl || force == R5JVIO_PL_FORCE; }

void SendMasterId(int node) {
    const char* id = r5jvio_data[0].id;
    uint8_t d[120];
    int n = 0;
    d[n++] = 0x15;
    // At most 100 characters plus the command and the closing zero make 102 bytes, which fits d.
    for (int i = 0; id[i] && i < 100; ++i) d[n++] = static_cast<uint8_t>(id[i]);
    d[n++] = 0;
    r5jvio_info.trx_node = static_cast<uint8_t>(node);
    r5JvioTxFrame(static_cast<uint8_t>(node), d, n);
}

void SendPl(int node, uint8_t sub, uint8_t value) {
    // Only this sub-command has its value remembered, replacing the 64 set by the reset. It is
    // stored on sending, so it stays even when the node does not acknowledge.
    if (sub == 0x14) r5jvio_data[node].pl_value = value;
    r5jvio_info.trx_node = static_cast<uint8_t>(node);
    const uint8_t d[] = {0x70, 0x18, 0x50, 0x4C, sub, value};
    r5JvioTxFrame(static_cast<uint8_t>(node), d, sizeof d);
}

// Both sources must agree: the function answer reports a hopper, and the name table grants the
// unique one.
bool HasUniqueHopper(int node) {
    const R5JVIO_NODE& n = r5jvio_data[node];
    return n.func.hopper && n.unique.unique_hopper;
}

}  // namespace

int r5JvioTxMasterId(unsigned char node, const char* id) {
    char* own = r5jvio_data[0].id;
    // The text is kept in node 0's record, so a later call with a null id sends the same text
    // again. The pointer comparison avoids copying the string onto itself.
    if (id && id != own) {
        std::strncpy(own, id, 100);
        own[100] = 0;
    }
    // For node 0 the answers are collected inside the call, so no acknowledgement call follows,
    // and 1 does not tell how many nodes answered. For a single node only the request is sent, and
    // r5JvioAckTxMasterId has to fetch the answer.
    if (node == 0) {
        EachNodeWithRetry(MasterIdAllowed, 0, SendMasterId, [](int) {});
        return 1;
    }
    if (node >= R5JVIO_NODE_MAX || node > r5jvio_info.node_n) return R5JVIO_ERR_NODE;
    if (!MasterIdAllowed(node, 0)) return R5JVIO_ERR_NO_FUNCTION;
    SendMasterId(node);
    return 1;
}

int r5JvioAckTxMasterId() {
    int r = CheckedRx();
    return r < 0 ? r : 1;
}

// The permission is part of the node record, so a clearing reset closes it again.
int r5JvioTxMasterIdOpenGate(unsigned char node) {
    if (node == 0) {
        for (int i = 1; i <= r5jvio_info.node_n && i < R5JVIO_NODE_MAX; ++i)
            r5jvio_data[i].master_id_get = R5JVIO_MASTER_ID_GATE;
        return 1;
    }
    if (node >= R5JVIO_NODE_MAX || node > r5jvio_info.node_n) return R5JVIO_ERR_NODE;
    r5jvio_data[node].master_id_get = R5JVIO_MASTER_ID_GATE;
    return 1;
}

int r5JvioTxPl(unsigned char node, unsigned char sub, unsigned char value, int force) {
    if (node == 0) {
        EachNodeWithRetry(
            PlAllowed, force, [&](int n) { SendPl(n, sub, value); },
            [](int n) { r5jvio_data[n].pl_answer = r5jvio_info.rxbuf[5]; });
        return 1;
    }
    if (node >= R5JVIO_NODE_MAX || node > r5jvio_info.node_n) return R5JVIO_ERR_NODE;
    if (!PlAllowed(node, force)) return R5JVIO_ERR_NO_FUNCTION;
    SendPl(node, sub, value);
    return 1;
}

int r5JvioAckTxPl() {
    int r = CheckedRx();
    if (r < 0) return r;
    r5jvio_data[r5jvio_info.trx_node % R5JVIO_NODE_MAX].pl_answer = r5jvio_info.rxbuf[5];
    return 1;
}

// Sends nothing itself; it only stores the repeat count, and only for a node whose pl flag is set.
// PL_FORCE has no effect here.
int r5JvioRestartPl(unsigned char node, int count) {
    if (node < 1 || node > 31 || !r5jvio_data[node].unique.pl) return -1;
    r5jvio_data[node].pl_repeat = count;
    return count;
}

// Type 0x10 sends a mode, 0x11 asks for status and progress of a slot, and 0x12 sends the slot's
// stored set_value. The result is 0 once the frame has been handed over and -1 when nothing was
// sent.
int r5JvioTxUniqueHopper(unsigned char node, unsigned char type, R5JVIO_R5JVIO_UH_PARA* p) {
    if (node >= R5JVIO_NODE_MAX || !r5jvio_data[node].unique.unique_hopper || !p) return -1;
    const R5JVIO_NODE& n = r5jvio_data[node];
    r5jvio_info.trx_node = node;
    // This form carries the mode but no slot, so it is handled before the slot check and callers
    // may pass slot 0.
    if (type == 0x10) {
        const uint8_t d[] = {0x74, 0x10, p->mode, 0x00};
        r5JvioTxFrame(node, d, sizeof d);
        return 0;
    }
    if (type != 0x11 && type != 0x12) return -1;
    // Slots count from 1; slot 1 uses uh[0]. The limit of 8 holds even if the board reports more
    // hoppers.
    if (p->slot < 1 || p->slot > n.func.hopper || p->slot > 8) return -1;
    if (type == 0x11) {
        const uint8_t d[] = {0x74, 0x11, p->slot};
        r5JvioTxFrame(node, d, sizeof d);
    } else {
        uint16_t v = n.uh[p->slot - 1].set_value;
        const uint8_t d[] = {0x74, 0x12, p->slot, static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        r5JvioTxFrame(node, d, sizeof d);
    }
    return 0;
}

// The three procedures share these uh_ fields, so only one of them can run at a time and each
// needs its init call first. It is also the way out of step -1 after a failure. uh_err and
// uh_err_node are wiped, so read them before.
static int UhReset() {
    R5JVIO_INFO& I = r5jvio_info;
    I.uh_step = 0;
    I.uh_node = 1;
    I.uh_retry = 0;
    I.uh_err = 0;
    I.uh_err_node = 0;
    I.uh_slot = 0;
    return 0;
}

int r5JvioUniqueHopperInit() { return UhReset(); }
int r5JvioUniqueHopperCloseInit() { return UhReset(); }
int r5JvioUniqueHopperErrorCancelInit() { return UhReset(); }

static int RefusedBits(uint8_t answer) {
    // Turns a refusal into error bits: 0x10000 is always present, and bits 2 and 3 of the answer
    // add one each. An answer of 0x0C gives 0x410040. Failed communication is reported as 0x20000
    // instead.
    return 0x10000 | ((answer & 4) ? 0x400000 : 0) | ((answer & 8) ? 0x40 : 0);
}

static void SendGoutByte0(int node) {
    r5jvio_info.trx_node = static_cast<uint8_t>(node);
    // Sends a single output byte from the stored gout[0], so callers change just the top bit there
    // and the other seven outputs keep their state.
    const uint8_t d[] = {0x32, 0x01, r5jvio_data[node].gout[0]};
    r5JvioTxFrame(static_cast<uint8_t>(node), d, sizeof d);
}

// One failed step: retry, or give up for good on the limit-th failure.
static int UhFail(int bits, int limit, int again) {
    R5JVIO_INFO& I = r5jvio_info;
    // A limit of 5 allows four repeats; the fifth failure in a row stores the error and stops the
    // procedure. Steps that succeed set uh_retry back to 0, so failures do not add up across
    // steps.
    if (++I.uh_retry >= limit) {
        I.uh_err = bits;
        I.uh_err_node = I.uh_node;
        I.uh_step = -1;
        return -1;
    }
    I.uh_step = again;
    return again;
}

// Enables the unique hopper on each node that has one, then switches on the top bit of general
// output 0. Call it until it returns 0 for done or -1 for failure; other values are the next step.
int r5JvioUniqueHopper(char* text, int size) {
    R5JVIO_INFO& I = r5jvio_info;
    if (text && size > 0) text[0] = 0;
    const int node = I.uh_node;
    R5JVIO_NODE& n = r5jvio_data[node % R5JVIO_NODE_MAX];
    R5JVIO_R5JVIO_UH_PARA p{1, 0};
    int r;
    switch (I.uh_step) {
        case 0:
            I.uh_node = 1;
            I.uh_slot = 0;
            I.uh_retry = 0;
            I.uh_step = 1;
            break;
        case 1:
            if (HasUniqueHopper(node)) {
                Line(text, size, "Tx UniqueHopper Enable %d\n", node);
                r5JvioTxUniqueHopper(static_cast<uint8_t>(node), 0x10, &p);
                I.uh_step = 2;
            } else {
                I.uh_step = 5;
            }
            break;
        case 2: {
            r = CheckedRx();
            // On 0 the step stays the same, so the next call tries to receive again without
            // sending.
            if (r == 0) break;
            uint8_t a = r5jvio_info.rxbuf[5];
            // A good answer is not enough: bit 0 must confirm that the hopper is on. Without it
            // the node has refused, and the error bits come from the answer byte.
            if (r > 0 && (a & 1)) {
                Line(text, size, "Rx UniqueHopper Enable %d: OK %d\n", node, r);
                I.uh_retry = 0;
                I.uh_step = 3;
            } else {
                Line(text, size, "Rx UniqueHopper Enable %d: NG %d (retry=%d)\n", node, r, I.uh_retry + 1);
                return UhFail(r > 0 ? RefusedBits(a) : 0x20000, 5, 1);
            }
            break;
        }
        case 3:
            if (n.func.gout && n.unique.unique_hopper) {
                Line(text, size, "Tx UniqueHopper G-OUT %d\n", node);
                // Setting the bit again on a retry changes nothing, so step 4 can safely return
                // here after a failure.
                n.gout[0] |= 0x80;
                SendGoutByte0(node);
                I.uh_step = 4;
            } else {
                I.uh_step = 5;
            }
            break;
        case 4:
            r = CheckedRx();
            if (r == 0) break;
            if (r > 0) {
                Line(text, size, "Rx UniqueHopper G-OUT %d: OK %d\n", node, r);
                I.uh_step = 5;
            } else {
                Line(text, size, "Rx UniqueHopper Enable %d: NG %d (retry=%d)\n", node, r, I.uh_retry + 1);
                return UhFail(0x20000, 5, 3);
            }
            break;
        case 5:
            I.uh_retry = 0;
            if (node >= I.node_n) {
                I.uh_node = 1;
                I.uh_step = 0;
                return 0;
            }
            I.uh_node++;
            // Goes straight to step 1, as step 0 would send uh_node back to 1.
            I.uh_step = 1;
            break;
        default:
            Line(text, size, "uniquehopper_mode err %d\n", I.uh_step);
            return -1;
    }
    return I.uh_step;
}

// Close: per slot compare progress with the set value (asking the remaining
// payout while it differs), then general output off and disable.
int r5JvioUniqueHopperClose(char* text, int size) {
    // Steps 1 to 4 repeat for a slot until its payout is complete, 5 and 6 switch the output off,
    // 7 and 10 disable the hopper, and 9 moves to the next node. Output and hopper are switched
    // off in the reverse order of r5JvioUniqueHopper.
    R5JVIO_INFO& I = r5jvio_info;
    if (text && size > 0) text[0] = 0;
    const int node = I.uh_node;
    R5JVIO_NODE& n = r5jvio_data[node % R5JVIO_NODE_MAX];
    int r;
    switch (I.uh_step) {
        case 0:
            I.uh_slot = 1;
            I.uh_retry = 0;
            // A node without a unique hopper jumps to step 9 and is not sent anything.
            I.uh_step = HasUniqueHopper(node) ? 1 : 9;
            break;
        case 1: {
            Line(text, size, "Tx UniqueHopper Compare %d %d\n", node, I.uh_slot);
            R5JVIO_R5JVIO_UH_PARA p{0, static_cast<uint8_t>(I.uh_slot)};
            r5JvioTxUniqueHopper(static_cast<uint8_t>(node), 0x11, &p);
            I.uh_step = 2;
            break;
        }
        case 2: {
            r = CheckedRx();
            if (r == 0) break;
            // Up to 256 failures in a row are tolerated here, far more than in the other steps.
            // Any good answer starts the count again.
            if (r < 0) return UhFail(0x20000, 257, 1);
            const uint8_t* b = r5jvio_info.rxbuf;
            R5JVIO_UH& u = n.uh[(I.uh_slot - 1) & 7];
            u.raw_status = static_cast<uint16_t>(b[5] << 8 | b[6]);
            u.progress = static_cast<uint16_t>(b[7] << 8 | b[8]);
            Line(text, size, "Rx UniqueHopper Hopper %d %d: OK %d\n", node, I.uh_slot, r);
            I.uh_retry = 0;
            // A slot is finished only when the paid amount equals set_value and no status bit is
            // left. With set_value 10 and progress 7 it goes to step 3, asks the hopper once and
            // compares again; at 10 with status 0 it moves on to the next slot or, after the last
            // one, to step 5.
            if (u.progress == u.set_value && u.raw_status == 0)
                I.uh_step = I.uh_slot >= n.func.hopper ? 5 : 8;
            else
                I.uh_step = 3;
            break;
        }
        case 3: {
            Line(text, size, "Tx Hopper Busy %d %d\n", node, I.uh_slot);
            r5jvio_info.trx_node = static_cast<uint8_t>(node);
            const uint8_t d[] = {0x2E, static_cast<uint8_t>(I.uh_slot)};
            r5JvioTxFrame(static_cast<uint8_t>(node), d, sizeof d);
            I.uh_step = 4;
            break;
        }
        case 4:
            r = CheckedRx();
            if (r == 0) break;
            if (r < 0) {
                Line(text, size, "Rx Hopper Busy %d %d: NG %d (retry=%d)\n", node, I.uh_slot, r,
                     I.uh_retry + 1);
                return UhFail(0x20000, 257, 3);
            }
            Line(text, size, "Rx Hopper Busy %d %d: OK %d\n", node, I.uh_slot, r);
            // The hopper answer is not stored; it only has to arrive before the next comparison.
            I.uh_step = 1;
            break;
        case 8:
            I.uh_slot++;
            I.uh_step = 1;
            break;
        case 5:
            Line(text, size, "Tx UniqueHopper G-OUT OFF%d\n", node);
            // Takes back the bit that r5JvioUniqueHopper set and leaves the other outputs alone.
            n.gout[0] &= 0x7F;
            SendGoutByte0(node);
            I.uh_step = 6;
            break;
        case 6:
            r = CheckedRx();
            if (r == 0) break;
            if (r < 0) {
                Line(text, size, "Rx UniqueHopper G-OUT OFF %d: NG %d (retry=%d)\n", node, r, I.uh_retry + 1);
                return UhFail(0x20000, 4, 5);
            }
            Line(text, size, "Rx UniqueHopper G-OUT OFF %d: OK %d\n", node, r);
            I.uh_retry = 0;
            I.uh_step = 7;
            break;
        case 7: {
            Line(text, size, "Tx UniqueHopper Disable %d\n", node);
            R5JVIO_R5JVIO_UH_PARA p{0, 0};
            r5JvioTxUniqueHopper(static_cast<uint8_t>(node), 0x10, &p);
            I.uh_step = 10;
            break;
        }
        case 10: {
            r = CheckedRx();
            if (r == 0) break;
            uint8_t a = r5jvio_info.rxbuf[5];
            // The reverse of the enable check: bit 0 must be clear, as a set bit means the hopper
            // is still on.
            if (r > 0 && !(a & 1)) {
                Line(text, size, "Rx UniqueHopper Disable %d: OK %d\n", node, r);
                I.uh_step = 9;
            } else {
                Line(text, size, "Rx UniqueHopper Disable %d: NG %d (retry=%d)\n", node, r, I.uh_retry + 1);
                return UhFail(r > 0 ? RefusedBits(a) : 0x20000, 5, 7);
            }
            break;
        }
        case 9:
            I.uh_retry = 0;
            if (node >= I.node_n) {
                I.uh_node = 1;
                I.uh_step = 0;
                return 0;
            }
            I.uh_node++;
            I.uh_step = 0;
            // uh_step is 0 at this point, and returning it would tell the caller that the whole
            // procedure is done.
            return 11;  // not finished: the next node starts at step 0
        default:
            return -1;
    }
    return I.uh_step;
}

// Error cancel: per slot ask on/off; for a slot that is on read its status and
// send the cancel.
int r5JvioUniqueHopperErrorCancel(char* text, int size) {
    // Steps 1 and 2 ask whether the hopper is on, 3 and 4 read the slot's status, 5 and 6 send the
    // cancel, 7 moves to the next slot and 8 to the next node. 0 means done and -1 failed, as in
    // the other two procedures.
    R5JVIO_INFO& I = r5jvio_info;
    if (text && size > 0) text[0] = 0;
    const int node = I.uh_node;
    R5JVIO_NODE& n = r5jvio_data[node % R5JVIO_NODE_MAX];
    int r;
    switch (I.uh_step) {
        case 0:
            I.uh_slot = 1;
            I.uh_retry = 0;
            I.uh_step = HasUniqueHopper(node) ? 1 : 8;
            break;
        case 1: {
            Line(text, size, "Tx UniqueHopper ON/OFF %d %d\n", node, I.uh_slot);
            R5JVIO_R5JVIO_UH_PARA p{2, static_cast<uint8_t>(I.uh_slot)};
            r5JvioTxUniqueHopper(static_cast<uint8_t>(node), 0x10, &p);
            I.uh_step = 2;
            break;
        }
        case 2: {
            r = CheckedRx();
            if (r == 0) break;
            if (r < 0) {
                Line(text, size, "Rx UniqueHopper ON/OFF %d: NG %d (retry=%d)\n", node, r, I.uh_retry + 1);
                return UhFail(0x20000, 17, 1);
            }
            bool on = r5jvio_info.rxbuf[5] & 1;
            Line(text, size,
                 on ? "Rx UniqueHopper Hopper ON/OFF %d %d: OK %d ON\n"
                    : "Rx UniqueHopper Hopper ON/OFF %d %d: OK %d OFF\n",
                 node, I.uh_slot, r);
            I.uh_retry = 0;
            // A hopper that is off skips both the status request and the cancel.
            I.uh_step = on ? 3 : 7;
            break;
        }
        case 3: {
            Line(text, size, "Tx UniqueHopper Status %d %d\n", node, I.uh_slot);
            R5JVIO_R5JVIO_UH_PARA p{0, static_cast<uint8_t>(I.uh_slot)};
            r5JvioTxUniqueHopper(static_cast<uint8_t>(node), 0x11, &p);
            I.uh_step = 4;
            break;
        }
        case 4: {
            r = CheckedRx();
            if (r == 0) break;
            if (r < 0) return UhFail(0x20000, 17, 3);
            const uint8_t* b = r5jvio_info.rxbuf;
            R5JVIO_UH& u = n.uh[(I.uh_slot - 1) & 7];
            // The status is read before the cancel is sent, so the record keeps the state from
            // before it. Both values arrive high byte first: 0x01, 0x02 gives 0x0102.
            u.raw_status = static_cast<uint16_t>(b[5] << 8 | b[6]);
            u.progress = static_cast<uint16_t>(b[7] << 8 | b[8]);
            Line(text, size, "Rx UniqueHopper Status %d %d: OK %d Status=%04x\n", node, I.uh_slot, r,
                 u.raw_status);
            I.uh_retry = 0;
            I.uh_step = 5;
            break;
        }
        case 5: {
            Line(text, size, "Tx UniqueHopper Cancel %d %d\n", node, I.uh_slot);
            R5JVIO_R5JVIO_UH_PARA p{3, static_cast<uint8_t>(I.uh_slot)};
            r5JvioTxUniqueHopper(static_cast<uint8_t>(node), 0x10, &p);
            I.uh_step = 6;
            break;
        }
        case 6: {
            r = CheckedRx();
            if (r == 0) break;
            if (r < 0) {
                Line(text, size, "Rx UniqueHopper Cancel %d: NG %d (retry=%d)\n", node, r, I.uh_retry + 1);
                return UhFail(0x20000, 17, 5);
            }
            // The bit only selects the log text; any good answer lets the procedure go on to the
            // next slot.
            bool on = r5jvio_info.rxbuf[5] & 1;
            Line(text, size,
                 on ? "Rx UniqueHopper Hopper Cancel %d %d: OK %d ON\n"
                    : "Rx UniqueHopper Hopper Cancel %d %d: OK %d OFF\n",
                 node, I.uh_slot, r);
            I.uh_retry = 0;
            I.uh_step = 7;
            break;
        }
        case 7:
            if (I.uh_slot < n.func.hopper) {
                I.uh_slot++;
                I.uh_step = 1;
            } else {
                I.uh_step = 8;
            }
            break;
        case 8:
            if (node >= I.node_n) {
                I.uh_node = 1;
                I.uh_step = 0;
                return 0;
            }
            I.uh_node++;
            I.uh_step = 0;
            // Stands for "not finished", since uh_step has just been set to 0 for the next node.
            return 9;
        default:
            return -1;
    }
    return I.uh_step;
}
