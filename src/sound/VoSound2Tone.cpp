// Tone queries over registered banks and the tone name table readers.
#include <cstdint>

#include "sound/CvoSound2BankInfo.h"
#include "sound/CvoSound2System.h"
#include "sound/CvoSound2ToneStringInfo.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2Reader.h"

using namespace nsVoSound2Reader;

namespace {
// The pointer is dereferenced at once, so a system object must exist before a query by handle or
// id runs. The forms that take a header directly do not come through here.
CvoSound2System& Sys() { return *_voSound2GetCvoSound2System(); }
const voUINT8* HeaderOfHandle(voSINT32 h) { return Sys().m_pBankMgr->Header(h); }
voSINT32 HandleOfId(voSINT32 id) { return Sys().m_pBankMgr->SearchHandle(id); }
// Folds a null header and a missing tone into one false, and t is filled only when the answer is
// true. Callers that must tell a bad handle from a bad tone number therefore ask HandleCode first.
bool ToneOf(const void* header, voSINT32 tone, stVoSound2Tone& t) {
    const voUINT8* a = header ? CvoSound2BankInfo::GetVoiceAttr(header, tone) : nullptr;
    if (!a) return false;
    _voSound2ReadTone(a, t);
    return true;
}
// Used for its status alone: the address written to p is dropped and callers fetch the header
// again through HeaderOfHandle. This lets them pass the bank manager's own error code on
// unchanged.
voSINT32 HandleCode(voSINT32 h) {
    const voUINT8* p;
    return Sys().m_pBankMgr->GetHeaderAddr(h, &p);
}

// Sample frames, channels and rate of a wave by its format code; fields past
// the format block read as 0.
void WaveAttr(const stVoSound2Tone& t, uint64_t& frames, uint32_t& rate) {
    const uint32_t W = t.attr.nWaveSize;
    auto u16 = [&](uint32_t k) { return _voSound2FmtU16(t, k); };
    auto u32 = [&](uint32_t k) { return _voSound2FmtU32(t, k); };
    // Joins two 16-bit halves, high half first: halves of 1 and 2 give 1 << 16 | 2 = 65538.
    auto be32 = [&](uint32_t k) -> uint32_t {
        if (_voSound2FmtU32(t, k) == 0) return 0;  // beyond the block, or 0 anyway
        return _voSound2FmtBe16(t, k) << 16 | _voSound2FmtBe16(t, k + 2);
    };
    // Formats without a case keep these zeros, so the total queries then report 0 samples or 0
    // time together with VOD_SOUND2_OK.
    frames = 0;
    rate = 0;
    switch (t.attr.nFileFormat) {
        case 0: {
            // The stream count comes from the bank data, so the loop is also capped at 64. It adds
            // the 32-bit values at offsets 12, 32, 52 and so on; the 64-bit sum cannot overflow
            // with that many terms.
            const uint32_t streams = u16(8);
            uint64_t sum = 0;
            for (uint32_t j = 0; j < streams && j < 64; ++j) sum += u32(12 + 20 * j);
            rate = u32(16);
            // Wave size over the summed value, times the rate: two streams of 12000 with a wave
            // size of 48000 and a rate of 48000 give 48000 / 24000 * 48000 = 96000. A zero sum
            // yields 0 instead of a division by zero.
            frames = sum ? W / sum * u32(16) : 0;
            break;
        }
        // A zero divisor in the format block gives 0 frames. A wave size of 4000 with a divisor of
        // 4 gives 1000.
        case 1: frames = u16(12) ? W / u16(12) : 0, rate = u32(4); break;
        // Each whole 16 bytes count as 28 frames, so 160 bytes give 280 and a shorter remainder
        // counts for nothing. The cast comes before the multiplication because the product can
        // pass 32 bits.
        case 2: frames = uint64_t(W / 16) * 28, rate = u32(0); break;
        case 3: frames = u16(20) ? W / u16(20) : 0, rate = u32(12); break;
        // From here on the wave size plays no part: the frame count is read ready-made instead of
        // being derived.
        case 4: frames = u32(28), rate = u32(12); break;
        case 5: frames = be32(0), rate = be32(8); break;
        case 6: frames = be32(16), rate = be32(12); break;
        case 7: frames = be32(28), rate = be32(24); break;
        case 8: frames = u32(24), rate = u32(4); break;
        // Unlike the cases above, the count comes from the tone's attributes and just the rate
        // from the format block.
        case 10: frames = t.attr.nLoopStart, rate = u32(4); break;
        default: break;
    }
}
}  // namespace

// The missing case is -1 because 0 is itself a format code, as the switch in WaveAttr shows.
voSINT32 voSound2ToneGetFileFormatHandle(voSINT32 h, voSINT32 tone) {
    stVoSound2Tone t;
    return ToneOf(HeaderOfHandle(h), tone, t) ? t.attr.nFileFormat : -1;
}
// A failed id search becomes a plain -1 here, while the queries that return a status pass the
// negative search result on.
voSINT32 voSound2ToneGetFileFormatID(voSINT32 id, voSINT32 tone) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? -1 : voSound2ToneGetFileFormatHandle(h, tone);
}
// Bit 0 of the attribute flags decides. A bad handle or tone number also answers false and cannot
// be told from a tone that does not loop.
voBOOL voSound2ToneIsLoopHandle(voSINT32 h, voSINT32 tone) {
    stVoSound2Tone t;
    return ToneOf(HeaderOfHandle(h), tone, t) && (t.attr.nAttrFlag & 1);
}
voBOOL voSound2ToneIsLoopID(voSINT32 id, voSINT32 tone) {
    const voSINT32 h = HandleOfId(id);
    return h >= 0 && voSound2ToneIsLoopHandle(h, tone);
}
// Errors are ranked: handle first, then tone number, then the output pointer. On an error *out is
// left untouched. The 64-bit count is cut to its low 32 bits when stored.
voSINT32 voSound2ToneGetTotalSamplesHandle(voSINT32 h, voSINT32 tone, voUINT32* out) {
    const voSINT32 r = HandleCode(h);
    if (r != VOD_SOUND2_OK) return r;
    stVoSound2Tone t;
    if (!ToneOf(HeaderOfHandle(h), tone, t)) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    if (!out) return VOD_SOUND2_NG;
    uint64_t frames;
    uint32_t rate;
    WaveAttr(t, frames, rate);
    *out = voUINT32(frames);
    return VOD_SOUND2_OK;
}
voSINT32 voSound2ToneGetTotalSamplesID(voSINT32 id, voSINT32 tone, voUINT32* out) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? h : voSound2ToneGetTotalSamplesHandle(h, tone, out);
}
// Milliseconds from the same 32-bit sample count that the sample query reports. The product is
// formed in 64 bits, since a 32-bit one would overflow above about 4.29 million frames: 96000
// frames at 48000 give 96000 * 1000 / 48000 = 2000. A rate of 0 gives 0.
voSINT32 voSound2ToneGetTotalTimeHandle(voSINT32 h, voSINT32 tone, voUINT32* out) {
    const voSINT32 r = HandleCode(h);
    if (r != VOD_SOUND2_OK) return r;
    stVoSound2Tone t;
    if (!ToneOf(HeaderOfHandle(h), tone, t)) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    if (!out) return VOD_SOUND2_NG;
    uint64_t frames;
    uint32_t rate;
    WaveAttr(t, frames, rate);
    *out = rate ? voUINT32(uint64_t(voUINT32(frames)) * 1000u / rate) : 0;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2ToneGetTotalTimeID(voSINT32 id, voSINT32 tone, voUINT32* out) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? h : voSound2ToneGetTotalTimeHandle(h, tone, out);
}
// Works on a header directly, with no handle involved, so a null header has its own error code.
// The order of checks is header, tone, then output pointer.
voSINT32 voSound2ToneGetVol(const void* header, voSINT32 tone, voFLOAT* out) {
    if (!header) return VOD_SOUND2_ERROR_BANK_HEADER_NULL;
    stVoSound2Tone t;
    if (!ToneOf(header, tone, t)) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    if (!out) return VOD_SOUND2_NG;
    *out = t.sheet.fVol;
    return VOD_SOUND2_OK;
}
// The handle is tested first so that a bad one returns the bank manager's code and not the
// null-header error of the call below.
voSINT32 voSound2ToneGetVolHandle(voSINT32 h, voSINT32 tone, voFLOAT* out) {
    const voSINT32 r = HandleCode(h);
    return r != VOD_SOUND2_OK ? r : voSound2ToneGetVol(HeaderOfHandle(h), tone, out);
}
voSINT32 voSound2ToneGetVolID(voSINT32 id, voSINT32 tone, voFLOAT* out) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? h : voSound2ToneGetVolHandle(h, tone, out);
}
// The volume itself is not range-checked here, and any failure of SetVol is reported as an invalid
// tone number.
voSINT32 voSound2ToneSetVolHandle(voSINT32 h, voSINT32 tone, voFLOAT v) {
    const voSINT32 r = HandleCode(h);
    if (r != VOD_SOUND2_OK) return r;
    // The level lives in the caller's image, which the library reads in place.
    if (CvoSound2BankInfo::SetVol(const_cast<voUINT8*>(HeaderOfHandle(h)), tone, v) != VOD_SOUND2_OK)
        return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2ToneSetVolID(voSINT32 id, voSINT32 tone, voFLOAT v) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? h : voSound2ToneSetVolHandle(h, tone, v);
}
voSINT32 voSound2ToneGetChgrpHandle(voSINT32 h, voSINT32 tone, voSINT32* out) {
    const voSINT32 r = HandleCode(h);
    if (r != VOD_SOUND2_OK) return r;
    stVoSound2Tone t;
    if (!ToneOf(HeaderOfHandle(h), tone, t)) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    if (!out) return VOD_SOUND2_NG;
    *out = t.sheet.nVoiceGrp;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2ToneGetChgrpID(voSINT32 id, voSINT32 tone, voSINT32* out) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? h : voSound2ToneGetChgrpHandle(h, tone, out);
}
// No capacity is passed in, so links must have room for the tone's full nLinkNum entries. Both
// pointers are tested before the handle, unlike in the other getters.
voSINT32 voSound2ToneGetLinkInfoHandle(voSINT32 h, voSINT32 tone, voSINT32* links, voSINT32* num) {
    if (!links || !num) return VOD_SOUND2_NG;
    const voSINT32 r = HandleCode(h);
    if (r != VOD_SOUND2_OK) return r;
    const voUINT8* header = HeaderOfHandle(h);
    stVoSound2Tone t;
    if (!ToneOf(header, tone, t)) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    *num = t.attr.nLinkNum;
    voSINT32 cur = tone;
    // The first 32-bit value of a tone's data sheet names its successor, and a negative value
    // means the next tone number. With tone 5, two links, -1 in sheet 5 and 9 in sheet 6, links
    // becomes 6, 9. If a sheet is missing, *num and the entries before it have already been
    // written.
    for (voSINT32 i = 0; i < t.attr.nLinkNum; ++i) {
        const voUINT8* s = CvoSound2BankInfo::GetVoiceDataSheet(header, cur);
        if (!s) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
        const voSINT32 next = S32(s, 0);
        cur = next >= 0 ? next : cur + 1;
        links[i] = cur;
    }
    return VOD_SOUND2_OK;
}
voSINT32 voSound2ToneGetLinkInfoID(voSINT32 id, voSINT32 tone, voSINT32* links, voSINT32* num) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? h : voSound2ToneGetLinkInfoHandle(h, tone, links, num);
}
voSINT32 voSound2ToneGetUserParam(const void* header, voSINT32 tone, voSINT32 user, voSINT32* out) {
    if (!header) return VOD_SOUND2_ERROR_BANK_HEADER_NULL;
    stVoSound2Tone t;
    if (!ToneOf(header, tone, t)) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    // Valid parameter numbers are 0 to 3. The test must stay ahead of the array access below, and
    // it comes after the tone test, so a bad tone number is reported first.
    if (!out || user < 0 || user > 3) return VOD_SOUND2_NG;
    *out = t.sheet.nUser[user];
    return VOD_SOUND2_OK;
}
voSINT32 voSound2ToneGetUserParamHandle(voSINT32 h, voSINT32 tone, voSINT32 user, voSINT32* out) {
    const voSINT32 r = HandleCode(h);
    return r != VOD_SOUND2_OK ? r : voSound2ToneGetUserParam(HeaderOfHandle(h), tone, user, out);
}
voSINT32 voSound2ToneGetUserParamID(voSINT32 id, voSINT32 tone, voSINT32 user, voSINT32* out) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? h : voSound2ToneGetUserParamHandle(h, tone, user, out);
}
// A null header gives an error code but an unknown tone gives -1, so callers have to expect both
// kinds of failure.
voSINT32 voSound2ToneGet3DParamNo(const void* header, voSINT32 tone) {
    if (!header) return VOD_SOUND2_ERROR_BANK_HEADER_NULL;
    stVoSound2Tone t;
    return ToneOf(header, tone, t) ? t.sheet.nType3D : -1;
}
// Tests the header itself, so a bad handle answers -1 like a missing tone and not the null-header
// code.
voSINT32 voSound2ToneGet3DParamNoHandle(voSINT32 h, voSINT32 tone) {
    const voUINT8* header = HeaderOfHandle(h);
    return header ? voSound2ToneGet3DParamNo(header, tone) : -1;
}
voSINT32 voSound2ToneGet3DParamNoID(voSINT32 id, voSINT32 tone) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? -1 : voSound2ToneGet3DParamNoHandle(h, tone);
}
// -1.0f marks a bad handle or tone, since the result is the value itself and leaves no place for a
// status.
voFLOAT voSound2ToneGetCenterSpeakerHandle(voSINT32 h, voSINT32 tone) {
    stVoSound2Tone t;
    return ToneOf(HeaderOfHandle(h), tone, t) ? t.sheet.fCenterBalance : -1.0f;
}
voFLOAT voSound2ToneGetCenterSpeakerID(voSINT32 id, voSINT32 tone) {
    const voSINT32 h = HandleOfId(id);
    return h < 0 ? -1.0f : voSound2ToneGetCenterSpeakerHandle(h, tone);
}

namespace {
// A channel is matched by the address of its data sheet, not by bank and tone number. Callers rule
// out a null sheet first, because a channel whose address is null would match it.
bool SheetPlays(const voUINT8* sheet) {
    const CvoSound2VoiceCh& ch = *Sys().m_pVoiceCh;
    for (voSINT32 c = 0; c < VOD_SOUND2_VOICE_CH_NUM; ++c)
        if (ch.Ch(c).nDataSheetAddr == sheet) return true;
    return false;
}
// A tone still waiting in the delay and link queue counts as playing, even when no channel holds
// its sheet yet.
bool ToneOrQueuePlays(voSINT32 h, const voUINT8* header, voSINT32 tone) {
    const voUINT8* s = CvoSound2BankInfo::GetVoiceDataSheet(header, tone);
    if (!s) return false;
    return SheetPlays(s) || Sys().m_pDelayLink->GetQueNumForToneNo(h, tone) > 0;
}
// Asks about the wave data, not the tone. If tones 2 and 7 share one nBankOffset, a channel
// playing 7 makes the answer for 2 true as well, which a comparison of sheets would miss.
bool WavePlays(voSINT32 h, voSINT32 tone) {
    const voUINT8* header = HeaderOfHandle(h);
    stVoSound2Tone t;
    if (!ToneOf(header, tone, t)) return false;
    const voSINT32 bankId = CvoSound2BankInfo::GetBankID(header);
    const CvoSound2VoiceCh& ch = *Sys().m_pVoiceCh;
    for (voSINT32 c = 0; c < VOD_SOUND2_VOICE_CH_NUM; ++c) {
        const voUINT8* a = ch.Ch(c).nAttrAddr;
        // Offsets alone could coincide between two banks, so the bank id must match too. A channel
        // without a data sheet address is passed over even if its attribute address is still set.
        if (a && ch.Ch(c).nDataSheetAddr && S32(a, 4) == bankId && U32(a, 24) == t.attr.nBankOffset) return true;
    }
    return Sys().m_pDelayLink->GetQueNumForWave(h, t.attr.nBankOffset) > 0;
}
}  // namespace

// The header is fetched just for a valid handle; a failed id search ends in false.
voBOOL voSound2ToneIsPlaying(voSINT32 id, voSINT32 tone) {
    const voSINT32 h = HandleOfId(id);
    const voUINT8* header = h < 0 ? nullptr : HeaderOfHandle(h);
    return header && ToneOrQueuePlays(h, header, tone);
}
voBOOL voSound2ToneWaveIsPlayingHandle(voSINT32 h, voSINT32 tone) { return WavePlays(h, tone); }
voBOOL voSound2ToneWaveIsPlayingID(voSINT32 id, voSINT32 tone) {
    const voSINT32 h = HandleOfId(id);
    return h >= 0 && WavePlays(h, tone);
}
// A tone without links answers false even while it plays. The chain is followed as in
// voSound2ToneGetLinkInfoHandle, but from the tone itself, hence i <= nLinkNum: tone 5 with links
// 6 and 9 takes three rounds.
voBOOL voSound2ToneLinkIsPlaying(voSINT32 id, voSINT32 tone) {
    const voSINT32 h = HandleOfId(id);
    const voUINT8* header = h < 0 ? nullptr : HeaderOfHandle(h);
    stVoSound2Tone t;
    if (!ToneOf(header, tone, t) || t.attr.nLinkNum <= 0) return false;
    // The whole chain: the tone and its nLinkNum links.
    voSINT32 cur = tone;
    for (voSINT32 i = 0; i <= t.attr.nLinkNum; ++i) {
        const voUINT8* s = CvoSound2BankInfo::GetVoiceDataSheet(header, cur);
        if (!s) return false;
        if (ToneOrQueuePlays(h, header, cur)) return true;
        const voSINT32 next = S32(s, 0);
        cur = next >= 0 ? next : cur + 1;
    }
    return false;
}
// Looks for a channel playing a sheet of the bank first. The queue is asked once at the end, by
// bank id and not by handle.
voBOOL voSound2ToneBankIsPlaying(voSINT32 id) {
    const voSINT32 h = HandleOfId(id);
    const voUINT8* header = h < 0 ? nullptr : HeaderOfHandle(h);
    if (!header) return false;
    const voSINT32 n = CvoSound2BankInfo::GetToneNum(header);
    for (voSINT32 t = 0; t < n; ++t) {
        const voUINT8* s = CvoSound2BankInfo::GetVoiceDataSheet(header, t);
        if (!s) return false;
        if (SheetPlays(s)) return true;
    }
    return Sys().m_pDelayLink->GetQueNumForBankId(id) > 0;
}

// The table readers take the image and its size on each call. No handle or registered bank is
// involved on this side.
voSINT32 voSound2ToneStringGetBankID(const void* p, size_t n) { return CvoSound2ToneStringInfo::GetBankID(p, n); }
voSINT32 voSound2ToneStringGetToneNum(const void* p, size_t n) { return CvoSound2ToneStringInfo::GetToneNum(p, n); }
const char* voSound2ToneStringGetBankName(const void* p, size_t n) {
    return CvoSound2ToneStringInfo::GetBankName(p, n);
}
const char* voSound2ToneStringGetToneName(const void* p, size_t n, voSINT32 t) {
    return CvoSound2ToneStringInfo::GetToneName(p, n, t);
}
const char* voSound2ToneStringGetWaveName(const void* p, size_t n, voSINT32 t) {
    return CvoSound2ToneStringInfo::GetWaveName(p, n, t);
}
