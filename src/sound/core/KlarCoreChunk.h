// Reads one chunk header of a RIFF-family file (RIFF, FORM, LIST, KLSF). It
// descends into containers, so a caller looping over it sees the form type and
// then the contained chunks; a non-zero result means nothing complete is left.
#pragma once

#include <cstdint>

constexpr int KLAR_CHUNK_LITTLE_ENDIAN = 1;

int32_t klarCoreChunkParse(const void* data, uint32_t size, int endian, uint32_t* chunkId,
                           uint32_t* chunkSize, uint32_t* parsedSize);
