/*
 * Reads sound files whole into memory and registers a bank image with the library. LoadBank drops
 * any earlier bank first and keeps handle and image together, and FreeBank releases both.
 */
#include "audio/clAudioBank.h"

#include <cstdlib>
#include <iostream>

#include "audio/clAudio.h"
#include "sound/VoSound2.h"

namespace nsAudio {

long clAudioBank::GetFileSize(FILE* fp) {
    if (std::fseek(fp, 0, SEEK_END) != 0) return -1;
    const long n = std::ftell(fp);
    // Callers read straight after this, so the position must be back at the start.
    std::rewind(fp);
    return n;
}

bool ReadWholeFile(const char* path, std::string& out) {
    FILE* fp = std::fopen(path, "rb");
    if (!fp) return false;
    const long n = clAudioBank::GetFileSize(fp);
    bool ok = n >= 0;
    if (ok) {
        out.resize(size_t(n));
        // An empty file is a success with an empty string; a short read is a failure.
        ok = n == 0 || std::fread(&out[0], 1, size_t(n), fp) == size_t(n);
    }
    std::fclose(fp);
    return ok;
}

bool clAudioBank::LoadBank(const char* path) {
    FreeBank();
    FILE* fp = std::fopen(path, "rb");
    if (!fp) {
        std::cout << "[clAudio] cannot load bank " << path << ": " << GetErrorLog(VOD_SOUND2_ERROR_BANK_NO_BANK, false)
                  << std::endl;
        return false;
    }
    const long n = GetFileSize(fp);
    // An empty file or a failed size query leaves image null, which ends as the "no bank" error.
    unsigned char* image = n > 0 ? static_cast<unsigned char*>(std::malloc(size_t(n))) : nullptr;
    const bool read = image && std::fread(image, 1, size_t(n), fp) == size_t(n);
    std::fclose(fp);
    voSINT32 handle = -1;
    const voSINT32 r = read ? voSound2BankRegister(image, size_t(n), &handle) : VOD_SOUND2_ERROR_BANK_NO_BANK;
    if (r != VOD_SOUND2_OK) {
        // A refused image is freed at once: the library keeps no reference.
        std::free(image);
        std::cout << "[clAudio] cannot load bank " << path << ": " << GetErrorLog(r, false) << std::endl;
        return false;
    }
    // The object now owns the image and holds it for as long as the bank is registered.
    m_nHandle = handle;
    m_pImage = image;
    return true;
}

bool clAudioBank::FreeBank() {
    if (!IsLoaded()) return false;
    // The library lets go of the bank before its memory is freed; the other order would leave it
    // pointing at freed memory.
    voSound2BankFree(m_nHandle);
    std::free(m_pImage);
    m_nHandle = -1;
    m_pImage = nullptr;
    return true;
}

}  // namespace nsAudio
