// Read-only accessors over a bank image (header part: header, voice table,
// voice records; body: wave data). They hold no state. The accessors trust
// the image: registration (CheckImage) proves every record of a bank lies
// inside it before any of them reads a registered bank.
#pragma once

#include <cstddef>

#include "sound/VoSound2Types.h"

// One tone decoded from its voice record.
struct stVoSound2Tone {
    const voUINT8* pAttr;       // record start (attribute)
    const voUINT8* pDataSheet;  // attribute + 48
    const voUINT8* pFmt;        // format block, null when none
    VOS_SOUND2_BANK_VOICE_ATTR attr;
    VOS_SOUND2_BANK_VOICE_DATA_SHEET sheet;
};

VOS_SOUND2_BANK_VOICE_ATTR _voSound2ReadAttr(const void* pAttr);
VOS_SOUND2_BANK_VOICE_DATA_SHEET _voSound2ReadDataSheet(const void* pDataSheet);
// Decodes the tone whose attribute record starts at pAttr.
void _voSound2ReadTone(const void* pAttr, stVoSound2Tone& out);
// A field of the format block by offset; 0 beyond the block's size.
voUINT32 _voSound2FmtU16(const stVoSound2Tone& t, voUINT32 off);
voUINT32 _voSound2FmtU32(const stVoSound2Tone& t, voUINT32 off);
voUINT32 _voSound2FmtBe16(const stVoSound2Tone& t, voUINT32 off);

class CvoSound2BankInfo {
public:
    static VOS_SOUND2_BANK_HEADER GetHeaderInfo(const void* header);
    static const voUINT8* GetVoiceAttr(const void* header, voSINT32 tone);
    static const voUINT8* GetVoiceDataSheet(const void* header, voSINT32 tone);
    static const voUINT8* GetVoiceInfo(const void* header, voSINT32 tone) { return GetVoiceAttr(header, tone); }
    static const voUINT8* GetFmtAddr(const void* header, voSINT32 tone);
    static voSINT32 GetEndian(const void* header);
    static voSINT32 GetMajorVersion(const void* header);
    static voSINT32 GetMinorVersion(const void* header);
    static voSINT32 GetBankID(const void* header);
    static voSINT32 GetToneNum(const void* header);
    static voUINT32 GetHeaderFileSize(const void* header);
    static voUINT32 GetBodyFileSize(const void* header);
    static voSINT32 GetWaveSize(const void* header, voSINT32 tone, voUINT32* out);
    static voSINT32 GetBankOffset(const void* header, voSINT32 tone, voUINT32* out);
    static voSINT32 GetFmtChunkSize(const void* header, voSINT32 tone, voSINT32* out);
    static voSINT32 SetBodyFileSize(void* header, voUINT32 size);
    static voSINT32 SetWaveSize(void* header, voSINT32 tone, voUINT32 size);
    static voSINT32 SetBankOffset(void* header, voSINT32 tone, voUINT32 offset);
    static voSINT32 SetFmtChunkSize(void* header, voSINT32 tone, voSINT32 size);
    static voSINT32 SetVol(void* header, voSINT32 tone, voFLOAT decibels);
    static void DebugPrintBankVoiceDataSheet(const void*, voSINT32) {}
    static void DebugPrintBankVoiceAttr(const void*, voSINT32) {}

    // Proves that every record and wave of a bank lies in its images (the
    // body is null for a one-buffer image of hdSize bytes). After the
    // version and endian checks; VOD_SOUND2_NG on any failure.
    static voSINT32 CheckImage(const void* header, size_t hdSize, const void* body, size_t bdSize);
};

// Channel count of a wave from its format code and format block (-1 for the
// codes without channels); reads only inside the tone's format block.
voSINT32 _voSound2WaveGetChNum(const stVoSound2Tone& t);
