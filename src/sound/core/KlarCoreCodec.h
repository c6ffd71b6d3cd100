// The codec registry: eight slots of codec entry points looked up by
// four-character id, and the registration of the built-in codecs.
#pragma once

#include <cstdint>

#include "sound/core/KlarCoreTypes.h"

uint32_t klarCoreCodecRegister(const KLAR_CODEC_INFO* info);
bool klarCoreCodecIsRegistered(uint32_t id);
const KLAR_CODEC_INFO* klarCoreCodecFind(uint32_t id);
KLAR_CODEC_INIT klarCoreCodecGetInitFunc(uint32_t id);
KLAR_CODEC_QUIT klarCoreCodecGetQuitFunc(uint32_t id);
KLAR_CODEC_DECODE klarCoreCodecGetDecodeFunc(uint32_t id);
KLAR_CODEC_WRITABLE klarCoreCodecGetWritableStreamDataSizeFunc(uint32_t id);
KLAR_CODEC_ADDDATA klarCoreCodecGetAddStreamDataFunc(uint32_t id);
uint32_t klarCoreCodecGetParamSize(uint32_t id);
uint32_t klarCoreCodecGetStatusSize(uint32_t id);
void klarCoreCodecInit();
void klarCoreCodecQuit();
// "PCM ", "PCML", "WAV ", "AIFF", "VAG ", "IS14", in that order.
void klarCoreCodecRegisterDefault();

// Built-in codec tables.
const KLAR_CODEC_INFO& klarCoreCodecPcmInfo();
const KLAR_CODEC_INFO& klarCoreCodecPcmlInfo();
const KLAR_CODEC_INFO& klarCoreCodecWavInfo();
const KLAR_CODEC_INFO& klarCoreCodecAiffInfo();
const KLAR_CODEC_INFO& klarCoreCodecVagInfo();
const KLAR_CODEC_INFO& klarCoreCodecIs14Info();
