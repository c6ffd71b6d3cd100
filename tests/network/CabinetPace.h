// The cabinets of a namespace test keep pace with each other, as a bank's do.
//
// A cabinet keeps a peer found while the peer's status, sent every 30 of the
// peer's frames (link updates), arrives within 120 of its own. In a bank every
// cabinet draws at 60 Hz, which leaves 1.5 s; the tests' cabinets loop
// unpaced, about a millisecond a frame, so a loaded machine that stalls one
// for a tenth of a second lets the others count it out. Here each cabinet
// counts its frames in memory all processes of the run share, and waits while
// it is more than kLead frames ahead of the slowest other cabinet still
// running, for at most a second a frame: a cabinet that died must not hold
// the others for ever.
//
//   nsNetTest::clCabinetPace pace(n);  // the test, before it starts the cabinets
//   lab.spawn(i, dir, pace.cabinet(i, [=] { return Cabinet(i); }));
//   // in each of the cabinet's loops, beside net.update():
//   nsNetTest::clCabinetPace::Step();  // UpdateUntil and Linked step it themselves
//
// A cabinet takes part from its process's start until `body` returns. One
// that stops its frames on purpose (killed, frozen) calls Leave() first, so
// that the others run on and see it go as a bank would. Every loop of a paced
// cabinet that updates the link must step: a count that stands still while
// the link runs holds the others to a frame a second.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <functional>
#include <limits>
#include <new>
#include <utility>

namespace nsNetTest {

class clCabinetPace {
public:
    // Frames a cabinet may run ahead of the slowest: with the status sent
    // every 30 frames, a peer's is then never older than 60 of the receiver's
    // (its time to live is 120).
    static constexpr long kLead = 30;
    // The count of a cabinet that is not running (<climits> would bring
    // LINE_MAX into every file that includes this).
    static constexpr long kNotRunning = std::numeric_limits<long>::max();

    // Counts for `cabinets`, shared with the processes forked after this.
    explicit clCabinetPace(int cabinets) : m_count(cabinets) {
        void* m = mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return;  // then every cabinet runs unpaced
        m_frames = static_cast<std::atomic<long>*>(m);
        // Not running: a cabinet that never starts holds nobody.
        for (int i = 0; i < m_count; ++i) new (&m_frames[i]) std::atomic<long>(kNotRunning);
    }
    ~clCabinetPace() {
        if (m_frames) munmap(m_frames, bytes());
    }
    clCabinetPace(const clCabinetPace&) = delete;
    clCabinetPace& operator=(const clCabinetPace&) = delete;

    // A cabinet's body for clNamespaceLab::spawn: runs `body` as cabinet
    // `index` of this run and marks it done when `body` returns or throws.
    std::function<int()> cabinet(int index, std::function<int()> body) {
        assert(index >= 0 && index < m_count);
        return [this, index, body = std::move(body)] {
            struct stDone {
                ~stDone() { Leave(); }
            } done;
            join(index);
            return body();
        };
    }

    // Counts one frame of this process's cabinet and waits while it is too
    // far ahead; nothing outside a paced cabinet.
    static void Step() {
        clCabinetPace* p = s_current;
        if (!p) return;
        const long mine = p->m_frames[s_index].fetch_add(1) + 1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (mine > p->slowest() + kLead && std::chrono::steady_clock::now() < until) usleep(200);
    }
    // This process's cabinet no longer holds the others (nor waits for them).
    static void Leave() {
        if (s_current) s_current->m_frames[s_index].store(kNotRunning);
        s_current = nullptr;
    }

private:
    size_t bytes() const { return sizeof(std::atomic<long>) * size_t(std::max(m_count, 1)); }
    // The slowest other cabinet still running (kNotRunning - kLead when none:
    // no wait, and no overflow in the comparison).
    long slowest() const {
        long s = kNotRunning - kLead;
        for (int i = 0; i < m_count; ++i)
            if (i != s_index) s = std::min(s, m_frames[i].load());
        return s;
    }
    // Starts where the slowest running cabinet is, so that one started
    // later than the others does not hold them while it catches up.
    void join(int index) {
        if (!m_frames) return;
        s_current = this;
        s_index = index;
        const long s = slowest();
        m_frames[index].store(s == kNotRunning - kLead ? 0 : s);
    }

    int m_count;
    std::atomic<long>* m_frames = nullptr;
    // The cabinet this process runs (each runs in a process of its own).
    static inline clCabinetPace* s_current = nullptr;
    static inline int s_index = 0;
};

}  // namespace nsNetTest
