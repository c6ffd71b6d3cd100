/*
 * Reads, edits and checks a sound bank image in place through fixed byte offsets. The header leads
 * to a table of 32-bit offsets, one per tone, and each offset leads to a record made of
 * attributes, a data sheet and an optional format block. The lookups trust the offsets they find,
 * so CheckImage has to accept an image before the tone functions are used on it. Pointers returned
 * from here point into the caller's image and live only as long as it does.
 */
#include "sound/CvoSound2BankInfo.h"

#include <cstring>

#include "sound/VoSound2Reader.h"

using namespace nsVoSound2Reader;

// Copies the record's first 48 bytes field by field, so the result does not depend on how the
// compiler lays out the struct.
VOS_SOUND2_BANK_VOICE_ATTR _voSound2ReadAttr(const void* p) {
    VOS_SOUND2_BANK_VOICE_ATTR a;
    a.nExtString = U32(p, 0);
    a.nBankId = S32(p, 4);
    a.nToneNo = S32(p, 8);
    a.nFileFormat = S32(p, 12);
    a.nRandFlag = S32(p, 16);
    a.nWaveSize = U32(p, 20);
    a.nBankOffset = U32(p, 24);
    a.nFmtChunkSize = S32(p, 28);
    a.nLoopStart = U32(p, 32);
    a.nLoopLength = U32(p, 36);
    a.nAttrFlag = S32(p, 40);
    a.nLinkNum = S32(p, 44);
    return a;
}

VOS_SOUND2_BANK_VOICE_DATA_SHEET _voSound2ReadDataSheet(const void* p) {
    VOS_SOUND2_BANK_VOICE_DATA_SHEET d;
    d.nLinkNo = S32(p, 0);
    d.fVol = F32(p, 4);
    d.fLfeVol = F32(p, 8);
    d.nPitch = S32(p, 12);
    d.fPan = F32(p, 16);
    d.fStereoWide = F32(p, 20);
    d.fSpDist = F32(p, 24);
    d.nDelayTime = S32(p, 28);
    d.fCenterBalance = F32(p, 32);
    d.nType3D = S32(p, 36);
    d.fLowPassFilter = F32(p, 40);
    d.fHighPassFilter = F32(p, 44);
    d.nOutBus = S32(p, 48);
    d.nVoiceGrp = S32(p, 52);
    d.nFxSendBus = S32(p, 56);
    d.fFxSendVol = F32(p, 60);
    d.nPrior = S32(p, 64);
    d.nProb = S32(p, 68);
    d.nLinkFlag = S32(p, 72);
    d.nFlag = S32(p, 76);
    d.nAr = S32(p, 80);
    d.nDr = S32(p, 84);
    d.nSr = S32(p, 88);
    d.fSl = F32(p, 92);
    d.nRr = S32(p, 96);
    d.fOffsetVol = F32(p, 100);
    d.nRandPitch = S32(p, 104);
    d.fRandVol = F32(p, 108);
    d.fRandPan = F32(p, 112);
    d.fRandSpDist = F32(p, 116);
    d.fAdjustPitch = F32(p, 120);
    // Four user words fill bytes 124 to 139 and end the sheet.
    for (int i = 0; i < 4; ++i) d.nUser[i] = S32(p, 124 + 4 * i);
    return d;
}

// Fills a tone with copied values and with pointers into the record. Later edits of the image show
// through the pointers but not in attr or sheet, so the tone must be read again after a setter.
// pAttr must not be null.
void _voSound2ReadTone(const void* pAttr, stVoSound2Tone& t) {
    t.pAttr = static_cast<const voUINT8*>(pAttr);
    t.pDataSheet = t.pAttr + VOD_SOUND2_BANK_ATTR_SIZE;
    t.attr = _voSound2ReadAttr(pAttr);
    t.sheet = _voSound2ReadDataSheet(t.pDataSheet);
    // The format block directly follows the fixed part of the record; a size of zero or less means
    // there is none.
    t.pFmt = t.attr.nFmtChunkSize > 0 ? t.pAttr + VOD_SOUND2_BANK_VOICE_INFO_SIZE : nullptr;
}

voUINT32 _voSound2FmtU16(const stVoSound2Tone& t, voUINT32 off) {
    // Adding in 64 bits keeps a huge offset from wrapping around. With an 18-byte block, offset 16
    // is the last one readable; 17 gives 0, just as a missing block does.
    if (!t.pFmt || uint64_t(off) + 2 > uint64_t(t.attr.nFmtChunkSize)) return 0;
    return U16(t.pFmt, off);
}
voUINT32 _voSound2FmtU32(const stVoSound2Tone& t, voUINT32 off) {
    if (!t.pFmt || uint64_t(off) + 4 > uint64_t(t.attr.nFmtChunkSize)) return 0;
    return U32(t.pFmt, off);
}
voUINT32 _voSound2FmtBe16(const stVoSound2Tone& t, voUINT32 off) {
    if (!t.pFmt || uint64_t(off) + 2 > uint64_t(t.attr.nFmtChunkSize)) return 0;
    // Always takes the high byte first, whatever the machine: bytes 0x01 0x02 give 0x0102.
    return voUINT32(t.pFmt[off]) << 8 | t.pFmt[off + 1];
}

// Each format code keeps its channel count in a different place, and codes 2 and 5 are always
// mono. A block too short to hold the count gives 0; an unknown code gives -1.
voSINT32 _voSound2WaveGetChNum(const stVoSound2Tone& t) {
    switch (t.attr.nFileFormat) {
        case 1:
        case 3: return voSINT32(_voSound2FmtU16(t, 2));
        case 2:
        case 5: return 1;
        case 6: return voSINT32(_voSound2FmtU32(t, 8));
        case 7: return voSINT32(_voSound2FmtBe16(t, 22));
        default: return -1;
    }
}

VOS_SOUND2_BANK_HEADER CvoSound2BankInfo::GetHeaderInfo(const void* p) {
    VOS_SOUND2_BANK_HEADER h;
    h.nEndian = voSINT8(U8(p, 0));
    h.nMajVer = U8(p, 1);
    h.nMinVer = U8(p, 2);
    h.nTarget = voSINT8(U8(p, 3));
    h.nForm = S32(p, 4);
    h.nBankId = S32(p, 8);
    h.nToneNum = S32(p, 12);
    h.nHdSize = S32(p, 16);
    h.nBdSize = U32(p, 20);
    h.nTablePos = S32(p, 24);
    h.nVoicePos = S32(p, 28);
    return h;
}

const voUINT8* CvoSound2BankInfo::GetVoiceAttr(const void* header, voSINT32 tone) {
    // The tone count sits at byte 12, and a tone outside it gives null, which the functions built
    // on this lookup turn into their own failure value.
    if (!header || tone < 0 || tone >= S32(header, 12)) return nullptr;
    // Byte 24 holds the table's position. With a table at 32, tone 3 has its entry at 32 + 4 * 3 =
    // 44; the entry counts from the start of the header.
    const voSINT32 pos = S32(header, uint32_t(S32(header, 24)) + 4ull * uint32_t(tone));
    return static_cast<const voUINT8*>(header) + uint32_t(pos);
}
const voUINT8* CvoSound2BankInfo::GetVoiceDataSheet(const void* header, voSINT32 tone) {
    const voUINT8* a = GetVoiceAttr(header, tone);
    return a ? a + VOD_SOUND2_BANK_ATTR_SIZE : nullptr;
}
const voUINT8* CvoSound2BankInfo::GetFmtAddr(const void* header, voSINT32 tone) {
    const voUINT8* a = GetVoiceAttr(header, tone);
    return a && S32(a, 28) > 0 ? a + VOD_SOUND2_BANK_VOICE_INFO_SIZE : nullptr;
}
// A null image gives -1 here and in the next four getters, but 0 in the two unsigned size getters.
voSINT32 CvoSound2BankInfo::GetEndian(const void* h) { return h ? voSINT8(U8(h, 0)) : -1; }
voSINT32 CvoSound2BankInfo::GetMajorVersion(const void* h) { return h ? U8(h, 1) : -1; }
voSINT32 CvoSound2BankInfo::GetMinorVersion(const void* h) { return h ? U8(h, 2) : -1; }
voSINT32 CvoSound2BankInfo::GetBankID(const void* h) { return h ? S32(h, 8) : -1; }
voSINT32 CvoSound2BankInfo::GetToneNum(const void* h) { return h ? S32(h, 12) : -1; }
voUINT32 CvoSound2BankInfo::GetHeaderFileSize(const void* h) { return h ? U32(h, 16) : 0; }
voUINT32 CvoSound2BankInfo::GetBodyFileSize(const void* h) { return h ? U32(h, 20) : 0; }

// A bad tone still writes the output, 0 here and -1 in GetFmtChunkSize, so callers never keep an
// old value. Only a null output pointer leaves nothing written.
voSINT32 CvoSound2BankInfo::GetWaveSize(const void* h, voSINT32 tone, voUINT32* out) {
    if (!out) return VOD_SOUND2_NG;
    const voUINT8* a = GetVoiceAttr(h, tone);
    *out = a ? U32(a, 20) : 0;
    return a ? VOD_SOUND2_OK : VOD_SOUND2_NG;
}
voSINT32 CvoSound2BankInfo::GetBankOffset(const void* h, voSINT32 tone, voUINT32* out) {
    if (!out) return VOD_SOUND2_NG;
    const voUINT8* a = GetVoiceAttr(h, tone);
    *out = a ? U32(a, 24) : 0;
    return a ? VOD_SOUND2_OK : VOD_SOUND2_NG;
}
voSINT32 CvoSound2BankInfo::GetFmtChunkSize(const void* h, voSINT32 tone, voSINT32* out) {
    if (!out) return VOD_SOUND2_NG;
    const voUINT8* a = GetVoiceAttr(h, tone);
    *out = a ? S32(a, 28) : -1;
    return a ? VOD_SOUND2_OK : VOD_SOUND2_NG;
}
voSINT32 CvoSound2BankInfo::SetBodyFileSize(void* h, voUINT32 size) {
    if (!h) return VOD_SOUND2_NG;
    PutU32(h, 20, size);
    return VOD_SOUND2_OK;
}
namespace {
voSINT32 PutAttr(void* h, voSINT32 tone, uint32_t off, uint32_t v) {
    // The cast only restores write access: h came in as writable memory.
    voUINT8* a = const_cast<voUINT8*>(CvoSound2BankInfo::GetVoiceAttr(h, tone));
    if (!a) return VOD_SOUND2_NG;
    PutU32(a, off, v);
    return VOD_SOUND2_OK;
}
}  // namespace
voSINT32 CvoSound2BankInfo::SetWaveSize(void* h, voSINT32 tone, voUINT32 size) { return PutAttr(h, tone, 20, size); }
voSINT32 CvoSound2BankInfo::SetBankOffset(void* h, voSINT32 tone, voUINT32 o) { return PutAttr(h, tone, 24, o); }
voSINT32 CvoSound2BankInfo::SetFmtChunkSize(void* h, voSINT32 tone, voSINT32 s) {
    return PutAttr(h, tone, 28, uint32_t(s));
}
voSINT32 CvoSound2BankInfo::SetVol(void* h, voSINT32 tone, voFLOAT db) {
    voUINT8* a = const_cast<voUINT8*>(GetVoiceAttr(h, tone));
    if (!a) return VOD_SOUND2_NG;
    // The volume lies in the data sheet, 4 bytes after the attributes end, where
    // _voSound2ReadDataSheet reads fVol.
    PutF32(a, VOD_SOUND2_BANK_ATTR_SIZE + 4, db);
    return VOD_SOUND2_OK;
}

// Checks each size and offset before using it, so the order of the tests matters. With a body, the
// two parts are measured separately; with a null body, header and body must both fit into hdSize.
// header must not be null.
voSINT32 CvoSound2BankInfo::CheckImage(const void* header, size_t hdSize, const void* body, size_t bdSize) {
    // Has to come before GetHeaderInfo, which reads the header without knowing its length.
    if (hdSize < VOD_SOUND2_BANK_HEADER_SIZE) return VOD_SOUND2_NG;
    const VOS_SOUND2_BANK_HEADER h = GetHeaderInfo(header);
    if (h.nToneNum < 0 || h.nToneNum > VOD_SOUND2_TONE_MAX) return VOD_SOUND2_NG;
    if (h.nHdSize < VOD_SOUND2_BANK_HEADER_SIZE) return VOD_SOUND2_NG;
    // The header size is known to be positive by now, so widening it is exact, and the sums below
    // cannot overflow in 64 bits.
    const uint64_t hd = uint64_t(h.nHdSize), bd = h.nBdSize;
    if (body) {
        if (hd > hdSize || bd > bdSize) return VOD_SOUND2_NG;
    } else if (hd + bd > hdSize) {
        return VOD_SOUND2_NG;
    }
    if (h.nTablePos < 0 || uint64_t(h.nTablePos) + 4ull * uint64_t(h.nToneNum) > hd) return VOD_SOUND2_NG;
    for (voSINT32 t = 0; t < h.nToneNum; ++t) {
        const voSINT32 pos = S32(header, uint64_t(h.nTablePos) + 4ull * uint64_t(t));
        // The whole fixed record must lie within the header part before any of its fields is read.
        if (pos < 0 || uint64_t(pos) + VOD_SOUND2_BANK_VOICE_INFO_SIZE > hd) return VOD_SOUND2_NG;
        const voUINT8* rec = static_cast<const voUINT8*>(header) + pos;
        const VOS_SOUND2_BANK_VOICE_ATTR a = _voSound2ReadAttr(rec);
        if (a.nFmtChunkSize > 0 && uint64_t(pos) + VOD_SOUND2_BANK_VOICE_INFO_SIZE + uint64_t(a.nFmtChunkSize) > hd)
            return VOD_SOUND2_NG;
        if (uint64_t(a.nBankOffset) + a.nWaveSize > bd) return VOD_SOUND2_NG;
        // The loop may end exactly at the end of the wave: start 600 with length 400 fits 1000
        // bytes, length 401 does not.
        if (uint64_t(a.nLoopStart) + a.nLoopLength > a.nWaveSize) return VOD_SOUND2_NG;
        if (a.nLinkNum > VOD_SOUND2_TONE_MAX - 1) return VOD_SOUND2_NG;
        const voUINT8* fmt = rec + VOD_SOUND2_BANK_VOICE_INFO_SIZE;
        const voSINT32 fs = a.nFmtChunkSize;
        switch (a.nFileFormat) {
            case 1: {
                if (fs < 18) return VOD_SOUND2_NG;
                const uint32_t ch = U16(fmt, 2);
                // Requires two bytes per channel in each sample frame, so stereo must have 4 at
                // offset 12.
                if (ch < 1 || ch > 8 || U16(fmt, 12) != 2 * ch) return VOD_SOUND2_NG;
                break;
            }
            case 2:
                if (fs < 4 || U32(fmt, 0) == 0) return VOD_SOUND2_NG;
                break;
            case 7:
                // The 64 bytes include the channel count that _voSound2WaveGetChNum reads at
                // offset 22.
                if (fs < 64) return VOD_SOUND2_NG;
                break;
            default: break;  // codes that do not play need no block
        }
    }
    return VOD_SOUND2_OK;
}
