// JVS connection: reset and address the bus, read revisions, identification and
// functions of the board step by step (one step per tick), judge the board by
// its identification string, and choose the channels the per-tick request asks for.
#include <cstring>

#include "system/r5Jvio.h"
#include "system/r5JvioText.h"

namespace {

// Pairs a board name with the extra features that belong to it. r5JvioAckTxIoId copies sys, pl and
// uh into the node's unique flags; uh ends up as unique_hopper, which the unique-hopper functions
// check before they send.
struct stIoIdRow {
    const char* name;
    uint8_t sys, pl, uh;
};

// A name must equal the second field of the id string exactly, since the lookup uses strcmp. A
// board that is not listed keeps sys, pl and unique_hopper at 0. The ";" row ends the search and
// has to stay last; it cannot match, because a field is cut at the separator.
const stIoIdRow tbl_io_id[] = {
    {"KX-JV", 1, 1, 1},       {"VRB", 1, 1, 0},       {"MICRO-KX", 1, 1, 0},  {"I/O VANTA LINE", 1, 0, 0},
    {"OBRA-3", 1, 1, 0},      {"OBRA-5", 1, 1, 0},    {"QLT-I/O", 1, 0, 0},   {"ZEU-I/O", 1, 1, 0},
    {"KRAU-I/O", 1, 1, 0},    {"DUNE PCB", 1, 1, 0},  {"Jamma I/O", 1, 1, 0}, {"WLX-1", 1, 1, 0},
    {"Q-MOTOR PCB", 1, 1, 0}, {"LU-JV PCB", 1, 1, 0}, {";", 0, 0, 0},
};

// Depends on r5JvioAckTxRevision having filled both bytes. After a clearing reset they are 0, so
// the result is false and whatever hangs on it (switch input, analog bits, character code, card
// channels) is left out.
bool RevisionsAllow(const R5JVIO_NODE& n) { return n.cmd_rev >= 0x13 && n.jv_rev >= 0x30; }

// Bytes of the received packet from the status byte on (without the sum).
int AnswerLength() {
    // The length byte at index 2 counts the bytes after it, the sum included. A length of 8 gives
    // 7, the bytes at index 3 to 9. With fewer than four received bytes the length is not used and
    // the result is 0.
    const R5JVIO_INFO& I = r5jvio_info;
    return I.rx_ix >= 4 ? I.rxbuf[2] - 1 : 0;
}

void Line(char* text, int size, const char* fmt, int a = 0, int b = 0) {
    if (!text || size <= 0) return;
    text[0] = 0;
    nsR5JvioText::Append(text, static_cast<unsigned>(size), 0, fmt, a, b);
}

// Copies field `index` (0-based, ';'-separated) of an id string, at most max characters.
void IdField(const char* id, int index, char* out, int max) {
    // With "A;B;C", index 1 yields "B" and index 5 yields an empty string, because strchr returns
    // null and the copy is skipped. The terminator lands at out[max] at the latest, so out must
    // hold max + 1 bytes.
    const char* p = id;
    for (int i = 0; i < index && p; ++i) {
        p = std::strchr(p, ';');
        if (p) ++p;
    }
    int n = 0;
    if (p) {
        while (p[n] && p[n] != ';' && n < max) {
            out[n] = p[n];
            ++n;
        }
    }
    out[n] = 0;
}

// Counts calls in node 0's ct, so ct has to be 0 when a waiting step begins. The increment comes
// before the comparison: Wait(30) turns true on the 30th call.
bool Wait(int calls) { return ++r5jvio_data[0].ct >= calls; }

void SendReset() {
    const uint8_t d[] = {0xF0, 0xD9};
    r5JvioTxFrame(0xFF, d, 2);
}

// Shared way out when a revision, id or function answer fails. It prepares ct for the wait in step
// 7 and goes back to the first node; the caller stores the returned step. address_err_ct is left
// alone, since it counts failed address answers only.
int Fail(int next) {
    r5jvio_data[0].ct = 0;
    r5jvio_info.node_ix = 1;
    return next;
}

}  // namespace

// Node 0 is cleared too, and with it the wait counter, the connected mark and the stored master
// identification. Choices made with r5JvioSetFuncIo, r5JvioSetMechCoin or r5JvioTxMasterIdOpenGate
// are lost as well and must be made again after the connection.
void r5JvioResetNodeRecords() {
    std::memset(r5jvio_data, 0, sizeof r5jvio_data);
    for (auto& n : r5jvio_data) {
        for (auto& c : n.coin) c.mech_coin = 1;
        n.pl_value = 64;
    }
}

// The connection sends the reset twice and passes clear for the first one only; by the second the
// records are already empty.
int r5JvioTxReset(int clear) {
    if (clear) r5JvioResetNodeRecords();
    SendReset();
    return r5jvio_info.tx_errno;
}

// The frame goes to 0xFF and carries the new address as data. trx_node still takes the new
// address, because r5JvioAckTxAddress uses it to find the record to mark.
int r5JvioTxAddress(unsigned char node) {
    r5jvio_info.trx_node = node;
    const uint8_t d[] = {0xF1, node};
    r5JvioTxFrame(0xFF, d, 2);
    return r5jvio_info.tx_errno;
}

// Three commands travel in one frame, so the answer holds three reports, each with its value.
// r5JvioAckTxRevision relies on this order.
int r5JvioTxRevision(unsigned char node) {
    r5jvio_info.trx_node = node;
    const uint8_t d[] = {0x11, 0x12, 0x13};
    r5JvioTxFrame(node, d, 3);
    return r5jvio_info.tx_errno;
}

int r5JvioTxIoId(unsigned char node) {
    r5jvio_info.trx_node = node;
    const uint8_t d[] = {0x10};
    r5JvioTxFrame(node, d, 1);
    return r5jvio_info.tx_errno;
}

int r5JvioTxFunction(unsigned char node) {
    r5jvio_info.trx_node = node;
    const uint8_t d[] = {0x14};
    r5JvioTxFrame(node, d, 1);
    return r5jvio_info.tx_errno;
}

static int ReceiveChecked() {
    int r = r5JvioRx();
    if (r < 0) return r;
    return r5JvioCheckAnswer();
}

int r5JvioAckTxAddress() {
    int r = ReceiveChecked();
    if (r < 0) return r;
    R5JVIO_NODE& n = r5jvio_data[r5jvio_info.trx_node % R5JVIO_NODE_MAX];
    // Status 1 is a middle stage. The last step of r5JvioConnection raises it to 2 for nodes with
    // flag set, and NodeReady accepts nothing but 2.
    n.status = 1;
    n.flag = 1;
    return 1;
}

int r5JvioAckTxRevision() {
    int r = r5JvioRx();
    if (r < 0) return r;
    const uint8_t* b = r5jvio_info.rxbuf;
    // Seven bytes are the status and three pairs of report and value, at index 3 to 9. Checking
    // this first keeps the reads below inside the received answer.
    if (AnswerLength() < 7) return -24;
    if ((r = r5JvioStatusCode(b[3])) < 0) return r;
    // The reports sit at index 4, 6 and 8, the values at 5, 7 and 9. Nothing is stored until all
    // three reports have passed, so a refused answer leaves the old revisions in place.
    for (int k = 0; k < 3; ++k)
        if ((r = r5JvioReportCode(b[4 + 2 * k])) < 0) return r;
    R5JVIO_NODE& n = r5jvio_data[r5jvio_info.trx_node % R5JVIO_NODE_MAX];
    n.cmd_rev = b[5];
    n.jv_rev = b[7];
    n.com_ver = b[9];
    return 1;
}

int r5JvioAckTxIoId() {
    int r = ReceiveChecked();
    if (r < 0) return r;
    R5JVIO_NODE& n = r5jvio_data[r5jvio_info.trx_node % R5JVIO_NODE_MAX];
    const uint8_t* b = r5jvio_info.rxbuf;
    // A short answer makes this zero or negative; the copy loop then ends at once and the id
    // becomes empty. The limit of 100 characters leaves id[100] for the terminator.
    int avail = AnswerLength() - 2;  // after status and report
    int k = 0;
    while (k < avail && k < 100 && b[5 + k]) {
        n.id[k] = static_cast<char>(b[5 + k]);
        ++k;
    }
    n.id[k] = 0;
    // Emptied before the name is judged, so flags from an earlier identification cannot survive on
    // a board that no longer earns them.
    n.unique = R5JVIO_UNIQUE{};
    char field[100];
    IdField(n.id, 0, field, 99);
    // Compares ten characters only, so more text may follow in the first field. Another maker is
    // not an error: the id is kept, the unique flags stay 0 and the result is still 1.
    if (std::strncmp(field, "drelo ltd.", 10) != 0) return 1;
    n.unique.drelo = 1;
    IdField(n.id, 1, field, 99);
    if (std::strcmp(field, "I/O VANTA LINE") == 0) n.unique.led = 1;
    for (const stIoIdRow* row = tbl_io_id; std::strcmp(row->name, ";") != 0; ++row) {
        if (std::strcmp(row->name, field) == 0) {
            n.unique.sys = row->sys;
            n.unique.pl = row->pl;
            n.unique.unique_hopper = row->uh;
            break;
        }
    }
    IdField(n.id, 3, field, 99);
    // Judged from the fourth field alone, so it also applies to a board whose name is not in the
    // table.
    if (std::strstr(field, "ChainRun")) n.unique.memory_card = 2;
    return 1;
}

int r5JvioAckTxFunction() {
    int r = ReceiveChecked();
    if (r < 0) return r;
    R5JVIO_NODE& n = r5jvio_data[r5jvio_info.trx_node % R5JVIO_NODE_MAX];
    const uint8_t* b = r5jvio_info.rxbuf;
    // With an AnswerLength of 11, end is 14: status and report at 3 and 4, two records at 5 and 9,
    // and the closing zero at 13.
    const int end = 3 + AnswerLength();  // first byte past the data
    // Needs the revisions of this node, which is why r5JvioConnection reads them before it asks
    // for the functions.
    const bool allow = RevisionsAllow(n);
    // Each record is a code and three parameters, and a zero code closes the list. Unknown codes
    // are stepped over with the same stride. A function that is not listed keeps its old value,
    // which the clearing reset has set to 0 on the way here.
    for (int p = 5; p + 4 <= end && b[p] != 0; p += 4) {
        const uint8_t p1 = b[p + 1], p2 = b[p + 2], p3 = b[p + 3];
        R5JVIO_FUNC& f = n.func;
        switch (b[p]) {
            case 0x01:
                f.player = p1;
                f.button = p2;
                break;
            case 0x02:
                f.coin = p1;
                break;
            case 0x03:
                f.analog = p1;
                f.analog_bit = allow ? p2 : 0;
                break;
            case 0x04:
                f.rotary = p1;
                break;
            case 0x05:
                f.keycode = 1;
                break;
            case 0x06:
                f.xbit = p1;
                f.ybit = p2;
                f.screen = p3;
                break;
            case 0x07:
                // The high byte comes first: parameters 1 and 4 give 260 switches.
                if (allow) f.gsw = static_cast<uint16_t>(p1 * 256 + p2);
                break;
            case 0x10:
                f.card = p1;
                break;
            case 0x11:
                f.hopper = p1;
                break;
            case 0x12:
                f.gout = p1;
                break;
            case 0x13:
                f.aout = p1;
                break;
            case 0x14:
                f.chr_x = p1;
                f.chr_y = p2;
                f.chr_code = allow ? p3 : 0;
                break;
            case 0x15:
                f.backup = 1;
                break;
            default:
                break;
        }
    }
    // Coin slots take the first channels and card slots follow, up to four together. Two coin
    // slots and one card slot give sinfo 1, 1, 2, 0; three and two give 1, 1, 1, 2, and the last
    // card slot gets no channel.
    int ch = 0;
    for (auto& c : n.coin) c.sinfo = 0;
    for (int i = 0; i < n.func.coin && ch < 4; ++i) n.coin[ch++].sinfo = 1;
    for (int i = 0; i < n.func.card && ch < 4; ++i) n.coin[ch++].sinfo = 2;
    return 1;
}

// Only rewinds the step machine. The node records stay as they are until step 1 sends the clearing
// reset.
int r5JvioConnectionInit() {
    r5jvio_info.con_mode = 0;
    r5jvio_info.node_ix = 1;
    r5jvio_info.address_err_ct = 0;
    return 0;
}

// Does one step per call and returns the step to run next, or 0 once finished, so the caller
// repeats it until it gets 0. Steps 0 to 3 reset the bus, 4 to 6 address it, 7 to 9 repeat the
// resets after a failure, 10 to 16 question the nodes and 17 ends. text may be null; otherwise it
// holds the line for this call, or is empty.
int r5JvioConnection(char* text, int size) {
    R5JVIO_INFO& I = r5jvio_info;
    R5JVIO_NODE& m = r5jvio_data[0];
    if (text && size > 0) text[0] = 0;
    int r;
    switch (I.con_mode) {
        case 0:
            Line(text, size, "Init\n");
            I.node_n = 0;
            I.node_ix = 1;
            m.ct = 0;
            I.con_mode = 1;
            break;
        case 1:
            if (!Wait(30)) break;
            Line(text, size, "Tx Reset command 1s\n");
            r5JvioTxReset(1);
            r5jvio_data[0].ct = 0;
            I.con_mode = 2;
            break;
        case 2:
            if (!Wait(30)) break;
            Line(text, size, "Tx Reset command 2s\n");
            r5JvioTxReset(0);
            m.ct = 0;
            I.con_mode = 3;
            break;
        case 3:
            if (!Wait(40)) break;
            m.ct = 0;
            I.con_mode = 4;
            break;
        case 4:
            Line(text, size, "Tx Address command %d\n", I.node_ix);
            r5JvioTxAddress(I.node_ix);
            I.con_mode = 5;
            break;
        case 5:
            r = r5JvioAckTxAddress();
            if (r == 0) break;
            if (r > 0) {
                Line(text, size, "Rx Address command %d: OK %d\n", I.node_ix, 1);
                I.node_ix++;
                m.ct = 0;
                I.con_mode = 6;
            } else {
                Line(text, size, "Rx Address command %d: NG %d\n", I.node_ix, r);
                // A failed address goes through steps 7 to 9, which wait 120 calls each instead of
                // the 30, 30 and 40 of the first start, and then back to step 4.
                I.address_err_ct++;
                m.ct = 0;
                I.node_ix = 1;
                I.con_mode = 7;
            }
            break;
        case 6:
            if (!Wait(3)) break;
            r5JvioGetSense();
            // node_ix was already moved past the node that answered, so a value of 2 means one
            // node.
            I.node_n = static_cast<uint8_t>(I.node_ix - 1);
            I.con_mode = 10;
            break;
        case 7:
            if (!Wait(120)) break;
            Line(text, size, "Tx Reset command 1\n");
            r5JvioTxReset(1);
            r5jvio_data[0].ct = 0;
            I.con_mode = 8;
            break;
        case 8:
            if (!Wait(120)) break;
            Line(text, size, "Tx Reset command 2\n");
            r5JvioTxReset(0);
            m.ct = 0;
            I.con_mode = 9;
            break;
        case 9:
            if (!Wait(120)) break;
            m.ct = 0;
            I.con_mode = 4;
            break;
        case 10:
            if (I.node_n == 0) {
                I.con_mode = 17;
            } else {
                I.node_ix = 1;
                I.con_mode = 11;
            }
            break;
        case 11:
            Line(text, size, "Tx Revision command %d\n", I.node_ix);
            r5JvioTxRevision(I.node_ix);
            I.con_mode = 12;
            break;
        case 12:
            r = r5JvioAckTxRevision();
            if (r == 0) break;
            if (r > 0) {
                Line(text, size, "Rx Revision command %d: OK %d\n", I.node_ix, r);
                // Each question goes to all nodes before the next kind starts; node_ix returns to
                // 1 for the next round.
                if (++I.node_ix > I.node_n) {
                    I.node_ix = 1;
                    I.con_mode = 13;
                } else {
                    I.con_mode = 11;
                }
            } else {
                Line(text, size, "Rx Revision command %d: NG %d\n", I.node_ix, r);
                I.con_mode = Fail(7);
            }
            break;
        case 13:
            Line(text, size, "Tx I/O ID command %d\n", I.node_ix);
            r5JvioTxIoId(I.node_ix);
            I.con_mode = 14;
            break;
        case 14:
            r = r5JvioAckTxIoId();
            if (r == 0) break;
            if (r > 0) {
                Line(text, size, "Rx I/O ID command %d: OK %d\n", I.node_ix, r);
                if (++I.node_ix > I.node_n) {
                    I.node_ix = 1;
                    I.con_mode = 15;
                } else {
                    I.con_mode = 13;
                }
            } else {
                Line(text, size, "Rx I/O ID command %d: NG %d\n", I.node_ix, r);
                I.con_mode = Fail(7);
            }
            break;
        case 15:
            Line(text, size, "Tx Function command %d\n", I.node_ix);
            r5JvioTxFunction(I.node_ix);
            I.con_mode = 16;
            break;
        case 16:
            r = r5JvioAckTxFunction();
            if (r == 0) break;
            if (r > 0) {
                Line(text, size, "Rx Function command %d: OK %d\n", I.node_ix, r);
                I.con_mode = ++I.node_ix > I.node_n ? 17 : 15;
            } else {
                Line(text, size, "Rx Function command %d: NG %d\n", I.node_ix, r);
                I.con_mode = Fail(7);
            }
            break;
        case 17:
            Line(text, size, "End NodeN=%d\n", I.node_n);
            // Until this is set, r5JvioGetConnectionInfo answers 0. The clearing reset takes it
            // back, so a new connection also reads as unfinished.
            m.status = 1;
            for (int i = 1; i < R5JVIO_NODE_MAX; ++i)
                if (r5jvio_data[i].flag) r5jvio_data[i].status = 2;
            // The next call would start a whole new connection, so the caller must stop at the 0
            // returned here.
            I.con_mode = 0;
            return 0;
        default:
            Line(text, size, "con_mode err %d\n", I.con_mode);
            break;
    }
    return I.con_mode;
}

static int CheckNode(unsigned char node) {
    if (r5jvio_info.node_n == 0) return -11;
    if (node > r5jvio_info.node_n || node >= R5JVIO_NODE_MAX) return -12;
    return 0;
}

// Stores in pck how many channels are to be requested and returns that number, which can be
// smaller than count. It needs a finished connection, because the limit comes from func.
int r5JvioSetFuncIo(unsigned char node, char letter, int count) {
    int r = CheckNode(node);
    if (r < 0) return r;
    if (count < 0) return -14;
    R5JVIO_NODE& n = r5jvio_data[node];
    int cap, max;
    uint8_t* field8 = nullptr;
    uint16_t* field16 = nullptr;
    bool onoff = false;
    switch (letter) {
        case 'P':
            cap = n.func.player;
            max = 4;
            field8 = &n.pck.player;
            break;
        case 'B':
            cap = n.func.button;
            max = 64;
            field8 = &n.pck.button;
            break;
        case 'C':
            // Card slots are counted on top of coin slots, matching the channel order set up in
            // r5JvioAckTxFunction. A board with card slots but no coin slot gets 0 and is refused
            // below.
            cap = n.func.coin ? n.func.coin + (RevisionsAllow(n) ? n.func.card : 0) : 0;
            max = 4;
            field8 = &n.pck.coin;
            break;
        case 'A':
            cap = n.func.analog;
            max = 16;
            field8 = &n.pck.analog;
            break;
        case 'R':
            cap = n.func.rotary;
            max = 8;
            field8 = &n.pck.rotary;
            break;
        case 'K':
            cap = n.func.keycode;
            max = 1;
            field8 = &n.pck.keycode;
            onoff = true;
            break;
        case 'S':
            cap = n.func.screen;
            max = 2;
            field8 = &n.pck.screen;
            break;
        case 'W':
            cap = n.func.gsw;
            max = 64;
            field16 = &n.pck.gsw;
            break;
        case 'H':
            cap = n.func.hopper;
            max = 8;
            field8 = &n.pck.hopper;
            break;
        case 'G':
            cap = n.func.gout;
            max = 240;
            field8 = &n.pck.gout;
            break;
        case 'O':
            cap = n.func.aout;
            max = 8;
            field8 = &n.pck.aout;
            break;
        case 'T':
            cap = (n.func.chr_x && n.func.chr_y) ? 1 : 0;
            max = 1;
            field8 = &n.pck.chr;
            onoff = true;
            break;
        default:
            return -15;
    }
    if (cap == 0) return -14;
    int value;
    if (onoff) {
        value = count > 0 ? 1 : 0;
    } else {
        // max rejects, cap only trims. For a board with 2 coin slots, a count of 4 is stored as 2,
        // while 5 returns -13 and changes nothing.
        if (count > max) return -13;
        value = count < cap ? count : cap;
    }
    if (field8) *field8 = static_cast<uint8_t>(value);
    if (field16) *field16 = static_cast<uint16_t>(value);
    return value;
}

int r5JvioSetFuncIoUnique(unsigned char node, char letter, int value) {
    int r = CheckNode(node);
    if (r < 0) return r;
    R5JVIO_NODE& n = r5jvio_data[node];
    switch (letter) {
        case 'D':
            if (!n.unique.sys) return -14;
            n.pck.dipsw = value > 0 ? 1 : 0;
            return n.pck.dipsw;
        case 'H':
            if (!n.unique.unique_hopper || n.func.hopper == 0) return -14;
            if (value > 8) return -13;
            // With two hoppers on the board, 5 becomes 2 and -1 becomes 0, while 9 has already
            // been refused.
            n.pck.uh = static_cast<uint8_t>(value < n.func.hopper ? (value < 0 ? 0 : value) : n.func.hopper);
            return n.pck.uh;
        default:
            return -15;
    }
}

void r5JvioGetIoId(unsigned char node, char selector, char* out) {
    if (!out) return;
    // Set before the node check, so a bad node or an unknown selector leaves an empty string. The
    // caller's buffer must hold 100 bytes, as out[99] can be written.
    out[0] = 0;
    if (node >= R5JVIO_NODE_MAX) return;
    const char* id = r5jvio_data[node].id;
    switch (selector) {
        case 'A':
        case 'a':
            std::strncpy(out, id, 99);
            out[99] = 0;
            break;
        case 'M':
        case 'm':
            IdField(id, 0, out, 99);
            break;
        case 'I':
        case 'i':
            IdField(id, 1, out, 99);
            break;
        case 'V':
        case 'v':
            IdField(id, 2, out, 99);
            break;
        case 'D':
        case 'd':
            IdField(id, 3, out, 99);
            break;
        default:
            break;
    }
}

// A node counts as ready only while its own ct stays below 64, besides having been addressed and
// carried through to the end of the connection.
static int NodeReady(int i) {
    const R5JVIO_NODE& n = r5jvio_data[i];
    return (n.flag && n.status == 2 && n.ct < 64) ? 0 : -18;
}

int r5JvioGetConnectionInfo(unsigned char node) {
    const R5JVIO_INFO& I = r5jvio_info;
    // The order of these checks decides the answer: a running reconnection hides the rest, and an
    // unfinished connection gives 0 rather than an error.
    if (I.reconnecting) return -19;
    if (r5jvio_data[0].status == 0) return 0;
    if (I.node_n == 0) return -11;
    if (node == 0) {
        // Node 0 stands for the whole bus, so a single node that is not ready fails the request.
        // Success returns the number of nodes, also when one node was asked for.
        for (int i = 1; i <= I.node_n; ++i)
            if (NodeReady(i) < 0) return -18;
        return I.node_n;
    }
    if (node > I.node_n || node >= R5JVIO_NODE_MAX) return -12;
    return NodeReady(node) < 0 ? -18 : I.node_n;
}

int r5JvioCheckRevisionError() {
    // Both revisions must be 0x10 for the error; a node with only one of them at that value
    // passes.
    for (int i = 1; i <= r5jvio_info.node_n && i < R5JVIO_NODE_MAX; ++i)
        if (r5jvio_data[i].flag && r5jvio_data[i].cmd_rev == 0x10 && r5jvio_data[i].jv_rev == 0x10)
            return -17;
    return 1;
}
