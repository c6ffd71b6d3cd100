// Random numbers of the game, all from the 32-bit Mersenne Twister (MT19937).
// clMTRandom: a generator with a fixed inclusive integer range, seeded by the
// caller or from the time since program start.
// Rand: one process-wide generator behind static helpers for integers (upper
// end excluded) and floats. No locking: only one game thread runs at a time.
#pragma once

#include <memory>

class clMTRandom {
public:
    clMTRandom(int lo, int hi);  // seeded with the nanoseconds since program start
    clMTRandom(int lo, int hi, unsigned int seed);
    ~clMTRandom();
    clMTRandom(const clMTRandom&) = delete;
    clMTRandom& operator=(const clMTRandom&) = delete;

    // lo..hi, both ends included; always lo, without a draw, when lo >= hi.
    int operator()();
    // Restarts the sequence from a seed, so that a run can be repeated.
    void seed(unsigned int seed);

    struct Pimpl;

private:
    std::unique_ptr<Pimpl> m_pimpl;
};

class Rand {
public:
    // lo + (draw mod (hi - lo)): lo..hi-1 for lo < hi, lo when they are equal.
    static int Get(int lo, int hi);
    // Between lo and hi, lo included; lo when they are equal.
    static float GetFloat(float lo, float hi);
    // Restarts the shared generator's sequence: the same seed gives the same draws.
    static void Seed(unsigned int seed);

private:
    static clMTRandom l_random;  // over 0..2147483647
};
