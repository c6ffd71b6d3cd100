// The plug-in's PCM side: one interleaved playback device with a three-period
// buffer that starts only when told to and does not stop on underrun.
#include <alsa/asoundlib.h>
#include <time.h>

#include <cstdio>

#include "pcmdrv/PcmdrvInterface.h"
#include "pcmdrv/PcmdrvMixer.h"

// C linkage keeps each export's name unmangled, so that it can be looked up by the plain names,
// and default visibility keeps it exported even in a build that hides symbols.
#define PCMDRV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Set by pcmdrv_init, used by every call on the stream and null again after pcmdrv_term.
snd_pcm_t* s_pcm = nullptr;
snd_pcm_hw_params_t* s_hw = nullptr;
snd_pcm_sw_params_t* s_sw = nullptr;
// The time asked for, three periods in microseconds. It keeps that value even when the device only
// accepts two periods.
unsigned int s_bufferTime = 0;
unsigned int s_periodTime = 0;
timespec s_writePause = {0, 0};
// Bytes of one interleaved frame over all channels, 4 for 16-bit stereo; pcmdrv_write steps
// through the caller's buffer with it.
ssize_t s_frameBytes = 0;

// Any width other than 8, 24 or 32 is taken as 16 bits. The 24-bit format keeps each sample in the
// low three bytes of a 32-bit word, so a stereo frame is 8 bytes, not 6.
snd_pcm_format_t FormatOf(int bits) {
    switch (bits) {
        case 8:
            return SND_PCM_FORMAT_S8;
        case 24:
            return SND_PCM_FORMAT_S24_LE;
        case 32:
            return SND_PCM_FORMAT_S32_LE;
        default:
            return SND_PCM_FORMAT_S16_LE;
    }
}

// The format must hold exactly one %s, for the ALSA error text. The constant -1 lets a caller
// print and fail in a single return.
int Report(const char* format, int err) {
    std::fprintf(stderr, format, snd_strerror(err));
    return -1;
}

// One write with up to two retries after re-preparing the device.
snd_pcm_sframes_t WriteWithRetry(const void* frames, snd_pcm_uframes_t count) {
    snd_pcm_sframes_t n = snd_pcm_writei(s_pcm, frames, count);
    for (int attempt = 1; n < 0 && attempt < 3; ++attempt) {
        nanosleep(&s_writePause, nullptr);
        // Preparing takes the stream out of its error state, without which the next write would
        // fail the same way. It leaves the stream prepared but not running, so pcmdrv_start is
        // needed again afterwards.
        snd_pcm_prepare(s_pcm);
        n = snd_pcm_writei(s_pcm, frames, count);
    }
    return n;
}
}  // namespace

// The steps depend on each other: the hardware setup is narrowed and installed first, then the
// software setup, then the mixer, and the stream is prepared last. A failure returns -1 at once
// and leaves what was already opened in the statics, where pcmdrv_term releases it.
PCMDRV_EXPORT int pcmdrv_init(const char* card, const char* pcm, int channels, int bits, int rate, int period,
                              stPcmdrvHwMixerParam* state) {
    int err;
    if ((err = snd_pcm_open(&s_pcm, pcm, SND_PCM_STREAM_PLAYBACK, 0)) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot open audio device %s (%s)\n", pcm, snd_strerror(err));
        return -1;
    }
    if ((err = snd_pcm_hw_params_malloc(&s_hw)) < 0)
        return Report("pcmdrv: cannot allocate hardware parameter structure (%s)\n", err);
    // Starts from everything the device can do; each setting below narrows that space, so an
    // earlier choice limits the later ones.
    if ((err = snd_pcm_hw_params_any(s_pcm, s_hw)) < 0)
        return Report("pcmdrv: cannot initialize hardware parameter structure (%s)\n", err);
    if ((err = snd_pcm_hw_params_set_access(s_pcm, s_hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0)
        return Report("pcmdrv: cannot set access type (%s)\n", err);
    if ((err = snd_pcm_hw_params_set_format(s_pcm, s_hw, FormatOf(bits))) < 0)
        return Report("pcmdrv: cannot set sample format (%s)\n", err);
    unsigned int maxChannels = unsigned(channels);
    if ((err = snd_pcm_hw_params_set_channels_max(s_pcm, s_hw, &maxChannels)) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot set channels max %u (%s)\n", unsigned(channels),
                     snd_strerror(err));
        return -1;
    }
    if ((err = snd_pcm_hw_params_set_channels(s_pcm, s_hw, unsigned(channels))) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot set channel count %u (%s)\n", unsigned(channels),
                     snd_strerror(err));
        return -1;
    }
    // In and out: the device may grant a neighbouring rate, and the period time below is worked
    // out from that one.
    unsigned int granted = unsigned(rate);
    if ((err = snd_pcm_hw_params_set_rate_near(s_pcm, s_hw, &granted, nullptr)) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot set sample rate %u (%s)\n", unsigned(rate), snd_strerror(err));
        return -1;
    }
    // Whole microseconds, rounded down: 256 frames at 48000 give 5333. The product is 32 bits
    // wide, so the period must not exceed 4294 frames.
    const unsigned int periodTime = unsigned(period) * 1000000u / granted;
    s_bufferTime = 3 * periodTime;
    unsigned int tried = s_bufferTime;
    unsigned int value = tried;
    if ((err = snd_pcm_hw_params_set_buffer_time_near(s_pcm, s_hw, &value, nullptr)) < 0) {
        // Second choice, a buffer of two periods. The value is set anew because the call uses it
        // for both input and output.
        tried = value = 2 * periodTime;
        if ((err = snd_pcm_hw_params_set_buffer_time_near(s_pcm, s_hw, &value, nullptr)) < 0) {
            std::fprintf(stderr, "pcmdrv: cannot set buffer time %uus for playback (%s)\n", tried,
                         snd_strerror(err));
            return -1;
        }
    }
    snd_pcm_uframes_t bufferSize = 0;
    if ((err = snd_pcm_hw_params_get_buffer_size(s_hw, &bufferSize)) < 0)
        return Report("pcmdrv: cannot get buffer size for playback (%s)\n", err);
    s_periodTime = periodTime;
    value = periodTime;
    if ((err = snd_pcm_hw_params_set_period_time_near(s_pcm, s_hw, &value, nullptr)) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot set period time %uus for playback (%s)\n", periodTime,
                     snd_strerror(err));
        return -1;
    }
    snd_pcm_uframes_t periodSize = 0;
    if ((err = snd_pcm_hw_params_get_period_size(s_hw, &periodSize, nullptr)) < 0)
        return Report("pcmdrv: cannot get period size for playback (%s)\n", err);
    // The period was requested as a rounded time and only as a near match, so the resulting frame
    // count is compared with the one the application works in; any difference is a failure.
    if (periodSize != snd_pcm_uframes_t(period)) {
        std::fprintf(stderr, "pcmdrv: stream buffer size %d is not capable with application (%d)\n",
                     int(periodSize), period);
        return -1;
    }
    if ((err = snd_pcm_hw_params(s_pcm, s_hw)) < 0)
        return Report("pcmdrv: cannot set hardware parameters (%s)\n", err);

    if ((err = snd_pcm_sw_params_malloc(&s_sw)) < 0)
        return Report("pcmdrv: cannot allocate software parameters structure (%s)\n", err);
    if ((err = snd_pcm_sw_params_current(s_pcm, s_sw)) < 0)
        return Report("pcmdrv: cannot initialize software parameters structure (%s)\n", err);
    // Makes snd_pcm_wait wake only when a whole period can be written.
    if ((err = snd_pcm_sw_params_set_avail_min(s_pcm, s_sw, snd_pcm_uframes_t(period))) < 0)
        return Report("pcmdrv: cannot set minimum available count (%s)\n", err);
    // Beyond the buffer, so the device never starts by itself: pcmdrv_start does it.
    const snd_pcm_uframes_t threshold = s_periodTime * ((s_bufferTime / 3 * 2) / s_periodTime);
    // With 256 frames at 48000 the threshold is 2 x 5333 = 10666 frames, while three periods hold
    // only 768.
    if ((err = snd_pcm_sw_params_set_start_threshold(s_pcm, s_sw, threshold)) < 0)
        return Report("pcmdrv: cannot set start mode (%s)\n", err);
        // Underruns must not stop the device (same as a stop threshold at the boundary).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    err = snd_pcm_sw_params_set_xrun_mode(s_pcm, s_sw, SND_PCM_XRUN_NONE);
#pragma GCC diagnostic pop
    if (err < 0) return Report("pcmdrv: cannot set xrun mode (%s)\n", err);
    if ((err = snd_pcm_sw_params(s_pcm, s_sw)) < 0)
        return Report("pcmdrv: cannot set software parameters (%s)\n", err);

    // Opened only to prove that the card answers; the info itself is not used. It lives on the
    // stack and needs no free, but the control handle is closed on both paths.
    snd_ctl_t* ctl = nullptr;
    if ((err = snd_ctl_open(&ctl, card, 0)) < 0)
        return Report("pcmdrv: cannot open sound control (%s)\n", err);
    snd_ctl_card_info_t* info = nullptr;
    snd_ctl_card_info_alloca(&info);
    if ((err = snd_ctl_card_info(ctl, info)) < 0) {
        snd_ctl_close(ctl);
        return Report("pcmdrv: cannot get card info (%s)\n", err);
    }
    snd_ctl_close(ctl);

    if (nsPcmdrv::MixerOpen(card, state) < 0) return -1;

    if ((err = snd_pcm_prepare(s_pcm)) < 0)
        return Report("pcmdrv: cannot prepare audio interface (%s)\n", err);
    // Valid only now, since the frame size follows from the installed format and channel count.
    s_frameBytes = snd_pcm_frames_to_bytes(s_pcm, 1);
    s_writePause = {0, 1000};
    return 0;
}

// Each handle is checked and then cleared, so this also works after a failed pcmdrv_init or when
// called twice.
PCMDRV_EXPORT int pcmdrv_term(const char* card) {
    nsPcmdrv::MixerClose(card);
    if (s_sw) snd_pcm_sw_params_free(s_sw);
    if (s_hw) snd_pcm_hw_params_free(s_hw);
    s_sw = nullptr;
    s_hw = nullptr;
    if (!s_pcm) return 0;
    const int err = snd_pcm_close(s_pcm);
    s_pcm = nullptr;
    if (err < 0) return Report("pcmdrv: snd_pcm_close failed (%s)\n", err);
    return 0;
}

// Returns the frames that can be written now, or -1 on an error. A timeout is no error: the count
// is still returned and may be less than a period.
PCMDRV_EXPORT int pcmdrv_wait(int timeoutMs) {
    if (snd_pcm_wait(s_pcm, timeoutMs) < 0) return -1;
    const snd_pcm_sframes_t avail = snd_pcm_avail_update(s_pcm);
    if (avail < 0) return -1;
    return int(avail);
}

PCMDRV_EXPORT int pcmdrv_start(void) {
    // A running stream counts as success, so the caller may repeat the call without tracking the
    // state.
    if (snd_pcm_state(s_pcm) == SND_PCM_STATE_RUNNING) return 0;
    const int err = snd_pcm_start(s_pcm);
    if (err < 0) return Report("pcmdrv: cannot start audio interface (%s)\n", err);
    return 0;
}

// Returns 0 only when all frames are written, going on after short writes. If 100 of 256 four-byte
// frames were taken, the next write starts at byte 400 with 156 frames. Every remainder gets its
// own set of retries.
PCMDRV_EXPORT int pcmdrv_write(const void* frames, int count) {
    const char* p = static_cast<const char*>(frames);
    snd_pcm_sframes_t n = WriteWithRetry(p, snd_pcm_uframes_t(count));
    if (n < 0) return -1;
    snd_pcm_sframes_t written = n;
    while (written < count) {
        n = WriteWithRetry(p + written * s_frameBytes, snd_pcm_uframes_t(count - written));
        if (n < 0) return -1;
        written += n;
    }
    return 0;
}

// The slots refer to elements of the open mixer, so this belongs between a successful pcmdrv_init
// and pcmdrv_term.
PCMDRV_EXPORT int pcmdrv_mixup(stPcmdrvHwMixerParam* state) { return nsPcmdrv::MixerApply(state); }

PCMDRV_EXPORT int pcmdrv_mixsts(int slot) { return nsPcmdrv::MixerStatus(slot); }
