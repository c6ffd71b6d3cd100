// One bank file held in memory and registered with the sound library.
#pragma once

#include <cstdio>
#include <string>

#include "sound/VoSound2Types.h"

namespace nsAudio {

class clAudioBank {
public:
    clAudioBank() = default;
    ~clAudioBank() { FreeBank(); }
    clAudioBank(const clAudioBank&) = delete;
    clAudioBank& operator=(const clAudioBank&) = delete;

    // Frees the bank held before. A missing or short file, or an image the
    // library refuses, leaves the object empty (the image freed at once) and
    // writes one line on standard output.
    bool LoadBank(const char* path);
    bool FreeBank();
    bool IsLoaded() const { return m_nHandle != -1 && m_pImage; }
    voSINT32 GetHandle() const { return m_nHandle; }
    static long GetFileSize(FILE* fp);

private:
    voSINT32 m_nHandle = -1;
    unsigned char* m_pImage = nullptr;
};

// Reads a whole file; false when it cannot be opened or read in full.
bool ReadWholeFile(const char* path, std::string& out);

}  // namespace nsAudio
