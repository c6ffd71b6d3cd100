// is14enc IN.wav OUT.klsf [--rate 24000|32000|48000] [--loop START END]
// Encodes a 32 kHz 16-bit WAV file into a KLSF container of IS14 frames.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "is14enc/Is14Encoder.h"

namespace {
int Usage() {
    std::cerr << "usage: is14enc IN.wav OUT.klsf [--rate 24000|32000|48000] [--loop START END]\n";
    return 2;
}
// Accepts a whole decimal string only. An empty one, one with trailing characters, or a value
// above 32 bits is refused, and v then keeps its old value.
bool Number(const char* s, uint32_t& v) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(s, &end, 10);
    if (!*s || *end || n > 0xFFFFFFFFul) return false;
    v = uint32_t(n);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    nsIs14Enc::stKlsfOptions o;
    for (int i = 3; i < argc; ++i) {
        // An option without enough values after it fails the argc test and ends in the usage
        // branch.
        if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) {
            if (!Number(argv[++i], o.nBitrate)) return Usage();
        } else if (std::strcmp(argv[i], "--loop") == 0 && i + 2 < argc) {
            o.blLoop = true;
            if (!Number(argv[i + 1], o.nLoopStart) || !Number(argv[i + 2], o.nLoopEnd)) return Usage();
            i += 2;
        } else {
            return Usage();
        }
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and leave the stream's state alone, so this mainly
    // catches a file that did not open.
    if (!in && !in.eof()) {
        std::cerr << "is14enc: " << argv[1] << ": cannot read\n";
        return 1;
    }
    std::vector<int16_t> samples;
    uint32_t channels = 0, rate = 0;
    std::string error;
    if (!nsIs14Enc::ReadWav(bytes, samples, channels, rate, error)) {
        std::cerr << "is14enc: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    // EncodeKlsf does no resampling and writes 32000 into the header whatever the input, so
    // another rate would play at the wrong speed.
    if (rate != 32000) {
        std::cerr << "is14enc: " << argv[1] << ": the sample rate must be 32000 Hz, not " << rate << "\n";
        return 1;
    }
    nsIs14Enc::stKlsf klsf;
    if (!nsIs14Enc::EncodeKlsf(samples, channels, o, klsf, error)) {
        std::cerr << "is14enc: " << error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(klsf.sFile.data(), std::streamsize(klsf.sFile.size()));
    // Closing flushes, so a write that fails only then still shows in the test below.
    out.close();
    if (!out) {
        std::cerr << "is14enc: " << argv[2] << ": write failed\n";
        return 1;
    }
    // Clamping does not fail the run: the file has been written, and the exit code stays 0.
    if (klsf.nClamps)
        std::cerr << "is14enc: " << klsf.nClamps << " region powers were clamped; lower the level\n";
    return 0;
}
