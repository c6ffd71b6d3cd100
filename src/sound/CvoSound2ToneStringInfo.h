// Reader of tone name tables (64-byte header, then per tone a tone-name and
// a wave-name field). A field is handed out only when it lies wholly inside
// the table's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/VoSound2Types.h"

class CvoSound2ToneStringInfo {
public:
    static voSINT32 GetBankID(const void* table, size_t size);
    static voSINT32 GetToneNum(const void* table, size_t size);
    static const char* GetBankName(const void* table, size_t size);
    static const char* GetToneName(const void* table, size_t size, voSINT32 nToneNo);
    static const char* GetWaveName(const void* table, size_t size, voSINT32 nToneNo);

private:
    static uintptr_t _getInfoAddr(const void* table, size_t size, voSINT32 nToneNo);
    static uintptr_t _getToneNameAddr(const void* table, size_t size, voSINT32 nToneNo);
    static uintptr_t _getWaveNameAddr(const void* table, size_t size, voSINT32 nToneNo);
};
