/*
 * Loads the sound configuration from a binary image into fixed arrays inside the object.
 * SetBinData works in two phases: it first checks the format bytes, the table directory and the
 * common block, and only then writes members, so a refused image changes nothing. The copy holds
 * no pointers into the image, and the counts say how many entries of each array are valid.
 */
#include "sound/CvoSound2Config.h"

#include <cmath>
#include <cstring>

#include "sound/VoSound2Reader.h"

using namespace nsVoSound2Reader;

// Zeroes every count, so nothing counts as loaded before SetBinData succeeds. Clearing the whole
// object this way needs members that are plain data and a class without virtual functions.
CvoSound2Config::CvoSound2Config() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

namespace {
constexpr size_t kHeaderSize = 80;

// A table of count records lies inside the image.
bool TableFits(size_t size, uint32_t pos, int32_t count, int32_t cap, uint32_t rec) {
    // A negative count has to go here, since the unsigned cast below would turn it into a huge
    // one.
    if (count < 0 || count > cap) return false;
    // The sum is taken in 64 bits so it cannot wrap: position 0xFFFFFFF0 with two 16-byte records
    // gives 0x100000010, where 32 bits would give 0x10 and pass.
    return uint64_t(pos) + uint64_t(count) * rec <= size;
}
}  // namespace

voSINT32 CvoSound2Config::SetBinData(const void* p, size_t size) {
    if (!p) return VOD_SOUND2_ERROR_CONFIG_DATA_NULL;
    if (size < kHeaderSize) return VOD_SOUND2_NG;
    // These tests read single bytes, so they work before the byte order is known.
    if (U8(p, 5) != 2 || U8(p, 6) != 3) return VOD_SOUND2_ERROR_CONFIG_INVALID_VERSION;
    if (U8(p, 4) != 1) return VOD_SOUND2_ERROR_CONFIG_INVALID_ENDIAN;

    struct {
        int32_t count;
        uint32_t pos;
        int32_t cap;
        uint32_t rec;
    } t[7];
    // Capacities of the member arrays. The same index picks the table in t, caps and recs, so the
    // three must keep one order.
    const int32_t caps[7] = {VOD_SOUND2_BUS_NUM,        VOD_SOUND2_FXBUS_MAX, VOD_SOUND2_FXTYPE_MAX,
                             VOD_SOUND2_GROUP_MAX,      VOD_SOUND2_OUTPUTMODE_MAX, VOD_SOUND2_COMP_MAX,
                             VOD_SOUND2_MIC_MAX};
    const uint32_t recs[7] = {16, 16, 16, 16, 32, 32, 32};
    for (int i = 0; i < 7; ++i) {
        // The directory holds a count and a position per table, 8 bytes apart: for i = 2 they are
        // at bytes 32 and 36.
        t[i] = {S32(p, 16 + 8 * i), U32(p, 20 + 8 * i), caps[i], recs[i]};
        if (!TableFits(size, t[i].pos, t[i].count, t[i].cap, t[i].rec)) return VOD_SOUND2_NG;
    }
    const uint32_t common = U32(p, 12);
    if (uint64_t(common) + 32 > size) return VOD_SOUND2_NG;
    VOS_SOUND2_CONFIG_COMMON_PARAM c;
    c.fHeadRoom = F32(p, common);
    c.fZeroLevel = F32(p, common + 4);
    c.fDownmixRearVolOfs = F32(p, common + 8);
    c.fProgVolTargetGain = F32(p, common + 12);
    c.fProgVolTargetPoint = F32(p, common + 16);
    c.fWiiControllerGain = F32(p, common + 20);
    c.nIPad_0 = S32(p, common + 24);
    c.nIPad_1 = S32(p, common + 28);
    // The decibel/volume mapping divides by G - Z, G and P - 1: Z < G < 0 and
    // 0 <= P < 1 keep every division defined.
    const float Z = c.fZeroLevel, G = c.fProgVolTargetGain, P = c.fProgVolTargetPoint;
    if (!std::isfinite(Z) || !std::isfinite(G) || !std::isfinite(P) || !(Z < G) || G == 0.0f || !(P >= 0.0f) ||
        !(P < 1.0f))
        return VOD_SOUND2_NG;

    // Nothing below can fail, so the members may change from here on. A shorter table leaves old
    // records behind its new count.
    m_nBusNum = t[0].count;
    m_nFxBusNum = t[1].count;
    m_nFxTypeNum = t[2].count;
    m_nGroupNum = t[3].count;
    m_nOutputModeNum = t[4].count;
    m_nCompNum = t[5].count;
    m_nMicNum = t[6].count;
    m_sCommonParam = c;
    for (int i = 0; i < m_nBusNum; ++i) {
        const uint64_t o = t[0].pos + 16ull * i;
        m_sBusParam[i] = {S32(p, o), F32(p, o + 4), F32(p, o + 8), S32(p, o + 12)};
    }
    for (int i = 0; i < m_nFxBusNum; ++i) {
        const uint64_t o = t[1].pos + 16ull * i;
        m_sFxBusParam[i] = {S32(p, o), F32(p, o + 4), S32(p, o + 8), S32(p, o + 12)};
    }
    for (int i = 0; i < m_nFxTypeNum; ++i) {
        const uint64_t o = t[2].pos + 16ull * i;
        m_sFxTypeParam[i] = {S32(p, o), S32(p, o + 4), S32(p, o + 8), S32(p, o + 12)};
    }
    for (int i = 0; i < m_nGroupNum; ++i) {
        const uint64_t o = t[3].pos + 16ull * i;
        m_sGroupParam[i] = {S32(p, o), S32(p, o + 4), S32(p, o + 8), S32(p, o + 12)};
    }
    for (int i = 0; i < m_nOutputModeNum; ++i)
        for (int k = 0; k < 8; ++k) m_sOutputModeParam[i].nSpAngle[k] = S32(p, t[4].pos + 32ull * i + 4 * k);
    for (int i = 0; i < m_nCompNum; ++i) {
        const uint64_t o = t[5].pos + 32ull * i;
        m_sCompParam[i] = {S32(p, o),      S32(p, o + 4),  F32(p, o + 8),  F32(p, o + 12),
                           F32(p, o + 16), F32(p, o + 20), S32(p, o + 24), S32(p, o + 28)};
    }
    for (int i = 0; i < m_nMicNum; ++i) {
        const uint64_t o = t[6].pos + 32ull * i;
        for (int k = 0; k < 7; ++k) m_sMicParam[i].fAngleVol[k] = F32(p, o + 4 * k);
        m_sMicParam[i].fMicGain = F32(p, o + 28);
    }
    return VOD_SOUND2_OK;
}
