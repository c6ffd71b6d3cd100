// The tone-name reader on arbitrary tables: every field handed out lies
// inside the table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sound/VoSound2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string t(reinterpret_cast<const char*>(data), size);
    if (const char* b = voSound2ToneStringGetBankName(t.data(), t.size())) (void)strnlen(b, 32);
    const voSINT32 n = voSound2ToneStringGetToneNum(t.data(), t.size());
    voSound2ToneStringGetBankID(t.data(), t.size());
    const size_t end = reinterpret_cast<size_t>(t.data()) + t.size();
    // The index starts at -1 so that one below the table is tried too, and stops at 256 whatever
    // count the table claims. A std::string keeps a readable NUL at its end, so a pointer equal to
    // that end would read without a fault; the address comparison traps it.
    for (voSINT32 i = -1; i < n && i < 256; ++i)
        for (const char* f : {voSound2ToneStringGetToneName(t.data(), t.size(), i),
                              voSound2ToneStringGetWaveName(t.data(), t.size(), i)})
            if (f && reinterpret_cast<size_t>(f) >= end) __builtin_trap();
    return 0;
}
