// The game's music: one library stream playing the pieces (tones) of
// data/sound/jp/sample/BGM.vbk, started at once, with a fade-in, or prepared
// ahead and started on a go or by itself once ready. Created by the sound
// start-up, stepped by clAudio::update(). Library results are fetched and
// dropped: a missing bank or a bad piece leaves the music silent.
#pragma once

#include "audio/SNDApi.h"

class clAudioStreamManage {
public:
    clAudioStreamManage() = default;
    ~clAudioStreamManage();
    clAudioStreamManage(const clAudioStreamManage&) = delete;
    clAudioStreamManage& operator=(const clAudioStreamManage&) = delete;

    void initialize();
    void release();
    void play(int tone, nsAudio::emSndCtrlType ctrl);
    void play(int tone, int time, nsAudio::emSndCtrlType ctrl);
    int ready(int tone, nsAudio::emSndReadyType type);
    int go(int time);
    int update();
    void fadeOut(int time);
    void fadeIn(int time, float volume);
    bool isPlaying(int stream) const;
    bool isReady() const;
    bool isReadyWait() const;
    bool isIdle() const;
    void pause();
    void resume();
    int stop();
    // The last error of the stream whose number is the record's first int.
    int checkStreamError(const int* record) const;

    int getCurrentTone() const { return m_nCurrentTone; }

private:
    int m_nStream = 0;
    int m_nCurrentTone = -1;
    bool m_bPrepared = false;
    bool m_bReady = false;
    nsAudio::emSndReadyType m_eGoType = nsAudio::SND_READY_AUTO;
};
