#include "audio/clAudioStreamManage.h"

#include "sound/VoSound2Stream.h"

namespace {
const char* const kBgmPath = "data/sound/jp/sample/BGM.vbk";
constexpr voUINT32 kReadBlock = 1764000;  // about 10 s of 16-bit stereo at 44.1 kHz
constexpr voUINT32 kRingBlocks = 2;
}  // namespace

using namespace nsAudio;

clAudioStreamManage::~clAudioStreamManage() { release(); }

void clAudioStreamManage::release() {
    if (voSound2StreamIsPlaying(m_nStream) == 1) {
        voSound2StreamStop(m_nStream);
        m_nCurrentTone = -1;
    }
    voSound2StreamQuit();
}

void clAudioStreamManage::initialize() {
    if (voSound2StreamInit(1) != VOD_SOUND2_OK) return;
    voSound2StreamSetBuffer(0, kReadBlock, 0, 0, 0, kRingBlocks);
    voSound2StreamAllocate();
}

void clAudioStreamManage::play(int tone, emSndCtrlType ctrl) {
    if (ctrl == SND_CTRL_KEEP && tone == m_nCurrentTone) return;
    if (voSound2StreamIsPlaying(m_nStream) == 1) voSound2StreamStop(m_nStream);
    m_nCurrentTone = tone;
    voSound2StreamStartEx(m_nStream, kBgmPath, 0, tone);
    voSound2StreamGetLastError(m_nStream);
}

void clAudioStreamManage::play(int tone, int time, emSndCtrlType ctrl) {
    if (ctrl == SND_CTRL_KEEP && tone == m_nCurrentTone) return;
    if (voSound2StreamIsPlaying(m_nStream) == 1) voSound2StreamStop(m_nStream);
    m_nCurrentTone = tone;
    voSound2StreamFadeStartEx(m_nStream, kBgmPath, 0, tone, time);
    voSound2StreamGetLastError(m_nStream);
}

int clAudioStreamManage::ready(int tone, emSndReadyType type) {
    if (voSound2StreamIsPlaying(m_nStream) == 1) voSound2StreamStop(m_nStream);
    m_bPrepared = true;
    m_bReady = false;
    m_eGoType = type;
    m_nCurrentTone = tone;
    voSound2StreamReadyEx(m_nStream, kBgmPath, 0, tone);
    return voSound2StreamGetLastError(m_nStream);
}

int clAudioStreamManage::go(int time) {
    if (m_bPrepared && m_bReady) {
        if (time > 0)
            voSound2StreamFadeGo(m_nStream, time);
        else
            voSound2StreamGo(m_nStream);
        voSound2StreamGetLastError(m_nStream);
        m_bPrepared = false;
        m_bReady = false;
    } else {
        // Not ready yet: the piece starts by itself, at once, when it is.
        m_eGoType = SND_READY_AUTO;
    }
    return 0;
}

int clAudioStreamManage::update() {
    if (m_bPrepared && !m_bReady) {
        m_bReady = voSound2StreamIsReady(m_nStream) == 1;
        if (m_bReady && m_eGoType == SND_READY_AUTO) {
            voSound2StreamGo(m_nStream);
            m_bPrepared = false;
            m_bReady = false;
        }
    }
    return voSound2StreamGetLastError(m_nStream);
}

void clAudioStreamManage::fadeOut(int time) { voSound2StreamFadeOut(m_nStream, time); }
void clAudioStreamManage::fadeIn(int time, float volume) { voSound2StreamFade(m_nStream, volume, time); }

bool clAudioStreamManage::isPlaying(int stream) const {
    const bool r = voSound2StreamIsPlaying(stream) == 1;
    voSound2StreamGetLastError(stream);
    return r;
}
bool clAudioStreamManage::isReady() const {
    const bool r = voSound2StreamIsReady(m_nStream) == 1;
    voSound2StreamGetLastError(m_nStream);
    return r;
}
bool clAudioStreamManage::isReadyWait() const {
    const bool r = voSound2StreamGetStatus(m_nStream) == 1;
    voSound2StreamGetLastError(m_nStream);
    return r;
}
bool clAudioStreamManage::isIdle() const {
    const bool r = voSound2StreamGetStatus(m_nStream) == 0;
    voSound2StreamGetLastError(m_nStream);
    return r;
}
void clAudioStreamManage::pause() { voSound2StreamSetPause(m_nStream, 1); }
void clAudioStreamManage::resume() { voSound2StreamSetPause(m_nStream, 0); }

int clAudioStreamManage::stop() {
    const int r = voSound2StreamStop(m_nStream);
    m_nCurrentTone = -1;
    return r;
}

int clAudioStreamManage::checkStreamError(const int* record) const {
    return record ? voSound2StreamGetLastError(*record) : VOD_SOUND2_NG;
}
