/*
 * Plays a JVS I/O board on the far side of a pseudo-terminal, so a driver can open devicePath()
 * like a serial line. start() launches one thread: loop() reads bytes, onByte() unescapes and
 * gathers packets, onFrame() checks address and sum, process() runs the commands, and answer()
 * applies the faults asked for before put() writes the bytes. Tests change inputs and faults from
 * other threads; the mutex guards that state, and the answering thread holds it for a whole
 * request, its delays and writes included. The counters are atomics and can be read meanwhile.
 */
#include "jvssim/JvsBoardSim.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

namespace {

// The sum is taken modulo 256 over [from, to), and callers leave out the sync byte: 00 03 01 01
// gives 05.
uint8_t Sum(const std::vector<uint8_t>& frame, size_t from, size_t to) {
    unsigned s = 0;
    for (size_t i = from; i < to; ++i) s += frame[i];
    return static_cast<uint8_t>(s);
}

// The master's receive rules, run from one sync byte: the decoded packet when
// its sum is right, empty otherwise. Stops at the next sync byte.
bool DecodeFrom(const std::vector<uint8_t>& raw, size_t start, std::vector<uint8_t>* out) {
    std::vector<uint8_t> pk{0xE0};
    bool esc = false;
    // Steps: 1 expects the node, 2 the length, 3 counts down data and sum.
    int step = 1, left = 0;
    for (size_t i = start + 1; i < raw.size(); ++i) {
        uint8_t b = raw[i];
        // A sync value inside a packet is sent escaped, so a bare one means a new packet has
        // begun.
        if (b == 0xE0) return false;
        if (b == 0xD0) {
            esc = true;
            continue;
        }
        // D0 announces a byte lowered by one: D0 DF stands for E0, D0 CF for D0.
        uint8_t v = esc ? static_cast<uint8_t>(b + 1) : b;
        esc = false;
        pk.push_back(v);
        if (step == 1) {
            // Answers go to the master, node 0; a packet for another node is not one.
            if (v != 0) return false;
            step = 2;
        } else if (step == 2) {
            if (v == 0) return false;
            left = v;
            step = 3;
        } else if (--left == 0) {
            if (Sum(pk, 1, pk.size() - 1) != v) return false;
            *out = pk;
            return true;
        }
    }
    return false;
}

// The answer `data` (status first) as sent with one byte inserted before data
// byte `at` (< data.size() - 1): the length byte stays, so the receiver reads
// the last data byte as the sum, and the inserted byte makes that sum right.
std::vector<uint8_t> ShiftedAnswer(const std::vector<uint8_t>& data, size_t at) {
    const uint8_t length = static_cast<uint8_t>(data.size() + 1);
    unsigned sum = length;
    for (size_t i = 0; i + 1 < data.size(); ++i) sum += data[i];
    // For data 01 01 05 the length is 4 and the running sum 06, so FF is inserted. With at = 1 the
    // receiver takes 01 FF 01 as data and 05 as sum, and 04 + 01 + FF + 01 is indeed 05 modulo
    // 256.
    const uint8_t inserted = static_cast<uint8_t>(data.back() - sum);
    std::vector<uint8_t> frame{0x00, length};
    frame.insert(frame.end(), data.begin(), data.begin() + static_cast<long>(at));
    frame.push_back(inserted);
    frame.insert(frame.end(), data.begin() + static_cast<long>(at), data.end());
    frame.push_back(Sum(frame, 0, frame.size()));  // the true sum, left over behind the packet
    std::vector<uint8_t> raw{0xE0};
    for (uint8_t b : frame) {
        if (b == 0xE0 || b == 0xD0) {
            raw.push_back(0xD0);
            raw.push_back(static_cast<uint8_t>(b - 1));
        } else {
            raw.push_back(b);
        }
    }
    return raw;
}

}  // namespace

// State shared between the test's threads and the answering thread. Inputs, outputs and faults are
// used under the mutex; the receive state belongs to the answering thread alone, and the
// descriptors and path are set by start() before that thread runs.
struct clJvsBoardSim::clPimpl {
    stBoard board;
    int master = -1, slave = -1;
    std::string path;
    std::thread thread;
    std::atomic<bool> run{false};
    mutable std::mutex mutex;

    // inputs
    uint8_t testsw = 0, dipsw = 0;
    uint8_t sw[4][8] = {};
    uint8_t press[2] = {};  // player 1's first two switch bytes, held for press_reads more reads
    int press_reads = 0;
    uint16_t analog[16] = {};
    uint8_t gsw[16] = {};
    uint16_t coin[4] = {};
    uint8_t coin_cond[4] = {};
    uint32_t hopper[8] = {};
    bool tenkey[12] = {};
    // outputs
    uint8_t gout[32] = {};
    uint16_t aout[8] = {};
    std::string master_id;
    int addr = 0;
    // faults
    bool silent = false, unplugged = false, pace = false;
    // Counts of answers still to be spoiled, each lowered as one is used; delay_us is a time and
    // stays until changed.
    int bad_sums = 0, shorts = 0, mismatches = 0, drop_acks = 0, refusals = 0, delay_us = 0;
    uint8_t refusal_status = 2;
    int inserts = 0, insert_at = 0;
    bool last_shifted = false;
    stNoise noise;
    std::mt19937 rng{1};
    // counters
    std::atomic<long> requests{0}, answers{0}, resets{0}, noise_bytes{0}, corrupted{0}, shifted{0};
    std::atomic<long> switch_reads{0};

    // receive state
    std::vector<uint8_t> pk;
    // Step 0 waits for a sync byte; left counts the data and sum bytes still to come.
    bool esc = false;
    int step = 0, left = 0;

    void loop();
    void onByte(uint8_t b);
    void onFrame(const std::vector<uint8_t>& f);
    void answer(const std::vector<uint8_t>& data, bool reportsOnly = false);
    void put(const std::vector<uint8_t>& raw);
    bool process(const uint8_t* d, int n, std::vector<uint8_t>& out);
    uint16_t tenKeyWord() const;
};

void clJvsBoardSim::clPimpl::loop() {
    uint8_t buf[512];
    while (run) {
        struct pollfd p {
            master, POLLIN, 0
        };
        // The 5 ms limit is what lets the thread notice that stop() cleared run while the line is
        // quiet.
        int r = poll(&p, 1, 5);
        if (r <= 0) continue;
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) {
            // poll() can report a hung-up or failing line at once, so the pause keeps this from
            // spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) onByte(buf[i]);
    }
}

void clJvsBoardSim::clPimpl::onByte(uint8_t b) {
    // A sync byte restarts reception at any point, which is how the board recovers from a packet
    // cut short.
    if (b == 0xE0) {
        pk.assign(1, 0xE0);
        esc = false;
        step = 1;
        return;
    }
    if (step == 0) return;
    if (b == 0xD0) {
        esc = true;
        return;
    }
    uint8_t v = esc ? static_cast<uint8_t>(b + 1) : b;
    esc = false;
    pk.push_back(v);
    if (step == 1) {
        step = 2;
    } else if (step == 2) {
        // With length 0 there is no sum byte to end on; wait for the next sync.
        if (v == 0) {
            step = 0;
            return;
        }
        left = v;
        step = 3;
    } else if (--left == 0) {
        step = 0;
        // A complete packet is passed on with its sum unchecked, because onFrame() answers a wrong
        // sum with a status of its own.
        onFrame(pk);
    }
}

void clJvsBoardSim::clPimpl::put(const std::vector<uint8_t>& raw) {
    // The whole line time passes before the first byte goes out, so the last one is not early: 10
    // bytes wait 868 microseconds. Escape marks count, as they are part of raw.
    if (pace) std::this_thread::sleep_for(std::chrono::nanoseconds(86806L * static_cast<long>(raw.size())));
    size_t off = 0;
    while (off < raw.size()) {
        // The terminal may take only part of the data. An interrupted call is repeated, a full
        // buffer is waited out, and any other error drops the rest.
        ssize_t w = write(master, raw.data() + off, raw.size() - off);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            return;
        }
        off += static_cast<size_t>(w);
    }
}

void clJvsBoardSim::clPimpl::answer(const std::vector<uint8_t>& data, bool) {
    if (delay_us > 0) std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    std::vector<uint8_t> d = data;
    // The commands have already run when their answer is replaced here, so a refused coin command
    // has still changed the counter. At most one of the three replacements applies to an answer,
    // refusals first.
    if (refusals > 0) {
        --refusals;
        d = {refusal_status};
    } else if (mismatches > 0) {
        --mismatches;
        d = {0x01, 0x01, 0x01};  // a PL answer in place of this one
    } else if (shorts > 0 && d.size() > 2) {
        --shorts;
        // Half, rounded down: 5 bytes become 2. Answers of 1 or 2 bytes are left whole and do not
        // use up the count.
        d.resize(d.size() / 2);
    }
    std::uniform_int_distribution<int> percent(0, 99);
    // Such an answer passes the sum by a 1-in-256 chance, so two in a row are
    // outside what the random noise models.
    const bool randomShift = noise.inserted_percent > 0 && !last_shifted && percent(rng) < noise.inserted_percent;
    last_shifted = false;
    // An insertion needs a last data byte to pose as the sum and another before it, hence at least
    // 2. Such an answer leaves through the return below, without bad sums or line noise.
    if (d.size() >= 2 && (inserts > 0 || randomShift)) {
        // Only random insertions block the next random one; those asked for by insertBytes() may
        // follow each other.
        last_shifted = inserts == 0;
        size_t at = static_cast<size_t>(insert_at);
        if (inserts > 0)
            --inserts;
        else
            at = rng() % (d.size() - 1);
        // The wanted offset may lie beyond a short answer; it is pulled back to the last place
        // ShiftedAnswer() accepts.
        put(ShiftedAnswer(d, std::min(at, d.size() - 2)));
        ++shifted;
        ++answers;
        return;
    }
    std::vector<uint8_t> raw = Encode(0, d);
    if (bad_sums > 0) {
        --bad_sums;
        std::vector<uint8_t> bad = d;
        raw = Encode(0, bad);
        // Two values are enough to miss the right one every time: 55 is replaced by 56, anything
        // else by 55. If the sum was escaped, the receiver reads 56 for a sum of D0 or E0, which
        // is wrong as well.
        raw.back() = static_cast<uint8_t>(raw.back() == 0x55 ? 0x56 : 0x55);
    }
    if (noise.between_max > 0 || noise.bit_error_percent > 0 || noise.escape_percent > 0) {
        const std::vector<uint8_t> clean = raw;
        std::vector<uint8_t> clean_pk;
        // The packet the master should decode. After a spoiled sum it stays empty, and then any
        // packet with a right sum counts as a false one.
        DecodeFrom(clean, 0, &clean_pk);
        std::uniform_int_distribution<int> pct(0, 99), byte(0, 255);
        // If all 100 draws are rejected, raw is still the answer without noise, and that is sent.
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::vector<uint8_t> body = clean;
            bool corrupted = false;
            if (pct(rng) < noise.bit_error_percent) {
                // Index 0 is left out so the sync byte itself is never flipped.
                std::uniform_int_distribution<size_t> pos(1, body.size() - 1);
                body[pos(rng)] ^= static_cast<uint8_t>(1u << (rng() % 8));
                corrupted = true;
            }
            if (pct(rng) < noise.escape_percent) {
                std::vector<size_t> escs;
                for (size_t i = 1; i < body.size(); ++i)
                    if (body[i] == 0xD0) escs.push_back(i);
                if (!escs.empty()) {
                    size_t at = escs[rng() % escs.size()];
                    // A lost escape mark leaves the lowered byte to be read as it is; a doubled
                    // one decodes the same, since the receiver only sets its flag again.
                    if (rng() % 2)
                        body.erase(body.begin() + static_cast<long>(at));
                    else
                        body.insert(body.begin() + static_cast<long>(at), 0xD0);
                    corrupted = true;
                }
            }
            std::uniform_int_distribution<int> count(0, noise.between_max);
            std::vector<uint8_t> before(static_cast<size_t>(noise.between_max ? count(rng) : 0));
            std::vector<uint8_t> after(static_cast<size_t>(noise.between_max ? count(rng) : 0));
            for (auto& b : before) b = static_cast<uint8_t>(byte(rng));
            for (auto& b : after) b = static_cast<uint8_t>(byte(rng));
            std::vector<uint8_t> all = before;
            all.insert(all.end(), body.begin(), body.end());
            all.insert(all.end(), after.begin(), after.end());
            // A corruption that still forms a packet with a right sum is beyond
            // what the line protocol can detect: draw again.
            bool undetectable = false;
            // Each E0 is tried as a start, because noise or a flipped bit can form a sync of its
            // own.
            for (size_t i = 0; i < all.size() && !undetectable; ++i) {
                std::vector<uint8_t> got;
                if (all[i] == 0xE0 && DecodeFrom(all, i, &got) && got != clean_pk) undetectable = true;
            }
            if (undetectable) continue;
            raw = all;
            noise_bytes += static_cast<long>(before.size() + after.size());
            if (corrupted) ++this->corrupted;
            break;
        }
    }
    put(raw);
    ++answers;
}

uint16_t clJvsBoardSim::clPimpl::tenKeyWord() const {
    // Output byte 1 selects a column; the word carries the column bit and the
    // row bits of the keys down in it.
    static const char* const cols[3] = {"147*", "2580", "369#"};
    static const char keys[] = "0123456789*#";
    uint16_t word = 0;
    const uint8_t sel = gout[1];
    for (int c = 0; c < 3; ++c) {
        // Key 5 sits in column 1, row 1: with 0x40 selected and the key down, the word is 0x0400 |
        // 0x4000 = 0x4400. Its low byte is always 0, so the switch report uses just the high one.
        if (!(sel & (0x80 >> c))) continue;
        word |= static_cast<uint16_t>(0x800 >> c);
        for (int r = 0; r < 4; ++r) {
            int k = static_cast<int>(std::strchr(keys, cols[c][r]) - keys);
            if (tenkey[k]) word |= static_cast<uint16_t>(0x8000 >> r);
        }
    }
    return word;
}

// Runs the commands of one packet in order. Each appends a report byte of 1 and then its data to
// out, which already holds the packet status. On false the caller throws out away and refuses the
// packet, but commands ahead of the bad one keep their effect.
bool clJvsBoardSim::clPimpl::process(const uint8_t* d, int n, std::vector<uint8_t>& out) {
    const stBoard& B = board;
    int i = 0;
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    };
    while (i < n) {
        const uint8_t c = d[i];
        // Whether k bytes, counted from the command itself, are inside the packet.
        auto need = [&](int k) { return i + k <= n; };
        switch (c) {
            case 0x10:
                out.push_back(1);
                for (char ch : B.id) out.push_back(static_cast<uint8_t>(ch));
                out.push_back(0);
                i += 1;
                break;
            case 0x11:
                out.push_back(1);
                out.push_back(B.cmd_rev);
                i += 1;
                break;
            case 0x12:
                out.push_back(1);
                out.push_back(B.jv_rev);
                i += 1;
                break;
            case 0x13:
                out.push_back(1);
                out.push_back(B.com_ver);
                i += 1;
                break;
            case 0x14: {
                out.push_back(1);
                // The function list is made of 4-byte entries, a code and three parameters, and
                // closed by the 0 byte pushed below.
                const uint8_t f[] = {0x01,
                                     B.players,
                                     B.switches,
                                     0,
                                     0x02,
                                     B.coins,
                                     0,
                                     0,
                                     0x03,
                                     B.analogs,
                                     B.analog_bits,
                                     0,
                                     0x12,
                                     B.gouts,
                                     0,
                                     0,
                                     0x13,
                                     B.aouts,
                                     0,
                                     0,
                                     0x07,
                                     static_cast<uint8_t>(B.gsw >> 8),
                                     static_cast<uint8_t>(B.gsw),
                                     0};
                out.insert(out.end(), f, f + sizeof f);
                if (B.hoppers) out.insert(out.end(), {0x11, B.hoppers, 0, 0});
                out.push_back(0);
                i += 1;
                break;
            }
            case 0x15: {
                int k = i + 1;
                std::string id;
                while (k < n && d[k]) id += static_cast<char>(d[k++]);
                master_id = id;
                out.push_back(1);
                i = k + 1;
                break;
            }
            case 0x20: {
                if (!need(3)) return false;
                out.push_back(1);
                out.push_back(testsw);
                uint8_t words[4][8];
                // A copy, so timed presses and keypad bits show in this report without sticking in
                // sw.
                std::memcpy(words, sw, sizeof words);
                if (press_reads > 0) {
                    words[0][0] = static_cast<uint8_t>(words[0][0] | press[0]);
                    words[0][1] = static_cast<uint8_t>(words[0][1] | press[1]);
                    // A press lasts a number of reads, not a time, so the driver sees it however
                    // slowly it polls.
                    if (--press_reads == 0) press[0] = press[1] = 0;
                }
                ++switch_reads;
                uint16_t tk = tenKeyWord();
                words[0][2] = static_cast<uint8_t>(words[0][2] | (tk >> 8));
                // The request names the number of players and the bytes per player; what lies
                // beyond the stored 4 by 8 is sent as 0.
                for (int p = 0; p < d[i + 1]; ++p)
                    for (int b = 0; b < d[i + 2]; ++b) out.push_back(p < 4 && b < 8 ? words[p][b] : 0);
                i += 3;
                break;
            }
            case 0x21:
                if (!need(2)) return false;
                out.push_back(1);
                for (int ch = 0; ch < d[i + 1]; ++ch) {
                    uint16_t v = ch < 4 ? coin[ch] : 0;
                    uint8_t cond = ch < 4 ? coin_cond[ch] : 0;
                    // The condition fills the top two bits over a 14-bit count: condition 1 and
                    // count 300 give 41 2C.
                    out.push_back(static_cast<uint8_t>(cond << 6 | ((v >> 8) & 0x3F)));
                    out.push_back(static_cast<uint8_t>(v));
                }
                i += 2;
                break;
            case 0x22:
                if (!need(2)) return false;
                out.push_back(1);
                for (int ch = 0; ch < d[i + 1]; ++ch) u16(ch < 16 ? analog[ch] : 0);
                i += 2;
                break;
            case 0x23:
                if (!need(2)) return false;
                out.push_back(1);
                for (int ch = 0; ch < d[i + 1]; ++ch) u16(0);
                i += 2;
                break;
            case 0x24:
                out.push_back(1);
                out.push_back(0);
                i += 1;
                break;
            case 0x25:
                out.push_back(1);
                u16(0);
                u16(0);
                i += 2;
                break;
            case 0x26:
                if (!need(2)) return false;
                out.push_back(1);
                for (int b = 0; b < d[i + 1]; ++b) out.push_back(b < 16 ? gsw[b] : 0);
                i += 2;
                break;
            case 0x2E: {
                if (!need(2)) return false;
                out.push_back(1);
                // Hoppers are numbered from 1; an unknown number reads as 0.
                uint32_t h = d[i + 1] >= 1 && d[i + 1] <= 8 ? hopper[d[i + 1] - 1] : 0;
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(h >> 16));
                out.push_back(static_cast<uint8_t>(h >> 8));
                out.push_back(static_cast<uint8_t>(h));
                i += 2;
                break;
            }
            case 0x30:
            case 0x35:
            case 0x31:
            case 0x36: {
                if (!need(4)) return false;
                // Channels count from 1 here as well. An unknown one changes nothing but is still
                // acknowledged.
                int ch = d[i + 1] - 1;
                unsigned amount = static_cast<unsigned>(d[i + 2] << 8 | d[i + 3]);
                if (c == 0x30 || c == 0x35) {
                    if (ch >= 0 && ch < 4) {
                        long v =
                            coin[ch] + (c == 0x35 ? static_cast<long>(amount) : -static_cast<long>(amount));
                        // The counter stops at its ends: 5 less 8 leaves 0, and additions end at
                        // 0x3FFF, which is all the report can carry.
                        coin[ch] = static_cast<uint16_t>(v < 0 ? 0 : (v > 0x3FFF ? 0x3FFF : v));
                    }
                } else if (ch >= 0 && ch < 8) {
                    long v =
                        hopper[ch] + (c == 0x31 ? static_cast<long>(amount) : -static_cast<long>(amount));
                    hopper[ch] = static_cast<uint32_t>(v < 0 ? 0 : v);
                }
                out.push_back(1);
                i += 4;
                break;
            }
            case 0x32: {
                if (!need(2)) return false;
                int k = d[i + 1];
                // First the count byte must be present, then everything it promises, before any
                // output changes.
                if (!need(2 + k)) return false;
                // Bytes past 32 are skipped, and outputs not sent keep their value. gout[1] also
                // selects the keypad column for later switch reads.
                for (int b = 0; b < k && b < 32; ++b) gout[b] = d[i + 2 + b];
                out.push_back(1);
                i += 2 + k;
                break;
            }
            case 0x33: {
                if (!need(2)) return false;
                int k = d[i + 1];
                if (!need(2 + 2 * k)) return false;
                for (int ch = 0; ch < k && ch < 8; ++ch)
                    aout[ch] = static_cast<uint16_t>(d[i + 2 + 2 * ch] << 8 | d[i + 3 + 2 * ch]);
                out.push_back(1);
                i += 2 + 2 * k;
                break;
            }
            case 0x34:
                if (!need(2)) return false;
                out.push_back(1);
                i += 2 + d[i + 1];
                break;
            case 0x70:
                // The byte after the command picks the request, and with it the length to step
                // over.
                if (need(2) && d[i + 1] == 0x03) {
                    out.push_back(1);
                    out.push_back(dipsw);
                    i += 2;
                } else if (need(6) && d[i + 1] == 0x18 && d[i + 2] == 0x50 && d[i + 3] == 0x4C) {
                    out.push_back(1);
                    out.push_back(1);  // started
                    i += 6;
                } else {
                    return false;
                }
                break;
            case 0x74:
                if (need(4) && d[i + 1] == 0x10) {
                    out.push_back(1);
                    out.push_back(d[i + 2] == 1 ? 1 : 0);
                    i += 4;
                } else if (need(3) && d[i + 1] == 0x11) {
                    out.push_back(1);
                    out.insert(out.end(), {0, 0, 0, 0});
                    i += 3;
                } else if (need(5) && d[i + 1] == 0x12) {
                    out.push_back(1);
                    i += 5;
                } else {
                    return false;
                }
                break;
            default:
                // An unknown command has an unknown length, so the start of the next one cannot be
                // found.
                return false;
        }
    }
    return true;
}

void clJvsBoardSim::clPimpl::onFrame(const std::vector<uint8_t>& f) {
    // Held until the answer is written, so a setter waits for the request in progress and acts on
    // the next.
    std::lock_guard<std::mutex> lock(mutex);
    const uint8_t node = f[1];
    const int L = f[2];
    // Until it has an address the board hears only broadcasts to FF, and afterwards also its own
    // node.
    if (node != 0xFF && (addr == 0 || node != addr)) return;
    // Counted even when unplugged or silent, which lets a test see that the driver keeps asking.
    ++requests;
    if (unplugged) return;
    if (Sum(f, 1, f.size() - 1) != f.back()) {
        if (!silent && node != 0xFF) answer({0x03});
        return;
    }
    const uint8_t* d = f.data() + 3;
    const int n = L - 1;
    if (node == 0xFF) {
        // A reset drops the address and has no reply; a silent board obeys it too.
        if (n >= 2 && d[0] == 0xF0 && d[1] == 0xD9) {
            addr = 0;
            ++resets;
        } else if (n >= 2 && d[0] == 0xF1 && addr == 0 && !silent) {
            // Only a board without an address takes one, so a second assignment is ignored while
            // the first one holds.
            addr = d[1];
            answer({0x01, 0x01});
        }
        return;
    }
    if (silent) return;
    std::vector<uint8_t> out{0x01};
    if (!process(d, n, out)) {
        answer({0x02});
        return;
    }
    // The commands have run by now and only the reply is withheld: the driver sees a timeout for a
    // counter change that did happen. Packets without 30 or 35 do not use up the count.
    if (drop_acks > 0) {
        bool counter = false;
        for (int k = 0; k < n; ++k)
            if (d[k] == 0x30 || d[k] == 0x35) counter = true;
        if (counter) {
            --drop_acks;
            return;
        }
    }
    answer(out);
}

std::vector<uint8_t> clJvsBoardSim::Encode(uint8_t node, const std::vector<uint8_t>& data) {
    // The length counts the data and the sum. The sum is taken before escaping, so node 1 with
    // data E0 gives 01 02 E0 E3 and goes out as E0 01 02 D0 DF E3.
    std::vector<uint8_t> frame{0xE0, node, static_cast<uint8_t>(data.size() + 1)};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(Sum(frame, 1, frame.size()));
    std::vector<uint8_t> raw{0xE0};
    for (size_t i = 1; i < frame.size(); ++i) {
        if (frame[i] == 0xE0 || frame[i] == 0xD0) {
            raw.push_back(0xD0);
            raw.push_back(static_cast<uint8_t>(frame[i] - 1));
        } else {
            raw.push_back(frame[i]);
        }
    }
    return raw;
}

clJvsBoardSim::clJvsBoardSim() : clJvsBoardSim(stBoard{}) {}
clJvsBoardSim::clJvsBoardSim(const stBoard& board) : m_pimpl(new clPimpl) { m_pimpl->board = board; }
// The thread works on m_pimpl, so it has to end before that goes away.
clJvsBoardSim::~clJvsBoardSim() { stop(); }

bool clJvsBoardSim::start() {
    clPimpl& P = *m_pimpl;
    if (P.run) return true;
    char name[256] = {};
    if (openpty(&P.master, &P.slave, name, nullptr, nullptr) != 0) return false;
    // Raw mode keeps the line from echoing, and from translating or acting on binary bytes.
    struct termios t;
    if (tcgetattr(P.master, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(P.master, TCSANOW, &t);
    }
    P.path = name;
    // Set before the thread starts, or loop() could find it false and return at once.
    P.run = true;
    P.thread = std::thread([&P] { P.loop(); });
    // A board answers at once whatever the host is doing: where allowed, the
    // answering thread runs before busy test processes.
    struct sched_param sp;
    sp.sched_priority = 1;
    // The result is not checked: without the right to it, the thread runs at normal priority.
    pthread_setschedparam(P.thread.native_handle(), SCHED_FIFO, &sp);
    return true;
}

void clJvsBoardSim::stop() {
    clPimpl& P = *m_pimpl;
    // The exchange lets a second stop() pass without joining again. The thread must be gone before
    // its descriptor is closed.
    if (P.run.exchange(false) && P.thread.joinable()) P.thread.join();
    if (P.master >= 0) close(P.master);
    // The slave stays open until now so the line keeps existing while the
    // driver holds it.
    if (P.slave >= 0) close(P.slave);
    P.master = P.slave = -1;
}

const std::string& clJvsBoardSim::devicePath() const { return m_pimpl->path; }

// The guard lasts to the end of the enclosing function, so what follows it in a setter is done as
// one change.
#define SIM_LOCK std::lock_guard<std::mutex> lock(m_pimpl->mutex)

void clJvsBoardSim::setTestSwitch(bool on) {
    SIM_LOCK;
    m_pimpl->testsw = on ? 0x80 : 0;
}
void clJvsBoardSim::setSwitchBytes(int player, const std::vector<uint8_t>& bytes) {
    SIM_LOCK;
    if (player < 0 || player >= 4) return;
    for (size_t b = 0; b < bytes.size() && b < 8; ++b) m_pimpl->sw[player][b] = bytes[b];
}
namespace {
// A named switch of player 1: its byte (0 or 1) and bit there; false for an
// unknown name.
bool ButtonBit(const std::string& name, int* byte, uint8_t* mask) {
    // Bits of player 1's switch word, first byte high.
    static const struct {
        const char* name;
        uint16_t bit;
    } kButtons[] = {{"enter", 0x200},  {"service", 0x4000}, {"select-up", 0x2000}, {"select-down", 0x1000},
                    {"view", 0x20},    {"nitro", 0x40},     {"3d", 0x01}};
    // The word's high byte is byte 0: enter, 0x200, gives byte 0 with mask 0x02, and view, 0x20,
    // gives byte 1 with mask 0x20.
    for (const auto& b : kButtons) {
        if (name != b.name) continue;
        *byte = b.bit > 0xFF ? 0 : 1;
        *mask = static_cast<uint8_t>(b.bit > 0xFF ? b.bit >> 8 : b.bit);
        return true;
    }
    return false;
}
}  // namespace

bool clJvsBoardSim::setButton(const std::string& name, bool on) {
    int b = 0;
    uint8_t mask = 0;
    if (!ButtonBit(name, &b, &mask)) return false;
    SIM_LOCK;
    uint8_t& byte = m_pimpl->sw[0][b];
    byte = on ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    return true;
}
// All names are resolved before anything is stored, so an unknown one changes nothing. A new call
// replaces the press in progress, and a count of 0 or less cancels it.
bool clJvsBoardSim::pressFor(const std::vector<std::string>& names, int reads) {
    uint8_t press[2] = {};
    for (const std::string& name : names) {
        int b = 0;
        uint8_t mask = 0;
        if (!ButtonBit(name, &b, &mask)) return false;
        press[b] = static_cast<uint8_t>(press[b] | mask);
    }
    SIM_LOCK;
    m_pimpl->press[0] = press[0];
    m_pimpl->press[1] = press[1];
    m_pimpl->press_reads = reads > 0 ? reads : 0;
    return true;
}
void clJvsBoardSim::setAnalog(int channel, uint16_t value) {
    SIM_LOCK;
    if (channel >= 0 && channel < 16) m_pimpl->analog[channel] = value;
}
void clJvsBoardSim::setGeneralSwitch(int byteIndex, uint8_t value) {
    SIM_LOCK;
    if (byteIndex >= 0 && byteIndex < 16) m_pimpl->gsw[byteIndex] = value;
}
void clJvsBoardSim::setCoinCounter(int channel, uint16_t value) {
    SIM_LOCK;
    if (channel >= 0 && channel < 4) m_pimpl->coin[channel] = value & 0x3FFF;
}
// Wraps as a 14-bit counter, unlike the commands in process(), which stop at the ends: one coin on
// 0x3FFF gives 0.
void clJvsBoardSim::insertCoins(int channel, int count) {
    SIM_LOCK;
    if (channel >= 0 && channel < 4)
        m_pimpl->coin[channel] = static_cast<uint16_t>((m_pimpl->coin[channel] + count) & 0x3FFF);
}
void clJvsBoardSim::setCoinCondition(int channel, uint8_t condition) {
    SIM_LOCK;
    if (channel >= 0 && channel < 4) m_pimpl->coin_cond[channel] = condition & 3;
}
void clJvsBoardSim::setTenKey(char key, bool down) {
    static const char keys[] = "0123456789*#";
    // strchr() also finds the closing 0 of the string, which would give index 12, past the end of
    // tenkey; hence the test for key.
    const char* p = key ? std::strchr(keys, key) : nullptr;
    if (!p) return;
    SIM_LOCK;
    m_pimpl->tenkey[p - keys] = down;
}
void clJvsBoardSim::setDipSwitch(uint8_t value) {
    SIM_LOCK;
    m_pimpl->dipsw = value;
}
void clJvsBoardSim::setId(const std::string& id) {
    SIM_LOCK;
    m_pimpl->board.id = id;
}
void clJvsBoardSim::setSilent(bool silent) {
    SIM_LOCK;
    m_pimpl->silent = silent;
}
// The address is forgotten, so after plug() the driver must assign one again.
void clJvsBoardSim::unplug() {
    SIM_LOCK;
    m_pimpl->unplugged = true;
    m_pimpl->addr = 0;
}
void clJvsBoardSim::plug() {
    SIM_LOCK;
    m_pimpl->unplugged = false;
    m_pimpl->addr = 0;
}
// Sets the number of answers to spoil rather than adding to it, so 0 ends the fault. The same
// holds for the other counted faults.
void clJvsBoardSim::corruptSums(int answers) {
    SIM_LOCK;
    m_pimpl->bad_sums = answers;
}
void clJvsBoardSim::shortAnswers(int answers) {
    SIM_LOCK;
    m_pimpl->shorts = answers;
}
void clJvsBoardSim::mismatchedAnswers(int answers) {
    SIM_LOCK;
    m_pimpl->mismatches = answers;
}
void clJvsBoardSim::dropAcks(int answers) {
    SIM_LOCK;
    m_pimpl->drop_acks = answers;
}
void clJvsBoardSim::refuseRequests(int answers, uint8_t status) {
    SIM_LOCK;
    m_pimpl->refusals = answers;
    m_pimpl->refusal_status = status;
}
void clJvsBoardSim::insertBytes(int answers, int offset) {
    SIM_LOCK;
    m_pimpl->inserts = answers;
    // The upper limit depends on each answer's size and is applied in answer().
    m_pimpl->insert_at = offset < 0 ? 0 : offset;
}
void clJvsBoardSim::setDelayMicros(int micros) {
    SIM_LOCK;
    m_pimpl->delay_us = micros;
}
void clJvsBoardSim::setNoise(const stNoise& noise) {
    SIM_LOCK;
    m_pimpl->noise = noise;
    m_pimpl->rng.seed(noise.seed);
}
void clJvsBoardSim::setPaceByBaud(bool pace) {
    SIM_LOCK;
    m_pimpl->pace = pace;
}

uint16_t clJvsBoardSim::coinCounter(int channel) const {
    SIM_LOCK;
    return channel >= 0 && channel < 4 ? m_pimpl->coin[channel] : 0;
}
std::vector<uint8_t> clJvsBoardSim::generalOutputs() const {
    SIM_LOCK;
    return {m_pimpl->gout, m_pimpl->gout + 32};
}
std::vector<uint16_t> clJvsBoardSim::analogOutputs() const {
    SIM_LOCK;
    return {m_pimpl->aout, m_pimpl->aout + 8};
}
std::string clJvsBoardSim::masterId() const {
    SIM_LOCK;
    return m_pimpl->master_id;
}
int clJvsBoardSim::address() const {
    SIM_LOCK;
    return m_pimpl->addr;
}
// Atomics, read without the mutex, so these do not wait for an answer being written.
long clJvsBoardSim::requests() const { return m_pimpl->requests; }
long clJvsBoardSim::answers() const { return m_pimpl->answers; }
long clJvsBoardSim::switchReads() const { return m_pimpl->switch_reads; }
long clJvsBoardSim::resets() const { return m_pimpl->resets; }
long clJvsBoardSim::noiseBytes() const { return m_pimpl->noise_bytes; }
long clJvsBoardSim::corruptedAnswers() const { return m_pimpl->corrupted; }
long clJvsBoardSim::shiftedAnswers() const { return m_pimpl->shifted; }

// count is the total since the board was created, not since the call. An answer is counted after
// its bytes are written, and dropped ones are not counted. The loop yields without sleeping, which
// reacts fast but keeps a core busy.
bool clJvsBoardSim::waitAnswers(long count, int timeoutMillis) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (m_pimpl->answers < count) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}
