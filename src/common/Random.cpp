#include "common/Random.h"

#include <time.h>

#include <boost/random/mersenne_twister.hpp>
#include <cstdint>

struct clMTRandom::Pimpl {
    bool degenerate;
    int lo;
    uint32_t range;   // hi - lo + 1; 0 stands for the whole 32-bit range
    uint32_t factor;  // low bits dropped before the modulo
    boost::random::mt19937 engine;

    Pimpl(int lo_, int hi_, uint32_t seed)
        : degenerate(lo_ >= hi_), lo(lo_), range(0), factor(1), engine(seed) {
        range = static_cast<uint32_t>(hi_) - static_cast<uint32_t>(lo_) + 1u;
        if (degenerate || range == 0) return;
        // The small-integer rule: use the high bits of the draw, halving the
        // base while the range is small enough for quantisation not to show.
        uint32_t base = 0x80000000u;
        factor = 2;
        if (base % range == 0) {
            factor = base / range;
        } else {
            while (base / range / 32 >= range) {
                base /= 2;
                factor *= 2;
            }
        }
    }

    int next() {
        if (degenerate) return lo;
        const uint32_t x = static_cast<uint32_t>(engine());
        const uint32_t v = (range == 0) ? x : (x / factor) % range;
        return static_cast<int>(v + static_cast<uint32_t>(lo));
    }

    static double now() {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return ts.tv_sec + ts.tv_nsec * 1e-9;
    }

    static uint32_t clockSeed() {
        return static_cast<uint32_t>(static_cast<int64_t>((now() - timer_) * 1e9));
    }

    static double timer_;
};

// Both in this unit so that the start time is taken before the shared
// generator is seeded from it.
double clMTRandom::Pimpl::timer_ = clMTRandom::Pimpl::now();
clMTRandom Rand::l_random(0, 2147483647);

clMTRandom::clMTRandom(int lo, int hi) : m_pimpl(new Pimpl(lo, hi, Pimpl::clockSeed())) {}

clMTRandom::clMTRandom(int lo, int hi, unsigned int seed) : m_pimpl(new Pimpl(lo, hi, seed)) {}

clMTRandom::~clMTRandom() = default;

int clMTRandom::operator()() { return m_pimpl->next(); }

void clMTRandom::seed(unsigned int seed) { m_pimpl->engine.seed(seed); }

void Rand::Seed(unsigned int seed) { l_random.seed(seed); }

int Rand::Get(int lo, int hi) {
    if (lo == hi) return lo;
    const uint32_t d = static_cast<uint32_t>(l_random());
    const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
    return static_cast<int>(static_cast<uint32_t>(lo) + d % span);
}

float Rand::GetFloat(float lo, float hi) {
    if (lo == hi) return lo;
    const uint32_t d = static_cast<uint32_t>(l_random()) % 2147483647u;
    const float scale = (hi - lo) * 4.656613e-10f;  // 2^-31
    return scale * static_cast<float>(d) + lo;
}
