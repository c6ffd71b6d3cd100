// The library's file hooks (streams read files only through them), the
// default Linux file layer over buffered streams (16 slots, descriptors
// 765-780), and the sleep wrapper.
#pragma once

#include <cstdint>

#include "sound/VoSound2Types.h"

// Each hook type has the signature of the matching _linux function, so that set can be handed to
// the setters as it stands.
typedef voSINT32 (*VOS_SOUND2_FILE_OPEN_FUNC)(const char* szFileName, void* pArg);
typedef voSINT32 (*VOS_SOUND2_FILE_CLOSE_FUNC)(voSINT32 nFileDescriptor);
// The default read returns the number of bytes read, which may be less than nByteSize, or a
// negative error code.
typedef int64_t (*VOS_SOUND2_FILE_READ_FUNC)(voSINT32 nFileDescriptor, void* pBuffer, int64_t nByteSize);
// In the default layer nDistance is a position counted from the start of the file, not a step from
// the current one: seeking to 100 twice ends at 100.
typedef int64_t (*VOS_SOUND2_FILE_SEEK_FUNC)(voSINT32 nFileDescriptor, int64_t nDistance);
typedef voSINT32 (*VOS_SOUND2_FILE_CANCEL_FUNC)(voSINT32 nFileDescriptor);

void voSound2SetFileOpenFunc(VOS_SOUND2_FILE_OPEN_FUNC f);
void voSound2SetFileCloseFunc(VOS_SOUND2_FILE_CLOSE_FUNC f);
void voSound2SetFileReadFunc(VOS_SOUND2_FILE_READ_FUNC f);
void voSound2SetFileSeekFunc(VOS_SOUND2_FILE_SEEK_FUNC f);
void voSound2SetFileCancelFunc(VOS_SOUND2_FILE_CANCEL_FUNC f);
VOS_SOUND2_FILE_OPEN_FUNC voSound2GetFileOpenFunc();
VOS_SOUND2_FILE_CLOSE_FUNC voSound2GetFileCloseFunc();
VOS_SOUND2_FILE_READ_FUNC voSound2GetFileReadFunc();
VOS_SOUND2_FILE_SEEK_FUNC voSound2GetFileSeekFunc();
VOS_SOUND2_FILE_CANCEL_FUNC voSound2GetFileCancelFunc();

// The set top bit makes these codes negative, so a sign test separates them from descriptors, byte
// counts and positions. 0x80000005 is -2147483643 and keeps that value when returned as int64_t.
constexpr voSINT32 VOD_SOUND2_FILE_ERROR_OPEN = voSINT32(0x80000001);
constexpr voSINT32 VOD_SOUND2_FILE_ERROR_NO_SLOT = voSINT32(0x80000004);
constexpr voSINT32 VOD_SOUND2_FILE_ERROR_INVALID_FD = voSINT32(0x80000005);
constexpr voSINT32 VOD_SOUND2_FILE_ERROR_STREAM = voSINT32(0x80000007);

void voSound2FileInit_linux();
void voSound2FileQuit_linux();
voSINT32 voSound2FileOpen_linux(const char* szFileName, void* pArg);
voSINT32 voSound2FileClose_linux(voSINT32 nFileDescriptor);
int64_t voSound2FileRead_linux(voSINT32 nFileDescriptor, void* pBuffer, int64_t nByteSize);
int64_t voSound2FileSeek_linux(voSINT32 nFileDescriptor, int64_t nDistance);
voSINT32 voSound2FileCancel_linux(voSINT32 nFileDescriptor);

void voSound2SleepMicroseconds(voUINT32 usec);
