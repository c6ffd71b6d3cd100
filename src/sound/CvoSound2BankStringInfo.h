// Reader of bank string tables (16-byte header, 48-byte records of bank id
// and a 32-byte name). A field is handed out only when it lies wholly inside
// the table's size.
#pragma once

#include <cstddef>

#include "sound/VoSound2Types.h"

class CvoSound2BankStringInfo {
public:
    static voSINT32 GetBankNum(const void* table, size_t size);
    static voSINT32 GetBankID(const void* table, size_t size, voSINT32 nIndex);
    static const char* GetBankNameIndex(const void* table, size_t size, voSINT32 nIndex);
    static const char* GetBankNameID(const void* table, size_t size, voSINT32 nBankID);
};
