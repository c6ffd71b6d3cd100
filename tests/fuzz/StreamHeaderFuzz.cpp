// The stream header reader over one 1024-byte block, as the reader thread
// hands it over (a file's first block, or a bank tone's record block; the
// first input byte picks the bank's header size). What it accepts must be
// playable: whole blocks, a loop inside the data, a channel count the speaker
// map has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sound/CvoSound2StreamHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint32_t bankHeaderSize = uint32_t(data[0]) * 64;
    std::vector<uint8_t> block(VOD_SOUND2_STREAM_HEADER_SIZE, 0);
    std::memcpy(block.data(), data + 1, std::min(size - 1, block.size()));
    stVoSound2StreamFormat f;
    if (_voSound2StreamReadHeader(block.data(), bankHeaderSize, &f) != VOD_SOUND2_OK) {
        if (f.nFormat != 0 || f.nDataLength != 0) std::abort();
        return 0;
    }
    if (f.nFormat == 0 || f.nDataLength == 0 || f.nBlockAlign == 0 || f.nSamplesPerBlock == 0) std::abort();
    if (f.nChannels < 1 || f.nChannels > 6) std::abort();
    if (f.nDataLength % f.nBlockAlign != 0) std::abort();
    if (f.nLoopLength != 0 && (f.nLoopStart % f.nBlockAlign != 0 || f.nLoopLength % f.nBlockAlign != 0 ||
                               uint64_t(f.nLoopStart) + f.nLoopLength != f.nDataLength))
        std::abort();
    if (f.nHeaderSize == 0 || f.nHeaderSize > sizeof f.header) std::abort();
    return 0;
}
