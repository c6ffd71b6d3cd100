// A streamed voice: a reader thread of its own reads a sound file (or one tone
// of a bank file) block by block into the ring of a sound core voice, and the
// stream applies the library's bus levels, pan, pitch and fades to that voice.
//
// Three threads meet here: the caller's (main thread), the reader of the
// current playback and the core's mixing thread, which runs the per-block,
// finish and loop callbacks (and so the caller's callbacks). m_Mutex guards
// only the reader's wait for ring room; every other shared field is a single
// atomic word. The mixing thread never reads the library's own tables: the
// main thread hands it the bus levels (VoSound2Stream.h) and the pan gains.
#pragma once

#include <atomic>
#include <cstdint>

#include "sound/CvoSound2StreamHeader.h"
#include "sound/CvoSound2Thread.h"
#include "sound/VoSound2Types.h"

typedef void (*VOS_SOUND2_STREAM_CALLBACK)(voSINT32 nStreamNo, void* pArg);

class CvoSound2Stream : public CvoSound2Thread {
public:
    enum {
        STATUS_IDLE = 0,
        STATUS_PREPARE = 1,
        STATUS_READY = 2,
        STATUS_PLAY = 3,
        STATUS_PAUSE = 4,
        STATUS_STOP = 5
    };
    enum { READFLAG_NORMAL = 0, READFLAG_END = 1, READFLAG_LOOP = 2 };

    CvoSound2Stream();
    ~CvoSound2Stream() override;

    void* Run(void* arg) override;

    // Set-up, once before the first start.
    voSINT32 SetBuffer(voUINT32 readSize, voUINT32 toneCount, voUINT32 packets);
    // VOD_SOUND2_NG when a buffer cannot be had (nothing is kept then).
    voSINT32 Allocate();
    void SetNumber(voSINT32 n) { m_nNumber = n; }

    // Playback. tone < 0: the whole file at offset; otherwise tone of the bank at offset.
    voSINT32 Start(const char* file, voUINT32 offset, voSINT32 tone, voUINT32 samples);
    voSINT32 Ready(const char* file, voUINT32 offset, voSINT32 tone, voUINT32 samples);
    voSINT32 Go();
    voSINT32 FadeStart(const char* file, voUINT32 offset, voSINT32 tone, voSINT32 ms, voUINT32 samples);
    voSINT32 FadeGo(voSINT32 ms);
    voSINT32 Stop();
    voSINT32 StopAsync();
    voSINT32 StopSync();
    voSINT32 FadeOut(voSINT32 ms);
    voSINT32 Fade(voFLOAT volume, voSINT32 ms);
    voSINT32 FadeStop();
    voSINT32 SetPause(bool paused);
    void SetPauseFlagIgnore(voSINT32 flag) { m_blPauseFlagIgnore = flag == 1; }
    voSINT32 SetPlayCursor(voUINT32 sample);
    voSINT32 Quit();

    // Levels and position.
    voSINT32 SetVolume(voFLOAT db);
    voFLOAT GetVolume() const { return m_fVol; }
    voSINT32 SetFxVolume(voFLOAT db);
    voSINT32 SetBus(voSINT32 bus);
    voSINT32 SetFxBus(voSINT32 bus);
    voSINT32 GetBus() const { return m_nBusNo; }
    voSINT32 SetPan(voFLOAT degrees);
    voSINT32 SetPitch(voSINT32 cents);
    voSINT32 SetSpeakerVolume(const voFLOAT* gains, voSINT32 count) {
        return SetSpeakerVolumeCh(gains, count, 0);
    }
    voSINT32 SetSpeakerVolumeCh(const voFLOAT* gains, voSINT32 count, voSINT32 ch);
    void SetLowPassFilter(voFLOAT v) { m_fLowPass = v; }
    void SetHighPassFilter(voFLOAT v) { m_fHighPass = v; }
    void SetCallback(VOS_SOUND2_STREAM_CALLBACK f, void* arg);
    void SetLoopCallback(VOS_SOUND2_STREAM_CALLBACK f, void* arg);
    void SetKey(void* key) { m_pKey = key; }

    // Queries.
    voSINT32 GetStatus() const;
    bool IsPlaying() const { return m_nStatus != STATUS_IDLE; }
    bool IsReady() const { return m_blReady; }
    bool IsPaused() const;
    bool IsFinished() const { return m_blFinished; }
    voUINT32 GetTotalSamples() const { return m_nTotalSamples; }
    voUINT32 GetTotalTime() const;
    voUINT32 GetPlaySamples() const;
    voUINT32 GetPlayTime() const;
    voUINT32 GetBufferedSize() const;
    voUINT32 GetBufferedSamples() const;
    voUINT32 GetBufferedTime() const;
    voSINT32 GetDecibelForComp(voFLOAT* out) const;
    voSINT32 GetLastError() { return m_nLastError.exchange(0); }
    voSINT32 GetToneNum(const char* file, voUINT32 offset);
    voSINT32 Get3DParamNo() const { return m_nType3D; }

    // Main thread, every library step: takes in a new tone angle for the pan.
    void MainStep();

    static std::atomic<int> ms_nPriority;

private:
    static int BlockCallback(void* arg, uint32_t playSamples, uint32_t flag);
    static int FinishCallback(void* arg, uint32_t playSamples, uint32_t flag);
    static int LoopCallback(void* arg, uint32_t playSamples, uint32_t flag);

    voSINT32 Begin(const char* file);
    void WaitIdle();
    // Until the reader has left the stream idle: only while it is stopping,
    // or until idle whatever the state.
    void WaitUntilIdle(bool stopping);
    void Fail(voSINT32 e) { m_nLastError = e; }
    void CommonExit();
    void Neutral();
    void ToneNeutral();
    void StartVoice();
    void ApplyVolume();
    void ApplyPan();
    void ComputePan();
    bool ReadAt(int64_t pos, void* buf, int64_t size);
    void CloseFile();
    void WaitReaderGone();
    void ArmFadeIn(voSINT32 n);

    char m_pszFilename[256];
    std::atomic<voSINT32> m_File{-1};
    voUINT32 m_nOffset = 0, m_nOffsetSamples = 0;
    voSINT32 m_nToneNo = 0;
    std::atomic<voSINT32> m_nToneNum{0};
    bool m_blToneNumCheck = false;

    // Format; written by the reader before the voice plays, read by queries.
    std::atomic<voUINT32> m_nChannels{0}, m_nSamplesPerSec{0}, m_nDataLength{0}, m_nDataAddr{0},
        m_nLoopStart{0}, m_nLoopLength{0}, m_nFormat{0}, m_nBlockAlign{0}, m_nSamplesPerBlock{0},
        m_nTotalSamples{0};

    std::atomic<voFLOAT> m_fVol{0}, m_fDataSheetVol{0}, m_fFxVol{-90}, m_fDataSheetFxVol{-90}, m_fSetVol{1},
        m_fDecibelForComp{-90};
    std::atomic<voSINT32> m_nBusNo{0}, m_nFxBusNo{0};
    std::atomic<voFLOAT> m_fPan{0}, m_fDataSheetPan{0}, m_fDataSheetStereoWide{0}, m_fPitch{0},
        m_fDataSheetPitch{0}, m_fCenter{0};
    std::atomic<voFLOAT> m_fSpeakerVol[6][6];
    std::atomic<voSINT32> m_nType3D{0};
    std::atomic<bool> m_bSpeakerVol{false}, m_blPanUpdate{false}, m_blPitchUpdate{false};
    // The gains the next pan update sends, per source channel (6 speakers each).
    std::atomic<voFLOAT> m_fPanGain[6][6];
    voFLOAT m_fPanInput[3] = {};  // main thread only: the angle, spread and centre they were taken for

    uint8_t* m_pReadBuffer = nullptr;
    voUINT32 m_nReadBufferSize = 0;
    voUINT32 m_nReadCursor = 0;
    std::atomic<voUINT32> m_nPrepareCursor{0};  // the read cursor as the main thread sees it
    voUINT32 m_nAddCursor = 0;
    std::atomic<voUINT32> m_nAddSize{0};
    voSINT32 m_nReadFlag = READFLAG_NORMAL;
    uint8_t* m_pBuffer = nullptr;
    voUINT32 m_nBufferSize = 0;

    std::atomic<int> m_nStatus{STATUS_IDLE};
    std::atomic<bool> m_blReadyWait{false}, m_blReady{false}, m_blFinished{false}, m_blPaused{false};

    std::atomic<voSINT32> m_nFadeMode{0}, m_nFadeFrameCnt{0};
    std::atomic<voFLOAT> m_fFadeFrameVol{0}, m_fFadeProgVol{1};

    std::atomic<voSINT32> m_nReqID{-1};
    std::atomic<voUINT32> m_nUniqueID{0};

    CvoSound2Mutex m_Mutex;
    CvoSound2Cond m_Cond;
    CvoSound2Cond m_IdleCond;  // signalled by the reader as it leaves the stream idle

    std::atomic<bool> m_blVbk{false}, m_blPauseEnable{true}, m_blPauseFlagIgnore{false};

    voUINT32 m_nBankHeaderSize = 0;
    voUINT32 m_nBankHeaderBufferSize = 0;
    char m_szCachedFilename[256];
    uint8_t* m_pCachedHeaderBuffer = nullptr;

    std::atomic<voFLOAT> m_fLowPass{1}, m_fHighPass{1}, m_fDataSheetLowPass{1}, m_fDataSheetHighPass{1};

    std::atomic<VOS_SOUND2_STREAM_CALLBACK> m_pCallbackFunc{nullptr}, m_pLoopCallbackFunc{nullptr};
    std::atomic<void*> m_pCallbackArg{nullptr}, m_pLoopCallbackArg{nullptr};

    voSINT32 m_nNumber = -1;
    void* m_pKey = nullptr;
    std::atomic<voSINT32> m_nLastError{0};

    bool m_bReaderStarted = false;
    stVoSound2StreamFormat m_sFormat;  // the reader's own
};
