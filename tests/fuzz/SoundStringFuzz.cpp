// The bank-string reader on arbitrary tables: every field handed out lies
// inside the table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sound/VoSound2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string t(reinterpret_cast<const char*>(data), size);
    const voSINT32 n = voSound2BankStringGetBankNum(t.data(), t.size());
    for (voSINT32 i = -1; i < n && i < 256; ++i) {
        voSound2BankStringGetBankID(t.data(), t.size(), i);
        if (const char* name = voSound2BankStringGetBankNameIndex(t.data(), t.size(), i))
            (void)strnlen(name, 32);
    }
    voSound2BankStringGetBankNameID(t.data(), t.size(), 1);
    return 0;
}
