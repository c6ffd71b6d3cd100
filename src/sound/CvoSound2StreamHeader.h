// The header reader of a streamed voice: it recognises the first 1024 bytes of
// a sound (a bank tone record, a KLSF container of IS14 frames, RIFF/WAVE, VAG
// or FORM/AIFF) and fills the stream's format and the codec header the core
// voice is given. Stream files are untrusted: every field is checked against
// the block and against the others, and nothing outside the block is read.
#pragma once

#include <cstdint>

#include "sound/VoSound2Types.h"

constexpr uint32_t VOD_SOUND2_STREAM_HEADER_SIZE = 1024;

struct stVoSound2StreamFormat {
    uint32_t nFormat = 0;  // the core's codec id
    uint32_t nChannels = 0, nSamplesPerSec = 0;
    uint32_t nDataAddr = 0;                    // from the sound's (or bank's) offset in the file
    uint32_t nDataLength = 0;                  // bytes to stream; up to the loop end when looping
    uint32_t nLoopStart = 0, nLoopLength = 0;  // bytes from the data start; length 0 = no loop
    uint32_t nBlockAlign = 0, nSamplesPerBlock = 0, nTotalSamples = 0;
    // A bank tone's own values; neutral for a whole file.
    bool blTone = false;
    voFLOAT fVol = 0, fPitch = 0, fPan = 0, fStereoWide = 0, fCenter = 0, fLowPass = 1, fHighPass = 1,
            fFxVol = -90;
    voSINT32 nType3D = 0, nOutBus = 0, nFxBus = 0, nFlag = 0;
    // What the codec is handed.
    uint8_t header[VOD_SOUND2_STREAM_HEADER_SIZE] = {};
    uint32_t nHeaderSize = 0;
};

// block holds VOD_SOUND2_STREAM_HEADER_SIZE bytes (the file's or the tone
// record's); bankHeaderSize is the bank's header size for a tone's data
// offset. VOD_SOUND2_OK, VOD_SOUND2_ERROR_STREAM_UNSUPPORTED_FORMAT or
// VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT.
voSINT32 _voSound2StreamReadHeader(const uint8_t* block, uint32_t bankHeaderSize,
                                   stVoSound2StreamFormat* out);
