// The JVS reconnection: run from inside the per-tick exchange when a board
// falls silent, it resets and addresses the bus again, checks that each board
// answers with the identification it had, and sends the master
// identification, the PL values and the unique-hopper set-up anew, one step a
// tick (r5jvio_info.rc_mode, the steps of emR5JvioReconnectStep).
#include <cstring>

#include "system/r5Jvio.h"

namespace {

// Brings a silent bus back in small steps, with the current step kept in rc_mode between calls.
// Sending and reading are separate steps, so the line has a tick to deliver an answer, and the
// reading step has to run before the next send, which drops waiting input. Entry 0 of the node
// table lends its ct as the wait counter, and node_ix names the board being handled. A failed
// address, identification, master identification or PL answer leads back to the restart step,
// which waits and resets the bus again.
int CheckedRx() {
    int r = r5JvioRx();
    if (r < 0) return r;
    return r5JvioCheckAnswer();
}

// Counts its own calls in the master's ct, which the step before has to set to zero. With 120 the
// first 119 calls return false and the 120th returns true.
bool RcWait(int calls) { return ++r5jvio_data[0].ct >= calls; }

// Returns the step instead of storing it, so the caller has to assign the result to rc. The
// cleared counter starts the wait in that step.
int RcRestart() {
    r5jvio_data[0].ct = 0;
    r5jvio_info.node_ix = 1;
    return R5JVIO_RC_RESTART;
}

// Goes to FF, the address for all boards, and is not answered, so the steps after it wait instead
// of reading.
void SendBroadcastReset() {
    const uint8_t d[] = {0xF0, 0xD9};
    r5JvioTxFrame(0xFF, d, 2);
}

// Holds one board's data at a time, from the identification request until its answer is judged.
// The size has to equal that of the id field, because the copies in the two directions each use
// the size of their own side.
char g_kept_id[102];
R5JVIO_UNIQUE g_kept_unique;

}  // namespace

int r5JvioReconnection() {
    R5JVIO_INFO& I = r5jvio_info;
    R5JVIO_NODE& m = r5jvio_data[0];
    int& rc = I.rc_mode;
    int r;
    switch (rc) {
        case R5JVIO_RC_WATCH: {
            int ready = 0;
            for (int i = 1; i <= I.node_n && i < R5JVIO_NODE_MAX; ++i) {
                const R5JVIO_NODE& n = r5jvio_data[i];
                // A board whose ct has reached 600 no longer counts as ready. With two boards
                // known and one of them at 600, ready is 1 and the reset begins. With no boards
                // known it never does.
                if (n.flag && n.status == 2 && n.ct < 600) ++ready;
            }
            if (ready < I.node_n) {
                I.reconnecting = 1;
                rc = R5JVIO_RC_RESET;
            }
            break;
        }
        case R5JVIO_RC_RESET:
            // Entry 0 is cleared as well, so the master shows as being reset. Identifications and
            // PL values stay, because later steps compare with them or send them again.
            for (auto& n : r5jvio_data) {
                n.flag = n.status = n.ct = 0;
                for (auto& u : n.uh) u.set_value = u.progress = 0;
            }
            I.node_ix = 1;
            m.ct = 0;
            SendBroadcastReset();
            rc = R5JVIO_RC_RESET_SECOND;
            break;
        case R5JVIO_RC_RESTART:
            if (!RcWait(120)) break;
            SendBroadcastReset();
            m.ct = 0;
            rc = R5JVIO_RC_RESET_SECOND;
            break;
        // The reset goes out a second time after 120 calls, and another 120 pass before addressing
        // starts.
        case R5JVIO_RC_RESET_SECOND:
            if (!RcWait(120)) break;
            SendBroadcastReset();
            m.ct = 0;
            rc = R5JVIO_RC_ADDRESS_START;
            break;
        case R5JVIO_RC_ADDRESS_START:
            if (!RcWait(120)) break;
            I.node_ix = 1;
            rc = R5JVIO_RC_ADDRESS_SEND;
            break;
        case R5JVIO_RC_ADDRESS_SEND: {
            I.trx_node = I.node_ix;
            // Sent to all, because a board that has just been reset has no address of its own to
            // be called by.
            const uint8_t d[] = {0xF1, I.node_ix};
            r5JvioTxFrame(0xFF, d, 2);
            rc = R5JVIO_RC_ADDRESS_ACK;
            break;
        }
        case R5JVIO_RC_ADDRESS_ACK:
            r = CheckedRx();
            if (r == 0) break;
            if (r > 0) {
                // The remainder keeps the index inside the table whatever node_ix holds.
                R5JVIO_NODE& n = r5jvio_data[I.node_ix % R5JVIO_NODE_MAX];
                n.status = n.flag = 1;
                I.node_ix++;
                m.ct = 0;
                rc = R5JVIO_RC_SENSE;
            } else {
                rc = RcRestart();
            }
            break;
        case R5JVIO_RC_SENSE:
            if (!RcWait(3)) break;
            r5JvioGetSense();
            if (I.node_ix - 1 == I.node_n) {
                I.node_ix = 1;
                rc = R5JVIO_RC_ID_SEND;
            } else {
                rc = RcRestart();
            }
            break;
        case R5JVIO_RC_ID_SEND: {
            const R5JVIO_NODE& n = r5jvio_data[I.node_ix % R5JVIO_NODE_MAX];
            // Has to be copied before the request, since reading the answer writes over these
            // fields.
            std::memcpy(g_kept_id, n.id, sizeof g_kept_id);
            g_kept_unique = n.unique;
            r5JvioTxIoId(I.node_ix);
            rc = R5JVIO_RC_ID_ACK;
            break;
        }
        case R5JVIO_RC_ID_ACK: {
            r = r5JvioAckTxIoId();
            if (r == 0) break;
            R5JVIO_NODE& n = r5jvio_data[I.node_ix % R5JVIO_NODE_MAX];
            if (r > 0 && std::strcmp(g_kept_id, n.id) == 0) {
                // Counts up first and then compares: with two boards, node_ix going from 1 to 2
                // asks the next one, and going to 3 moves on to the master identification.
                rc = ++I.node_ix > I.node_n ? R5JVIO_RC_MASTER_ID_START : R5JVIO_RC_ID_SEND;
            } else {
                // The answer overwrote the identification: put the board's own
                // back, so that another board is refused on every attempt.
                std::memcpy(n.id, g_kept_id, sizeof n.id);
                n.unique = g_kept_unique;
                rc = RcRestart();
            }
            break;
        }
        case R5JVIO_RC_MASTER_ID_START:
            // An empty master identification means there is nothing to announce, so its steps are
            // passed over.
            if (m.id[0] == 0) {
                rc = R5JVIO_RC_PL_START;
            } else {
                I.node_ix = 1;
                rc = R5JVIO_RC_MASTER_ID_SEND;
            }
            break;
        case R5JVIO_RC_MASTER_ID_SEND:
            // When the request is not sent there is no answer to wait for, so this board is
            // skipped without restarting the bus.
            rc = r5JvioTxMasterId(I.node_ix, m.id) > 0 ? R5JVIO_RC_MASTER_ID_ACK : R5JVIO_RC_MASTER_ID_NEXT;
            break;
        case R5JVIO_RC_MASTER_ID_ACK:
            r = r5JvioAckTxMasterId();
            if (r == 0) break;
            rc = r > 0 ? 13 : RcRestart();
            break;
        case R5JVIO_RC_MASTER_ID_NEXT:
            rc = ++I.node_ix > I.node_n ? R5JVIO_RC_PL_START : R5JVIO_RC_MASTER_ID_SEND;
            break;
        case R5JVIO_RC_PL_START:
            I.node_ix = 1;
            rc = R5JVIO_RC_PL_SEND;
            break;
        case R5JVIO_RC_PL_SEND:
            rc = r5JvioTxPl(I.node_ix, 0x14, r5jvio_data[I.node_ix % R5JVIO_NODE_MAX].pl_value, 0) > 0
                     ? R5JVIO_RC_PL_ACK
                     : R5JVIO_RC_PL_NEXT;
            break;
        case R5JVIO_RC_PL_ACK:
            r = r5JvioAckTxPl();
            if (r == 0) break;
            rc = r > 0 ? 17 : RcRestart();
            break;
        case R5JVIO_RC_PL_NEXT:
            rc = ++I.node_ix > I.node_n ? R5JVIO_RC_HOPPER_START : R5JVIO_RC_PL_SEND;
            break;
        case R5JVIO_RC_HOPPER_START:
            r5JvioUniqueHopperInit();
            rc = R5JVIO_RC_HOPPER;
            break;
        case R5JVIO_RC_HOPPER:
            // Called once a tick while it returns a positive value. Zero and negative results both
            // end the step, without a restart.
            if (r5JvioUniqueHopper(nullptr, 0) <= 0) rc = R5JVIO_RC_DONE;
            break;
        case R5JVIO_RC_DONE:
            m.status = 1;
            // The watching step demands status 2, so without this it would begin the next reset at
            // once.
            for (int i = 1; i < R5JVIO_NODE_MAX; ++i)
                if (r5jvio_data[i].flag) r5jvio_data[i].status = 2;
            I.reconnecting = 0;
            rc = R5JVIO_RC_WATCH;
            break;
        default:
            rc = R5JVIO_RC_WATCH;
            break;
    }
    return rc;
}
