/*
 * Stores five replaceable file hooks and supplies a default set of stdio functions that fit them.
 * The default functions share a table of 16 slots: open claims a slot and returns 765 plus its
 * index, and read, seek, close and cancel turn that number back into the slot through SlotOf.
 * voSound2FileInit_linux belongs before the first open, since it wipes the table, and
 * voSound2FileQuit_linux closes whatever is still open. Failures come back as negative codes.
 */
#include "sound/VoSound2File.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "sound/CvoSound2Mutex.h"

namespace {
// Null until a setter is called; the _linux functions below do not install themselves as hooks.
VOS_SOUND2_FILE_OPEN_FUNC st_pOpen = nullptr;
VOS_SOUND2_FILE_CLOSE_FUNC st_pClose = nullptr;
VOS_SOUND2_FILE_READ_FUNC st_pRead = nullptr;
VOS_SOUND2_FILE_SEEK_FUNC st_pSeek = nullptr;
VOS_SOUND2_FILE_CANCEL_FUNC st_pCancel = nullptr;

constexpr int kSlots = 16;
constexpr voSINT32 kFirstFd = 765;
struct stSlot {
    int64_t nOffset;
    FILE* pFile;
    bool blUsed;
};
stSlot st_Slot[kSlots];
bool st_bInit = false;
// Held while a slot is claimed or given back, but not during fopen, fread or fclose, so slow I/O
// on one file does not hold up opening another.
CvoSound2Mutex st_Mutex;

// Null for a number outside the table and for a slot not in use, so a closed descriptor is
// refused. Numbers are reused: 768 is slot 3, whoever opened it last. Takes no lock itself.
stSlot* SlotOf(voSINT32 fd) {
    if (fd < kFirstFd || fd >= kFirstFd + kSlots) return nullptr;
    stSlot& s = st_Slot[fd - kFirstFd];
    return s.blUsed ? &s : nullptr;
}
}  // namespace

void voSound2SetFileOpenFunc(VOS_SOUND2_FILE_OPEN_FUNC f) { st_pOpen = f; }
void voSound2SetFileCloseFunc(VOS_SOUND2_FILE_CLOSE_FUNC f) { st_pClose = f; }
void voSound2SetFileReadFunc(VOS_SOUND2_FILE_READ_FUNC f) { st_pRead = f; }
void voSound2SetFileSeekFunc(VOS_SOUND2_FILE_SEEK_FUNC f) { st_pSeek = f; }
void voSound2SetFileCancelFunc(VOS_SOUND2_FILE_CANCEL_FUNC f) { st_pCancel = f; }
VOS_SOUND2_FILE_OPEN_FUNC voSound2GetFileOpenFunc() { return st_pOpen; }
VOS_SOUND2_FILE_CLOSE_FUNC voSound2GetFileCloseFunc() { return st_pClose; }
VOS_SOUND2_FILE_READ_FUNC voSound2GetFileReadFunc() { return st_pRead; }
VOS_SOUND2_FILE_SEEK_FUNC voSound2GetFileSeekFunc() { return st_pSeek; }
VOS_SOUND2_FILE_CANCEL_FUNC voSound2GetFileCancelFunc() { return st_pCancel; }

// A second call returns at once, so files already open keep their slots.
void voSound2FileInit_linux() {
    if (st_bInit) return;
    for (auto& s : st_Slot) s = stSlot{0, nullptr, false};
    st_bInit = true;
}
void voSound2FileQuit_linux() {
    if (!st_bInit) return;
    // Tries each descriptor; a free slot only yields the invalid-descriptor code, which is
    // ignored.
    for (voSINT32 fd = kFirstFd; fd < kFirstFd + kSlots; ++fd) voSound2FileClose_linux(fd);
    st_bInit = false;
}

voSINT32 voSound2FileOpen_linux(const char* name, void*) {
    int slot = -1;
    st_Mutex.Lock();
    for (int i = 0; i < kSlots; ++i)
        if (!st_Slot[i].blUsed) {
            slot = i;
            // Claimed before the lock is dropped, so two threads opening at the same time cannot
            // pick the same slot.
            st_Slot[i].blUsed = true;
            st_Slot[i].nOffset = 0;
            break;
        }
    st_Mutex.Unlock();
    if (slot < 0) {
        std::printf("VOSound2: voSound2FileOpen error. Too many files open in VOSound2.\n");
        return VOD_SOUND2_FILE_ERROR_NO_SLOT;
    }
    FILE* f = name ? std::fopen(name, "rb") : nullptr;
    if (!f) {
        const int e = name ? errno : EINVAL;
        std::printf("VOSound2: fopen error. %s(%d) %d\n", std::strerror(e), e, slot);
        // The claim has to be undone here, or 16 failed opens would use up the table.
        st_Mutex.Lock();
        st_Slot[slot].blUsed = false;
        st_Mutex.Unlock();
        return VOD_SOUND2_FILE_ERROR_OPEN;
    }
    st_Slot[slot].pFile = f;
    return kFirstFd + slot;
}

int64_t voSound2FileRead_linux(voSINT32 fd, void* buf, int64_t n) {
    stSlot* s = SlotOf(fd);
    if (!s) return VOD_SOUND2_FILE_ERROR_INVALID_FD;
    // The stream's error flag is sticky and nothing here clears it: after one failed read, later
    // reads and seeks on this descriptor return VOD_SOUND2_FILE_ERROR_STREAM until it is closed
    // and reopened.
    if (std::ferror(s->pFile)) {
        std::printf("VOSound2: fread(ferror) error. %s(%d) %d %p\n", std::strerror(errno), errno, fd - kFirstFd,
                    static_cast<void*>(s->pFile));
        return VOD_SOUND2_FILE_ERROR_STREAM;
    }
    if (n <= 0 || !buf) return 0;
    // A short count is normal at the end of the file. An error during this fread also shows as a
    // short count; the error code follows on the next call.
    const size_t got = std::fread(buf, 1, size_t(n), s->pFile);
    s->nOffset += int64_t(got);
    return int64_t(got);
}

int64_t voSound2FileSeek_linux(voSINT32 fd, int64_t pos) {
    stSlot* s = SlotOf(fd);
    if (!s) return VOD_SOUND2_FILE_ERROR_INVALID_FD;
    if (std::ferror(s->pFile)) {
        std::printf("VOSound2: fseek(ferror) error. %s(%d) %d %p\n", std::strerror(errno), errno, fd - kFirstFd,
                    static_cast<void*>(s->pFile));
        return VOD_SOUND2_FILE_ERROR_STREAM;
    }
    // The layer's positions are 32-bit offsets.
    if (pos < 0 || pos > INT32_MAX || std::fseek(s->pFile, long(pos), SEEK_SET) != 0) {
        const int e = pos < 0 || pos > INT32_MAX ? EINVAL : errno;
        std::printf("VOSound2: fseek error. %s(%d) %d %p\n", std::strerror(e), e, fd - kFirstFd,
                    static_cast<void*>(s->pFile));
        return VOD_SOUND2_FILE_ERROR_STREAM;
    }
    s->nOffset = pos;
    return pos;
}

voSINT32 voSound2FileClose_linux(voSINT32 fd) {
    stSlot* s = SlotOf(fd);
    if (!s) return VOD_SOUND2_FILE_ERROR_INVALID_FD;
    if (std::ferror(s->pFile))
        std::printf("VOSound2: fclose(ferror) error. %s(%d) %d %p\n", std::strerror(errno), errno, fd - kFirstFd,
                    static_cast<void*>(s->pFile));
    // fclose gives up the stream even when it reports an error, so the slot is freed either way
    // and the result is still 0.
    if (std::fclose(s->pFile) != 0)
        std::printf("VOSound2: fclose error. %s(%d) %d %p\n", std::strerror(errno), errno, fd - kFirstFd,
                    static_cast<void*>(s->pFile));
    st_Mutex.Lock();
    s->pFile = nullptr;
    s->blUsed = false;
    st_Mutex.Unlock();
    return 0;
}

// Called from another thread than the reader's: the slot is looked at under the lock.
voSINT32 voSound2FileCancel_linux(voSINT32 fd) {
    st_Mutex.Lock();
    // Only reports whether the descriptor is open; a read in progress is not interrupted.
    const bool open = SlotOf(fd) != nullptr;
    st_Mutex.Unlock();
    return open ? 0 : VOD_SOUND2_FILE_ERROR_INVALID_FD;
}

void voSound2SleepMicroseconds(voUINT32 usec) {
    // Splits the time because tv_nsec must stay below one second: 2500000 becomes 2 s and
    // 500000000 ns. When a signal interrupts the sleep, nanosleep writes the rest into ts, so the
    // loop sleeps only what is left.
    timespec ts{time_t(usec / 1000000u), long(usec % 1000000u) * 1000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
