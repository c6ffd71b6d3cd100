// Text views of the JVS link for the operator's I/O screen and for developers.
#include <cstring>

#include "system/r5Jvio.h"
#include "system/r5JvioText.h"

using nsR5JvioText::Append;

// Turns the shared link tables into text and changes none of the link data itself. The methods
// build their text by passing the running length L through Append, so each piece lands behind the
// one before, and most return that length. One group prints the state of a node, the counters, the
// raw frames and the terminal settings. The packet explanation works on two frames handed in by
// the caller and walks through the request and its answer side by side.
int r5JvioReport(char* text, unsigned size, unsigned char node, char key) {
    // Leaves an empty string for the paths below that write nothing, such as an unknown key or a
    // node beyond the table.
    if (text && size) text[0] = 0;
    unsigned L = 0;
    // The master has no inputs or outputs to show, so key is ignored for node 0.
    if (node == 0) {
        const R5JVIO_NODE& m = r5jvio_data[0];
        L = Append(text, size, L, "Master\n");
        L = Append(text, size, L, " flag=%d, status=%d, ct=%d\n", m.flag, m.status, m.ct);
        L = Append(text, size, L, " id=\"%s\"\n", m.id);
        if (r5jvio_info.node_n == 0) L = Append(text, size, L, "I/O Board is not connected.\n");
        return static_cast<int>(L);
    }
    if (node >= R5JVIO_NODE_MAX) return 0;
    const R5JVIO_NODE& n = r5jvio_data[node];
    const R5JVIO_FUNC& f = n.func;
    const R5JVIO_PCK& p = n.pck;
    switch (key) {
        case 'V':
            L = Append(text, size, L, "I/O Board %d\n", node);
            L = Append(text, size, L, " flag=%d, status=%d, ct=%d\n", n.flag, n.status, n.ct);
            L = Append(text, size, L, " revision: command=%x, jv=%x, comm=%x\n", n.cmd_rev, n.jv_rev,
                       n.com_ver);
            L = Append(text, size, L, " id=\"%s\"\n", n.id);
            break;
        case 'F':
            L = Append(text, size, L, " function:\n");
            L = Append(text, size, L, "   player=%d, button=%d, coin=%d, rotary=%d, key=%d\n", f.player,
                       f.button, f.coin, f.rotary, f.keycode);
            L = Append(text, size, L, "   analogue in: channel=%d, bit=%d\n", f.analog, f.analog_bit);
            L = Append(text, size, L, "   screen posion: channed=%d, xbit=%d, ybit=%d\n", f.screen, f.xbit,
                       f.ybit);
            L = Append(text, size, L, "   card=%d, hopper=%d, backup=%d\n", f.card, f.hopper, f.backup);
            L = Append(text, size, L, "   g out=%d, analogue out=%d, general sw=%d\n", f.gout, f.aout, f.gsw);
            L = Append(text, size, L, "   character out: code=%x, x=%d, y=%d\n", f.chr_code, f.chr_x,
                       f.chr_y);
            L = Append(text, size, L, "   unique: drelo=%d, sys=%d, pl=%d, led=%d, memory card=%d\n",
                       n.unique.drelo, n.unique.sys, n.unique.pl, n.unique.led, n.unique.memory_card);
            break;
        case 'P':
            L = Append(text, size, L, " pck:\n");
            L = Append(text, size, L, "   player=%d, button=%d, coin=%d, rotary=%d, key=%d\n", p.player,
                       p.button, p.coin, p.rotary, p.keycode);
            L = Append(text, size, L, "   analogue in=%d, screen position=%d\n", p.analog, p.screen);
            L = Append(text, size, L, "   hopper=%d, character out=%d\n", p.hopper, p.chr);
            L = Append(text, size, L, "   g out=%d, analogue out=%d, general sw=%d\n", p.gout, p.aout, p.gsw);
            L = Append(text, size, L, "   unique: sys=%d\n", p.dipsw);
            break;
        case 'I':
            L = Append(text, size, L, "testsw=%02X, dipsw=%02X, key=%02X\n", n.testsw, n.dipsw, n.key);
            for (int pl = 0; pl < 4; ++pl) {
                L = Append(text, size, L, "sw%dp ", pl + 1);
                for (int w = 0; w < 4; ++w) L = Append(text, size, L, "%04X ", n.sw[pl][w]);
                L = Append(text, size, L, "\n");
            }
            L = Append(text, size, L, "analogue in ");
            for (uint16_t v : n.analog) L = Append(text, size, L, "%04X ", v);
            L = Append(text, size, L, "\n");
            L = Append(text, size, L, "rotary encoder ");
            // Widened with its sign before printing, and the width of 4 is a minimum: 5 prints as
            // 0005, but -2 prints as FFFFFFFE.
            for (int16_t v : n.rotary)
                L = Append(text, size, L, "%04X ", static_cast<unsigned>(static_cast<int>(v)));
            L = Append(text, size, L, "\n");
            L = Append(text, size, L, "screen position\n");
            // The array holds both X values first and then both Y values, so channel 1 uses
            // entries 0 and 2 and channel 2 uses entries 1 and 3.
            for (int c = 0; c < 2; ++c)
                L = Append(text, size, L, " %d X=%04X Y=%04X\n", c + 1, n.screen[c], n.screen[2 + c]);
            L = Append(text, size, L, "gsw ");
            for (uint16_t v : n.gsw) L = Append(text, size, L, "%04X ", v);
            L = Append(text, size, L, "\n");
            break;
        case 'O':
            L = Append(text, size, L, "gout ");
            for (uint8_t v : n.gout) L = Append(text, size, L, "%02X ", v);
            L = Append(text, size, L, "\n");
            L = Append(text, size, L, "adout ");
            for (uint16_t v : n.aout) L = Append(text, size, L, "%04X ", v);
            L = Append(text, size, L, "\n");
            L = Append(text, size, L, "led ");
            L = Append(text, size, L, "master_id_get=%x\n", n.master_id_get);
            break;
        case 'C':
            L = Append(text, size, L, "coin ");
            for (int c = 0; c < 4; ++c) {
                const R5JVIO_COIN& k = n.coin[c];
                L = Append(
                    text, size, L,
                    " channel %d: coin=%x, inc=%x, dec=%x, status=%x, sinfo=%x, mode=%d, retry=%d, cid=%x\n",
                    c + 1, k.coin, k.inc, k.dec, k.status, k.sinfo, k.mode, k.retry, k.cid);
            }
            L = Append(text, size, L, "service ");
            for (int c = 0; c < 4; ++c) {
                const R5JVIO_SERVICE& s = n.service[c];
                L = Append(text, size, L, " channel %d: service=%x, inc=%x, dec=%x, timer=%x, mode=%d\n",
                           c + 1, s.service, s.inc, s.dec, s.timer, s.mode);
            }
            break;
        case 'H':
            L = Append(text, size, L, "hopper ");
            for (int c = 0; c < 8; ++c) {
                const R5JVIO_HOPPER& h = n.hopper[c];
                L = Append(text, size, L,
                           " channel %d: hopper=%x, inc=%x, dec=%x, status=%x, mode=%d, retry=%d, cid=%x\n",
                           c + 1, h.hopper, h.inc, h.dec, h.status, h.mode, h.retry, h.cid);
            }
            break;
        default:
            break;
    }
    return static_cast<int>(L);
}

// Returns the buffer it was given, so the call can stand directly where a string is wanted. Kind 0
// gives the state of the link and kind 1 the identification; other kinds give a board's function
// counts, while for the master they give its identification as well.
char* r5JvioGetIoMonitor(unsigned char node, int kind, char* text, int size) {
    // There is no room even for a terminator here, so the buffer is handed back untouched.
    if (!text || size <= 0) return text;
    text[0] = 0;
    const unsigned S = static_cast<unsigned>(size);
    if (node == 0) {
        const R5JVIO_NODE& m = r5jvio_data[0];
        if (kind == 0) {
            r5JvioGetSense();
            // Status 0 is what a reconnection sets when it resets the bus, and it stays until the
            // last step sets 1. With ct at 37 the line reads "Master (1.14):  Reset 37".
            if (m.status == 0)
                Append(text, S, 0, "Master (%c.%c%c):  Reset %d", '1', '1', '4', m.ct);
            else
                Append(text, S, 0, "Master (%c.%c%c):  %d", '1', '1', '4', m.ct);
        } else {
            Append(text, S, 0, " %s", m.id);
        }
        return text;
    }
    if (node >= R5JVIO_NODE_MAX) return text;
    const R5JVIO_NODE& n = r5jvio_data[node];
    if (kind == 0) {
        // The status is tested before ct, because the counter says something about the link only
        // for a board that has got past addressing. At 63 the line still reads "Link OK"; from 64
        // on it is an error and shows the count.
        if (n.status == 0)
            Append(text, S, 0, "I/O Board %d:  Nothing", node);
        else if (n.status == 1)
            Append(text, S, 0, "I/O Board %d:  Address", node);
        else if (n.ct < 64)
            Append(text, S, 0, "I/O Board %d:  Link OK", node);
        else
            Append(text, S, 0, "I/O Board %d:  Link Error %d", node, n.ct);
    } else if (kind == 1) {
        // Below status 2 the text stays empty. The tables may still hold the identification of a
        // board that is being connected again, and it is not shown until the board is back.
        if (n.status >= 2) Append(text, S, 0, " %s", n.id);
    } else if (n.status >= 2) {
        Append(text, S, 0, " %dP-%dSw,%dCoin,%dAdin,%dGout,%dAdout,%dSpi", n.func.player, n.func.button,
               n.func.coin, n.func.analog, n.func.gout, n.func.aout, n.func.screen);
    }
    return text;
}

// Shows the counters as the last transfer left them, which helps to see where a receive stopped:
// rx_step is the state it ended in, rx_byte what was still expected and rx_code the last byte
// seen.
int r5JvioJvioInfoReport(char* text, unsigned size) {
    const R5JVIO_INFO& I = r5jvio_info;
    if (text && size) text[0] = 0;
    unsigned L = 0;
    L = Append(text, size, L, "node_n=%d, node_ix=%d, ack_time=%d, trx_node=%d, trx_channel=%d\n", I.node_n,
               I.node_ix, I.ack_time, I.trx_node, I.trx_channel);
    L = Append(text, size, L, "receive_ct=%d, rx_packet_ct=%d, rx_step=%d, rx_byte=%d, rx_code=%02X\n",
               I.receive_ct, I.rx_packet_ct, I.rx_step, I.rx_byte, I.rx_code);
    L = Append(text, size, L, "tx_ix=%d, txed_ix=%d, rx_ix=%d, rxed_ix=%d\n", I.tx_ix, I.txed_ix, I.rx_ix,
               I.rxed_ix);
    L = Append(text, size, L, "con_mode=%d\n", I.con_mode);
    return static_cast<int>(L);
}

// Prints sixteen bytes to a row and returns the new text length for the caller to go on from.
static unsigned Dump(char* text, unsigned size, unsigned L, const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        L = Append(text, size, L, "%02X ", bytes[i]);
        if (i % 16 == 15) L = Append(text, size, L, "\n");
    }
    // Ends a row that was left open. Twenty bytes give a row of 16 and one of 4; sixteen bytes
    // have ended their row already and get no second line break; a count of zero still gives one,
    // so that the dumps stay apart.
    if (count % 16 != 0 || count == 0) L = Append(text, size, L, "\n");
    return L;
}

int r5JvioTxReport(char* text, unsigned size) {
    const R5JVIO_INFO& I = r5jvio_info;
    if (text && size) text[0] = 0;
    unsigned L = Append(text, size, 0, "txbuf");
    L = Append(text, size, L, "\n");
    // The length byte leaves out the sync, node and length bytes themselves, hence the 3. A
    // broadcast reset has length 3 and shows 6 bytes.
    L = Dump(text, size, L, I.txbuf, I.txbuf[2] + 3);
    // The second dump is the frame as it went over the line, with escapes, so it can be longer
    // than the first. The count is held between 0 and 544 before it is used to read the buffer.
    L = Dump(text, size, L, I.txdbuf, I.txed_ix < 0 ? 0 : (I.txed_ix > 544 ? 544 : I.txed_ix));
    L = Append(text, size, L, "\n");
    return static_cast<int>(L);
}

int r5JvioRxReport(char* text, unsigned size) {
    const R5JVIO_INFO& I = r5jvio_info;
    if (text && size) text[0] = 0;
    unsigned L = Append(text, size, 0, "rxbuf");
    L = Append(text, size, L, "\n");
    // The number of bytes shown follows the length byte in the buffer, not how far the receiver
    // got, so after a broken frame the tail may come from an earlier one.
    L = Dump(text, size, L, I.rxbuf, I.rxbuf[2] + 3);
    L = Dump(text, size, L, I.rxdbuf, I.rxed_ix < 0 ? 0 : (I.rxed_ix > 544 ? 544 : I.rxed_ix));
    L = Append(text, size, L, "\n");
    return static_cast<int>(L);
}

// Prints the settings in use beside those found at opening, and then the values of the single
// flags on this platform, so that the hexadecimal words can be taken apart by hand.
int r5JvioComReport(char* text, unsigned size) {
    const R5JVIO_INFO& I = r5jvio_info;
    if (text && size) text[0] = 0;
    unsigned L = 0;
    L = Append(text, size, L, "term c_iflag=%x, c_oflag=%x, c_cflag=%x, c_lflag=%x\n", I.term.c_iflag,
               I.term.c_oflag, I.term.c_cflag, I.term.c_lflag);
    L = Append(text, size, L, "term keep c_iflag=%x, c_oflag=%x, c_cflag=%x, c_lflag=%x\n",
               I.term_keep.c_iflag, I.term_keep.c_oflag, I.term_keep.c_cflag, I.term_keep.c_lflag);
    L = Append(
        text, size, L,
        " c_i IGNBRK=%x, BRKINT=%x, IGNPAR=%x, PARMRK=%x, INPCK=%x, ISTRIP=%x, INLCR=%x, IGNCR=%x, ICRNL=%x, "
        "IXON=%x, IXOFF=%x\n",
        IGNBRK, BRKINT, IGNPAR, PARMRK, INPCK, ISTRIP, INLCR, IGNCR, ICRNL, IXON, IXOFF);
    L = Append(text, size, L, " c_o OPOST=%x, ONLCR=%x, OCRNL=%x\n", OPOST, ONLCR, OCRNL);
    L = Append(text, size, L,
               " c_c CS5,6,7,8=%x,%x,%x,%x, CSTOPB=%x, CREAD=%x, PARENB=%x, PARODD=%x, HUPCL=%x, CLOCAL=%x, "
               "CRTSCTS=%x\n",
               CS5, CS6, CS7, CS8, CSTOPB, CREAD, PARENB, PARODD, HUPCL, CLOCAL, CRTSCTS);
    L = Append(text, size, L,
               " c_l ISIG=%x, ICANON=%x, ECHO=%x, ECHOE=%x, ECHOK=%x, ECHONL=%x, NOFLSH=%x, IEXTEN=%x\n",
               ISIG, ICANON, ECHO, ECHOE, ECHOK, ECHONL, NOFLSH, IEXTEN);
    // These are the codes of the terminal interface and not baud numbers, which is why the codes
    // for two known speeds are printed below for comparison.
    L = Append(text, size, L, "in speed=%x, out speed=%x\n", I.ispeed, I.ospeed);
    L = Append(text, size, L, "in speed keep=%x, out speed keep=%x\n", I.ispeed_keep, I.ospeed_keep);
    L = Append(text, size, L, " B9600=%X, B115200=%X\n", B9600, B115200);
    return static_cast<int>(L);
}

// Explains a request and its answer command by command. Both frames are read
// unescaped from their sync byte on, within their length bytes.
int r5JvioAnalyzePacket(const unsigned char* request, const unsigned char* answer, char* text,
                        unsigned size) {
    if (text && size) text[0] = 0;
    unsigned L = Append(text, size, 0, "?\n");
    // Without a request that starts with the sync byte the result is 0, and the text holds just
    // the question mark.
    if (!request || request[0] != 0xE0) return 0;
    const int node = request[1];
    // Boards have the addresses 1 to 31 and FF means all of them. Another address is noted, but
    // the explanation goes on.
    if (!((node >= 1 && node <= 31) || node == 0xFF)) L = Append(text, size, L, "Node Err\n");
    L = Append(text, size, L, "-> %02X\n", node);
    // A request E0 FF 03 F0 D9 CB gives 2 + 3 = 5, so the commands lie at the indexes 3 and 4 and
    // the sum is never read as a command.
    const int qend = 2 + request[2];  // index of the sum
    int q = 3;
    // A reset and a change of communication have no answer, so both return before the answer is
    // looked at; a null answer is fine for them.
    if (q < qend && request[q] == 0xF0) {
        L = Append(text, size, L, " %s\n", (q + 1 < qend && request[q + 1] == 0xD9) ? "Reset ->" : "?");
        return static_cast<int>(L);
    }
    if (q < qend && request[q] == 0xF2)
        return static_cast<int>(Append(text, size, L, " Change Communication ->\n"));
    if (!answer || answer[0] != 0xE0) return static_cast<int>(Append(text, size, L, "  Rx ?\n"));
    if (answer[1] != 0) return static_cast<int>(Append(text, size, L, "  Rx Node Err\n"));
    const int aend = 2 + answer[2];
    // With a length byte of 1 aend is 3, and the byte at index 3 would be the sum and not a
    // status. A status other than 1 means that the request as a whole was refused, so there are no
    // reports to go through.
    if (aend < 4 || answer[3] != 1) return static_cast<int>(Append(text, size, L, "  Rx Status Err\n"));
    // The first report follows the status byte.
    int a = 4;
    // Both helpers read relative to the current position, which they take by reference, and give 0
    // beyond the end. A frame cut short therefore prints zeros and is not read past its sum.
    auto ab = [&](int k) -> unsigned { return a + k < aend ? answer[a + k] : 0; };
    auto qb = [&](int k) -> unsigned { return q + k < qend ? request[q + k] : 0; };
    // q walks through the commands and a through the reports. Both have to move by exactly what a
    // command and its report take up, because nothing in the frames marks where the next one
    // begins; one wrong step would turn data into commands.
    while (q < qend) {
        const unsigned cmd = request[q];
        // Commands that carry no report in the answer.
        if (cmd == 0x2F) {
            L = Append(text, size, L, "  Repeat\n");
            q += 1;
            continue;
        }
        // The answer holds fewer reports than the request has commands, so the rest of the request
        // is left unexplained.
        if (a >= aend) break;
        const unsigned rep = answer[a];
        // Each command's report comes ahead of its data, and 1 means it was carried out. With
        // another value the walk ends here, and the commands behind it are not shown.
        if (rep != 1) {
            const char* t = rep == 2   ? "Parameter Err 2"
                            : rep == 3 ? "Parameter Err 3"
                            : rep == 4 ? "Busy"
                                       : "?";
            L = Append(text, size, L, "  %s\n", t);
            break;
        }
        // From here on ab(0) is the first data byte behind the report.
        ++a;
        bool stop = false;
        switch (cmd) {
            case 0x10: {
                L = Append(text, size, L, " Get I/O ID\n");
                L = Append(text, size, L, "  ");
                while (a < aend && answer[a]) L = Append(text, size, L, "%c", answer[a++]);
                // Steps over the zero that ends the name, unless the frame ended before one came.
                if (a < aend) ++a;
                L = Append(text, size, L, "\n");
                q += 1;
                break;
            }
            case 0x11:
            case 0x12:
            case 0x13: {
                const char* t = cmd == 0x11   ? "Command Revision"
                                : cmd == 0x12 ? "Jv Revision"
                                              : "Communication Revision";
                L = Append(text, size, L, " %s\n", t);
                // The two halves of the byte are the digits before and after the point: 13 in
                // hexadecimal prints as 1.3.
                L = Append(text, size, L, "  %d.%d\n", ab(0) >> 4, ab(0) & 15);
                a += 1;
                q += 1;
                break;
            }
            case 0x14:
                L = Append(text, size, L, " Function\n");
                // The functions come as records of four bytes, a code and three parameters, ended
                // by a zero code. The test for a whole record keeps the three parameters inside
                // the frame. The record 01 02 0C 00 prints "2Player, 12Button".
                while (a + 4 <= aend && answer[a] != 0) {
                    const unsigned c = answer[a], p1 = answer[a + 1], p2 = answer[a + 2], p3 = answer[a + 3];
                    a += 4;
                    switch (c) {
                        case 0x01:
                            L = Append(text, size, L, "  %dPlayer, %dButton\n", p1, p2);
                            break;
                        case 0x02:
                            L = Append(text, size, L, "  %dCoin\n", p1);
                            break;
                        case 0x03:
                            L = Append(text, size, L, "  %dAnalogueInput, %dBit\n", p1, p2);
                            break;
                        case 0x04:
                            L = Append(text, size, L, "  %dRotaryEncoder\n", p1);
                            break;
                        case 0x05:
                            L = Append(text, size, L, "  KeyCode\n");
                            break;
                        case 0x06:
                            // The count of channels is the third parameter here, behind the two
                            // widths, so the order of printing differs from the order in the
                            // record.
                            L = Append(text, size, L, "  %dScreenPositionInput, X%dbit, Y%dbit\n", p3, p1,
                                       p2);
                            break;
                        case 0x07:
                            // The count takes two bytes, high byte first: 01 04 is 260 switches.
                            L = Append(text, size, L, "  %dGeneralSw\n", p1 * 256 + p2);
                            break;
                        case 0x10:
                            L = Append(text, size, L, "  %dCardSystem\n", p1);
                            break;
                        case 0x11:
                            L = Append(text, size, L, "  %dHopper\n", p1);
                            break;
                        case 0x12:
                            L = Append(text, size, L, "  %dGeneralOutput\n", p1);
                            break;
                        case 0x13:
                            L = Append(text, size, L, "  %dAnalogueOutput\n", p1);
                            break;
                        case 0x14:
                            L = Append(text, size, L, "  Panel %dCharacter, %dLine, Code%d\n", p1, p2, p3);
                            break;
                        case 0x15:
                            L = Append(text, size, L, "  Backup\n");
                            break;
                        default:
                            L = Append(text, size, L, "  ?\n");
                            // The break below leaves just the inner switch, so the flag is needed
                            // to end the loop over the records and then the walk over the
                            // commands.
                            stop = true;
                            break;
                    }
                    if (stop) break;
                }
                // Passes the zero code that closes the list, so that a stands on the next report.
                if (a < aend) ++a;
                q += 1;
                break;
            case 0x15: {
                L = Append(text, size, L, " MasterID ");
                // The text is in the request and ends with a zero; the answer holds no more than
                // the report. Setting q to k + 1 afterwards passes that zero.
                int k = q + 1;
                while (k < qend && request[k]) L = Append(text, size, L, "%c", request[k++]);
                L = Append(text, size, L, "\n");
                L = Append(text, size, L, "  OK\n");
                q = k + 1;
                break;
            }
            case 0x20: {
                // The request says how many players and how many bytes for each, and the answer
                // has no counts of its own. For 2 players with 2 bytes the data is one test switch
                // byte and 4 switch bytes, so a moves on by 5.
                const unsigned players = qb(1), bytes = qb(2);
                L = Append(text, size, L, " Sw %dplayer, %dbyte\n", players, bytes);
                L = Append(text, size, L, "  TestSw=%02X\n", ab(0));
                a += 1;
                for (unsigned pl = 0; pl < players; ++pl) {
                    L = Append(text, size, L, "  %dP ", pl + 1);
                    // Moves on even beyond the end of the answer, where zeros are printed; the
                    // check at the top of the loop then stops before the next command.
                    for (unsigned k = 0; k < bytes; ++k) L = Append(text, size, L, "%02X ", ab(0)), ++a;
                    L = Append(text, size, L, "\n");
                }
                q += 3;
                break;
            }
            case 0x21: {
                const unsigned ch = qb(1);
                L = Append(text, size, L, " Coin %dchannel\n", ch);
                L = Append(text, size, L, "  ");
                for (unsigned k = 0; k < ch; ++k) {
                    L = Append(text, size, L, "%01X ", ab(0) >> 6);
                    // The upper two bits of the first byte are the channel's condition and the
                    // other 14 bits are the count. The bytes 41 02 print as condition 1 and count
                    // 0102.
                    L = Append(text, size, L, "%04X ", (ab(0) & 0x3F) << 8 | ab(1));
                    a += 2;
                }
                L = Append(text, size, L, "\n");
                q += 2;
                break;
            }
            case 0x22:
            case 0x23: {
                const unsigned ch = qb(1);
                // Both commands have the same layout, a channel count in the request and two bytes
                // a channel in the answer, high byte first, so they differ in the title alone.
                L = Append(text, size, L, " %s %dchannel\n", cmd == 0x22 ? "AnalogueInput" : "RotaryEncoder",
                           ch);
                L = Append(text, size, L, "  ");
                for (unsigned k = 0; k < ch; ++k)
                    L = Append(text, size, L, "%04X ", ab(0) << 8 | ab(1)), a += 2;
                L = Append(text, size, L, "\n");
                q += 2;
                break;
            }
            case 0x24:
                L = Append(text, size, L, " KeyCode=%02X\n", ab(0));
                a += 1;
                q += 1;
                break;
            case 0x25:
                // The parameter is the number of one channel and not a count, so the answer has
                // one pair of values: X in the first two bytes and Y in the next two.
                L = Append(text, size, L, " ScreenPositionInput%d ", qb(1));
                L = Append(text, size, L, "X=%04X, Y=%04X\n", ab(0) << 8 | ab(1), ab(2) << 8 | ab(3));
                a += 4;
                q += 2;
                break;
            case 0x26: {
                const unsigned bytes = qb(1);
                L = Append(text, size, L, " GeneralSw %dbyte\n", bytes);
                L = Append(text, size, L, "  ");
                for (unsigned k = 0; k < bytes; ++k) L = Append(text, size, L, "%02X ", ab(0)), ++a;
                L = Append(text, size, L, "\n");
                q += 2;
                break;
            }
            case 0x2E:
                L = Append(text, size, L, " Hopper%d ", qb(1));
                // The status comes first in the answer but is printed last. The count has three
                // bytes, so 00 01 02 03 prints as 00010203 with status 00.
                L = Append(text, size, L, "%08X, Status=%02X\n", ab(1) << 16 | ab(2) << 8 | ab(3), ab(0));
                a += 4;
                q += 2;
                break;
            case 0x30:
            case 0x31:
            case 0x35:
            case 0x36: {
                const char* t = cmd == 0x30   ? "DecCoin"
                                : cmd == 0x31 ? "IncHopper"
                                : cmd == 0x35 ? "IncCoin"
                                              : "DecHopper";
                // The four commands share one form of four bytes: code, channel and a two-byte
                // amount with the high byte first. Their answer is the report alone, so a stays
                // where it is.
                L = Append(text, size, L, " %s channel%d %04X\n", t, qb(1), qb(2) << 8 | qb(3));
                L = Append(text, size, L, "  OK\n");
                q += 4;
                break;
            }
            case 0x32: {
                const unsigned bytes = qb(1);
                L = Append(text, size, L, " GeneralOutput %dbyte ", bytes);
                for (unsigned k = 0; k < bytes; ++k) L = Append(text, size, L, "%02X ", qb(2 + k));
                L = Append(text, size, L, "  OK\n");
                // Code and count byte plus the data; three output bytes make a command of 5.
                q += 2 + bytes;
                break;
            }
            case 0x33: {
                const unsigned ch = qb(1);
                L = Append(text, size, L, " AnalogueOutput %dchannel ", ch);
                for (unsigned k = 0; k < ch; ++k)
                    L = Append(text, size, L, "%04X ", qb(2 + 2 * k) << 8 | qb(3 + 2 * k));
                L = Append(text, size, L, "  OK\n");
                // A channel takes two bytes, so two channels make a command of 2 + 4 = 6 bytes.
                q += 2 + 2 * ch;
                break;
            }
            case 0x34: {
                const unsigned bytes = qb(1);
                L = Append(text, size, L, " CharacterOutputCode %dbyte ", bytes);
                for (unsigned k = 0; k < bytes; ++k) L = Append(text, size, L, "'%02X'", qb(2 + k));
                L = Append(text, size, L, "  OK\n");
                q += 2 + bytes;
                break;
            }
            case 0x70:
                // The codes 70 and 74 are followed by a second code that decides the meaning and
                // also the length, so q can be moved only after it is known.
                if (qb(1) == 0x03) {
                    L = Append(text, size, L, " Unique DipSw\n");
                    L = Append(text, size, L, "  %02X\n", ab(0));
                    a += 1;
                    q += 2;
                } else if (qb(1) == 0x18) {
                    L = Append(text, size, L, " Unique PL\n");
                    L = Append(text, size, L, ab(0) ? "  Start\n" : "  Stop\n");
                    a += 1;
                    q += 6;
                } else {
                    L = Append(text, size, L, "  Undefined\n");
                    // The length of an unknown command cannot be told, and with it the start of
                    // the next one is lost.
                    stop = true;
                }
                break;
            case 0x74:
                if (qb(1) == 0x10) {
                    static const char* const modes[] = {" -> OFF\n", " -> ON\n", " -> ON/OFF?\n",
                                                        " -> ERR Cancel\n"};
                    L = Append(text, size, L, " Unique Hopper ");
                    L = Append(text, size, L, "Enable\n");
                    // The mask keeps the index within the four texts whatever the request holds.
                    L = Append(text, size, L, "%s", modes[qb(2) & 3]);
                    L = Append(text, size, L, " <- ");
                    // Bit 1 of the answer reports an error and bit 0 the state, independently of
                    // each other: 3 prints "ERR ON" and 2 prints "ERR OFF".
                    if (ab(0) & 2) L = Append(text, size, L, "ERR ");
                    L = Append(text, size, L, (ab(0) & 1) ? "ON\n" : "OFF\n");
                    a += 1;
                    q += 4;
                } else if (qb(1) == 0x11) {
                    L = Append(text, size, L, " Unique Hopper ");
                    L = Append(text, size, L, "Progress\n");
                    // The slot number comes from the request, and the status and the progress come
                    // from the answer with two bytes each.
                    L = Append(text, size, L, "  Slot%d: Status %02X%02X, Progress %02X%02X\n", qb(2), ab(0),
                               ab(1), ab(2), ab(3));
                    a += 4;
                    q += 3;
                } else if (qb(1) == 0x12) {
                    L = Append(text, size, L, " Unique Hopper ");
                    L = Append(text, size, L, "Payout\n");
                    // Slot and amount both come from the request. The answer has no data for this
                    // command, so a is not moved.
                    L = Append(text, size, L, "  Slot%d: Payout %02X%02X\n", qb(2), qb(3), qb(4));
                    q += 5;
                } else {
                    L = Append(text, size, L, "  Undefined\n");
                    stop = true;
                }
                break;
            case 0xF1:
                // The address being given out is the parameter; the node printed at the top is the
                // one the frame was sent to. For E0 FF 03 F1 01 the text shows "-> FF" and then
                // "Set Address 01".
                L = Append(text, size, L, " Set Address %02X\n", qb(1));
                L = Append(text, size, L, "  OK\n");
                q += 2;
                break;
            default:
                L = Append(text, size, L, "  Undefined\n");
                stop = true;
                break;
        }
        // A break inside the switch cannot leave the loop, so the cases that lose their place in
        // the frames set the flag and the walk ends here.
        if (stop) break;
    }
    return static_cast<int>(L);
}
