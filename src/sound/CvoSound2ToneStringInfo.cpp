/*
 * Reads bank, tone and wave names straight out of a table in memory and returns pointers into the
 * caller's buffer, not copies, so the buffer must outlive them. The name getters all rely on
 * _getInfoAddr, whose 0 becomes a null name.
 */
#include "sound/CvoSound2ToneStringInfo.h"

#include "sound/VoSound2Reader.h"

using namespace nsVoSound2Reader;

namespace {
constexpr uint64_t kHeader = 64;
}

voSINT32 CvoSound2ToneStringInfo::GetBankID(const void* t, size_t size) { return t && size >= 8 ? S32(t, 4) : -1; }
voSINT32 CvoSound2ToneStringInfo::GetToneNum(const void* t, size_t size) {
    return t && size >= 12 ? S32(t, 8) : -1;
}
const char* CvoSound2ToneStringInfo::GetBankName(const void* t, size_t size) {
    return t && size >= kHeader ? static_cast<const char*>(t) + 32 : nullptr;
}
uintptr_t CvoSound2ToneStringInfo::_getInfoAddr(const void* t, size_t size, voSINT32 n) {
    if (!t || size < kHeader || n < 0 || n >= S32(t, 8)) return 0;
    const uint64_t entry = uint64_t(U32(t, 16)) + U32(t, 20);
    // Entries have one fixed size: with fields of 24 and 40 bytes, tone 2 starts at 64 + 64 * 2 =
    // 192 and needs a table of 256 bytes. In 64 bits these sums cannot wrap.
    const uint64_t off = kHeader + entry * uint64_t(n);
    if (off + entry > size) return 0;
    return reinterpret_cast<uintptr_t>(t) + uintptr_t(off);
}
// A field of length 0 holds no text: it is not handed out (a reader would
// run past it).
uintptr_t CvoSound2ToneStringInfo::_getToneNameAddr(const void* t, size_t size, voSINT32 n) {
    const uintptr_t a = _getInfoAddr(t, size, n);
    return a && U32(t, 16) ? a : 0;
}
uintptr_t CvoSound2ToneStringInfo::_getWaveNameAddr(const void* t, size_t size, voSINT32 n) {
    const uintptr_t a = _getInfoAddr(t, size, n);
    return a && U32(t, 20) ? a + U32(t, 16) : 0;
}
const char* CvoSound2ToneStringInfo::GetToneName(const void* t, size_t size, voSINT32 n) {
    return reinterpret_cast<const char*>(_getToneNameAddr(t, size, n));
}
const char* CvoSound2ToneStringInfo::GetWaveName(const void* t, size_t size, voSINT32 n) {
    return reinterpret_cast<const char*>(_getWaveNameAddr(t, size, n));
}
