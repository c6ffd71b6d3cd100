/*
 * Keeps copies of codec tables in a fixed array that registration fills from the front and lookup
 * scans by id. The getters made by the macro use the same lookup, so an unknown id yields nullptr
 * or 0.
 */
#include "sound/core/KlarCoreCodec.h"

#include <cstring>

namespace {
constexpr int kSlots = 8;
KLAR_CODEC_INFO s_codecs[kSlots];
int s_numCodecs = 0;
}  // namespace

uint32_t klarCoreCodecRegister(const KLAR_CODEC_INFO* info) {
    // A full table answers 0, which klarCoreCodecFind treats as no id.
    if (s_numCodecs >= kSlots) return 0;
    s_codecs[s_numCodecs++] = *info;
    return info->nCodecID;
}

// The result points into s_codecs, so klarCoreCodecQuit clears the entry under a caller that still
// holds it.
const KLAR_CODEC_INFO* klarCoreCodecFind(uint32_t id) {
    if (id == 0) return nullptr;
    // Duplicate ids are accepted on registration; the earliest entry wins here.
    for (int i = 0; i < s_numCodecs; ++i)
        if (s_codecs[i].nCodecID == id) return &s_codecs[i];
    return nullptr;
}

bool klarCoreCodecIsRegistered(uint32_t id) { return klarCoreCodecFind(id) != nullptr; }

#define KLAR_CODEC_FIELD(name, type, field, none)         \
    type name(uint32_t id) {                              \
        const KLAR_CODEC_INFO* c = klarCoreCodecFind(id); \
        return c ? c->field : none;                       \
    }
KLAR_CODEC_FIELD(klarCoreCodecGetInitFunc, KLAR_CODEC_INIT, pInitFunc, nullptr)
KLAR_CODEC_FIELD(klarCoreCodecGetQuitFunc, KLAR_CODEC_QUIT, pQuitFunc, nullptr)
KLAR_CODEC_FIELD(klarCoreCodecGetDecodeFunc, KLAR_CODEC_DECODE, pDecodeFunc, nullptr)
KLAR_CODEC_FIELD(klarCoreCodecGetWritableStreamDataSizeFunc, KLAR_CODEC_WRITABLE,
                 pGetWritableStreamDataSizeFunc, nullptr)
KLAR_CODEC_FIELD(klarCoreCodecGetAddStreamDataFunc, KLAR_CODEC_ADDDATA, pAddStreamDataFunc, nullptr)
KLAR_CODEC_FIELD(klarCoreCodecGetParamSize, uint32_t, nParamSize, 0)
KLAR_CODEC_FIELD(klarCoreCodecGetStatusSize, uint32_t, nStatusSize, 0)
#undef KLAR_CODEC_FIELD

void klarCoreCodecInit() { std::memset(s_codecs, 0, sizeof(s_codecs)); }

void klarCoreCodecQuit() {
    std::memset(s_codecs, 0, sizeof(s_codecs));
    s_numCodecs = 0;
}

// Called on an empty table, this leaves two of the eight slots free.
void klarCoreCodecRegisterDefault() {
    klarCoreCodecRegister(&klarCoreCodecPcmInfo());
    klarCoreCodecRegister(&klarCoreCodecPcmlInfo());
    klarCoreCodecRegister(&klarCoreCodecWavInfo());
    klarCoreCodecRegister(&klarCoreCodecAiffInfo());
    klarCoreCodecRegister(&klarCoreCodecVagInfo());
    klarCoreCodecRegister(&klarCoreCodecIs14Info());
}
