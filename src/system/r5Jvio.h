// JVS bus master for the cabinet's I/O board: a library of free functions over
// three global records. r5jvio_info is the link (port, frames, receive state),
// r5jvio_data the node table (one record per bus node, the board at 1) and
// r5jvio the game-visible copy of each node's inputs and outputs.
// Results are ints: 0 or positive for success, -11 .. -50 for errors.
// Nothing here locks: everything runs on the 60 Hz service thread, or on a
// thread that has paused it.
#pragma once

#include <termios.h>

#include <cstdint>

constexpr int R5JVIO_NODE_MAX = 32;
constexpr int R5JVIO_TXBUF = 272;
constexpr int R5JVIO_RXLOG = 1024;

// Fixed values that unlock the master identification for a node of another
// maker and the PL command for a board without the pl flag.
constexpr int R5JVIO_MASTER_ID_GATE = 0x52354A56;
constexpr int R5JVIO_PL_FORCE = 0x504C;

// Error codes the commands return (SetErrReport names them).
enum emR5JvioError {
    R5JVIO_ERR_NODE = -12,         // no such node on the bus
    R5JVIO_ERR_NO_FUNCTION = -14,  // the board does not have this function
};

// The reconnection's steps (r5jvio_info.rc_mode), one a tick.
enum emR5JvioReconnectStep {
    R5JVIO_RC_WATCH = 0,        // count the boards answering; start when one is missing
    R5JVIO_RC_RESET,            // forget every board, broadcast the reset
    R5JVIO_RC_RESTART,          // a step failed: wait, then reset again
    R5JVIO_RC_RESET_SECOND,     // wait, the second reset
    R5JVIO_RC_ADDRESS_START,    // wait, then address from node 1
    R5JVIO_RC_ADDRESS_SEND,     // send the next address
    R5JVIO_RC_ADDRESS_ACK,      // its answer
    R5JVIO_RC_SENSE,            // every board addressed, by the sense line?
    R5JVIO_RC_ID_SEND,          // ask each board its identification
    R5JVIO_RC_ID_ACK,           // the same board as before?
    R5JVIO_RC_MASTER_ID_START,  // a master identification to send?
    R5JVIO_RC_MASTER_ID_SEND,
    R5JVIO_RC_MASTER_ID_ACK,
    R5JVIO_RC_MASTER_ID_NEXT,
    R5JVIO_RC_PL_START,  // the PL values again
    R5JVIO_RC_PL_SEND,
    R5JVIO_RC_PL_ACK,
    R5JVIO_RC_PL_NEXT,
    R5JVIO_RC_HOPPER_START,  // the unique-hopper set-up again
    R5JVIO_RC_HOPPER,
    R5JVIO_RC_DONE,  // the boards are back; watch again
};

struct R5JVIO_COIN {
    uint16_t coin;  // board counter, 14 bits
    uint16_t inc, dec;
    uint8_t status;  // 0 normal, 1 jam, 2 counter disconnected, 3 busy
    uint8_t sinfo;   // 1 coin slot, 2 card slot
    int mode, retry;
    uint16_t cid;  // counter expected after the pending command
    uint16_t remain, mech_coin, used, request;
    // `coin` and `status` change only when two consecutive answers carry the
    // same reading, so one answer shifted by line noise moves no money.
    uint16_t reading;         // the previous answer's two bytes
    uint8_t has_reading;      // `reading` holds one
    uint8_t confirmed;        // `coin` and `status` are a confirmed reading
    uint16_t confirmed_coin;  // put back into `coin` by every answer read
};

// A rise of a coin counter between two answers that no coin mechanism delivers
// in one tick; it is logged, and taken like any reading once confirmed.
constexpr int R5JVIO_COIN_STEP_MAX = 1;

struct R5JVIO_SERVICE {
    uint16_t service, inc, dec, timer;
    int mode;
};

struct R5JVIO_HOPPER {
    uint32_t hopper;  // 24-bit remaining payout
    uint16_t inc, dec;
    uint8_t status;
    int mode, retry;
    uint32_t cid;
};

struct R5JVIO_UH {
    uint16_t raw_status, set_value, progress;
};

struct R5JVIO_R5JVIO_UH_PARA {
    uint8_t mode;  // 1 enable, 2 on/off query, 3 error cancel (0 disable)
    uint8_t slot;  // 1-based
};

// What the board says it has (function check).
struct R5JVIO_FUNC {
    uint8_t player, button, coin, analog, rotary, keycode, screen, card, hopper, gout, aout;
    uint16_t gsw;
    uint8_t backup, chr_x, chr_y, analog_bit, xbit, ybit, chr_code;
};

// Identification flags from the board's id string.
struct R5JVIO_UNIQUE {
    uint8_t drelo, sys, pl, led, memory_card, unique_hopper;
};

// How many channels of each kind the per-tick request asks for.
struct R5JVIO_PCK {
    uint8_t player, button, coin, analog, rotary, keycode, screen, hopper, gout, aout;
    uint16_t gsw;
    uint8_t chr, dipsw, uh;
};

struct R5JVIO_NODE {
    int flag;    // address taken
    int status;  // 0 none, 1 address, 2 ready; entry 0: 1 once connected
    int ct;      // entry 0: tick / frame counter; boards: requests without an answer
    uint8_t cmd_rev, jv_rev, com_ver;
    char id[102];
    R5JVIO_FUNC func;
    R5JVIO_UNIQUE unique;
    R5JVIO_PCK pck;
    uint8_t testsw, dipsw, key;
    uint16_t sw[4][4];
    R5JVIO_COIN coin[4];
    R5JVIO_SERVICE service[4];
    uint16_t analog[16];
    int16_t rotary[8];
    uint16_t screen[4];  // X of channels 1-2, then Y
    uint16_t gsw[8];
    R5JVIO_HOPPER hopper[8];
    uint8_t gout[30];
    uint16_t aout[8];
    int chr_repeat;
    uint8_t chr_len;
    uint8_t chr_data[127];
    R5JVIO_UH uh[8];
    int master_id_get;
    uint8_t pl_value, pl_answer;
    int pl_repeat;
    uint8_t testsw_read;  // the previous answer's system switch byte (a test press holds two)
};

// The game-visible record; entry 1 is the board.
struct R5JVIO_IO {
    int flag, status, ct;
    uint8_t testsw, dipsw, key;
    uint16_t sw[4][4];
    R5JVIO_COIN coin[4];
    R5JVIO_SERVICE service[4];
    uint16_t analog[16];
    uint16_t gsw[8];
    uint16_t aout[8];
    uint8_t gout[30];
};

// The groups the last per-tick request asked for, so that its answer is parsed
// against what was asked and not against counts changed since.
struct R5JVIO_VSYNC_REQ {
    bool valid;
    uint8_t node;
    int expect;  // status byte plus every group's reports and data
    uint8_t player, sw_bytes, coin, analog, rotary, keycode, screen, gsw_bytes, hopper;
    uint8_t coin_cmd[4], hopper_cmd[8];  // 1 when a counter command went out
    bool gout, aout, chr, dipsw, pl;
    uint8_t uh, uh_set;
};

struct R5JVIO_INFO {
    int fd;
    struct termios term, term_keep;
    speed_t ispeed, ospeed, ispeed_keep, ospeed_keep;
    uint8_t node_n;
    uint8_t txbuf[R5JVIO_TXBUF];
    uint8_t txdbuf[R5JVIO_TXBUF * 2];
    uint8_t rxbuf[R5JVIO_TXBUF];
    uint8_t rxdbuf[R5JVIO_TXBUF * 2];
    uint8_t trx_node, trx_channel;
    int ack_time;
    int receive_ct, rx_packet_ct;
    int rx_step;
    uint8_t rx_byte, rx_code;
    int tx_ix, txed_ix, rx_ix, rxed_ix;
    int con_mode;
    uint8_t node_ix;
    int address_err_ct;
    int reconnecting, rc_option, rc_mode;
    int uh_step;
    uint8_t uh_node;
    int uh_retry, uh_slot, uh_err, uh_err_node;
    int err_code, err_value, err_errno;
    int timer_sec, timer_usec;
    int tx_errno, rx_errno;
    int rxlog_ct;
    uint8_t rxlog[R5JVIO_RXLOG];
    int line_rx, line_frame, line_overrun, line_parity;
    int line_rx_base, line_frame_base, line_overrun_base, line_parity_base;
    R5JVIO_VSYNC_REQ vsync;
    int coin_jump;  // largest coin counter rise above R5JVIO_COIN_STEP_MAX since the driver looked
};

extern R5JVIO_INFO r5jvio_info;
extern R5JVIO_NODE r5jvio_data[R5JVIO_NODE_MAX];
extern R5JVIO_IO r5jvio[R5JVIO_NODE_MAX];

// Device of the next r5JvioInit; "/dev/ttyS2" unless a setting changes it.
void r5JvioSetDevicePath(const char* path);
const char* r5JvioGetDevicePath();
// The receive gap after which an answer counts as missing, in 0.1 ms; 10 (1 ms)
// on a cabinet's line. A pseudo-terminal's delivery on a busy machine can be
// slower than a board, so tests against the simulator may lengthen it.
void r5JvioSetRxGapTimeout(int tenths);
int r5JvioGetRxGapTimeout();

// Packet layer.
int r5JvioInit(const char* options, char* text, unsigned size);
void r5JvioEnd();
int r5JvioTx();
int r5JvioRx();
int r5JvioTxFrame(uint8_t node, const uint8_t* data, int count);  // fill, sum, send
int r5JvioStatusCode(uint8_t status);
int r5JvioReportCode(uint8_t report);
int r5JvioCheckAnswer();  // status and first report of the packet just received
unsigned long long r5JvioTimerStart();
unsigned long long r5JvioTmcClear();
int r5JvioGetTimer();
int r5JvioTmcGet();
void r5JvioWaitVsync();
void r5JvioTmcWait(unsigned tenths);
int r5JvioGetSense();
int SetErrReport(char* text, unsigned size, unsigned length, int code, int value, int errnoValue,
                 unsigned char, unsigned char);

// Connection and identification.
int r5JvioConnection(char* text, int size);
int r5JvioConnectionInit();
int r5JvioSetFuncIo(unsigned char node, char letter, int count);
int r5JvioSetFuncIoUnique(unsigned char node, char letter, int value);
void r5JvioGetIoId(unsigned char node, char selector, char* out);
int r5JvioGetConnectionInfo(unsigned char node);
int r5JvioCheckRevisionError();
int r5JvioTxReset(int clear);
int r5JvioTxAddress(unsigned char node);
int r5JvioTxRevision(unsigned char node);
int r5JvioTxIoId(unsigned char node);
int r5JvioTxFunction(unsigned char node);
int r5JvioAckTxAddress();
int r5JvioAckTxRevision();
int r5JvioAckTxIoId();
int r5JvioAckTxFunction();
unsigned char r5JvioSetJvCkSum();
void r5JvioResetNodeRecords();

// Maker commands and reconnection.
int r5JvioTxMasterId(unsigned char node, const char* id);
int r5JvioAckTxMasterId();
int r5JvioTxMasterIdOpenGate(unsigned char node);
int r5JvioTxPl(unsigned char node, unsigned char sub, unsigned char value, int force);
int r5JvioAckTxPl();
int r5JvioRestartPl(unsigned char node, int count);
int r5JvioTxUniqueHopper(unsigned char node, unsigned char type, R5JVIO_R5JVIO_UH_PARA* p);
int r5JvioUniqueHopperInit();
int r5JvioUniqueHopperCloseInit();
int r5JvioUniqueHopperErrorCancelInit();
int r5JvioUniqueHopper(char* text, int size);
int r5JvioUniqueHopperClose(char* text, int size);
int r5JvioUniqueHopperErrorCancel(char* text, int size);
int r5JvioReconnection();

// Per-tick exchange.
int r5JvioTxVsync(unsigned char node);
int r5JvioAckTxVsync();
void r5JvioService();
void r5JvioService2();
void r5JvioClearTestSwitch();
int r5JvioGetServiceError();

// Report texts.
int r5JvioReport(char* text, unsigned size, unsigned char node, char key);
char* r5JvioGetIoMonitor(unsigned char node, int kind, char* text, int size);
int r5JvioJvioInfoReport(char* text, unsigned size);
int r5JvioTxReport(char* text, unsigned size);
int r5JvioRxReport(char* text, unsigned size);
int r5JvioComReport(char* text, unsigned size);
int r5JvioAnalyzePacket(const unsigned char* request, const unsigned char* answer, char* text, unsigned size);

// Single counter commands.
int r5JvioTxCoin(unsigned char node);
int r5JvioAckTxCoin();
int r5JvioTxDecCoin(unsigned char node, unsigned char channel, unsigned short amount);
int r5JvioAckTxDecCoin();
int r5JvioTxIncCoin(unsigned char node, unsigned char channel, unsigned short amount);
int r5JvioAckTxIncCoin();
int r5JvioTxHopper(unsigned char node, unsigned char channel);
int r5JvioAckTxHopper();
int r5JvioTxDecHopper(unsigned char node, unsigned char channel, unsigned short amount);
int r5JvioAckTxDecHopper();
int r5JvioTxIncHopper(unsigned char node, unsigned char channel, unsigned short amount);
int r5JvioAckTxIncHopper();
int r5JvioSetMechCoin(unsigned char node, unsigned char channel, unsigned short units);
int r5JvioDecCoin(unsigned char node, char kind, unsigned char channel, int direction, unsigned short amount);
