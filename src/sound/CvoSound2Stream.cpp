/*
 * Plays long sounds from a file through a ring buffer that a core voice reads. Start launches a
 * detached reader thread (Run), which opens the file, parses the headers, sets up the voice and
 * then refills the ring until the data ends or a stop comes. The core's block callback steps the
 * fades, applies levels and wakes the reader when there is room. m_nStatus ties the threads
 * together: it goes from idle to prepare, play and stop, and back to idle only when the reader is
 * done. Allocate must have succeeded before a start, and a new start waits until the previous
 * reader has gone.
 */
#include "sound/CvoSound2Stream.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sound/CvoSound2_3DSurround.h"
#include "sound/VoSound2File.h"
#include "sound/VoSound2Stream.h"
#include "sound/core/KlarCore.h"
#include "sound/voSnd2MemMgr.h"

// Read at each thread start, so a change takes effect with the next playback.
std::atomic<int> CvoSound2Stream::ms_nPriority{83};

namespace {

constexpr size_t kReaderStack = 16384;
constexpr double kBlockMs = 5.333;  // one mixing block of 256 frames at 48 kHz
constexpr voUINT32 kBlockUs = 5333;

// Speaker position of each source channel by channel count (0 L, 1 R, 2 C, 3 LFE, 4 Ls, 5 Rs).
const int s_nChannelMap[6][6] = {
    {2}, {0, 1}, {0, 1, 2}, {0, 1, 4, 5}, {0, 1, 4, 5, 2}, {0, 1, 2, 3, 4, 5},
};
// Angles in degrees by speaker position, in the order used by the channel map. The LFE entry is
// not used, as ComputePan treats that position apart.
const voFLOAT s_fDefaultAngle[6] = {-30, 30, 0, 0, -110, 110};

// Rounds down: 100 ms gives 18 blocks and 5 ms gives 0, which callers take as no fade.
voSINT32 Blocks(voSINT32 ms) { return voSINT32(double(ms) / kBlockMs); }

// The library's mapping of a linear volume to dB, on the levels handed over.
voFLOAT VolToDb(voFLOAT v) {
    // Two straight lines that meet at the target point. With a zero level of -90, a target gain of
    // -6 and a target point of 0.5, volume 0.25 gives -48 dB, 0.75 gives -3 dB and 1 gives 0 dB.
    const stVoSound2StreamLevels l = _voSound2StreamGetLevels();
    if (v <= 0) return l.fZero;
    // With a target point of 0 this line is not reached, as v is above 0 here, so it does not
    // divide by zero.
    if (v <= l.fTargetPoint) return l.fZero + v * (l.fTargetGain - l.fZero) / l.fTargetPoint;
    return l.fTargetGain * (v - 1) / (l.fTargetPoint - 1);
}
voFLOAT DbToGain(voFLOAT d) {
    // At or below the zero level the result is true silence. The negated test sends a NaN here as
    // well.
    if (!(d > _voSound2StreamGetLevels().fZero)) return 0.0f;
    // The factor is ln(10) / 20, so -20 dB gives 0.1.
    return std::exp(d * 0.115129255f);
}

void Atomic0(std::atomic<voFLOAT> (&a)[6][6]) {
    for (auto& row : a)
        for (auto& g : row) g = 0;
}

}  // namespace

CvoSound2Stream::CvoSound2Stream() : CvoSound2Thread(kReaderStack), m_Cond(&m_Mutex), m_IdleCond(&m_Mutex) {
    std::memset(m_pszFilename, 0, sizeof m_pszFilename);
    std::memset(m_szCachedFilename, 0, sizeof m_szCachedFilename);
    Atomic0(m_fSpeakerVol);
    Atomic0(m_fPanGain);
}

// The reader works on this object, so it must have left before the members are destroyed; Quit
// waits for that.
CvoSound2Stream::~CvoSound2Stream() { Quit(); }

// Only records the sizes; call it before Allocate, which does not resize buffers that exist.
voSINT32 CvoSound2Stream::SetBuffer(voUINT32 readSize, voUINT32 toneCount, voUINT32 packets) {
    m_nReadBufferSize = readSize;
    const uint64_t ring = uint64_t(readSize) * packets;
    // The ring holds all packets, for example 4 reads of 65536 bytes in 262144. A product of 0 or
    // one beyond 32 bits falls back to two reads.
    m_nBufferSize = ring != 0 && ring <= 0xFFFFFFFFu ? voUINT32(ring) : readSize * 2u;
    // Room for a bank's 32-byte header and a 4-byte offset per tone: 100 tones need 432 bytes. No
    // tones, or more than fit in 32768 bytes, give 32768.
    const uint64_t cache = 4ull * toneCount + 32;
    m_nBankHeaderBufferSize = cache > 32 && cache <= 32768 ? voUINT32(cache) : 32768;
    return VOD_SOUND2_OK;
}

// Takes all three buffers or none. If any buffer exists already, it reports success and changes
// nothing.
voSINT32 CvoSound2Stream::Allocate() {
    if (m_pReadBuffer || m_pBuffer || m_pCachedHeaderBuffer) return VOD_SOUND2_OK;
    m_pReadBuffer = static_cast<uint8_t*>(voSound2MemAlloc(m_nReadBufferSize));
    m_pBuffer = static_cast<uint8_t*>(voSound2MemAlloc(m_nBufferSize));
    m_pCachedHeaderBuffer = static_cast<uint8_t*>(voSound2MemAlloc(m_nBankHeaderBufferSize));
    if (!m_pReadBuffer || !m_pBuffer || !m_pCachedHeaderBuffer || m_nReadBufferSize == 0) {
        // Nothing half-built stays behind.
        voSound2MemFree(m_pReadBuffer);
        voSound2MemFree(m_pBuffer);
        voSound2MemFree(m_pCachedHeaderBuffer);
        m_pReadBuffer = m_pBuffer = m_pCachedHeaderBuffer = nullptr;
        return VOD_SOUND2_NG;
    }
    std::memset(m_pReadBuffer, 0, m_nReadBufferSize);
    std::memset(m_pBuffer, 0, m_nBufferSize);
    std::memset(m_pCachedHeaderBuffer, 0, m_nBankHeaderBufferSize);
    std::memset(m_szCachedFilename, 0, sizeof m_szCachedFilename);
    return VOD_SOUND2_OK;
}

// ---------------------------------------------------------------- playback

void CvoSound2Stream::WaitReaderGone() {
    // The detached reader sets the status to idle as its last act on the
    // stream's fields; this waits out its return.
    if (!m_bReaderStarted) return;
    while (!IsThreadTerminated()) voSound2SleepMicroseconds(100);
    m_bReaderStarted = false;
}

// With stopping true it waits only for a stop under way to end, and returns at once for a playing
// stream. With false it waits for idle whatever the state, so the caller must have asked for the
// stop first.
void CvoSound2Stream::WaitUntilIdle(bool stopping) {
    // The reader is woken from its waits and says when it has left the
    // stream idle; the timed wait only guards against a word missed.
    m_Mutex.Lock();
    while (stopping ? m_nStatus == STATUS_STOP : m_nStatus != STATUS_IDLE) {
        m_Cond.Signal();
        m_IdleCond.WaitMicroseconds(kBlockUs);
    }
    m_Mutex.Unlock();
}

void CvoSound2Stream::WaitIdle() {
    WaitUntilIdle(true);
    WaitReaderGone();
}

// The checks shared by all ways to start. A stream that is preparing or playing is refused, while
// one that is stopping is waited out, so this call can block. On success the last reader has left
// and its resets can no longer touch what the caller sets next.
voSINT32 CvoSound2Stream::Begin(const char* file) {
    m_nLastError = 0;
    const int st = m_nStatus;
    if (st == STATUS_PREPARE || st == STATUS_PLAY) {
        Fail(VOD_SOUND2_NG);
        return VOD_SOUND2_NG;
    }
    // A name as long as the buffer is refused too, since the terminating zero needs a place.
    if (!file || std::strlen(file) >= sizeof m_pszFilename) {
        Fail(VOD_SOUND2_ERROR_STREAM_FILENAME_LENGTH_OVER);
        return VOD_SOUND2_ERROR_STREAM_FILENAME_LENGTH_OVER;
    }
    if (!m_pReadBuffer) {
        Fail(VOD_SOUND2_ERROR_STREAM_BUFFER_SIZE_ERROR);
        return VOD_SOUND2_ERROR_STREAM_BUFFER_SIZE_ERROR;
    }
    WaitIdle();
    return VOD_SOUND2_OK;
}

voSINT32 CvoSound2Stream::Start(const char* file, voUINT32 offset, voSINT32 tone, voUINT32 samples) {
    const voSINT32 r = Begin(file);
    if (r != VOD_SOUND2_OK) {
        m_blReadyWait = false;
        m_nFadeMode = 0;
        m_nFadeFrameCnt = 0;
        m_fFadeProgVol = 1;
        return r;
    }
    // Set before the reader exists: it moves the stream on from this state only, and a second
    // start is refused from here on.
    m_nStatus = STATUS_PREPARE;
    std::snprintf(m_pszFilename, sizeof m_pszFilename, "%s", file);
    m_nOffset = offset;
    m_nOffsetSamples = samples;
    // A negative tone means a plain sound file; 0 or more picks a tone through a bank's offset
    // table.
    m_blVbk = tone >= 0;
    m_nToneNo = tone < 0 ? 0 : tone;
    m_blReady = m_blFinished = m_blPaused = false;
    m_nReadCursor = m_nAddCursor = 0;
    m_nPrepareCursor = 0;
    m_nAddSize = 0;
    m_nReadFlag = READFLAG_NORMAL;
    m_nChannels = m_nSamplesPerSec = m_nDataLength = m_nDataAddr = m_nLoopStart = m_nLoopLength = m_nFormat =
        0;
    m_nBlockAlign = m_nSamplesPerBlock = m_nTotalSamples = 0;
    m_nToneNum = 0;
    m_blToneNumCheck = false;
    // Gains from SetSpeakerVolumeCh do not carry over, so they have to be set after the start.
    m_bSpeakerVol = false;
    m_nReqID = -1;
    m_nUniqueID = 0;
    m_blPauseEnable = true;
    _voSound2StreamRefreshLevels();
    // Done here on the calling thread, because the reader must not use the panner.
    ComputePan();
    // The last reader's id is gone with it: the new reader asks for itself.
    InvalidateThreadId();
    SetThreadPriority(ms_nPriority);
    if (ResumeThread() != 0) {
        m_nStatus = STATUS_IDLE;
        m_blReadyWait = false;
        Fail(VOD_SOUND2_ERROR_STREAM_THREAD_CREATE_FAILED);
        return VOD_SOUND2_ERROR_STREAM_THREAD_CREATE_FAILED;
    }
    m_bReaderStarted = true;
    // No one joins this thread; WaitReaderGone polls for its end instead, using m_bReaderStarted
    // to know that there is one.
    DetachThread();
    return VOD_SOUND2_OK;
}

voSINT32 CvoSound2Stream::Ready(const char* file, voUINT32 offset, voSINT32 tone, voUINT32 samples) {
    const voSINT32 r = Begin(file);
    if (r != VOD_SOUND2_OK) return r;
    // Set after Begin, as the previous reader clears this flag on its way out, and before the new
    // reader starts, as that one reads it to decide whether to start the voice.
    m_blReadyWait = true;
    return Start(file, offset, tone, samples);
}

// Raises the program volume from 0 to 1 over n blocks. The count is stored last because
// BlockCallback leaves a fade alone while the count is 0.
void CvoSound2Stream::ArmFadeIn(voSINT32 n) {
    m_fFadeProgVol = 0;
    m_fFadeFrameVol = 1.0f / float(n);
    m_nFadeMode = 1;
    m_nFadeFrameCnt = n;
}

voSINT32 CvoSound2Stream::FadeStart(const char* file, voUINT32 offset, voSINT32 tone, voSINT32 ms,
                                    voUINT32 samples) {
    const voSINT32 r = Begin(file);
    if (r != VOD_SOUND2_OK) return r;
    const voSINT32 n = Blocks(ms);
    // Armed after Begin for the same reason as in Ready: the departing reader resets the fade
    // fields.
    if (n > 0) ArmFadeIn(n);
    return Start(file, offset, tone, samples);
}

// Called by whichever thread won the change from prepare to play. A pause asked for during
// preparation was only noted in m_blPaused; it reaches the voice here, or is dropped if the sound
// does not allow pausing.
void CvoSound2Stream::StartVoice() {
    const voSINT32 v = m_nReqID;
    if (v < 0) return;
    klarCoreVoicePlay(v);
    if (!m_blPauseEnable && !m_blPauseFlagIgnore)
        m_blPaused = false;
    else if (m_blPaused)
        klarCoreVoicePause(v, true);
}

voSINT32 CvoSound2Stream::Go() {
    // A go before the first block is queued leaves the start to the reader.
    const bool waited = m_blReadyWait.exchange(false);
    if (waited && m_blReady) {
        // Go and the reader may both get this far. The exchange lets just one of them succeed, so
        // the voice is started once.
        int expect = STATUS_PREPARE;
        if (m_nStatus.compare_exchange_strong(expect, STATUS_PLAY)) StartVoice();
    }
    return VOD_SOUND2_OK;
}

voSINT32 CvoSound2Stream::FadeGo(voSINT32 ms) {
    const voSINT32 n = Blocks(ms);
    if (m_blReadyWait && n > 0) {
        ArmFadeIn(n);
        // The voice still has the level it was prepared with, and the core
        // takes a new one only after a block: without this the fade-in
        // would open with a block or two at full level.
        ApplyVolume();
    }
    return Go();
}

// Ends the sound at once, cancelling a fade first. Unlike StopAsync, it reports an error if
// nothing is playing.
voSINT32 CvoSound2Stream::Stop() {
    if (m_nStatus == STATUS_IDLE) {
        Fail(VOD_SOUND2_ERROR_STREAM_NOT_PLAY);
        return VOD_SOUND2_ERROR_STREAM_NOT_PLAY;
    }
    m_fFadeProgVol = 1;
    m_nFadeMode = 0;
    m_nFadeFrameCnt = 0;
    m_fFadeFrameVol = 0;
    return StopAsync();
}

// Asks for the stop without waiting for the reader, so the core's callbacks can use it. It does
// nothing on an idle stream.
voSINT32 CvoSound2Stream::StopAsync() {
    int st = m_nStatus;
    // A failed exchange reloads st, so the loop ends when this call has made the change or another
    // thread has. After a success st still holds the old state, and thus only the call that made
    // the change runs the block below.
    while ((st == STATUS_PREPARE || st == STATUS_PLAY) && !m_nStatus.compare_exchange_weak(st, STATUS_STOP)) {
    }
    if (st == STATUS_PREPARE || st == STATUS_PLAY) {
        const voSINT32 v = m_nReqID;
        if (v >= 0) klarCoreVoiceStop(v);
        StopThread();
        const voSINT32 fd = m_File;
        VOS_SOUND2_FILE_CANCEL_FUNC cancel = voSound2GetFileCancelFunc();
        // The reader may be blocked inside a file call, where a signal does not reach it.
        if (fd >= 0 && cancel) cancel(fd);
    }
    if (m_nStatus == STATUS_STOP) {
        // The reader tests its condition and goes to sleep under this mutex, so signalling under
        // it cannot fall between the two.
        m_Mutex.Lock();
        m_Cond.Signal();
        m_Mutex.Unlock();
    }
    return VOD_SOUND2_OK;
}

// Blocks until the reader has gone and, for up to 2000 sleeps of 1 ms, until the core has let the
// voice go. It must not be called from the stream's callbacks, which run on the thread that has to
// release the voice.
voSINT32 CvoSound2Stream::StopSync() {
    StopAsync();
    WaitUntilIdle(false);
    WaitReaderGone();
    // The voice number stays set after a playback. The unique id tells that use of the voice from
    // a later one.
    const voSINT32 v = m_nReqID;
    if (v >= 0) {
        // The core lets the voice go on its next block; without blocks
        // (no mixing thread) this does not wait for ever.
        for (int i = 0; i < 2000 && !klarCoreVoiceIsReleased(v, m_nUniqueID); ++i)
            voSound2SleepMicroseconds(1000);
    }
    return VOD_SOUND2_OK;
}

voSINT32 CvoSound2Stream::FadeOut(voSINT32 ms) {
    const int st = m_nStatus;
    if (st == STATUS_IDLE) return VOD_SOUND2_ERROR_STREAM_NOT_PLAY;
    const voSINT32 n = Blocks(ms);
    // Fades advance only while the voice plays unpaused, so in other cases a fade-out would not
    // end and the stream is stopped directly.
    if (st == STATUS_PLAY && n > 0 && !m_blPaused) {
        if (m_nFadeMode == 2) return VOD_SOUND2_NG;
        m_nFadeMode = 0;
        // Starts from the level reached so far: a fade-in caught at 0.5 and faded out over 10
        // blocks falls by 0.05 per block.
        m_fFadeFrameVol = -m_fFadeProgVol / float(n);
        m_nFadeFrameCnt = n;
        m_nFadeMode = 2;
        return VOD_SOUND2_OK;
    }
    return StopAsync();
}

// Takes a linear volume but moves in even dB steps: from 0 to -30 dB over 10 blocks is -3 dB per
// block. A running fade-out is not replaced, since it ends in a stop.
voSINT32 CvoSound2Stream::Fade(voFLOAT volume, voSINT32 ms) {
    if (m_nStatus == STATUS_IDLE) {
        Fail(VOD_SOUND2_NG);
        return VOD_SOUND2_NG;
    }
    const voSINT32 n = Blocks(ms);
    if (n < 1) {
        m_fVol = VolToDb(volume);
        ApplyVolume();
        return VOD_SOUND2_OK;
    }
    if (m_nFadeMode == 2) return VOD_SOUND2_NG;
    if (m_nFadeMode != 0 || m_nFadeFrameCnt != 0) {
        m_nFadeFrameCnt = 0;  // the block step leaves the fade alone while it is folded in
        // A half-done fade-in is turned into dB and added to the stream volume, so the level does
        // not jump when the program volume goes back to 1.
        m_fVol = m_fVol + VolToDb(m_fFadeProgVol);
        m_fFadeProgVol = 1;
    }
    m_nFadeMode = 3;
    m_fFadeFrameVol = (VolToDb(volume) - m_fVol) / float(n);
    m_nFadeFrameCnt = n;
    return VOD_SOUND2_OK;
}

// Freezes the level where the fade had brought it. A stopped fade-out therefore plays on at the
// reduced volume and no longer ends the stream.
voSINT32 CvoSound2Stream::FadeStop() {
    m_nFadeFrameCnt = 0;
    m_nFadeMode = 0;
    m_fFadeFrameVol = 0;
    return VOD_SOUND2_OK;
}

voSINT32 CvoSound2Stream::SetPause(bool paused) {
    if ((m_blPauseEnable || m_blPauseFlagIgnore) && paused != m_blPaused) {
        m_blPaused = paused;
        const voSINT32 v = m_nReqID;
        // Before play there is only the flag; StartVoice applies it when the voice starts.
        if (m_nStatus == STATUS_PLAY && v >= 0) klarCoreVoicePause(v, paused);
    }
    return VOD_SOUND2_OK;
}

// Moving the play position is refused in every state; a start position is given to Start as a
// sample count.
voSINT32 CvoSound2Stream::SetPlayCursor(voUINT32) {
    Fail(VOD_SOUND2_NG);
    return VOD_SOUND2_NG;
}

voSINT32 CvoSound2Stream::Quit() {
    // Must come before the frees: the reader writes to these buffers and the core reads the ring.
    // The pointers are then cleared, so Allocate can be called again.
    StopSync();
    voSound2MemFree(m_pCachedHeaderBuffer);
    voSound2MemFree(m_pBuffer);
    voSound2MemFree(m_pReadBuffer);
    m_pCachedHeaderBuffer = m_pBuffer = m_pReadBuffer = nullptr;
    return VOD_SOUND2_OK;
}

// ---------------------------------------------------------------- levels

voSINT32 CvoSound2Stream::SetVolume(voFLOAT db) {
    // Already in dB, unlike the linear volume that Fade takes.
    m_fVol = db;
    ApplyVolume();
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2Stream::SetFxVolume(voFLOAT db) {
    m_fFxVol = db;
    ApplyVolume();
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2Stream::SetBus(voSINT32 bus) {
    m_nBusNo = bus;
    _voSound2StreamRefreshLevels();
    ApplyVolume();
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2Stream::SetFxBus(voSINT32 bus) {
    m_nFxBusNo = bus;
    _voSound2StreamRefreshLevels();
    ApplyVolume();
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2Stream::SetPan(voFLOAT degrees) {
    m_fPan = degrees;
    ComputePan();
    // Only the gains are computed here. The next block callback hands them to the voice.
    m_blPanUpdate = true;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2Stream::SetPitch(voSINT32 cents) {
    // 1200 cents are an octave, so 100 cents give a pitch factor of 2^(1/12), about 1.059.
    m_fPitch = float(cents);
    m_blPitchUpdate = true;
    return VOD_SOUND2_OK;
}
// Sets how loud source channel ch is on each of the six speakers, limited to 0 to 1. Speakers
// beyond count get 0.
voSINT32 CvoSound2Stream::SetSpeakerVolumeCh(const voFLOAT* gains, voSINT32 count, voSINT32 ch) {
    if (!gains || ch < 0 || ch > 5) {
        Fail(VOD_SOUND2_NG);
        return VOD_SOUND2_NG;
    }
    for (voSINT32 i = 0; i < 6; ++i) {
        const voFLOAT g = i < count ? gains[i] : 0.0f;
        m_fSpeakerVol[ch][i] = g < 0 ? 0.0f : g > 1 ? 1.0f : g;
    }
    // From now on ApplyPan uses this table for all channels in place of the panner, so each
    // channel of the sound needs its own call.
    m_bSpeakerVol = true;
    m_blPanUpdate = true;
    return VOD_SOUND2_OK;
}
void CvoSound2Stream::SetCallback(VOS_SOUND2_STREAM_CALLBACK f, void* arg) {
    // Stored before the function, so the mixing thread does not meet a new function without its
    // argument.
    m_pCallbackArg = arg;
    m_pCallbackFunc = f;
}
void CvoSound2Stream::SetLoopCallback(VOS_SOUND2_STREAM_CALLBACK f, void* arg) {
    m_pLoopCallbackArg = arg;
    m_pLoopCallbackFunc = f;
}

// The panner's gains of every speaker position at the stream's angle, taken on
// the main thread (the panner's settings belong to it).
void CvoSound2Stream::MainStep() {
    if (m_nStatus == STATUS_IDLE) return;
    // The tone's own angle, width and centre arrive with the header on the reader thread.
    // Comparing the inputs picks up that change here and skips the panner when nothing moved.
    const voFLOAT in[3] = {m_fPan + m_fDataSheetPan, m_fDataSheetStereoWide, m_fCenter};
    if (std::memcmp(in, m_fPanInput, sizeof in) == 0) return;
    ComputePan();
    m_blPanUpdate = true;
}

// Fills one row of speaker gains per source position. Rows are by position and not by channel, so
// they can be computed before the channel count is known.
void CvoSound2Stream::ComputePan() {
    const voFLOAT base = m_fPan + m_fDataSheetPan, wide = m_fDataSheetStereoWide, center = m_fCenter;
    for (int pos = 0; pos < 6; ++pos) {
        VOS_SOUND2_SURROUND_PARAM g = {};
        if (pos == 3) {
            g.fVolume[3] = 1.0f;  // LFE goes to the LFE speaker alone
        } else {
            voFLOAT a = base + s_fDefaultAngle[pos];
            // Widening moves the front pair apart: with angle 0 and width 10, left goes to -40 and
            // right to 40 degrees.
            if (pos == 0) a -= wide;
            if (pos == 1) a += wide;
            voSound2_3DGetSurroundVolume(a, 1.0f, center, &g);
        }
        for (int s = 0; s < 6; ++s) m_fPanGain[pos][s] = g.fVolume[s];
    }
    m_fPanInput[0] = base;
    m_fPanInput[1] = wide;
    m_fPanInput[2] = center;
}

// Adds up the levels in dB and gives the voice one linear gain. It runs on control threads as well
// as in each block, and does nothing without a voice.
void CvoSound2Stream::ApplyVolume() {
    const voSINT32 v = m_nReqID;
    if (m_nStatus == STATUS_IDLE || v < 0) return;
    // Fade, stream volume and the tone's own volume, without the bus; GetDecibelForComp reports
    // this sum.
    const voFLOAT comp = VolToDb(m_fFadeProgVol) + m_fVol + m_fDataSheetVol;
    m_fDecibelForComp = comp;
    voFLOAT busDb = 0, vol = 0;
    if (_voSound2StreamBusDb(m_nBusNo, &busDb)) {
        // With the bus at 0 dB, a sum of -12 and a headroom of 8 this is -20 dB, a gain of 0.1. A
        // bus that is not found leaves the voice silent.
        vol = DbToGain(busDb + comp - _voSound2StreamGetLevels().fHeadRoom);
        if (vol > 1) vol = 1;
    }
    klarCoreVoiceSetVolume(v, vol);
    m_fSetVol = vol;
    voFLOAT fxDb = 0, fx = 0;
    const voFLOAT zero = _voSound2StreamGetLevels().fZero;
    // The effect send has its own levels and does not follow the fade, but it is cut when the
    // direct sound is silent.
    if (_voSound2StreamFxBusDb(m_nFxBusNo, &fxDb) && m_fFxVol > zero && vol > 0)
        fx = DbToGain(fxDb + m_fFxVol + m_fDataSheetFxVol);
    klarCoreVoiceSetFxVolume(v, fx);
}

// Picks each channel's row through the channel map. In a four-channel sound, channel 2 maps to
// position 4, the left surround.
void CvoSound2Stream::ApplyPan() {
    const voSINT32 v = m_nReqID;
    const voUINT32 ch = m_nChannels;
    if (v < 0 || ch < 1 || ch > 6) return;
    for (voUINT32 c = 0; c < ch; ++c) {
        float g[6];
        for (int s = 0; s < 6; ++s)
            g[s] =
                m_bSpeakerVol ? m_fSpeakerVol[c][s].load() : m_fPanGain[s_nChannelMap[ch - 1][c]][s].load();
        klarCoreVoiceSetSpeakerVolumeChannel(v, g, 6, voSINT32(c));
    }
}

// ---------------------------------------------------------------- queries

voSINT32 CvoSound2Stream::GetStatus() const {
    const int st = m_nStatus;
    if (st == STATUS_IDLE) return STATUS_IDLE;
    const voSINT32 v = m_nReqID;
    if (v >= 0 && klarCoreVoiceIsPaused(v)) return STATUS_PAUSE;
    // Ready is not a stored state: it is a preparing stream whose first data is queued and which
    // still waits for Go.
    if (st == STATUS_PREPARE && m_blReadyWait && m_blReady) return STATUS_READY;
    return st;
}
bool CvoSound2Stream::IsPaused() const {
    const voSINT32 v = m_nReqID;
    return m_nStatus != STATUS_IDLE && v >= 0 && klarCoreVoiceIsPaused(v);
}
voUINT32 CvoSound2Stream::GetTotalTime() const {
    const voUINT32 rate = m_nSamplesPerSec;
    // Counts whole samples per millisecond: at 48000 Hz that is 48, so 96000 samples are 2000 ms.
    // A rate below 1000, or none read yet, gives 0 instead of a division by zero.
    return rate / 1000 ? m_nTotalSamples / (rate / 1000) : 0;
}
voUINT32 CvoSound2Stream::GetPlaySamples() const {
    const voSINT32 v = m_nReqID;
    return m_nStatus == STATUS_IDLE || v < 0 ? 0 : klarCoreVoiceGetPlaySamples(v);
}
voUINT32 CvoSound2Stream::GetPlayTime() const {
    const voUINT32 rate = m_nSamplesPerSec;
    return rate / 1000 ? GetPlaySamples() / (rate / 1000) : 0;
}
voUINT32 CvoSound2Stream::GetBufferedSize() const {
    const int st = m_nStatus;
    if (st == STATUS_IDLE) return 0;
    if (st == STATUS_PREPARE) return m_nPrepareCursor;
    const voSINT32 v = m_nReqID;
    if (v < 0) return 0;
    const voUINT32 room = klarCoreVoiceGetWritableStreamDataSize(v);
    // The ring size less the free room. The comparison keeps the unsigned result from wrapping
    // below 0.
    return room < m_nBufferSize ? m_nBufferSize - room : 0;
}
voUINT32 CvoSound2Stream::GetBufferedSamples() const {
    const voUINT32 ba = m_nBlockAlign;
    // Multiplied in 64 bits before the division, so that large buffers do not overflow.
    return ba ? voUINT32(uint64_t(GetBufferedSize()) * m_nSamplesPerBlock / ba) : 0;
}
voUINT32 CvoSound2Stream::GetBufferedTime() const {
    const voUINT32 rate = m_nSamplesPerSec;
    return rate / 1000 ? GetBufferedSamples() / (rate / 1000) : 0;
}
voSINT32 CvoSound2Stream::GetDecibelForComp(voFLOAT* out) const {
    if (!out || m_nStatus != STATUS_PLAY) return VOD_SOUND2_NG;
    *out = m_fDecibelForComp;
    return VOD_SOUND2_OK;
}

// Runs the reader in a mode that stops after the bank header, and joins it, so the call blocks for
// the file access. It needs an idle stream and the buffers from Allocate.
voSINT32 CvoSound2Stream::GetToneNum(const char* file, voUINT32 offset) {
    if (m_nStatus != STATUS_IDLE) {
        Fail(VOD_SOUND2_NG);
        return VOD_SOUND2_NG;
    }
    if (!file || std::strlen(file) >= sizeof m_pszFilename) {
        Fail(VOD_SOUND2_ERROR_STREAM_FILENAME_LENGTH_OVER);
        return 0;
    }
    if (!m_pCachedHeaderBuffer) {
        Fail(VOD_SOUND2_ERROR_STREAM_BUFFER_SIZE_ERROR);
        return 0;
    }
    // A detached reader from the last playback may still be returning, and the thread object is
    // about to be used again.
    WaitReaderGone();
    m_nStatus = STATUS_PREPARE;
    std::snprintf(m_pszFilename, sizeof m_pszFilename, "%s", file);
    m_nOffset = offset;
    m_blVbk = true;
    m_nToneNo = 0;
    m_nToneNum = 0;
    m_blToneNumCheck = true;
    InvalidateThreadId();
    SetThreadPriority(ms_nPriority);
    if (ResumeThread() != 0) {
        m_nStatus = STATUS_IDLE;
        Fail(VOD_SOUND2_ERROR_STREAM_THREAD_CREATE_FAILED);
        return VOD_SOUND2_ERROR_STREAM_THREAD_CREATE_FAILED;
    }
    // Joined and not detached, so m_bReaderStarted stays false and no later call waits for this
    // thread.
    JoinThread();
    m_blToneNumCheck = false;
    return m_nToneNum;
}

// ---------------------------------------------------------------- reader thread

bool CvoSound2Stream::ReadAt(int64_t pos, void* buf, int64_t size) {
    VOS_SOUND2_FILE_SEEK_FUNC seek = voSound2GetFileSeekFunc();
    VOS_SOUND2_FILE_READ_FUNC read = voSound2GetFileReadFunc();
    if (!seek || !read || seek(m_File, pos) != pos) return false;
    // A short read counts as a failure; the caller has already cut the size to what the sound
    // still holds.
    return read(m_File, buf, size) == size;
}

void CvoSound2Stream::CloseFile() {
    // The number is withdrawn before the close, so a StopAsync that looks afterwards finds no file
    // to cancel, and a second call closes nothing.
    const voSINT32 fd = m_File.exchange(-1);
    VOS_SOUND2_FILE_CLOSE_FUNC close = voSound2GetFileCloseFunc();
    if (fd >= 0 && close) close(fd);
}

// The way out when playback never began. It keeps the caller's volume, pan and pitch, which
// Neutral would reset. Idle is set last, since another start may follow at once; m_IdleCond is not
// signalled, so a waiter sees it at its next timed wake.
void CvoSound2Stream::CommonExit() {
    m_blReadyWait = false;
    m_nFadeMode = 0;
    m_nFadeFrameCnt = 0;
    m_fFadeFrameVol = 0;
    m_fFadeProgVol = 1;
    m_nStatus = STATUS_IDLE;
}

// Values for a sound that has no tone data of its own.
void CvoSound2Stream::ToneNeutral() {
    m_fDataSheetVol = 0;
    m_fDataSheetPan = 0;
    m_fDataSheetPitch = 0;
    m_fDataSheetStereoWide = 0;
    m_fCenter = 0;
    m_fDataSheetFxVol = -90;
    m_fDataSheetLowPass = m_fDataSheetHighPass = 1;
}

// The reader calls this after a playback, so volume, pan, pitch and effect volume set by the
// caller last for one playback only.
void CvoSound2Stream::Neutral() {
    m_blReadyWait = false;
    m_blPaused = false;
    m_nFadeMode = 0;
    m_nFadeFrameCnt = 0;
    m_fFadeFrameVol = 0;
    m_fFadeProgVol = 1;
    m_fVol = 0;
    m_fPan = 0;
    m_fPitch = 0;
    m_bSpeakerVol = false;
    m_fFxVol = -90;
    m_fSetVol = 1;
    ToneNeutral();
}

// The reader thread from open to idle. Before each long step it checks for a stop, and a failure
// caused by a stop is not recorded as an error.
void* CvoSound2Stream::Run(void*) {
    // The text may stand anywhere in the path, and only these two spellings count.
    const bool keyed = std::strstr(m_pszFilename, ".edat") || std::strstr(m_pszFilename, ".EDAT");
    VOS_SOUND2_FILE_OPEN_FUNC open = voSound2GetFileOpenFunc();
    const voSINT32 fd = open ? open(m_pszFilename, keyed ? m_pKey : nullptr) : -1;
    if (fd < 0) {
        if (!IsStopReserved()) Fail(VOD_SOUND2_ERROR_STREAM_FILE_NOT_OPEN);
        CommonExit();
        return nullptr;
    }
    m_File = fd;
    // A stop that came before m_File was set found nothing to cancel, so it has to be noticed
    // here.
    if (IsStopReserved()) {
        CloseFile();
        CommonExit();
        return nullptr;
    }
    auto failRead = [this](voSINT32 e) {
        CloseFile();
        if (!IsStopReserved()) Fail(e);
        CommonExit();
        return nullptr;
    };

    uint32_t recordOffset = 0;
    if (m_blVbk) {
        VOS_SOUND2_FILE_SEEK_FUNC seek = voSound2GetFileSeekFunc();
        VOS_SOUND2_FILE_READ_FUNC read = voSound2GetFileReadFunc();
        int64_t got = 0;
        if (seek && read && seek(fd, m_nOffset) == int64_t(m_nOffset))
            got = read(fd, m_pCachedHeaderBuffer, m_nBankHeaderBufferSize);
        if (got <= 0 || IsStopReserved()) return failRead(VOD_SOUND2_ERROR_STREAM_READ_FAILED);
        const uint8_t* h = m_pCachedHeaderBuffer;
        // Puts the value together byte by byte, so neither alignment nor the machine's byte order
        // matters: bytes 10 02 00 00 (hex) give 0x210.
        auto le32 = [h](uint32_t at) {
            return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
                   uint32_t(h[at + 3]) << 24;
        };
        // A bank shorter than its fixed header holds no tone.
        const uint32_t toneNum = got >= 32 ? le32(12) : 0;
        m_nToneNum = voSINT32(toneNum > 0x7FFFFFFFu ? 0x7FFFFFFFu : toneNum);
        // The offset table follows the 32-byte header: tone 3 has its entry at byte 44.
        const uint64_t entry = 32 + 4ull * uint32_t(m_nToneNo);
        // The entry must belong to the bank, fit in the cache buffer and lie within the bytes
        // really read. When only counting, a bank without tones is no error.
        if (uint32_t(m_nToneNo) >= toneNum || uint32_t(m_nToneNo) >= (m_nBankHeaderBufferSize - 32) / 4 ||
            entry + 4 > uint64_t(got))
            return failRead(m_blToneNumCheck ? VOD_SOUND2_OK : VOD_SOUND2_ERROR_STREAM_INVALID_TONE_NO);
        m_nBankHeaderSize = le32(16);
        recordOffset = le32(uint32_t(entry));
    }
    // Counting needs no voice and no sound header, so it ends here.
    if (m_blToneNumCheck) {
        CloseFile();
        m_nLastError = 0;
        CommonExit();
        return nullptr;
    }

    // The header block; a file shorter than the block is read as far as it goes.
    {
        // Zeroed first, so whatever a short file does not fill reads as 0.
        uint8_t block[VOD_SOUND2_STREAM_HEADER_SIZE] = {};
        VOS_SOUND2_FILE_SEEK_FUNC seek = voSound2GetFileSeekFunc();
        VOS_SOUND2_FILE_READ_FUNC read = voSound2GetFileReadFunc();
        const int64_t at = int64_t(m_nOffset) + recordOffset;
        int64_t got = 0;
        if (seek && read && seek(fd, at) == at) got = read(fd, block, sizeof block);
        if (got <= 0 || IsStopReserved()) return failRead(VOD_SOUND2_ERROR_STREAM_READ_FAILED);

        const int32_t voice = klarCoreAcquireVoice();
        if (voice < 0) {
            CloseFile();
            CommonExit();
            return nullptr;
        }
        // Stored before m_nReqID, because other threads test that one first and then use the pair.
        m_nUniqueID = klarCoreVoiceGetUniqueID(voice);
        m_nReqID = voice;

        voSINT32 r = _voSound2StreamReadHeader(block, m_blVbk ? m_nBankHeaderSize : 0, &m_sFormat);
        const stVoSound2StreamFormat& f = m_sFormat;
        // Whole blocks in every read and in the ring, as the codecs take them.
        const voUINT32 ba = f.nBlockAlign ? f.nBlockAlign : 1;
        // With 192-byte blocks a ring of 262144 bytes is used up to 262080, so no block is split
        // at its end.
        const voUINT32 ring = m_nBufferSize / ba * ba;
        // A buffer smaller than one block rounds down to 0, and the reader would then never
        // advance.
        if (r == VOD_SOUND2_OK && (m_nReadBufferSize / ba == 0 || ring == 0))
            r = VOD_SOUND2_ERROR_STREAM_BUFFER_SIZE_ERROR;
        if (r == VOD_SOUND2_OK &&
            klarCoreVoiceSubmitStreamBuffer(voice, f.nFormat, f.header, f.nHeaderSize, m_pBuffer, ring) != 0)
            r = VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
        // From here on a voice is held, so this exit has to release it and withdraw its number,
        // besides closing the file.
        if (r != VOD_SOUND2_OK || IsStopReserved()) {
            CloseFile();
            klarCoreReleaseVoice(voice);
            m_nReqID = -1;
            m_nUniqueID = 0;
            if (!IsStopReserved()) Fail(r);
            CommonExit();
            return nullptr;
        }
        m_nChannels = f.nChannels;
        m_nSamplesPerSec = f.nSamplesPerSec;
        m_nDataLength = f.nDataLength;
        m_nDataAddr = f.nDataAddr;
        m_nLoopStart = f.nLoopStart;
        m_nLoopLength = f.nLoopLength;
        m_nFormat = f.nFormat;
        m_nBlockAlign = f.nBlockAlign;
        m_nSamplesPerBlock = f.nSamplesPerBlock;
        m_nTotalSamples = f.nTotalSamples;
        m_nType3D = f.nType3D;
        if (f.blTone) {
            m_fDataSheetVol = f.fVol;
            m_fDataSheetPitch = f.fPitch;
            m_fDataSheetPan = f.fPan;
            m_fDataSheetStereoWide = f.fStereoWide;
            m_fCenter = f.fCenter;
            m_fDataSheetLowPass = f.fLowPass;
            m_fDataSheetHighPass = f.fHighPass;
            // The tone's own buses replace whatever was set before the header was read.
            m_nBusNo = f.nOutBus;
            m_nFxBusNo = f.nFxBus;
            m_fDataSheetFxVol = f.fFxVol;
            if (f.nFlag & 2) klarCoreVoiceSetBgm(voice, true);
            // Without bit 0 SetPause has no effect on this sound, unless m_blPauseFlagIgnore is
            // set.
            if (!(f.nFlag & 1)) m_blPauseEnable = false;
        } else {
            ToneNeutral();
            m_nBusNo = 0;
            m_nFxBusNo = 0;
        }
        const voUINT32 spb = f.nSamplesPerBlock;
        // Rounded down to a whole block: with 256 samples and 192 bytes per block, sample 1000
        // gives byte 576, and the sound starts at sample 768.
        m_nReadCursor = voUINT32(uint64_t(m_nOffsetSamples / spb) * f.nBlockAlign);
        if (m_nReadCursor >= f.nDataLength)
            m_nReadCursor = 0;  // a start beyond the sound plays it from the top
        m_nPrepareCursor = m_nReadCursor;
    }

    // The tone's angle came with the header; the panner belongs to the main
    // thread, which takes it in at its next step (MainStep).
    klarCoreVoiceSetFxBus(m_nReqID, m_nFxBusNo);
    // Level, gains and pitch go to the voice before it can play, so its first block is already
    // right.
    ApplyVolume();
    m_blPanUpdate = true;
    m_blPitchUpdate = true;
    ApplyPan();
    klarCoreVoiceSetPitch(m_nReqID, std::exp2((m_fPitch + m_fDataSheetPitch) / 1200.0f));
    m_blPanUpdate = false;
    m_blPitchUpdate = false;
    // Set after the values above, since BlockCallback uses them from the mixing thread.
    klarCoreVoiceSetCallback(m_nReqID, &BlockCallback, this);
    klarCoreVoiceSetFinishCallback(m_nReqID, &FinishCallback, this);
    klarCoreVoiceSetLoopCallback(m_nReqID, &LoopCallback, this);

    const voSINT32 voice = m_nReqID;
    const voUINT32 ba = m_nBlockAlign;
    const voUINT32 readSize = m_nReadBufferSize / ba * ba;
    const voUINT32 dataLength = m_nDataLength;
    // Each round reads one piece, waits until the ring has room for it and queues it. The first
    // queued piece also starts the voice, unless the stream was prepared with Ready and waits for
    // Go.
    while (!IsStopReserved()) {
        voUINT32 size = readSize;
        if (dataLength - m_nReadCursor < size) size = dataLength - m_nReadCursor;
        // Added up in 64 bits. The data address counts from the start of the sound or bank, hence
        // the file offset on top.
        const int64_t at = int64_t(m_nReadCursor) + m_nDataAddr + m_nOffset;
        if (!ReadAt(at, m_pReadBuffer, size)) {
            if (!IsStopReserved()) Fail(VOD_SOUND2_ERROR_STREAM_READ_FAILED);
            break;
        }
        m_nReadCursor += size;
        m_nAddCursor = size;
        m_nAddSize = size;
        m_nReadFlag = READFLAG_NORMAL;
        if (m_nReadCursor >= dataLength) {
            // A non-zero loop length sends the cursor back to the loop start, so a looped sound is
            // read until it is stopped. Otherwise this was the last piece.
            if (m_nLoopLength != 0) {
                m_nReadFlag = READFLAG_LOOP;
                m_nReadCursor = m_nLoopStart;
            } else {
                m_nReadFlag = READFLAG_END;
            }
        }
        // Held from the test to the wait, so the signal from BlockCallback or StopAsync cannot
        // slip in between.
        m_Mutex.Lock();
        while (klarCoreVoiceGetWritableStreamDataSize(voice) < m_nAddSize && !IsStopReserved()) m_Cond.Wait();
        m_Mutex.Unlock();
        if (IsStopReserved()) break;
        klarCoreVoiceAddStreamData(voice, m_pReadBuffer, size,
                                   m_nReadFlag == READFLAG_END    ? 2u
                                   : m_nReadFlag == READFLAG_LOOP ? 1u
                                                                  : 0u);
        m_nPrepareCursor = m_nReadCursor;
        // Set before m_blReadyWait is read, while Go clears that flag before it reads this one.
        // Whichever comes second sees the other's change and starts the voice, so the start is not
        // lost.
        m_blReady = true;
        if (!m_blReadyWait) {
            int expect = STATUS_PREPARE;
            if (m_nStatus.compare_exchange_strong(expect, STATUS_PLAY)) StartVoice();
        }
        m_nAddCursor = 0;
        if (m_nReadFlag == READFLAG_END) break;
    }
    // All reading is over, while the queued data may still be playing.
    CloseFile();
    // The reader stays to look after the voice until a stop comes from FinishCallback, a finished
    // fade-out or a caller.
    m_Mutex.Lock();
    while (!IsStopReserved()) m_Cond.Wait();
    m_Mutex.Unlock();
    klarCoreReleaseVoice(voice);
    // The ring is the next playback's: the core lets the voice go on its next
    // block, and until then it may still read the ring. (Bounded, for a core
    // whose blocks are stepped by hand.)
    const voUINT32 uid = m_nUniqueID;
    for (int i = 0; i < 200 && !klarCoreVoiceIsReleased(voice, uid); ++i) voSound2SleepMicroseconds(1000);
    // Done before the status turns idle; afterwards these resets could wipe out settings made for
    // the next playback.
    Neutral();
    // Status and signal change under the mutex that WaitUntilIdle holds while it tests, so it
    // cannot miss the wake-up.
    m_Mutex.Lock();
    m_nStatus = STATUS_IDLE;
    m_IdleCond.Signal();
    m_Mutex.Unlock();
    return nullptr;
}

// ---------------------------------------------------------------- core callbacks (mixing thread)

int CvoSound2Stream::BlockCallback(void* arg, uint32_t, uint32_t) {
    // Runs on the mixing thread for each block, so it steps and signals but does not wait for the
    // reader.
    CvoSound2Stream& s = *static_cast<CvoSound2Stream*>(arg);
    if (s.m_nReqID < 0) return 0;
    // A stream waiting for Go or paused uses up none of its fade.
    if (s.m_nFadeFrameCnt > 0 && !s.m_blReadyWait && !s.m_blPaused) {
        const voSINT32 left = s.m_nFadeFrameCnt - 1;
        // Mode 3 moves the stream volume in dB, while fade-in (1) and fade-out (2) move the linear
        // program volume.
        if (s.m_nFadeMode == 3)
            s.m_fVol = s.m_fVol + s.m_fFadeFrameVol;
        else
            s.m_fFadeProgVol = s.m_fFadeProgVol + s.m_fFadeFrameVol;
        s.m_nFadeFrameCnt = left;
        if (left == 0) {
            const voSINT32 mode = s.m_nFadeMode.exchange(0);
            s.m_fFadeFrameVol = 0;
            // Set exactly, since n additions of 1/n may not add up to 1.
            if (mode == 1) s.m_fFadeProgVol = 1;
            if (mode == 2) {
                // The fade-out has reached silence, and the voice is now being stopped, so no more
                // levels are applied.
                s.StopAsync();
                return 0;
            }
        }
    }
    // Applied in every block, so a changed bus level or fade step is heard without a further call.
    s.ApplyVolume();
    // The flag is cleared before the gains are applied, so a SetPan that arrives meanwhile raises
    // it again for the next block.
    if (s.m_blPanUpdate.exchange(false)) s.ApplyPan();
    if (s.m_blPitchUpdate.exchange(false))
        klarCoreVoiceSetPitch(s.m_nReqID, std::exp2((s.m_fPitch + s.m_fDataSheetPitch) / 1200.0f));
    // Wakes the reader only when its pending piece fits; a smaller room would just send it back to
    // sleep.
    if (klarCoreVoiceGetWritableStreamDataSize(s.m_nReqID) >= s.m_nAddSize) {
        s.m_Mutex.Lock();
        s.m_Cond.Signal();
        s.m_Mutex.Unlock();
    }
    return 0;
}

int CvoSound2Stream::FinishCallback(void* arg, uint32_t, uint32_t) {
    CvoSound2Stream& s = *static_cast<CvoSound2Stream*>(arg);
    // The stop comes first, so the user's function finds the stream already stopping, though not
    // yet idle. That function runs on the mixing thread and must not block or call StopSync.
    s.StopAsync();
    s.m_blFinished = true;
    if (VOS_SOUND2_STREAM_CALLBACK f = s.m_pCallbackFunc) f(s.m_nNumber, s.m_pCallbackArg);
    return 0;
}

int CvoSound2Stream::LoopCallback(void* arg, uint32_t, uint32_t) {
    CvoSound2Stream& s = *static_cast<CvoSound2Stream*>(arg);
    // Also runs on the mixing thread, so the same limits hold for the user's function.
    if (VOS_SOUND2_STREAM_CALLBACK f = s.m_pLoopCallbackFunc) f(s.m_nNumber, s.m_pLoopCallbackArg);
    return 0;
}
