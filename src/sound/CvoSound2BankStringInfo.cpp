/*
 * Looks up bank IDs and names in a string table held in memory, checking each record against the
 * table size before reading it.
 */
#include "sound/CvoSound2BankStringInfo.h"

#include "sound/VoSound2Reader.h"

using namespace nsVoSound2Reader;

namespace {
constexpr uint64_t kHeader = 16, kRecord = 48, kName = 16, kNameSize = 32;
// The size test guards the count read at offset 4. The 64-bit sum cannot wrap for a large index.
// With 112 bytes, index 1 ends at 16 + 48 + 48 = 112 and fits; index 2 does not.
bool RecordFits(const void* t, size_t size, voSINT32 i) {
    if (!t || size < kHeader || i < 0 || i >= S32(t, 4)) return false;
    return kHeader + kRecord * uint64_t(i) + kRecord <= size;
}
}  // namespace

voSINT32 CvoSound2BankStringInfo::GetBankNum(const void* t, size_t size) {
    return t && size >= 8 ? S32(t, 4) : -1;
}
voSINT32 CvoSound2BankStringInfo::GetBankID(const void* t, size_t size, voSINT32 i) {
    return RecordFits(t, size, i) ? S32(t, kHeader + kRecord * uint64_t(i)) : -1;
}
const char* CvoSound2BankStringInfo::GetBankNameIndex(const void* t, size_t size, voSINT32 i) {
    if (!RecordFits(t, size, i)) return nullptr;
    static_assert(kName + kNameSize == kRecord, "name ends the record");
    return static_cast<const char*>(t) + kHeader + kRecord * uint64_t(i) + kName;
}
const char* CvoSound2BankStringInfo::GetBankNameID(const void* t, size_t size, voSINT32 id) {
    if (!t || size < kHeader) return nullptr;
    const voSINT32 n = S32(t, 4);
    // A count larger than the table ends the search at the first record that does not fit.
    for (voSINT32 i = 0; i < n && RecordFits(t, size, i); ++i)
        if (S32(t, kHeader + kRecord * uint64_t(i)) == id) return GetBankNameIndex(t, size, i);
    return nullptr;
}
